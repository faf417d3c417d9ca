#pragma once

#include "DbKeptGroups.h"
#include "Ge/GeDoubleArray.h"
#include "Ge/GePoint2dArray.h"
#include "Ge/GeVector2d.h"

// A polygon of loops with a fill, as a hatch is one (its groups follow the hatch's).
class ODSDK_EXPORT OdDbMPolygon : public OdDbKeptGroupsEntity
{
  ODRX_DECLARE_MEMBERS(OdDbMPolygon);

public:
  OdDbMPolygon();
  // As a hatch: its loops filled, or its pattern lines, or its boundary.
  bool subWorldDraw(OdGiWorldDraw* draw) const override;
  OdString patternName() const;
  bool isSolidFill() const;
  // The loops the polygon holds (a damaged file's count is not taken on trust).
  int numMPolygonLoops() const;

  // The loops in the polygon's own plane: vertices, and one bulge per vertex when the loop has
  // bulges (none otherwise). An index beyond the loops raises OdError_InvalidIndex.
  void getMPolygonLoopAt(int loopIndex, OdGePoint2dArray& vertices, OdGeDoubleArray& bulges) const;
  // Adds a closed loop after the others; bulges empty or one per vertex (eInvalidInput else,
  // also for fewer than two vertices or a coordinate that is not finite).
  OdResult appendMPolygonLoop(const OdGePoint2dArray& vertices, const OdGeDoubleArray& bulges);
  // The fill that the loops bound: its plane (elevation along the normal) and the offset of the
  // loops in that plane. hasHatch is false for a polygon without its fill groups.
  bool hasHatch() const;
  double elevation() const;
  OdGeVector3d normal() const;
  OdGeVector2d offset() const;
  // Measured by the application's database extension: the length of all loops, and the loop
  // closest to a point (-1 without loops).
  double perimeter() const;
  int getClosestLoopTo(const OdGePoint3d& point) const;
};

using OdDbMPolygonPtr = OdSmartPtr<OdDbMPolygon>;
