#pragma once

#include "Drawcomparecore/Core/drawcomparecore_export.h"

#include "Ge/GeExtents3d.h"
#include "Si/SiSpatialIndex.h"

namespace Drawcompare
{
// One object that is both an entry of a spatial index and a query shape: its box, computed once
// and cached. A derived class that computes its box lazily overrides CalculateExtents.
class DRAWCOMPARECORE_EXPORT SiBase : public OdSiEntity, public OdSiShape
{
public:
  SiBase();
  ~SiBase() override;

  // False (output untouched) while the box is invalid.
  bool extents(OdGeExtents3d& extents) const override;
  virtual void CalculateExtents() const;
  // The own box holds the given one, within the tolerance's point tolerance.
  bool contains(const OdGeExtents3d& extents, bool planar,
                const OdGeTol& tol = OdGeContext::gTol) const override;
  // Any overlap or containment of the two boxes.
  bool intersects(const OdGeExtents3d& extents, bool planar,
                  const OdGeTol& tol = OdGeContext::gTol) const override;
  // The index reads the query's box to skip what lies outside it.
  bool bounds(OdGeExtents3d& extents) const override { return this->extents(extents); }

  // Whether the box is valid: its maximum is not below its minimum on any axis (NaN is not).
  static bool IsValid(const OdGeExtents3d& extents);
  // Widens target by box when box is valid; an invalid target is replaced.
  static void Merge(OdGeExtents3d& target, const OdGeExtents3d& box);
  // Minimum (1e20, 1e20, 1e20), maximum (-1e20, -1e20, -1e20).
  static OdGeExtents3d Empty();

  mutable bool m_extentsCalculated = false;
  mutable OdGeExtents3d m_extents;
  mutable bool m_sizeCalculated = false;
  mutable double m_size = 0.0;
};
} // namespace Drawcompare
