/*
 * Passes a reset of one object on to the object manager, and does nothing for a null object.
 */
#include "cvyobjectcache.h"

#include "cvylayoutmanagerreactor.h"
#include "cvyobjectmanager.h"

CVyLayoutManagerReactor::~CVyLayoutManagerReactor() = default;

void CVyObjectCache::Reset(const OdDbObject* object)
{
  if (!object)
    return;
  OdResult status = eOk;
  CVyObjectManager::GetObjectManager()->ResetObj(object, OdDbObjectId(), -1, status);
}
