#pragma once

#include "DbCurve.h"
#include "DbKeptGroups.h"
#include "Ge/GePlane.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"

// A construction line, endless both ways: a base point and a unit direction.
class ODSDK_EXPORT OdDbXline : public OdDbKeptGroupsT<OdDbCurve>
{
  ODRX_DECLARE_MEMBERS(OdDbXline);

public:
  OdDbXline();
  OdGePoint3d basePoint() const;
  void setBasePoint(const OdGePoint3d& point);
  // A zero direction keeps the one it had.
  OdGeVector3d unitDir() const;
  void setUnitDir(const OdGeVector3d& direction);
  // An endless line has neither end: eNotApplicable.
  OdResult getStartPoint(OdGePoint3d& point) const override;
  OdResult getEndPoint(OdGePoint3d& point) const override;
  // A straight line: planar, linear, in a plane holding its direction.
  bool isPlanar() const override { return true; }
  OdResult getPlane(OdGePlane& plane, OdDb::Planarity& planarity) const override;
  bool subWorldDraw(OdGiWorldDraw* draw) const override;
};

// A ray: endless from its base point along its unit direction.
class ODSDK_EXPORT OdDbRay : public OdDbKeptGroupsT<OdDbCurve>
{
  ODRX_DECLARE_MEMBERS(OdDbRay);

public:
  OdDbRay();
  OdGePoint3d basePoint() const;
  void setBasePoint(const OdGePoint3d& point);
  OdGeVector3d unitDir() const;
  void setUnitDir(const OdGeVector3d& direction);
  // The base point; the other end is not: eNotApplicable.
  OdResult getStartPoint(OdGePoint3d& point) const override;
  OdResult getEndPoint(OdGePoint3d& point) const override;
  // A straight line: planar, linear, in a plane holding its direction.
  bool isPlanar() const override { return true; }
  OdResult getPlane(OdGePlane& plane, OdDb::Planarity& planarity) const override;
  bool subWorldDraw(OdGiWorldDraw* draw) const override;
};

using OdDbXlinePtr = OdSmartPtr<OdDbXline>;
using OdDbRayPtr = OdSmartPtr<OdDbRay>;
