#pragma once

#include "DbKeptGroups.h"

// A filled three- or four-sided area in its plane; SOLID and TRACE share the form.
class ODSDK_EXPORT OdDbSolid : public OdDbKeptGroupsEntity
{
  ODRX_DECLARE_MEMBERS(OdDbSolid);

public:
  bool subWorldDraw(OdGiWorldDraw* draw) const override;
  OdDbSolid();
  // World coordinates (the file holds the corners in the solid's plane). Index outside 0..3
  // raises OdError_InvalidIndex.
  OdGePoint3d getPointAt(int index) const;
  void setPointAt(int index, const OdGePoint3d& point);
  double thickness() const;
  OdGeVector3d normal() const;
  std::vector<const char*> impliedMarkers(int flags) const override;
};

using OdDbSolidPtr = OdSmartPtr<OdDbSolid>;
