// Groups: named selections of entities in the group dictionary.
#include "DbGroup.h"

#include <algorithm>

#include "DbDictionary.h"
#include "DbEntity.h"
#include "DbFiler.h"
#include "RxInit.h"

ODRX_DXF_DEFINE_MEMBERS(OdDbGroup, OdDbObject, NEWOBJ_CONSTR, OdDb::kDHL_CURRENT, 0, 0, "GROUP", "")
ODRX_REGISTER_BUILTIN_CLASS(OdDbGroup, 2);

OdDbGroup::OdDbGroup() = default;

// The group does not hold its own name: it asks the owning dictionary under which key its id is
// filed. With no dictionary as owner the name is empty.
OdString OdDbGroup::name() const
{
  assertReadEnabled();
  OdDbDictionaryPtr owner = OdDbDictionary::cast(ownerId().openObject());
  return owner.isNull() ? OdString() : owner->nameAt(objectId());
}

OdString OdDbGroup::description() const
{
  assertReadEnabled();
  return m_description;
}

void OdDbGroup::setDescription(const OdString& description)
{
  assertWriteEnabled();
  m_description = description;
}

bool OdDbGroup::isSelectable() const
{
  assertReadEnabled();
  return m_selectable;
}

void OdDbGroup::setSelectable(bool selectable)
{
  assertWriteEnabled();
  m_selectable = selectable;
}

bool OdDbGroup::isAnonymous() const
{
  assertReadEnabled();
  return m_anonymous;
}

void OdDbGroup::setAnonymous(bool anonymous)
{
  assertWriteEnabled();
  m_anonymous = anonymous;
}

// Null ids and ids already in the list are passed over without an error, so a repeated call
// changes nothing and the order of adding is kept.
void OdDbGroup::append(const OdDbObjectId& id)
{
  assertWriteEnabled();
  if (!id.isNull() && !has(id))
    m_ids.append(id);
}

// Copies all other members in their order; an id that is not a member leaves the list as it was.
void OdDbGroup::remove(const OdDbObjectId& id)
{
  assertWriteEnabled();
  OdDbObjectIdArray kept;
  for (const OdDbObjectId& member : m_ids)
    if (member != id)
      kept.append(member);
  m_ids = kept;
}

bool OdDbGroup::has(const OdDbObjectId& id) const
{
  assertReadEnabled();
  return std::find(m_ids.begin(), m_ids.end(), id) != m_ids.end();
}

bool OdDbGroup::has(const OdDbEntity* entity) const { return entity && has(entity->objectId()); }

OdUInt32 OdDbGroup::numEntities() const
{
  assertReadEnabled();
  return static_cast<OdUInt32>(m_ids.size());
}

// Replaces whatever ids held before, and returns the count.
OdUInt32 OdDbGroup::allEntityIds(OdDbObjectIdArray& ids) const
{
  assertReadEnabled();
  ids = m_ids;
  return static_cast<OdUInt32>(m_ids.size());
}

// Reads in the order dwgOutFields writes: description, anonymous, selectable, count, ids. A field
// added to one must be added at the same place in the other, or all values after it are misread.
OdResult OdDbGroup::dwgInFields(OdDbDwgFiler* pFiler)
{
  OdDbObject::dwgInFields(pFiler);
  m_description = pFiler->rdString();
  m_anonymous = pFiler->rdBool();
  m_selectable = pFiler->rdBool();
  m_ids.clear();
  const OdInt32 count = pFiler->rdInt32();
  // Every counted id is read, null ones too, to keep the filer in step; a zero or negative count
  // reads none.
  for (OdInt32 i = 0; i < count; ++i) {
    const OdDbObjectId id = pFiler->rdHardPointerId();
    // A member that was not copied along is no member of the copy.
    if (!id.isNull())
      m_ids.append(id);
  }
  return eOk;
}

void OdDbGroup::dwgOutFields(OdDbDwgFiler* pFiler) const
{
  OdDbObject::dwgOutFields(pFiler);
  pFiler->wrString(m_description);
  pFiler->wrBool(m_anonymous);
  pFiler->wrBool(m_selectable);
  // The count goes ahead of the ids because the reader has no other sign of where the list ends.
  pFiler->wrInt32(static_cast<OdInt32>(m_ids.size()));
  for (const OdDbObjectId& id : m_ids)
    pFiler->wrHardPointerId(id);
}
