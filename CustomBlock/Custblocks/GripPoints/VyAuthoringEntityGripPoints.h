#pragma once

#include "Custblocks/Database/custblocks_export.h"
#include "cvygrips.h"

// The grips of the block editor's authoring entities: a parameter's definition points and
// labels, a grip entity's position, an action's selection frames and independent base point.
// Moves change the entity; the editor's database reactor carries them into the element. Labels
// keep their offsets when a point moves; a fixed grip entity offers no grip.
#define VY_AUTHORING_GRIPS(Name)                                                                         \
  class CUSTBLOCKS_EXPORT Name : public CVyGripPointsPE                                                  \
  {                                                                                                      \
  public:                                                                                                \
    ODRX_DECLARE_MEMBERS(Name);                                                                          \
    OdResult getGripPoints(const OdDbEntity* entity, OdGePoint3dArray& gripPoints) const override;       \
    OdResult moveGripPointsAt(OdDbEntity* entity, const OdDbGripIndexArray& indices,                     \
                              const OdGeVector3d& offset) override;                                      \
    /* Grips are given and moved as points only. */                                                    \
    OdResult getGripPoints(const OdDbEntity* entity, OdDbGripDataPtrArray& grips, double curViewUnitSize, \
                           int gripSize, const OdGeVector3d& curViewDir, int bitFlags) const override;   \
    OdResult moveGripPointsAt(OdDbEntity* entity, const OdDbVoidPtrArray& appData, const OdGeVector3d& offset, \
                              int bitFlags) override;                                                    \
    OdResult getOsnapPoints(const OdDbEntity* entity, OdDb::OsnapMode osnapMode, OdGsMarker marker,      \
                            const OdGePoint3d& pickPoint, const OdGePoint3d& lastPoint,                  \
                            const OdGeMatrix3d& xWorldToEye, OdGePoint3dArray& snapPoints) const override; \
    int getObjectCount() const { return 1; }                                                             \
  };

VY_AUTHORING_GRIPS(CVyGripEntityGripPoints)
VY_AUTHORING_GRIPS(CVyParameterEntityGripPoints)
VY_AUTHORING_GRIPS(CVyActionEntityGripPoints)
#undef VY_AUTHORING_GRIPS
