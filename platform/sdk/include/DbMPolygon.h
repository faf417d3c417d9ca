#pragma once

#include "DbKeptGroups.h"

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
  int numMPolygonLoops() const;
};

using OdDbMPolygonPtr = OdSmartPtr<OdDbMPolygon>;
