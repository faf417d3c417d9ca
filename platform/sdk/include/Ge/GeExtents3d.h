#pragma once

#include "Ge/GeExtents2d.h"
#include "Ge/GePoint3d.h"

class OdGeMatrix3d;

// An axis-aligned 3D box. Empty (invalid) until a point is added: min 1e20, max -1e20.
class ODSDK_EXPORT OdGeExtents3d
{
public:
  enum IntersectionStatus
  {
    kIntersectUnknown = 0, // one of the boxes is invalid
    kIntersectNot = 1,     // disjoint
    kIntersectOpIn = 2,    // the operand lies inside this box
    kIntersectOpOut = 3,   // this box lies inside the operand
    kIntersectOk = 4       // overlap
  };

  OdGeExtents3d();
  // The corners in either order.
  OdGeExtents3d(const OdGePoint3d& p1, const OdGePoint3d& p2);

  static const OdGeExtents3d kInvalid;

  const OdGePoint3d& minPoint() const { return m_min; }
  const OdGePoint3d& maxPoint() const { return m_max; }
  // Each axis is ordered, so the arguments may be any two opposite corners.
  OdGeExtents3d& set(const OdGePoint3d& p1, const OdGePoint3d& p2);

  // A point with a NaN coordinate is not a position and is skipped.
  OdGeExtents3d& addPoint(const OdGePoint3d& point);
  template <class PointArray>
  OdGeExtents3d& addPoints(const PointArray& points)
  {
    for (const OdGePoint3d& p : points)
      addPoint(p);
    return *this;
  }
  // An invalid box adds nothing.
  OdGeExtents3d& addExt(const OdGeExtents3d& ext);
  // Grows the box to hold itself moved by v.
  OdGeExtents3d& expandBy(const OdGeVector3d& v);
  // The box around the eight transformed corners; an invalid box stays invalid.
  OdGeExtents3d& transformBy(const OdGeMatrix3d& m);

  // max >= min on all axes; NaN makes a box invalid.
  bool isValidExtents() const;
  bool contains(const OdGePoint3d& point, const OdGeTol& tol = OdGeContext::gTol) const;
  bool contains(const OdGeExtents3d& ext, const OdGeTol& tol = OdGeContext::gTol) const;
  bool isDisjoint(const OdGeExtents3d& ext, const OdGeTol& tol = OdGeContext::gTol) const;
  // Touching boxes intersect; result (may be null) receives the common box when there is one.
  IntersectionStatus intersectWith(const OdGeExtents3d& ext, OdGeExtents3d* result = nullptr) const;

  OdGePoint3d center() const;
  OdGeVector3d diagonal() const { return m_max - m_min; }

  // X and Y only; an invalid box gives an invalid 2D box.
  OdGeExtents2d convert2d() const;
  // Z becomes 0; an invalid 2D box gives an invalid box.
  OdGeExtents3d& setFrom2d(const OdGeExtents2d& ext);
  OdGeExtents3d& setFrom2d(double x1, double y1, double x2, double y2);

  bool isEqualTo(const OdGeExtents3d& ext, const OdGeTol& tol = OdGeContext::gTol) const;
  bool operator==(const OdGeExtents3d& ext) const { return isEqualTo(ext); }
  bool operator!=(const OdGeExtents3d& ext) const { return !isEqualTo(ext); }

private:
  OdGePoint3d m_min;
  OdGePoint3d m_max;
};
