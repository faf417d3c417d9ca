#pragma once

#include <vector>

#include <QDomElement>
#include <QString>

#include "cvystring.h"
#include "cvyui.h"
#include "customisation/cvyuixmlitems.h"

class CVyUIItemDefinitionImpl;

// A new random UID from the UI manager (a UUID's text).
CVyString CVyUINewUID();
// The definition of the group that an item of the group should hold in place of the given one:
// the definition itself when it belongs to the group (or to none, which it then joins), the
// group's own definition of that id, or else a copy added to the group. Null without a group.
CVyUIItemDefinition* CVyUIDefinitionForGroup(CVyUIItemDefinition* definition, CVyUIGroup* group);
// The group's definition of that id; else, when the base group is another group, the base
// group's; else null.
CVyUIItemDefinition* CVyUIFindDefinition(CVyUIGroup* group, const QString& id);
// The id of a definition, empty for none.
QString CVyUIDefinitionId(const CVyUIItemDefinition* definition);
// Moves a definition's usage count from the old to the new one.
void CVyUIMoveReference(CVyUIItemDefinition* from, CVyUIItemDefinition* to);
// "obsolete" present and "true" in any letter case.
bool CVyUIReadObsolete(const QDomElement& element);
// The first element anywhere below the element whose local name (prefix ignored) is the name.
QDomElement CVyUIFirstBelow(const QDomElement& element, const QString& localName);
// The element's local name, without a namespace prefix.
QString CVyUILocalName(const QDomElement& element);

// Identity and flags that every customisation item shares.
template <class Interface>
class CVyUIItemImpl : public Interface
{
public:
  CVyString GetUID() const override { return m_uid; }
  void SetUID(const CVyString& uid) override { m_uid = uid; }
  bool IsObsolete() const override { return m_obsolete; }
  void SetObsolete(bool obsolete) override { m_obsolete = obsolete; }
  bool IsRuntime() const override { return m_runtime; }
  void SetOwnerGroup(CVyUIGroup* group) override { m_owner = group; }
  CVyUIGroup* GetOwnerGroup() const { return m_owner; }
  void SetRuntime(bool runtime) { m_runtime = runtime; }

  // Keeps the item's definition inside the item's own group, found there by id or copied.
  template <class Self>
  static void CheckDefinitionGroup(Self* item)
  {
    CVyUIItemDefinition* definition = item->GetDefinition();
    CVyUIGroup* group = item->GetOwnerGroup();
    if (!definition || !group)
      return;
    CVyUIItemDefinition* own = CVyUIDefinitionForGroup(definition, group);
    if (own && own != definition)
      item->SetDefinition(own);
  }

private:
  CVyString m_uid;
  CVyUIGroup* m_owner = nullptr;
  bool m_obsolete = false;
  bool m_runtime = false;
};

// An ordered, owning list of items (run-time items stay their program's) that gives every item
// a UID when it enters and names the kind's UID prefix. The group reaches it as a section.
template <class CollectionInterface, class ItemInterface, class Item>
class CVyUICollectionImpl : public CollectionInterface, public CVyUIXmlSection
{
public:
  CVyUICollectionImpl() = default;
  ~CVyUICollectionImpl() override { Clear(); }
  CVyUICollectionImpl(const CVyUICollectionImpl&) = delete;
  CVyUICollectionImpl& operator=(const CVyUICollectionImpl&) = delete;

  bool Add(ItemInterface* item) override
  {
    auto* own = dynamic_cast<Item*>(item);
    if (!own)
      return false;
    if (!own->GetOwnerGroup() && m_owner)
      own->SetOwnerGroup(m_owner);
    CheckItemUID(own);
    m_items.push_back(own);
    return true;
  }
  bool Remove(ItemInterface* item) override
  {
    for (auto it = m_items.begin(); it != m_items.end(); ++it) {
      if (*it == item) {
        Item* own = *it;
        m_items.erase(it);
        own->SetDefinition(nullptr);
        Removed(own);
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
  virtual void SetOwnerGroup(CVyUIGroup* group) { m_owner = group; }
  CVyUIGroup* GetOwnerGroup() const { return m_owner; }
  virtual CVyString GetCollectionPrefix() const { return CVyString(); }

  // An empty UID becomes a new one that no item of the collection has; a UID is never changed.
  void CheckItemUID(Item* item) const
  {
    if (!item->GetUID().isEmpty())
      return;
    CVyString uid = CVyUINewUID();
    while (FindByUID(uid.toQString()))
      uid = CVyUINewUID();
    item->SetUID(uid);
  }
  Item* FindByUID(const QString& uid) const
  {
    for (Item* item : m_items) {
      if (item->GetUID().toQString() == uid)
        return item;
    }
    return nullptr;
  }
  const std::vector<Item*>& Items() const { return m_items; }

  void Clear()
  {
    std::vector<Item*> items;
    items.swap(m_items);
    for (Item* item : items) {
      if (!item->IsRuntime())
        delete item;
    }
  }

  // The common reading of a section: with merge an element whose UID an item has already is
  // read again into that item; obsolete items do not stay.
  bool LoadXML(const QDomElement& section, bool merge) override
  {
    bool result = true;
    const QString tag = ItemTag();
    for (QDomElement element = section.firstChildElement(tag); !element.isNull();
         element = element.nextSiblingElement(tag)) {
      auto* item = new Item();
      item->SetOwnerGroup(m_owner);
      result = item->LoadXML(element, m_owner);
      Item* held = merge && result ? FindByUID(item->GetUID().toQString()) : nullptr;
      if (held) {
        Discard(item);
        result = held->LoadXML(element, m_owner);
        if (held->IsObsolete()) {
          Remove(held);
          Discard(held);
        }
        continue;
      }
      if (item->IsObsolete() || !Add(item))
        Discard(item);
    }
    return result;
  }
  bool SaveXML(QDomElement& section) const override
  {
    for (Item* item : m_items)
      item->SaveXML(section);
    return true;
  }
  bool CreateDiff(QDomElement& section, const CVyUIXmlSection& reference) const override
  {
    const auto* other = dynamic_cast<const CVyUICollectionImpl*>(&reference);
    std::vector<Item*> left = other ? other->m_items : std::vector<Item*>();
    QDomDocument document = section.ownerDocument();
    for (Item* item : m_items) {
      auto match = left.end();
      for (auto it = left.begin(); it != left.end(); ++it) {
        if ((*it)->GetUID() == item->GetUID()) {
          match = it;
          break;
        }
      }
      if (match != left.end() && item->GetDefinition() && (*match)->GetDefinition() &&
          CVyUIDefinitionId(item->GetDefinition()) != CVyUIDefinitionId((*match)->GetDefinition())) {
        // Another command under the same UID is another item: the live item takes a new UID.
        item->SetUID(CVyUINewUID());
        match = left.end();
      }
      if (match == left.end()) {
        QDomElement added = document.createElement(QStringLiteral("added"));
        item->SaveXML(added);
        section.appendChild(added);
        continue;
      }
      QDomElement changed = document.createElement(QStringLiteral("changed"));
      changed.setAttribute(QStringLiteral("id"), item->GetUID().toQString());
      if (item->CreateDiff(changed, **match))
        section.appendChild(changed);
      left.erase(match);
    }
    for (Item* item : left) {
      QDomElement removed = document.createElement(QStringLiteral("removed"));
      removed.setAttribute(QStringLiteral("id"), item->GetUID().toQString());
      section.appendChild(removed);
    }
    return true;
  }
  void ApplyDiff(const QDomElement& section) override
  {
    for (QDomElement record = section.firstChildElement(QStringLiteral("removed")); !record.isNull();
         record = record.nextSiblingElement(QStringLiteral("removed"))) {
      if (Item* item = FindByUID(record.attribute(QStringLiteral("id")))) {
        Remove(item);
        Discard(item);
      }
    }
    for (QDomElement record = section.firstChildElement(QStringLiteral("changed")); !record.isNull();
         record = record.nextSiblingElement(QStringLiteral("changed"))) {
      if (Item* item = FindByUID(record.attribute(QStringLiteral("id"))))
        item->ApplyDiff(record);
    }
    for (QDomElement record = section.firstChildElement(QStringLiteral("added")); !record.isNull();
         record = record.nextSiblingElement(QStringLiteral("added"))) {
      auto* item = new Item();
      item->SetOwnerGroup(m_owner);
      item->LoadXML(record.firstChildElement(ItemTag()), m_owner);
      if (!Add(item))
        Discard(item);
    }
  }
  bool SaveCUI(QDomElement&) const { return false; }

protected:
  virtual QString ItemTag() const = 0;
  // What a kind does further once an item has left.
  virtual void Removed(Item*) {}
  // An item that leaves for good; run-time items belong to their program.
  static void Discard(Item* item)
  {
    if (item && !item->IsRuntime())
      delete item;
  }

private:
  CVyUIGroup* m_owner = nullptr;
  std::vector<Item*> m_items;
};
