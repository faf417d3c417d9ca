/*
 * Holds the entries of image menus and moves them between memory, the customisation XML and diff
 * records. A collection owns items, and an item has a child collection, so loading, saving and
 * diffing recurse through nested imagemenu elements. An item read with a definition_ref is tied to
 * a command definition and gets an image; one without it is a menu with a title, columns and rows;
 * a separator has neither. Definitions are only referred to, so SetDefinition and the destructor
 * pass each change through CVyUIMoveReference.
 */
#include "customisation/cvyuiimageitemimpl.h"

#include <memory>

#include "cvyaccessors.h"
#include "cvysystemservices.h"
#include "customisation/cvyuiimpl.h"

namespace
{
const QString kTag = QStringLiteral("imagemenu");

// The flag is raised here but not lowered, so one flag can collect the result of a row of calls. A
// value that became empty is still written: a title changed from "A" to "" gives
// dialog_title_name="", and ApplyDiff, which asks hasAttribute, then clears the title.
void setIfDiffers(QDomElement& element, const char* name, const QString& mine, const QString& base, bool& wrote)
{
  if (mine == base)
    return;
  element.setAttribute(QLatin1String(name), mine);
  wrote = true;
}

// A whole decimal; anything else leaves the value.
void readNumber(const QDomElement& element, const char* name, int& value)
{
  if (!element.hasAttribute(QLatin1String(name)))
    return;
  bool ok = false;
  // The flag tells a real 0 from a failed conversion, which also returns 0. With a value of 4
  // held, "6" makes it 6, while "6x" or an empty attribute leaves 4.
  const int read = element.attribute(QLatin1String(name)).toInt(&ok, 10);
  if (ok)
    value = read;
}
} // namespace

// ---- collection ----

CVyUIImageItemCollectionImpl::~CVyUIImageItemCollectionImpl() { Clear(true); }

bool CVyUIImageItemCollectionImpl::Add(CVyUIImageItem* item)
{
  auto* own = dynamic_cast<CVyUIImageItemImpl*>(item);
  // The cast turns a null pointer and an item of another implementation into null, and both are
  // refused. The same object may not enter twice, because the collection would then own it twice.
  if (!own || Has(own))
    return false;
  CheckItemUID(own);
  return InternalAdd(own, m_items.size());
}

bool CVyUIImageItemCollectionImpl::Remove(CVyUIImageItem* item)
{
  auto* own = dynamic_cast<CVyUIImageItemImpl*>(item);
  if (!own || !Has(own))
    return false;
  Take(own);
  // The item is still alive after Take, and here it lets go of its definition, so that the
  // reference does not stay with an item no collection holds.
  own->SetDefinition(nullptr);
  return true;
}

// An empty name finds nothing, because separators have an empty name and would otherwise be
// returned. Find below ignores case and has no such test, so an empty name there yields the first
// unnamed item.
CVyUIImageItemImpl* CVyUIImageItemCollectionImpl::GetItem(const CVyString& name) const
{
  if (name.isEmpty())
    return nullptr;
  for (CVyUIImageItemImpl* item : m_items) {
    if (item->GetName() == name)
      return item;
  }
  return nullptr;
}

CVyUIImageItemImpl* CVyUIImageItemCollectionImpl::Find(const CVyString& name) const
{
  for (CVyUIImageItemImpl* item : m_items) {
    if (item->GetName().toQString().compare(name.toQString(), Qt::CaseInsensitive) == 0)
      return item;
  }
  return nullptr;
}

bool CVyUIImageItemCollectionImpl::LoadXML(const QDomElement& element, CVyUIGroup* group, bool merge)
{
  if (element.isNull())
    return false;
  // One bad child makes the result false but does not stop the loop; the children that load are
  // kept.
  bool result = true;
  for (QDomElement child = element.firstChildElement(kTag); !child.isNull(); child = child.nextSiblingElement(kTag)) {
    auto item = std::make_unique<CVyUIImageItemImpl>();
    item->SetOwnerGroup(group);
    // An element that does not load stays out: an empty item in its place would be saved.
    if (!item->LoadXML(child, group, merge)) {
      result = false;
      continue;
    }
    // The UID is known only once the new item has been read. When merging, an item already held
    // under that UID is read again from the same element, and the new one is thrown away by its
    // unique_ptr.
    CVyUIImageItemImpl* held = merge ? FindByKey(item->GetUID().toQString()) : nullptr;
    if (held) {
      if (!held->LoadXML(child, group, true))
        result = false;
      continue;
    }
    // Ownership passes only when Add accepts the item; otherwise the unique_ptr still deletes it.
    if (Add(item.get()))
      item.release();
  }
  return result;
}

bool CVyUIImageItemCollectionImpl::SaveXML(QDomElement& element) const
{
  for (const CVyUIImageItemImpl* item : m_items) {
    if (!item->IsRuntime())
      item->SaveXML(element);
  }
  return true;
}

bool CVyUIImageItemCollectionImpl::CreateDiff(QDomElement& element, const CVyUIXmlSection& base) const
{
  // A base of another type is treated as an empty list.
  const auto* other = dynamic_cast<const CVyUIImageItemCollectionImpl*>(&base);
  return DiffItems(
    element, other ? other->Items() : std::vector<CVyUIImageItemImpl*>(),
    [](const CVyUIImageItemImpl* item, QDomElement& added) { item->SaveXML(added); },
    [](const CVyUIImageItemImpl* item, QDomElement& changed, const CVyUIImageItemImpl& was) {
      return item->CreateDiff(changed, was);
    });
}

void CVyUIImageItemCollectionImpl::ApplyDiff(const QDomElement& element)
{
  ApplyItemsDiff(
    element, [](CVyUIImageItemImpl* item, const QDomElement& record) { item->ApplyDiff(record); },
    [this](const QDomElement& record) {
      // An added record with no UID stands for a separator. Otherwise the item is read from the
      // imagemenu element nested in the record, which is where SaveXML put it when CreateDiff
      // wrote the addition.
      auto item = std::make_unique<CVyUIImageItemImpl>(CVyString(), CVyString(record.attribute(QStringLiteral("UID"))));
      if (item->GetUID().isEmpty()) {
        item->SetToSeparator();
      } else {
        item->SetOwnerGroup(m_owner);
        item->LoadXML(record.firstChildElement(kTag), m_owner, false);
      }
      return item;
    });
}

// ---- item ----

CVyUIImageItemImpl::CVyUIImageItemImpl(const CVyString& name, const CVyString& uid) : m_name(name)
{
  SetUID(uid);
}

CVyUIImageItemImpl::~CVyUIImageItemImpl() { CVyUIMoveReference(m_definition, nullptr); }

// The reference moves while m_definition still holds the old definition, as both are needed.
// Setting null does not clear m_unresolvedRef, so a caller that wants no reference at all must
// clear it as well.
void CVyUIImageItemImpl::SetDefinition(CVyUIItemDefinition* definition)
{
  CVyUIMoveReference(m_definition, definition);
  m_definition = definition;
  if (definition)
    m_unresolvedRef.clear();
  CheckDefinitionGroup(this);
}

void CVyUIImageItemImpl::SetOwnerGroup(CVyUIGroup* group)
{
  CVyUIItemImpl::SetOwnerGroup(group);
  m_children.SetOwnerGroup(group);
  m_children.SetIsGroupMember(true);
  CheckDefinitionGroup(this);
}

void CVyUIImageItemImpl::SetToSeparator()
{
  m_separator = true;
  SetDefinition(nullptr);
  m_unresolvedRef.clear();
  m_name = CVyString();
}

// A reference that could not be resolved is returned as it was read, so loading and saving without
// the matching definition does not lose it.
QString CVyUIImageItemImpl::DefinitionRef() const
{
  return m_definition ? m_definition->GetID().toQString() : m_unresolvedRef;
}

bool CVyUIImageItemImpl::LoadXML(const QDomElement& element, CVyUIGroup* group, bool merge)
{
  if (element.attribute(QStringLiteral("IsSeparator")) == QLatin1String("true")) {
    SetToSeparator();
    return true;
  }
  SetUID(CVyString(element.attribute(QStringLiteral("UID"))));
  SetName(CVyString(element.attribute(QStringLiteral("name"))));
  const QString reference = element.attribute(QStringLiteral("definition_ref"));
  if (!reference.isEmpty()) {
    // A reference can only be looked up in a group, so without one the load fails. The UID and
    // name have been set by then, which is why the collection discards the item.
    if (!group)
      return false;
    SetDefinition(CVyUIFindDefinition(group, reference));
    if (!m_definition)
      m_unresolvedRef = reference;
    m_library = CVyString(element.attribute(QStringLiteral("imagelib")));
    m_image = CVyString(element.attribute(QStringLiteral("image")));
  } else {
    SetDefinition(nullptr);
    m_unresolvedRef.clear();
    m_title = CVyString(element.attribute(QStringLiteral("dialog_title_name")));
    readNumber(element, "columns", m_columns);
    readNumber(element, "rows", m_rows);
  }
  m_children.LoadXML(element, group, merge);
  return true;
}

void CVyUIImageItemImpl::SaveXML(QDomElement& parent) const
{
  QDomElement element = parent.ownerDocument().createElement(kTag);
  // Attributes set after the append still reach the document, because a QDomElement is a handle to
  // a shared node.
  parent.appendChild(element);
  if (m_separator) {
    element.setAttribute(QStringLiteral("IsSeparator"), QStringLiteral("true"));
    return;
  }
  if (!GetUID().isEmpty())
    element.setAttribute(QStringLiteral("UID"), GetUID().toQString());
  element.setAttribute(QStringLiteral("name"), m_name.toQString());
  // Written even when empty; LoadXML takes an empty value like a missing one and reads the title,
  // columns and rows.
  element.setAttribute(QStringLiteral("definition_ref"), DefinitionRef());
  if (IsTile()) {
    element.setAttribute(QStringLiteral("imagelib"), m_library.toQString());
    element.setAttribute(QStringLiteral("image"), m_image.toQString());
  } else {
    element.setAttribute(QStringLiteral("dialog_title_name"), m_title.toQString());
    element.setAttribute(QStringLiteral("columns"), m_columns);
    element.setAttribute(QStringLiteral("rows"), m_rows);
  }
  m_children.SaveXML(element);
}

bool CVyUIImageItemImpl::CreateDiff(QDomElement& changed, const CVyUIImageItemImpl& base) const
{
  bool wrote = false;
  setIfDiffers(changed, "name", m_name.toQString(), base.m_name.toQString(), wrote);
  setIfDiffers(changed, "definition_ref", DefinitionRef(), base.DefinitionRef(), wrote);
  setIfDiffers(changed, "dialog_title_name", m_title.toQString(), base.m_title.toQString(), wrote);
  setIfDiffers(changed, "image", m_image.toQString(), base.m_image.toQString(), wrote);
  setIfDiffers(changed, "imagelib", m_library.toQString(), base.m_library.toQString(), wrote);
  if (m_children.GetCount() > 0 && m_children.CreateDiff(changed, base.m_children))
    wrote = true;
  return wrote;
}

void CVyUIImageItemImpl::ApplyDiff(const QDomElement& changed)
{
  if (changed.hasAttribute(QStringLiteral("name")))
    SetName(CVyString(changed.attribute(QStringLiteral("name"))));
  if (changed.hasAttribute(QStringLiteral("definition_ref"))) {
    const QString id = changed.attribute(QStringLiteral("definition_ref"));
    CVyUIItemDefinition* definition = nullptr;
    CVySystemServices* hub = GetVySystemServices();
    if (!id.isEmpty()) {
      // With the interface object at hand the id is looked up in all registered groups, as the
      // empty group name asks; otherwise the item's own group is used. An empty id leaves the
      // definition null and so removes it.
      if (auto* ui = dynamic_cast<CVyUIImpl*>(hub ? hub->GetVyUI() : nullptr))
        definition = ui->FindItem(CVyString(), CVyString(id));
      else
        definition = CVyUIFindDefinition(GetOwnerGroup(), id);
    }
    SetDefinition(definition);
    m_unresolvedRef.clear();
  }
  if (changed.hasAttribute(QStringLiteral("dialog_title_name")))
    m_title = CVyString(changed.attribute(QStringLiteral("dialog_title_name")));
  if (changed.hasAttribute(QStringLiteral("image")))
    m_image = CVyString(changed.attribute(QStringLiteral("image")));
  if (changed.hasAttribute(QStringLiteral("imagelib")))
    m_library = CVyString(changed.attribute(QStringLiteral("imagelib")));
  m_children.ApplyDiff(changed);
}
