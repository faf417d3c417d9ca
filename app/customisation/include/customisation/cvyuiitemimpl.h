#pragma once

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <QDomDocument>

#include <QDomElement>
#include <QHash>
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

// A decimal number; anything else is 0.
inline int CVyUIDecimal(const QString& text)
{
  bool ok = false;
  const int value = text.toInt(&ok, 10);
  return ok ? value : 0;
}

// Visits every workspace of the UI manager; none without one.
void CVyUIForEachWorkspace(const std::function<void(CVyUIWorkspace*)>& visit);

// The first of the base items left with the item's UID; none when the two hold other commands,
// for then the live item is another one and takes a new UID.
template <class Item>
typename std::vector<Item*>::iterator CVyUIDiffMatch(std::vector<Item*>& left, Item* item)
{
  auto match = left.end();
  for (auto it = left.begin(); it != left.end(); ++it) {
    if ((*it)->GetUID() == item->GetUID()) {
      match = it;
      break;
    }
  }
  if (match != left.end() && item->GetDefinition() && (*match)->GetDefinition() &&
      CVyUIDefinitionId(item->GetDefinition()) != CVyUIDefinitionId((*match)->GetDefinition())) {
    item->SetUID(CVyUINewUID());
    match = left.end();
  }
  return match;
}
// The first element anywhere below the element whose local name (prefix ignored) is the name.
QDomElement CVyUIFirstBelow(const QDomElement& element, const QString& localName);
// The group's definition that the first "MacroRef" below a file's entry names; null for none.
CVyUIItemDefinition* CVyUIMacroDefinition(const QDomElement& entry, CVyUIGroup* group);
// Writes the "name" and "definition_ref" that differ from the base's; true when any did.
bool CVyUIDiffNameAndDefinition(QDomElement& changed, const CVyString& name, const CVyString& baseName,
                                const CVyUIItemDefinition* definition, const CVyUIItemDefinition* baseDefinition);
// The element's local name, without a namespace prefix.
QString CVyUILocalName(const QDomElement& element);

// A text of an item kept as one block of UTF-8 behind a pointer (null while empty): a legacy
// menu brings a hundred thousand entries and as many commands, and a wide string would hold
// each text in 32 bytes of its own and four bytes a character besides.
class CVyUICompactText
{
public:
  CVyUICompactText() = default;
  explicit CVyUICompactText(const CVyString& text) { assign(text.toQString()); }
  explicit CVyUICompactText(const QString& text) { assign(text); }
  CVyUICompactText(const CVyUICompactText& other) { copy(other); }
  CVyUICompactText(CVyUICompactText&& other) noexcept = default;
  CVyUICompactText& operator=(const CVyUICompactText& other)
  {
    if (this != &other)
      copy(other);
    return *this;
  }
  CVyUICompactText& operator=(CVyUICompactText&& other) noexcept = default;
  CVyUICompactText& operator=(const CVyString& text)
  {
    assign(text.toQString());
    return *this;
  }
  CVyString get() const { return CVyString(toQString()); }
  operator CVyString() const { return get(); }
  bool isEmpty() const { return !m_block; }
  // The UTF-8 bytes and their count.
  const char* bytes() const { return m_block ? m_block.get() + kHead : ""; }
  int size() const
  {
    if (!m_block)
      return 0;
    quint32 count = 0;
    std::memcpy(&count, m_block.get(), sizeof count);
    return static_cast<int>(count);
  }
  QString toQString() const { return m_block ? QString::fromUtf8(m_block.get() + kHead, size()) : QString(); }

private:
  // The block: the byte count, then the bytes.
  static constexpr int kHead = static_cast<int>(sizeof(quint32));
  void assign(const QString& text)
  {
    if (text.isEmpty()) {
      m_block.reset();
      return;
    }
    const QByteArray bytes = text.toUtf8();
    const quint32 count = static_cast<quint32>(bytes.size());
    m_block.reset(new char[kHead + bytes.size()]);
    std::memcpy(m_block.get(), &count, sizeof count);
    std::memcpy(m_block.get() + kHead, bytes.constData(), static_cast<size_t>(bytes.size()));
  }
  void copy(const CVyUICompactText& other)
  {
    if (!other.m_block) {
      m_block.reset();
      return;
    }
    const size_t bytes = static_cast<size_t>(kHead + other.size());
    m_block.reset(new char[bytes]);
    std::memcpy(m_block.get(), other.m_block.get(), bytes);
  }
  std::unique_ptr<char[]> m_block;
};

// Identity and flags that every customisation item shares.
template <class Interface>
class CVyUIItemImpl : public Interface
{
public:
  CVyString GetUID() const override { return m_uid; }
  void SetUID(const CVyString& uid) override { m_uid = uid; }
  // The UID straight from its block, for the collections' lookups.
  QString UIDText() const { return m_uid.toQString(); }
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
  CVyUICompactText m_uid;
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
      if (item->UIDText() == uid)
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
      Item* held = merge && result ? FindByUID(item->UIDText()) : nullptr;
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
      auto match = CVyUIDiffMatch(left, item);
      if (match == left.end()) {
        QDomElement added = document.createElement(QStringLiteral("added"));
        item->SaveXML(added);
        section.appendChild(added);
        continue;
      }
      QDomElement changed = document.createElement(QStringLiteral("changed"));
      changed.setAttribute(QStringLiteral("id"), item->UIDText());
      if (item->CreateDiff(changed, **match))
        section.appendChild(changed);
      left.erase(match);
    }
    for (Item* item : left) {
      QDomElement removed = document.createElement(QStringLiteral("removed"));
      removed.setAttribute(QStringLiteral("id"), item->UIDText());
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

// An ordered list of nested items (menus, toolbars) that owns them (run-time items stay their
// program's), keeps each one's parent at its owner item and records differences by UID and index.
template <class CollectionInterface, class ItemInterface, class Item>
class CVyUITreeCollectionImpl : public CollectionInterface, public CVyUIXmlSection
{
public:
  explicit CVyUITreeCollectionImpl(Item* ownerItem) : m_ownerItem(ownerItem) {}
  CVyUITreeCollectionImpl(const CVyUITreeCollectionImpl&) = delete;

  // With no "after" the item goes first; false when "after" is not here.
  bool InsertAfter(ItemInterface* after, ItemInterface* item)
  {
    auto* own = dynamic_cast<Item*>(item);
    if (!after)
      return InternalAdd(own, 0);
    for (size_t i = 0; i < m_items.size(); ++i) {
      if (m_items[i] == after)
        return InternalAdd(own, i + 1);
    }
    return false;
  }
  // False for none and for an item held already.
  bool Add(ItemInterface* item) override { return InternalAdd(dynamic_cast<Item*>(item), m_items.size()); }
  int GetCount() const override { return static_cast<int>(m_items.size()); }
  ItemInterface* GetItem(int index) const override { return GetItemImpl(index); }
  Item* GetItemImpl(int index) const
  {
    return index >= 0 && index < GetCount() ? m_items[static_cast<size_t>(index)] : nullptr;
  }
  // The first item of that UID, with letter case; null for an empty UID.
  Item* FindByKey(const QString& uid) const
  {
    if (uid.isEmpty())
      return nullptr;
    for (Item* item : m_items) {
      if (item->UIDText() == uid)
        return item;
    }
    return nullptr;
  }
  bool Has(const ItemInterface* item) const
  {
    const Item* own = dynamic_cast<const Item*>(item);
    return own && m_index && m_index->members.count(own) != 0;
  }
  // Detaches every item; with destroy, every item but the run-time ones is destroyed.
  void Clear(bool destroy)
  {
    std::vector<Item*> items;
    items.swap(m_items);
    m_index.reset();
    for (Item* item : items) {
      item->SetParent(nullptr);
      if (destroy && !item->IsRuntime()) {
        item->SetDefinition(nullptr);
        delete item;
      }
    }
  }
  int Count() const override { return GetCount(); }
  void SetOwnerGroup(CVyUIGroup* group)
  {
    m_owner = group;
    for (Item* item : m_items)
      item->SetOwnerGroup(group);
  }
  CVyUIGroup* GetOwnerGroup() const { return m_owner; }
  void SetIsGroupMember(bool member) { m_groupMember = member; }
  bool GetIsGroupMember() const { return m_groupMember; }
  Item* GetOwnerItem() const { return m_ownerItem; }
  // Gives an item without UID one that no item here has.
  void CheckItemUID(Item* item) const
  {
    if (!item->GetUID().isEmpty())
      return;
    // Against the UIDs the items came in with: a menu of a legacy file holds a hundred thousand
    // entries, and fresh ids are random, so one changed later is no real risk of a repeat.
    CVyString uid = CVyUINewUID();
    while (m_index && m_index->uids.count(qHash(uid.toQString())) != 0)
      uid = CVyUINewUID();
    item->SetUID(uid);
  }
  const std::vector<Item*>& Items() const { return m_items; }

protected:
  bool InternalAdd(Item* item, size_t position)
  {
    if (!item || Has(item))
      return false;
    if (m_groupMember && !item->IsSeparator() && item->GetUID().isEmpty())
      CheckItemUID(item);
    if (!item->GetOwnerGroup() && m_owner)
      item->SetOwnerGroup(m_owner);
    position = std::min(position, m_items.size());
    m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(position), item);
    Index& index = indexToChange();
    index.members.insert(item);
    ++index.uids[qHash(item->UIDText())];
    item->SetParent(m_ownerItem);
    return true;
  }
  // Appends an item made here, with no test (a copy of another collection's item).
  void Append(Item* item)
  {
    m_items.push_back(item);
    Index& index = indexToChange();
    index.members.insert(item);
    ++index.uids[qHash(item->UIDText())];
  }
  void Take(Item* item)
  {
    item->SetParent(nullptr);
    m_items.erase(std::find(m_items.begin(), m_items.end(), item));
    if (!m_index)
      return;
    m_index->members.erase(item);
    const auto uid = m_index->uids.find(qHash(item->UIDText()));
    if (uid != m_index->uids.end() && --uid->second <= 0)
      m_index->uids.erase(uid);
  }

  // The tag's child elements, each read by load(item, element, merge); with merge an element
  // whose UID an item has is read again into it.
  template <class Load>
  bool LoadItems(const QDomElement& element, const QString& tag, CVyUIGroup* group, bool merge, Load load)
  {
    bool result = true;
    bool failed = false;
    for (QDomElement child = element.firstChildElement(tag); !child.isNull();
         child = child.nextSiblingElement(tag)) {
      auto* item = new Item();
      item->SetOwnerGroup(group);
      if (!failed) {
        result = load(item, child, merge);
        failed = !result;
      }
      Item* held = result && merge ? FindByKey(item->UIDText()) : nullptr;
      if (held) {
        delete item;
        item = held;
        result = load(held, child, true);
        failed = failed || !result;
      }
      if (item->IsObsolete()) {
        if (Has(item))
          RemoveItem(item);
        delete item;
        continue;
      }
      if (!held && !Add(item))
        delete item;
    }
    return result;
  }

  // "added", "changed", "moved" and "removed" records against the base items; save(item,
  // element) writes an added item, diff(item, changed, base) a changed one. True when any.
  template <class Save, class Diff>
  bool DiffItems(QDomElement& element, const std::vector<Item*>& baseItems, Save save, Diff diff) const
  {
    const QString kUID = QStringLiteral("UID");
    std::vector<Item*> left = baseItems;
    QDomDocument document = element.ownerDocument();
    bool wrote = false;
    for (size_t n = 0; n < m_items.size(); ++n) {
      Item* item = m_items[n];
      const QString index = QString::number(n);
      if (item->IsSeparator()) {
        Item* same = n < baseItems.size() ? baseItems[n] : nullptr;
        auto it = std::find(left.begin(), left.end(), same);
        if (same && same->IsSeparator() && it != left.end()) {
          left.erase(it);
          continue;
        }
        QDomElement added = document.createElement(QStringLiteral("added"));
        added.setAttribute(QStringLiteral("index"), index);
        element.appendChild(added);
        wrote = true;
        continue;
      }
      auto match = CVyUIDiffMatch(left, item);
      if (match == left.end()) {
        QDomElement added = document.createElement(QStringLiteral("added"));
        added.setAttribute(kUID, item->UIDText());
        added.setAttribute(QStringLiteral("index"), index);
        save(item, added);
        element.appendChild(added);
        wrote = true;
        continue;
      }
      Item* was = *match;
      left.erase(match);
      QDomElement changed = document.createElement(QStringLiteral("changed"));
      changed.setAttribute(kUID, item->UIDText());
      if (diff(item, changed, *was)) {
        element.appendChild(changed);
        wrote = true;
      }
      const size_t at = static_cast<size_t>(std::find(baseItems.begin(), baseItems.end(), was) - baseItems.begin());
      if (at != n) {
        QDomElement moved = document.createElement(QStringLiteral("moved"));
        moved.setAttribute(kUID, item->UIDText());
        moved.setAttribute(QStringLiteral("new_index"), index);
        element.appendChild(moved);
        wrote = true;
      }
    }
    for (Item* item : left) {
      QDomElement removed = document.createElement(QStringLiteral("removed"));
      removed.setAttribute(kUID, item->UIDText());
      element.appendChild(removed);
      wrote = true;
    }
    return wrote;
  }

  // Removed, then changed (apply(item, record)), then the added (make(record) builds each) and
  // moved items in the order of their target index.
  template <class Apply, class Make>
  void ApplyItemsDiff(const QDomElement& element, Apply apply, Make make)
  {
    const QString kUID = QStringLiteral("UID");
    for (QDomElement record = element.firstChildElement(QStringLiteral("removed")); !record.isNull();
         record = record.nextSiblingElement(QStringLiteral("removed"))) {
      if (Item* item = FindByKey(record.attribute(kUID))) {
        RemoveItem(item);
        // Nothing refers to a removed item any more.
        if (!item->IsRuntime())
          delete item;
      }
    }
    for (QDomElement record = element.firstChildElement(QStringLiteral("changed")); !record.isNull();
         record = record.nextSiblingElement(QStringLiteral("changed"))) {
      if (Item* item = FindByKey(record.attribute(kUID)))
        apply(item, record);
    }
    // One item per target index; a later entry for an index takes its place.
    std::map<int, Item*> placement;
    std::vector<std::unique_ptr<Item>> created;
    for (QDomElement record = element.firstChildElement(QStringLiteral("added")); !record.isNull();
         record = record.nextSiblingElement(QStringLiteral("added"))) {
      std::unique_ptr<Item> item = make(record);
      placement[CVyUIDecimal(record.attribute(QStringLiteral("index")))] = item.get();
      created.push_back(std::move(item));
    }
    for (QDomElement record = element.firstChildElement(QStringLiteral("moved")); !record.isNull();
         record = record.nextSiblingElement(QStringLiteral("moved"))) {
      if (Item* item = FindByKey(record.attribute(kUID)))
        placement[CVyUIDecimal(record.attribute(QStringLiteral("new_index")))] = item;
    }
    for (const auto& entry : placement) {
      Item* item = entry.second;
      if (Has(item))
        Take(item);
      const size_t at = entry.first < 0 ? 0 : static_cast<size_t>(entry.first);
      if (!InternalAdd(item, at))
        continue;
      for (auto& owned : created) {
        if (owned.get() == item)
          owned.release();
      }
    }
    // Added items that another entry replaced are not placed and go with "created".
  }

  CVyUIGroup* m_owner = nullptr;
  std::vector<Item*> m_items;
  // The items again, for the membership test, and the UIDs they came in with, counted by their
  // hash: a new UID whose hash is taken is drawn again. Made with the first item: every entry
  // of a menu holds a collection, mostly empty, and a legacy menu has a hundred thousand.
  struct Index
  {
    std::unordered_set<const Item*> members;
    std::unordered_map<uint, int> uids;
  };
  Index& indexToChange()
  {
    if (!m_index)
      m_index = std::make_unique<Index>();
    return *m_index;
  }
  std::unique_ptr<Index> m_index;
  bool m_groupMember = false;
  Item* m_ownerItem = nullptr;

private:
  // The kind's own removal, which also takes a group's item out of the workspaces.
  bool RemoveItem(Item* item) { return static_cast<CollectionInterface*>(this)->Remove(item); }
};
