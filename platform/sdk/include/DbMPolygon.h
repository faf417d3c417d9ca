#pragma once

#include "DbKeptGroups.h"

// A polygon of loops with a fill, as a hatch is one (its groups follow the hatch's).
class ODSDK_EXPORT OdDbMPolygon : public OdDbKeptGroupsEntity
{
  ODRX_DECLARE_MEMBERS(OdDbMPolygon);

public:
  OdDbMPolygon();
  OdString patternName() const;
  bool isSolidFill() const;
  int numMPolygonLoops() const;
};

using OdDbMPolygonPtr = OdSmartPtr<OdDbMPolygon>;
