/*
 * Keeps a list of object ids in the order they were added, free of nulls and duplicates, together
 * with the database pointer given at creation.
 */
#include "DbSelectionSet.h"

#include "RxInit.h"
#include "RxObjectImpl.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdDbSelectionSet, OdRxObject)
ODRX_REGISTER_BUILTIN_CLASS(OdDbSelectionSet, 1);

OdDbSelectionSet::OdDbSelectionSet() = default;
OdDbSelectionSet::~OdDbSelectionSet() = default;

OdDbSelectionSetPtr OdDbSelectionSet::createObject(OdDbDatabase* database)
{
  OdDbSelectionSetPtr set = OdRxObjectImpl<OdDbSelectionSet>::createObject();
  set->m_database = database;
  return set;
}

OdDbDatabase* OdDbSelectionSet::database() const { return m_database; }

void OdDbSelectionSet::append(const OdDbObjectId& id)
{
  // A null or already present id is ignored without an error. The membership test walks the list,
  // so adding many ids costs time growing with the square of their number.
  if (!id.isNull() && !isMember(id))
    m_ids.push_back(id);
}

void OdDbSelectionSet::append(const OdDbObjectIdArray& ids)
{
  for (const OdDbObjectId& id : ids)
    append(id);
}

// Rebuilds the list without the id, keeping the order of the others; an id that is absent changes
// nothing.
void OdDbSelectionSet::remove(const OdDbObjectId& id)
{
  OdDbObjectIdArray kept;
  for (const OdDbObjectId& each : m_ids)
    if (each != id)
      kept.push_back(each);
  m_ids = kept;
}

bool OdDbSelectionSet::isMember(const OdDbObjectId& id) const
{
  for (const OdDbObjectId& each : m_ids)
    if (each == id)
      return true;
  return false;
}

unsigned int OdDbSelectionSet::numEntities() const { return static_cast<unsigned int>(m_ids.size()); }

OdDbObjectIdArray OdDbSelectionSet::objectIdArray() const { return m_ids; }

void OdDbSelectionSet::clear() { m_ids.clear(); }
