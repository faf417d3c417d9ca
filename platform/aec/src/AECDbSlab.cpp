/*
 * Measures slab faces made of 2D rings, turns them into segment profiles and places the slab's
 * outline in the drawing. The first ring of a face is its outline and the later ones count as
 * holes. A slab gets its face object on construction, and GetPlanOutline maps the first ring
 * through the slab's coordinate system. Slab styles, slab edge styles and a settings object found
 * through the named objects dictionary are kept here too.
 */
#include "AECDbSlab.h"

#include "AECFields.h"
#include "DbDatabase.h"
#include "DbDictionary.h"

#include <cmath>

ODRX_CONS_DEFINE_MEMBERS(AECGeSlabFace, OdRxObject, RXIMPL_CONSTR)
ODRX_NO_CONS_DEFINE_MEMBERS(AECDbSlabBase, AECDbGeo)
ODRX_DXF_DEFINE_MEMBERS(AECDbSlab, AECDbSlabBase, NEWOBJ_CONSTR, OdDb::kDHL_CURRENT, 0, 0, "AEC_SLAB",
                        "AecArchBase")
ODRX_DXF_DEFINE_MEMBERS(AECDbRoofSlab, AECDbSlabBase, NEWOBJ_CONSTR, OdDb::kDHL_CURRENT, 0, 0, "AEC_ROOFSLAB",
                        "AecArchBase")

namespace
{
// Shoelace formula: the modulus closes the ring and fabs makes its winding irrelevant. A 4 by 3
// rectangle sums to 24 and gives 12; an empty ring gives 0.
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
  // Holes are subtracted whole, so the result holds while they lie inside the outline and do not
  // overlap. An outline of 12 with a 1 by 2 hole gives 10.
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

double AECGeSlabFace::GetPerimeter() const
{
  // Hole edges count as well: a 4 by 3 outline gives 14, and a 1 by 2 hole raises it to 20.
  double length = 0.0;
  for (const OdGePoint2dArray& ring : m_rings)
    for (unsigned i = 0; ring.size() > 1 && i < ring.size(); ++i)
      length += (ring[(i + 1) % ring.size()] - ring[i]).length();
  return length;
}

double AECGeSlabFace::GetBaselineLength() const
{
  if (m_rings.empty() || m_rings.front().size() < 2)
    return 0.0;
  // The baseline is the outline's first edge, so the point a ring starts from matters.
  return (m_rings.front()[1] - m_rings.front()[0]).length();
}

AECGeProfilePtr AECGeSlabFace::GetGeProfile() const
{
  AECGeProfilePtr profile = AECGeProfile::createObject();
  for (const OdGePoint2dArray& points : m_rings) {
    AECGeCompCurve2dPtr ring = AECGeCompCurve2d::createObject();
    // A ring with fewer than two points adds no segments but is still appended, which keeps ring
    // positions in the profile equal to those in m_rings.
    for (unsigned i = 0; points.size() > 1 && i < points.size(); ++i) {
      AECGeSegment2dPtr segment = AECGeSegment2d::createObject();
      segment->Set(points[i], points[(i + 1) % points.size()]);
      ring->AppendSegment(segment);
    }
    profile->AppendRing(ring);
  }
  return profile;
}

ODRX_DXF_DEFINE_MEMBERS(AECDbSlabEdgeStyle, OdDbObject, NEWOBJ_CONSTR, OdDb::kDHL_CURRENT, 0, 0,
                        "AEC_SLABEDGE_STYLE", "AecArchBase")
ODRX_DXF_DEFINE_MEMBERS(AECDbSlabStyle, OdDbObject, NEWOBJ_CONSTR, OdDb::kDHL_CURRENT, 0, 0, "AEC_SLAB_STYLE",
                        "AecArchBase")
ODRX_DXF_DEFINE_MEMBERS(AECDbVarsSetup, OdDbObject, NEWOBJ_CONSTR, OdDb::kDHL_CURRENT, 0, 0, "AEC_VARS",
                        "AecBase")

bool AECDbSlabEdgeStyle::GetOverhang(double& distance) const
{
  // The distance is handed out even when the overhang is off, so callers must look at the return
  // value before using it.
  distance = m_distance;
  return m_overhang;
}

void AECDbSlabEdgeStyle::SetOverhang(bool on, double distance)
{
  assertWriteEnabled();
  m_overhang = on;
  m_distance = distance;
}

void AECDbSlabEdgeStyle::SetProfiles(const OdDbObjectId& fascia, const OdDbObjectId& soffit)
{
  assertWriteEnabled();
  m_fascia = fascia;
  m_soffit = soffit;
}

void AECDbSlabEdgeStyle::fields(AECFields& f)
{
  f.flag(290, m_overhang);
  f.real(40, m_distance);
  f.id(340, m_fascia);
  f.id(341, m_soffit);
}
AEC_FILED_BY_FIELDS(AECDbSlabEdgeStyle, OdDbObject, L"AecDbSlabEdgeStyle")

void AECDbSlabStyle::SetEdgeStyles(const OdDbObjectId& perimeter, const OdDbObjectId& internal)
{
  assertWriteEnabled();
  m_perimeter = perimeter;
  m_internal = internal;
}

void AECDbSlabStyle::fields(AECFields& f)
{
  f.id(340, m_perimeter);
  f.id(341, m_internal);
}
AEC_FILED_BY_FIELDS(AECDbSlabStyle, OdDbObject, L"AecDbSlabStyle")

void AECDbVarsSetup::SetScaleArea(double scale)
{
  assertWriteEnabled();
  m_scaleArea = scale;
}

void AECDbVarsSetup::fields(AECFields& f) { f.real(40, m_scaleArea); }
AEC_FILED_BY_FIELDS(AECDbVarsSetup, OdDbObject, L"AecDbVarsSetup")

OdDbObjectId AECBaseDatabase::GetAECBaseSettings(bool create)
{
  if (!m_db)
    return OdDbObjectId();
  OdDbDictionaryPtr named = m_db->getNamedObjectsDictionaryId().safeOpenObject();
  const OdDbObjectId id = named->getAt(OdString(settingsKey()));
  if (!id.isNull() || !create)
    return id;
  // The dictionary is opened for write only when an entry must be added, so a plain lookup leaves
  // the drawing unmodified.
  named->upgradeOpen();
  return named->setAt(OdString(settingsKey()), AECDbVarsSetup::createObject());
}

// The outline ring, placed by the slab's coordinate system.
std::vector<OdGePoint3d> AECDbSlabBase::GetPlanOutline() const
{
  if (m_face.isNull() || m_face->GetRawProfile().empty())
    return {};
  const OdGeMatrix3d place = GetECS().GetMatrix();
  std::vector<OdGePoint3d> outline;
  // Holes are left out. Ring points lie in the slab's own plane, hence the zero z before the
  // transform.
  for (const OdGePoint2d& p : m_face->GetRawProfile().front())
    outline.push_back(place * OdGePoint3d(p.x, p.y, 0.0));
  return outline;
}
