#pragma once

#include "DbGripPoints.h"
#include "propertykit_export.h"

// The object snaps of an entity as the grip extension it had before another took its place
// answers them; the entity's own snaps when that extension has none.
class PROPERTYKIT_EXPORT CVyOsnapHelperEntity
{
public:
  // Neither is owned; both must outlive the helper.
  CVyOsnapHelperEntity(OdDbGripPointsPE* original, const OdDbEntity* entity);

  const OdDbEntity* GetEntity() const { return m_entity; }
  OdResult getOsnapPoints(OdDb::OsnapMode osnapMode, OdGsMarker marker, const OdGePoint3d& pickPoint,
                          const OdGePoint3d& lastPoint, const OdGeMatrix3d& xWorldToEye,
                          OdGePoint3dArray& snapPoints) const;

private:
  OdDbGripPointsPE* m_original;
  const OdDbEntity* m_entity;
};
