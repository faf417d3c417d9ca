/*
 * Keeps a plane as an origin, two spanning axes and a unit normal, and measures and projects
 * points against it. Both set overloads go through setFrame, which rejects degenerate axes and
 * derives the normal, so distances can rely on its unit length.
 */
#include <cmath>

#include "Ge/GeMatrix3d.h"
#include "Ge/GePlane.h"
#include "OdError.h"

// ---- OdGePlanarEnt

OdGePlanarEnt::OdGePlanarEnt()
  : m_origin(0.0, 0.0, 0.0), m_uAxis(1.0, 0.0, 0.0), m_vAxis(0.0, 1.0, 0.0), m_normal(0.0, 0.0, 1.0)
{}

void OdGePlanarEnt::setFrame(const OdGePoint3d& origin, const OdGeVector3d& uAxis, const OdGeVector3d& vAxis)
{
  // Parallel axes span no plane; judge on unit vectors so the axes' lengths do not matter.
  if (uAxis.isZeroLength() || vAxis.isZeroLength() || uAxis.isParallelTo(vAxis))
    throw OdError(eInvalidInput);
  // The normal follows the right-hand rule from U to V; swapping the axes flips it.
  const OdGeVector3d n = uAxis.crossProduct(vAxis);
  m_origin = origin;
  m_uAxis = uAxis;
  m_vAxis = vAxis;
  m_normal = n / n.length();
}

void OdGePlanarEnt::get(OdGePoint3d& origin, OdGeVector3d& uAxis, OdGeVector3d& vAxis) const
{
  origin = m_origin;
  uAxis = m_uAxis;
  vAxis = m_vAxis;
}

void OdGePlanarEnt::getCoordSystem(OdGePoint3d& origin, OdGeVector3d& xAxis, OdGeVector3d& yAxis) const
{
  origin = m_origin;
  xAxis = m_uAxis / m_uAxis.length();
  // U and V may be skewed or of any length, so Y is rebuilt from the normal and the unit X axis.
  yAxis = m_normal.crossProduct(xAxis);
}

// ---- OdGePlane

OdGePlane::OdGePlane() = default;

OdGePlane::OdGePlane(const OdGePoint3d& origin, const OdGeVector3d& normal) { set(origin, normal); }

OdGePlane::OdGePlane(const OdGePoint3d& origin, const OdGeVector3d& uAxis, const OdGeVector3d& vAxis)
{
  set(origin, uAxis, vAxis);
}

OdGePlane& OdGePlane::set(const OdGePoint3d& origin, const OdGeVector3d& normal)
{
  // The same axes planeToWorld gives for this normal, so plane and matrix agree.
  const OdGeMatrix3d frame = OdGeMatrix3d::planeToWorld(normal);
  setFrame(origin, frame.getCsXAxis(), frame.getCsYAxis());
  return *this;
}

OdGePlane& OdGePlane::set(const OdGePoint3d& origin, const OdGeVector3d& uAxis, const OdGeVector3d& vAxis)
{
  setFrame(origin, uAxis, vAxis);
  return *this;
}

// Positive on the side the normal points to; for z = 5 facing up, z = 7 gives 2.
double OdGePlane::signedDistanceTo(const OdGePoint3d& point) const
{
  return m_normal.dotProduct(point - m_origin);
}

double OdGePlane::distanceTo(const OdGePoint3d& point) const { return std::fabs(signedDistanceTo(point)); }

OdGePoint3d OdGePlane::project(const OdGePoint3d& point) const
{
  // Subtracting the signed distance works from either side.
  return point - m_normal * signedDistanceTo(point);
}

bool OdGePlane::isOn(const OdGePoint3d& point, const OdGeTol& tol) const
{
  return distanceTo(point) <= tol.equalPoint();
}
