#pragma once

#include "Ge/GePoint2d.h"

class OdGeMatrix2d;

// An axis-aligned 2D box. Empty (invalid) until a point is added: min 1e20, max -1e20.
class ODSDK_EXPORT OdGeExtents2d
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

  OdGeExtents2d();
  // The corners in either order.
  OdGeExtents2d(const OdGePoint2d& p1, const OdGePoint2d& p2);

  static const OdGeExtents2d kInvalid;

  const OdGePoint2d& minPoint() const { return m_min; }
  const OdGePoint2d& maxPoint() const { return m_max; }
  // Each axis is ordered, so the arguments may be any two opposite corners.
  OdGeExtents2d& set(const OdGePoint2d& p1, const OdGePoint2d& p2);
  OdGeExtents2d& set(double x1, double y1, double x2, double y2);

  // A point with a NaN coordinate is not a position and is skipped.
  OdGeExtents2d& addPoint(const OdGePoint2d& point);
  // An invalid box adds nothing.
  OdGeExtents2d& addExt(const OdGeExtents2d& ext);
  // Grows the box to hold itself moved by v.
  OdGeExtents2d& expandBy(const OdGeVector2d& v);
  // The box around the transformed corners; an invalid box stays invalid.
  OdGeExtents2d& transformBy(const OdGeMatrix2d& m);

  // max >= min on both axes; NaN makes a box invalid.
  bool isValidExtents() const;
  bool contains(const OdGePoint2d& point, const OdGeTol& tol = OdGeContext::gTol) const;
  bool contains(const OdGeExtents2d& ext, const OdGeTol& tol = OdGeContext::gTol) const;
  bool isDisjoint(const OdGeExtents2d& ext, const OdGeTol& tol = OdGeContext::gTol) const;
  // Touching boxes intersect; result (may be null) receives the common box when there is one.
  IntersectionStatus intersectWith(const OdGeExtents2d& ext, OdGeExtents2d* result = nullptr) const;

  OdGePoint2d center() const;
  OdGeVector2d diagonal() const { return m_max - m_min; }

  bool isEqualTo(const OdGeExtents2d& ext, const OdGeTol& tol = OdGeContext::gTol) const;
  bool operator==(const OdGeExtents2d& ext) const { return isEqualTo(ext); }
  bool operator!=(const OdGeExtents2d& ext) const { return !isEqualTo(ext); }

private:
  OdGePoint2d m_min;
  OdGePoint2d m_max;
};
