/*
 * Builds margin outlines around geometry and merges those that overlap. A visitor registers itself
 * on its starting contour and receives neighbours through visitEx; each absorbed neighbour is
 * marked disabled and its shape is added to the visitor's own copy. CreateNewContour then detaches
 * the visitor and either replaces the starting contour with a grown one or returns null.
 * Rectangles merge by bounding box, polygons by boolean union. The m_disabled and m_pVisitor
 * fields are the state that visitors on different threads share, under the contour mutexes.
 */
#include "DrawcompareContour.h"

#include <vector>

#include "DbPolyline.h"
#include "FacetModeler/FMProfile2D.h"
#include "FacetModeler/FMProfile2DBool.h"
#include "Drawcomparecore/Model/DrawcompareObject.h"

namespace Drawcompare
{
namespace
{
// Locks two outlines, lower address first.
struct PairLock
{
  // Two visitors may each try to absorb the other's contour at the same moment; one common order
  // keeps them from deadlocking. The pointers are declared ahead of the guards because members
  // initialize in declaration order and the guards read them.
  PairLock(Contour* a, Contour* b)
    : first(a < b ? a : b), second(a < b ? b : a), lockFirst(first->m_mutex), lockSecond(second->m_mutex)
  {}
  Contour* first;
  Contour* second;
  std::lock_guard<std::recursive_mutex> lockFirst;
  std::lock_guard<std::recursive_mutex> lockSecond;
};

// Touching boxes count as overlapping, and so do boxes with a gap of up to tol: with tol 0.1, x
// ranges 0..10 and 10.05..12 still meet.
bool overlaps(const OdGeExtents3d& a, const OdGeExtents3d& b, double tol)
{
  const OdGePoint3d &alo = a.minPoint(), &ahi = a.maxPoint(), &blo = b.minPoint(), &bhi = b.maxPoint();
  return !(blo.x - tol > ahi.x || blo.y - tol > ahi.y || blo.z - tol > ahi.z || alo.x > bhi.x + tol ||
           alo.y > bhi.y + tol || alo.z > bhi.z + tol);
}

bool holds(const OdGeExtents3d& outer, const OdGeExtents3d& inner, double tol)
{
  const OdGePoint3d &olo = outer.minPoint(), &ohi = outer.maxPoint(), &ilo = inner.minPoint(),
                    &ihi = inner.maxPoint();
  return olo.x <= ilo.x + tol && olo.y <= ilo.y + tol && olo.z <= ilo.z + tol && ohi.x >= ihi.x - tol &&
         ohi.y >= ihi.y - tol && ohi.z >= ihi.z - tol;
}

OdGeExtents3d flat(const OdGeExtents3d& box)
{
  // An invalid box is returned as it is, so a contour without a record stays invalid and the
  // visitors skip it.
  if (!SiBase::IsValid(box))
    return box;
  OdGeExtents3d result;
  result.setFrom2d(box.convert2d());
  return result;
}
} // namespace

Contour::Contour(const GeData* data, double offset)
{
  if (data) {
    OdGeExtents3d box;
    if (data->extents(box)) {
      ApplyOffsetToExtents(box, offset);
      m_extents = box;
    }
  }
  Flatten();
}

Contour::Contour(const OdGeExtents3d& box)
{
  m_extents = box;
  Flatten();
}

Contour::~Contour() = default;

void Contour::Flatten()
{
  m_extents = flat(m_extents);
  m_extentsCalculated = true;
}

void Contour::ApplyOffsetToExtents(OdGeExtents3d& box, double offset)
{
  if (!IsValid(box))
    return;
  // An offset of 2 turns a 10 by 4 box at the origin into -2..12 by -2..6; z is left alone.
  const OdGeVector3d grow(offset, offset, 0.0);
  box.addPoint(box.minPoint() - grow);
  box.addPoint(box.maxPoint() + grow);
}

bool Contour::IsProcessing() const
{
  std::lock_guard<std::recursive_mutex> guard(m_mutex);
  return m_pVisitor != nullptr;
}

bool Contour::IsDisabled() const
{
  std::lock_guard<std::recursive_mutex> guard(m_mutex);
  return m_disabled;
}

double Contour::Size() const
{
  if (!m_sizeCalculated) {
    CalculateExtents();
    m_size =
      (m_extents.maxPoint().x - m_extents.minPoint().x) + (m_extents.maxPoint().y - m_extents.minPoint().y);
    m_sizeCalculated = true;
  }
  return m_size;
}

OdSmartPtr<OdDbCurve> Contour::CreateCurve() const
{
  OdDbPolylinePtr polyline = OdDbPolyline::createObject();
  const OdGePoint3d &lo = m_extents.minPoint(), &hi = m_extents.maxPoint();
  polyline->addVertexAt(0, OdGePoint2d(lo.x, lo.y));
  polyline->addVertexAt(1, OdGePoint2d(lo.x, hi.y));
  polyline->addVertexAt(2, OdGePoint2d(hi.x, hi.y));
  polyline->addVertexAt(3, OdGePoint2d(hi.x, lo.y));
  polyline->setClosed(true);
  return OdSmartPtr<OdDbCurve>(polyline);
}

PolygonContour::PolygonContour(const GeData* data, double offset) : Contour(data, offset)
{
  if (IsValid(m_extents))
    m_contour = CreateContour(m_extents);
}

PolygonContour::PolygonContour(const FacetModeler::Contour2D& outline) : m_contour(outline)
{
  OdGeExtents2d box;
  if (m_contour.getGeomExtens(box) == FacetModeler::erOk)
    m_extents.setFrom2d(box);
  m_extentsCalculated = true;
}

FacetModeler::Contour2D PolygonContour::CreateContour(const OdGeExtents3d& box)
{
  return FacetModeler::Contour2D(box.convert2d());
}

OdSmartPtr<OdDbCurve> PolygonContour::CreateCurve() const
{
  OdDbPolylinePtr polyline = OdDbPolyline::createObject();
  for (unsigned int i = 0; i < m_contour.numVerts(); ++i) {
    OdGePoint2d point;
    m_contour.getPointAt(i, point);
    // Inserting at index 0 reverses the vertex order, which leaves the closed shape the same.
    polyline->addVertexAt(0, point);
  }
  polyline->setClosed(true);
  return OdSmartPtr<OdDbCurve>(polyline);
}

void PolygonContour::JoinContours(const FacetModeler::Contour2D& first, const FacetModeler::Contour2D& second,
                                  FacetModeler::Contour2D& result)
{
  FacetModeler::Profile2DBool boolean(FacetModeler::FMGeGbl::gTol);
  FacetModeler::Profile2D profile;
  boolean.evaluate(FacetModeler::eUnion, first, second, profile);
  // More than one loop can mean that the union encloses holes, as when two U shapes face each
  // other; they are stripped so that the outer boundary remains.
  if (profile.size() < 2) {
    profile.getSingleContour(result, FacetModeler::FMGeGbl::gTol);
    return;
  }
  FacetModeler::Profile2D outer;
  profile.getWithoutHoles(outer, FacetModeler::FMGeGbl::gTol);
  outer.getSingleContour(result, FacetModeler::FMGeGbl::gTol);
}

void PolygonContour::AppendContour(FacetModeler::Contour2D& outline, const FacetModeler::Contour2D& other)
{
  FacetModeler::Contour2D joined;
  JoinContours(outline, other, joined);
  outline = joined;
}

bool PolygonContour::IntersectContours(const FacetModeler::Contour2D& first,
                                       const FacetModeler::Contour2D& second)
{
  std::vector<FacetModeler::Intersection> points;
  if (first.intersect(second, points, FacetModeler::FMGeGbl::gTol) > 0)
    return true;
  // With no boundary crossing, the regions are either apart or nested, so one vertex of each,
  // tested against the other, decides it.
  OdGePoint2d point;
  if (!first.isEmpty() && first.getPointAt(0, point) == FacetModeler::erOk &&
      second.contains(point, FacetModeler::FMGeGbl::gTol))
    return true;
  return !second.isEmpty() && second.getPointAt(0, point) == FacetModeler::erOk &&
         first.contains(point, FacetModeler::FMGeGbl::gTol);
}

ContourVisitor::ContourVisitor(Contour* contour, std::function<bool()> isAborted)
  : m_pContour(contour), m_extents(contour->m_extents), m_isAborted(std::move(isAborted))
{
  std::lock_guard<std::recursive_mutex> guard(contour->m_mutex);
  contour->m_pVisitor = this;
}

ContourVisitor::~ContourVisitor()
{
  // CreateNewContour may already have detached this visitor, so only its own registration is
  // cleared.
  std::lock_guard<std::recursive_mutex> guard(m_pContour->m_mutex);
  if (m_pContour->m_pVisitor == this)
    m_pContour->m_pVisitor = nullptr;
}

bool ContourVisitor::visitEx(OdSiEntity* entity, bool)
{
  if (IsAbort())
    return true;
  auto* other = dynamic_cast<Contour*>(entity);
  if (!other || other == m_pContour)
    return false;
  other->CalculateExtents();
  if (!SiBase::IsValid(other->m_extents))
    return false;
  PairLock lock(m_pContour, other);
  if (other->m_disabled)
    return false;
  // Another visitor has absorbed the starting contour, so this search ends; going on would disable
  // neighbours whose area no result would carry.
  if (m_pContour->m_disabled)
    return true;
  // A neighbour that is itself being merged may have grown, so its visitor's box is taken; its own
  // box would lose what it has already absorbed.
  const OdGeExtents3d box = other->m_pVisitor ? other->m_pVisitor->m_extents : other->m_extents;
  const double tol = OdGeContext::gTol.equalPoint();
  if (!overlaps(m_extents, box, tol))
    return false;
  other->m_disabled = true;
  // Starting from x 0..10 with equal y, a box of 8..14 grows the result to 0..14 and sets the
  // flag; one of 2..5 is only disabled, since the starting contour already covers it.
  if (!holds(m_extents, box, tol))
    m_changed = true;
  m_extents.addExt(box);
  return false;
}

Contour* ContourVisitor::CreateNewContour()
{
  std::lock_guard<std::recursive_mutex> guard(m_pContour->m_mutex);
  m_pContour->m_pVisitor = nullptr;
  // Null has two meanings: the contour was absorbed elsewhere, or it stays in use unchanged;
  // m_disabled tells them apart.
  if (m_pContour->m_disabled || !m_changed)
    return nullptr;
  m_pContour->m_disabled = true;
  return new Contour(m_extents);
}

PolygonContourVisitor::PolygonContourVisitor(PolygonContour* contour, std::function<bool()> isAborted)
  : ContourVisitor(contour, std::move(isAborted)), m_contour(contour->GetContour())
{}

bool PolygonContourVisitor::visitEx(OdSiEntity* entity, bool)
{
  if (IsAbort())
    return true;
  auto* other = dynamic_cast<PolygonContour*>(entity);
  if (!other || other == m_pContour)
    return false;
  other->CalculateExtents();
  if (!SiBase::IsValid(other->m_extents))
    return false;
  PairLock lock(m_pContour, other);
  if (!PolygonContour::IntersectContours(m_contour, other->GetContour()) || other->m_disabled)
    return false;
  if (m_pContour->m_disabled)
    return true;
  other->m_disabled = true;
  auto* otherVisitor = dynamic_cast<PolygonContourVisitor*>(other->m_pVisitor);
  const FacetModeler::Contour2D outline = otherVisitor ? otherVisitor->m_contour : other->GetContour();
  // The flag has to be decided before the union, because afterwards m_contour covers the neighbour
  // in either case.
  if (!outline.isInsideContour(m_contour, false, FacetModeler::FMGeGbl::gTol))
    m_changed = true;
  PolygonContour::AppendContour(m_contour, outline);
  return false;
}

Contour* PolygonContourVisitor::CreateNewContour()
{
  std::lock_guard<std::recursive_mutex> guard(m_pContour->m_mutex);
  m_pContour->m_pVisitor = nullptr;
  if (m_pContour->m_disabled || !m_changed)
    return nullptr;
  m_pContour->m_disabled = true;
  return new PolygonContour(m_contour);
}
} // namespace Drawcompare
