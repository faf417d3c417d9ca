#pragma once

#include "Ge/GeSurface.h"
#include "Ge/GeVector3d.h"

class OdGeLinearEnt3d;

// Common part of planar entities: an origin and two independent in-plane axes.
class ODSDK_EXPORT OdGePlanarEnt : public OdGeSurface
{
public:
  bool isKindOf(OdGe::EntityId entType) const override;
  // The point where a straight entity crosses the plane (within the entity's bounds); false when
  // it runs parallel to the plane.
  bool intersectWith(const OdGeLinearEnt3d& line, OdGePoint3d& point,
                     const OdGeTol& tol = OdGeContext::gTol) const;
  bool isParallelTo(const OdGePlanarEnt& other, const OdGeTol& tol = OdGeContext::gTol) const;
  bool isCoplanarTo(const OdGePlanarEnt& other, const OdGeTol& tol = OdGeContext::gTol) const;

  // The axes as they were given.
  void get(OdGePoint3d& origin, OdGeVector3d& uAxis, OdGeVector3d& vAxis) const;
  // The orthonormal frame of the plane: xAxis along the first axis, yAxis = normal × xAxis.
  void getCoordSystem(OdGePoint3d& origin, OdGeVector3d& xAxis, OdGeVector3d& yAxis) const;
  // Unit normal, uAxis × vAxis normalised.
  OdGeVector3d normal() const { return m_normal; }
  OdGePoint3d pointOnPlane() const { return m_origin; }

protected:
  OdGePlanarEnt();
  // Parallel or zero-length axes raise OdError(eInvalidInput) and leave the entity unchanged.
  void setFrame(const OdGePoint3d& origin, const OdGeVector3d& uAxis, const OdGeVector3d& vAxis);

  OdGePoint3d m_origin;
  OdGeVector3d m_uAxis;
  OdGeVector3d m_vAxis;
  OdGeVector3d m_normal;
};
