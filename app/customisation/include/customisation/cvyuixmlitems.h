#pragma once

#include <algorithm>

#include <memory>
#include <vector>

#include <QDomDocument>
#include <QDomElement>
#include <QString>

#include "cvyui.h"

// The items of a customisation file and their collections, as the group file holds them: each
// item keeps the element it was read from (its attributes and nested entries) and answers its
// UID, name and definition from it, so that a file read and written again keeps every entry.

// How one kind of item is written: its element name, the attribute that holds its key in the
// file and the one that names it in a difference record; keys compared with or without case.
struct CVyUIXmlKind
{
  QString itemTag;
  QString keyAttribute;
  QString diffKeyAttribute;
  bool keyIgnoresCase = false;
};

// One item's element, held in a document of its own.
class CVyUIXmlItemData
{
public:
  CVyUIXmlItemData(const QDomElement& element, const QString& keyAttribute);
  virtual ~CVyUIXmlItemData();

  QDomElement Element() const { return m_element; }
  QString Key() const { return m_keyAttribute.isEmpty() ? QString() : m_element.attribute(m_keyAttribute); }
  void SetKey(const QString& key)
  {
    if (!m_keyAttribute.isEmpty())
      m_element.setAttribute(m_keyAttribute, key);
  }
  QString Attribute(const QString& name) const { return m_element.attribute(name); }
  void SetAttribute(const QString& name, const QString& value) { m_element.setAttribute(name, value); }
  // Takes the content of another element (attributes and children) and keeps its own key
  // attribute's name.
  void Replace(const QDomElement& element);
  // The element as text, for comparing two items.
  QString Text() const;

private:
  QDomDocument m_document;
  QDomElement m_element;
  QString m_keyAttribute;
};

template <class Interface>
class CVyUIXmlItemT : public Interface, public CVyUIXmlItemData
{
public:
  CVyUIXmlItemT(const QDomElement& element, const QString& keyAttribute)
    : CVyUIXmlItemData(element, keyAttribute)
  {}
  CVyString GetUID() const override { return Key(); }
  void SetUID(const CVyString& uid) override { SetKey(uid.toQString()); }
  CVyString GetName() const override { return Attribute(QStringLiteral("name")); }
  void SetName(const CVyString& name) override { SetAttribute(QStringLiteral("name"), name.toQString()); }
  bool IsObsolete() const override { return Attribute(QStringLiteral("obsolete")) == QLatin1String("true"); }
  void SetObsolete(bool obsolete) override
  {
    SetAttribute(QStringLiteral("obsolete"), obsolete ? QStringLiteral("true") : QStringLiteral("false"));
  }
  bool IsRuntime() const override { return false; }
  void SetOwnerGroup(CVyUIGroup* group) override { m_owner = group; }
  CVyUIGroup* GetOwnerGroup() const { return m_owner; }

private:
  CVyUIGroup* m_owner = nullptr;
};

// An item that runs a definition: the "definition_ref" of its element, looked up in the item's
// group whenever asked, so that no pointer outlives a definition.
template <class Interface>
class CVyUIXmlDefinedItemT : public CVyUIXmlItemT<Interface>
{
public:
  using CVyUIXmlItemT<Interface>::CVyUIXmlItemT;
  void SetDefinition(CVyUIItemDefinition* definition) override
  {
    this->SetAttribute(QStringLiteral("definition_ref"),
                       definition ? definition->GetID().toQString() : QString());
  }
  CVyUIItemDefinition* GetDefinition() const override
  {
    CVyUIGroup* group = this->GetOwnerGroup();
    CVyUIItemDefinitionCollection* definitions = group ? group->GetUIItemDefinitions() : nullptr;
    const QString id = this->Attribute(QStringLiteral("definition_ref"));
    return definitions && !id.isEmpty() ? definitions->FindItem(CVyString(id)) : nullptr;
  }
};

class CVyUIXmlDoubleClickAction : public CVyUIXmlDefinedItemT<CVyUIDoubleClickAction>
{
public:
  using CVyUIXmlDefinedItemT::CVyUIXmlDefinedItemT;
  CVyString GetDxfClassName() const override { return Attribute(QStringLiteral("dxf_name")); }
};

using CVyUIXmlAccelerator = CVyUIXmlDefinedItemT<CVyUIAccelerator>;

// A command: id, name, command text, description and icon names from its element. Its icons
// are not drawn here.
class CVyUIXmlDefinition : public CVyUIXmlItemT<CVyUIItemDefinition>
{
public:
  using CVyUIXmlItemT::CVyUIXmlItemT;
  void SetID(const CVyString& id) override { SetKey(id.toQString()); }
  CVyString GetID() const override { return Key(); }
  CVyUIContext* GetContext() const override { return nullptr; }
  CVyString GetCommand() const override { return Attribute(QStringLiteral("command")); }
  void SetCommand(const CVyString& command) override
  {
    SetAttribute(QStringLiteral("command"), command.toQString());
  }
  QIcon GetIcon(int) override { return QIcon(); }
  QIcon GetDarkIcon(int) override { return QIcon(); }
  QIcon GetLightIcon(int) override { return QIcon(); }
  CVyString GetDarkIconInfo(CVyString& resource) const override;
  void SetDarkIconInfo(const CVyString& name, const CVyString& resource) override;
  CVyString GetLightIconInfo(CVyString& resource) const override;
  void SetLightIconInfo(const CVyString& name, const CVyString& resource) override;
  CVyString GetDescription() const override { return Attribute(QStringLiteral("description")); }
  void SetDescription(const CVyString& text) override
  {
    SetAttribute(QStringLiteral("description"), text.toQString());
  }
};

// What the group asks of each of its collections.
class CVyUIXmlSection
{
public:
  virtual ~CVyUIXmlSection();
  // Reads the kind's child elements of the section (a null section reads nothing). With merge,
  // an element whose key an item has already replaces that item's content in place.
  virtual bool LoadXML(const QDomElement& section, bool merge) = 0;
  // Appends one element per item that the program did not make at run time.
  virtual bool SaveXML(QDomElement& section) const = 0;
  // "added" (the item's element), "changed" (the key and the attributes that differ; the
  // item's element too when its nested entries differ) and "removed" (the key) records of
  // this collection against the reference one.
  virtual bool CreateDiff(QDomElement& section, const CVyUIXmlSection& reference) const = 0;
  // Removed, then changed, then added records, each in document order.
  virtual void ApplyDiff(const QDomElement& section) = 0;
  virtual int Count() const = 0;
};

// A collection of one kind: it owns the items added to it, except those the program made at
// run time, which stay the program's.
template <class CollectionInterface, class ItemInterface, class Item>
class CVyUIXmlCollectionT : public CollectionInterface, public CVyUIXmlSection
{
public:
  CVyUIXmlCollectionT(CVyUIXmlKind kind, CVyUIGroup* owner) : m_kind(std::move(kind)), m_owner(owner) {}
  ~CVyUIXmlCollectionT() override { Clear(); }
  CVyUIXmlCollectionT(const CVyUIXmlCollectionT&) = delete;
  CVyUIXmlCollectionT& operator=(const CVyUIXmlCollectionT&) = delete;

  bool Add(ItemInterface* item) override
  {
    if (!item)
      return false;
    for (ItemInterface* held : m_items) {
      if (held == item)
        return false;
    }
    if (m_owner)
      item->SetOwnerGroup(m_owner);
    m_items.push_back(item);
    return true;
  }
  // Takes the item out without destroying it.
  bool Remove(ItemInterface* item) override
  {
    for (auto it = m_items.begin(); it != m_items.end(); ++it) {
      if (*it == item) {
        m_items.erase(it);
        return true;
      }
    }
    return false;
  }
  int GetCount() const override { return static_cast<int>(m_items.size()); }
  ItemInterface* GetItem(int index) const override
  {
    return index >= 0 && index < GetCount() ? m_items[static_cast<size_t>(index)] : nullptr;
  }
  int Count() const override { return GetCount(); }
  // Destroys every item but the run-time ones.
  void Clear()
  {
    std::vector<ItemInterface*> items;
    items.swap(m_items);
    for (ItemInterface* item : items) {
      if (!item->IsRuntime())
        delete item;
    }
  }
  // The first item with that key, by the kind's letter-case rule.
  ItemInterface* FindByKey(const QString& key) const
  {
    if (key.isEmpty())
      return nullptr;
    const Qt::CaseSensitivity cs = m_kind.keyIgnoresCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
    for (ItemInterface* item : m_items) {
      if (auto* own = dynamic_cast<Item*>(item); own && own->Key().compare(key, cs) == 0)
        return item;
    }
    return nullptr;
  }

  bool LoadXML(const QDomElement& section, bool merge) override
  {
    for (QDomElement element = section.firstChildElement(m_kind.itemTag); !element.isNull();
         element = element.nextSiblingElement(m_kind.itemTag)) {
      auto* held = merge ? dynamic_cast<Item*>(FindByKey(element.attribute(m_kind.keyAttribute))) : nullptr;
      if (held) {
        held->Replace(element);
        if (held->IsObsolete()) {
          Remove(held);
          delete held;
        }
        continue;
      }
      auto item = std::make_unique<Item>(element, m_kind.keyAttribute);
      if (item->IsObsolete())
        continue;
      if (Add(item.get()))
        item.release();
    }
    return true;
  }
  bool SaveXML(QDomElement& section) const override
  {
    QDomDocument document = section.ownerDocument();
    for (ItemInterface* item : m_items) {
      if (auto* own = dynamic_cast<Item*>(item); own && !item->IsRuntime())
        section.appendChild(document.importNode(own->Element(), true));
    }
    return true;
  }
  bool CreateDiff(QDomElement& section, const CVyUIXmlSection& reference) const override
  {
    const auto* other = dynamic_cast<const CVyUIXmlCollectionT*>(&reference);
    std::vector<ItemInterface*> left = other ? other->m_items : std::vector<ItemInterface*>();
    QDomDocument document = section.ownerDocument();
    for (ItemInterface* item : m_items) {
      auto* own = dynamic_cast<Item*>(item);
      if (!own || item->IsRuntime())
        continue;
      Item* match = nullptr;
      const Qt::CaseSensitivity cs = m_kind.keyIgnoresCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
      for (auto it = left.begin(); !own->Key().isEmpty() && it != left.end(); ++it) {
        auto* candidate = dynamic_cast<Item*>(*it);
        if (candidate && candidate->Key().compare(own->Key(), cs) == 0) {
          match = candidate;
          left.erase(it);
          break;
        }
      }
      if (!match) {
        QDomElement added = document.createElement(QStringLiteral("added"));
        added.appendChild(document.importNode(own->Element(), true));
        section.appendChild(added);
        continue;
      }
      QDomElement changed = document.createElement(QStringLiteral("changed"));
      changed.setAttribute(m_kind.diffKeyAttribute, own->Key());
      if (writeChangedAttributes(changed, own->Element(), match->Element()))
        section.appendChild(changed);
      else if (own->Text() != match->Text()) {
        changed.appendChild(document.importNode(own->Element(), true));
        section.appendChild(changed);
      }
    }
    for (ItemInterface* item : left) {
      if (auto* own = dynamic_cast<Item*>(item)) {
        QDomElement removed = document.createElement(QStringLiteral("removed"));
        removed.setAttribute(m_kind.diffKeyAttribute, own->Key());
        section.appendChild(removed);
      }
    }
    return true;
  }
  void ApplyDiff(const QDomElement& section) override
  {
    for (QDomElement record = section.firstChildElement(QStringLiteral("removed")); !record.isNull();
         record = record.nextSiblingElement(QStringLiteral("removed"))) {
      if (ItemInterface* item = FindByKey(record.attribute(m_kind.diffKeyAttribute))) {
        Remove(item);
        if (!item->IsRuntime())
          delete item;
      }
    }
    for (QDomElement record = section.firstChildElement(QStringLiteral("changed")); !record.isNull();
         record = record.nextSiblingElement(QStringLiteral("changed"))) {
      auto* item = dynamic_cast<Item*>(FindByKey(record.attribute(m_kind.diffKeyAttribute)));
      if (!item)
        continue;
      const QDomElement whole = record.firstChildElement(m_kind.itemTag);
      if (!whole.isNull()) {
        item->Replace(whole);
        continue;
      }
      const QDomNamedNodeMap attributes = record.attributes();
      for (int i = 0; i < attributes.count(); ++i) {
        const QDomAttr attribute = attributes.item(i).toAttr();
        if (attribute.name() != m_kind.diffKeyAttribute)
          item->SetAttribute(attribute.name(), attribute.value());
      }
    }
    for (QDomElement record = section.firstChildElement(QStringLiteral("added")); !record.isNull();
         record = record.nextSiblingElement(QStringLiteral("added"))) {
      const QDomElement element = record.firstChildElement(m_kind.itemTag);
      if (element.isNull())
        continue;
      auto item = std::make_unique<Item>(element, m_kind.keyAttribute);
      if (Add(item.get()))
        item.release();
    }
  }

protected:
  const std::vector<ItemInterface*>& Items() const { return m_items; }

private:
  // The attributes of the item whose values differ from the reference's (or that it lacks),
  // with the item's values; an attribute only the reference has is written empty.
  bool writeChangedAttributes(QDomElement& changed, const QDomElement& item,
                              const QDomElement& reference) const
  {
    bool wrote = false;
    const QDomNamedNodeMap mine = item.attributes();
    for (int i = 0; i < mine.count(); ++i) {
      const QDomAttr attribute = mine.item(i).toAttr();
      if (attribute.name() == m_kind.keyAttribute || attribute.name() == m_kind.diffKeyAttribute)
        continue;
      if (!reference.hasAttribute(attribute.name()) ||
          reference.attribute(attribute.name()) != attribute.value()) {
        changed.setAttribute(attribute.name(), attribute.value());
        wrote = true;
      }
    }
    const QDomNamedNodeMap theirs = reference.attributes();
    for (int i = 0; i < theirs.count(); ++i) {
      const QDomAttr attribute = theirs.item(i).toAttr();
      if (attribute.name() != m_kind.keyAttribute && attribute.name() != m_kind.diffKeyAttribute &&
          !item.hasAttribute(attribute.name())) {
        changed.setAttribute(attribute.name(), QString());
        wrote = true;
      }
    }
    return wrote;
  }

  CVyUIXmlKind m_kind;
  CVyUIGroup* m_owner;
  std::vector<ItemInterface*> m_items;
};

class CVyUIXmlDefinitions
  : public CVyUIXmlCollectionT<CVyUIItemDefinitionCollection, CVyUIItemDefinition, CVyUIXmlDefinition>
{
public:
  explicit CVyUIXmlDefinitions(CVyUIGroup* owner);
  // By id, ignoring case.
  CVyUIItemDefinition* FindItem(const CVyString& id) const override { return FindByKey(id.toQString()); }
  bool Has(const CVyUIItemDefinition* definition) const override;
};

using CVyUIXmlAccelerators =
  CVyUIXmlCollectionT<CVyUIAcceleratorsCollection, CVyUIAccelerator, CVyUIXmlAccelerator>;
using CVyUIXmlDoubleClickActions =
  CVyUIXmlCollectionT<CVyUIDoubleClickActionsCollection, CVyUIDoubleClickAction, CVyUIXmlDoubleClickAction>;

// The menus or toolbars a workspace shows: items of the groups, held and never destroyed here.
template <class CollectionInterface, class ItemInterface>
class CVyUIItemReferencesT : public CollectionInterface
{
public:
  bool Add(ItemInterface* item) override
  {
    if (!item || Has(item))
      return false;
    m_items.push_back(item);
    return true;
  }
  // At the index, clamped to the ends.
  bool Insert(int index, ItemInterface* item)
  {
    if (!item || Has(item))
      return false;
    index = std::max(0, std::min(index, GetCount()));
    m_items.insert(m_items.begin() + index, item);
    return true;
  }
  bool Remove(ItemInterface* item) override
  {
    for (auto it = m_items.begin(); it != m_items.end(); ++it) {
      if (*it == item) {
        m_items.erase(it);
        return true;
      }
    }
    return false;
  }
  int GetCount() const override { return static_cast<int>(m_items.size()); }
  ItemInterface* GetItem(int index) const override
  {
    return index >= 0 && index < GetCount() ? m_items[static_cast<size_t>(index)] : nullptr;
  }
  bool Has(const ItemInterface* item) const
  {
    for (ItemInterface* held : m_items) {
      if (held == item)
        return true;
    }
    return false;
  }
  void Clear() { m_items.clear(); }

private:
  std::vector<ItemInterface*> m_items;
};

using CVyUIMenuReferences = CVyUIItemReferencesT<CVyUIMenuItemCollection, CVyUIMenuItem>;
using CVyUIToolbarReferences = CVyUIItemReferencesT<CVyUIToolbarItemCollection, CVyUIToolbarItem>;
