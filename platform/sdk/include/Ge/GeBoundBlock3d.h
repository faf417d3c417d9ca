#pragma once

#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"

class OdGeMatrix3d;

// A bounding block: an axis-aligned box, or a parallelepiped (base corner and three edge
// vectors) once turned into one by setToBox(false) or set(base, side1, side2, side3).
class ODSDK_EXPORT OdGeBoundBlock3d
{
public:
  // An empty box at the origin.
  OdGeBoundBlock3d();
  // The axis-aligned box with the two opposite corners.
  OdGeBoundBlock3d(const OdGePoint3d& p1, const OdGePoint3d& p2);
  OdGeBoundBlock3d(const OdGePoint3d& base, const OdGeVector3d& side1, const OdGeVector3d& side2,
                   const OdGeVector3d& side3);

  // The corners of the axis-aligned box around the block.
  void getMinMaxPoints(OdGePoint3d& minPoint, OdGePoint3d& maxPoint) const;
  OdGePoint3d minPoint() const;
  OdGePoint3d maxPoint() const;
  void get(OdGePoint3d& base, OdGeVector3d& side1, OdGeVector3d& side2, OdGeVector3d& side3) const;

  OdGeBoundBlock3d& set(const OdGePoint3d& p1, const OdGePoint3d& p2);
  OdGeBoundBlock3d& set(const OdGePoint3d& base, const OdGeVector3d& side1, const OdGeVector3d& side2,
                        const OdGeVector3d& side3);
  // Grows to hold the point; a parallelepiped becomes the box around both.
  OdGeBoundBlock3d& extend(const OdGePoint3d& point);
  // Lengthens every side by distance at both ends (shortens when negative, never below zero).
  OdGeBoundBlock3d& swell(double distance);
  // A box stays axis-aligned (the box around the transformed block); a parallelepiped is transformed.
  OdGeBoundBlock3d& transformBy(const OdGeMatrix3d& m);

  bool isBox() const { return m_isBox; }
  // true: replace by the axis-aligned box around the block; false: keep the shape, drop the alignment.
  OdGeBoundBlock3d& setToBox(bool toBox);

  bool contains(const OdGePoint3d& point, const OdGeTol& tol = OdGeContext::gTol) const;
  // Separating-axis test; for flat blocks it may answer "not disjoint" where they only nearly meet.
  bool isDisjoint(const OdGeBoundBlock3d& block, const OdGeTol& tol = OdGeContext::gTol) const;

private:
  void corners(OdGePoint3d out[8]) const;

  OdGePoint3d m_base;
  OdGeVector3d m_side[3];
  bool m_isBox = true;
};
