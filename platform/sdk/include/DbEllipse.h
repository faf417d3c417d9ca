#pragma once

#include "DbCurve.h"
#include "DbKeptGroups.h"

// An ellipse or elliptical arc: centre, major axis (from the centre), the ratio of the minor axis
// to the major, and the start and end parameters (radians; 0 and 2 pi for a whole ellipse).
class ODSDK_EXPORT OdDbEllipse : public OdDbKeptGroupsT<OdDbCurve>
{
  ODRX_DECLARE_MEMBERS(OdDbEllipse);

public:
  bool subWorldDraw(OdGiWorldDraw* draw) const override;
  OdDbEllipse();

  OdGePoint3d center() const;
  void setCenter(const OdGePoint3d& center);
  OdGeVector3d majorAxis() const;
  OdGeVector3d normal() const;
  double radiusRatio() const;
  // A ratio outside (0, 1] raises OdError(eInvalidInput).
  void setRadiusRatio(double ratio);
  double startParam() const;
  double endParam() const;
  // The bounds as angles from the major axis (what a point's direction from the centre makes
  // with it); each setter stores the parameter of that angle, on the same turn.
  double startAngle() const;
  double endAngle() const;
  void setStartAngle(double angle);
  void setEndAngle(double angle);
  // Sets centre, normal, major axis, ratio and parameters at once; a zero axis or normal, or a
  // ratio outside (0, 1], raises OdError(eInvalidInput).
  void set(const OdGePoint3d& center, const OdGeVector3d& normal, const OdGeVector3d& majorAxis,
           double radiusRatio, double startParam = 0.0, double endParam = 6.283185307179586);

  // The plane of the ellipse: through its centre, square to its normal.
  bool isPlanar() const override { return true; }
  OdResult getPlane(OdGePlane& plane, OdDb::Planarity& planarity) const override;
  OdResult getStartPoint(OdGePoint3d& point) const override;
  OdResult getEndPoint(OdGePoint3d& point) const override;
  bool isClosed() const override;

private:
  OdGePoint3d pointAt(double param) const;
};

using OdDbEllipsePtr = OdSmartPtr<OdDbEllipse>;
