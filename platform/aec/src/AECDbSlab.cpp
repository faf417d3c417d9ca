#include "AECDbSlab.h"

#include <cmath>

ODRX_CONS_DEFINE_MEMBERS(AECGeSlabFace, OdRxObject, RXIMPL_CONSTR)
ODRX_NO_CONS_DEFINE_MEMBERS(AECDbSlabBase, AECDbGeo)
ODRX_DXF_DEFINE_MEMBERS(AECDbSlab, AECDbSlabBase, NEWOBJ_CONSTR, OdDb::kDHL_CURRENT, 0, 0, "AEC_SLAB", "AecArchBase")
ODRX_DXF_DEFINE_MEMBERS(AECDbRoofSlab, AECDbSlabBase, NEWOBJ_CONSTR, OdDb::kDHL_CURRENT, 0, 0, "AEC_ROOFSLAB",
                        "AecArchBase")

namespace
{
double ringArea(const OdGePoint2dArray& ring)
{
  double twice = 0.0;
  const unsigned n = ring.size();
  for (unsigned i = 0; i < n; ++i) {
    const OdGePoint2d& a = ring[i];
    const OdGePoint2d& b = ring[(i + 1) % n];
    twice += a.x * b.y - b.x * a.y;
  }
  return std::fabs(twice) / 2.0;
}
} // namespace

double AECGeSlabFace::GetArea() const
{
  if (m_rings.empty())
    return 0.0;
  double area = ringArea(m_rings.front());
  for (size_t i = 1; i < m_rings.size(); ++i)
    area -= ringArea(m_rings[i]);
  return area;
}

AECDbSlabBase::AECDbSlabBase() : m_face(AECGeSlabFace::createObject()) {}

void AECDbSlabBase::SetThickness(double thickness)
{
  assertWriteEnabled();
  m_thickness = thickness;
}
