#pragma once

#include "Ge/GePlanarEnt.h"

// An unbounded plane.
class ODSDK_EXPORT OdGePlane : public OdGePlanarEnt
{
public:
  // The XY plane through the origin.
  OdGePlane();
  // The axes follow the arbitrary-axis rule for the normal (as planeToWorld of the normal does).
  OdGePlane(const OdGePoint3d& origin, const OdGeVector3d& normal);
  OdGePlane(const OdGePoint3d& origin, const OdGeVector3d& uAxis, const OdGeVector3d& vAxis);

  static const OdGePlane kXYPlane;
  static const OdGePlane kYZPlane;
  static const OdGePlane kZXPlane;

  // Degenerate input raises OdError(eInvalidInput) and leaves the plane unchanged.
  OdGePlane& set(const OdGePoint3d& origin, const OdGeVector3d& normal);
  OdGePlane& set(const OdGePoint3d& origin, const OdGeVector3d& uAxis, const OdGeVector3d& vAxis);

  // Positive on the side the normal points to.
  double signedDistanceTo(const OdGePoint3d& point) const;
  double distanceTo(const OdGePoint3d& point) const;
  // The foot of the perpendicular from point.
  OdGePoint3d project(const OdGePoint3d& point) const;
  bool isOn(const OdGePoint3d& point, const OdGeTol& tol = OdGeContext::gTol) const override;

  OdGe::EntityId type() const override { return OdGe::kPlane; }
  bool isKindOf(OdGe::EntityId entType) const override;
  OdGeEntity3d* copy() const override { return new OdGePlane(*this); }
  // The same set of points: coplanar, whichever way the normals point.
  bool isEqualTo(const OdGeEntity3d& other, const OdGeTol& tol = OdGeContext::gTol) const override;
  // A singular matrix raises OdError(eInvalidInput) and leaves the plane unchanged.
  OdGeEntity3d& transformBy(const OdGeMatrix3d& xfm) override;
};
