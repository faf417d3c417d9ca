// The architectural objects beyond walls, stairs, slabs, doors, windows and window assemblies:
// text notes, grid assemblies and grids, roofs, railings, spaces and zones, structural members,
// mass elements, multi-view block references and bare openings.
#include <set>
#include <algorithm>
#include <cmath>

#include "AECDbGridAssembly.h"
#include "AECDbMember.h"
#include "AECDbOpening.h"
#include "AECDbRailing.h"
#include "AECDbRoof.h"
#include "AECDbSpace.h"
#include "AECDbTextNote.h"
#include "AECFields.h"
#include "DbDictionary.h"
#include "OdError.h"

// The parent given here is what run-time casts follow, so it has to agree with the C++ base class.
// The DXF name identifies the object in a DXF file, and changing one cuts the class off from
// drawings already saved under it.
#define AEC_ENTITY(ClassName, Parent, DxfName, App) \
  ODRX_DXF_DEFINE_MEMBERS(ClassName, Parent, NEWOBJ_CONSTR, OdDb::kDHL_CURRENT, 0, 0, DxfName, App)

AEC_ENTITY(AECDbTextNote, OdDbObject, "AEC_TEXT_NOTE", "AecBase")
AEC_ENTITY(AECDbGridAssembly, AECDbGeo, "AEC_GRID_ASSEMBLY", "AecArchBase")
AEC_ENTITY(AECDbCurtainWallUnit, AECDbGridAssembly, "AEC_CURTAIN_WALL_UNIT", "AecArchBase")
AEC_ENTITY(AECDbCurtainWallLayout, AECDbGridAssembly, "AEC_CURTAIN_WALL_LAYOUT", "AecArchBase")
AEC_ENTITY(AECDbLayoutGrid3d, AECDbGeo, "AEC_LAYOUT_GRID_3D", "AecBase")
AEC_ENTITY(AECDbCeilingGrid, AECDbGeo, "AEC_CEILING_GRID", "AecArchBase")
AEC_ENTITY(AECDbColumnGrid, AECDbGeo, "AEC_COLUMN_GRID", "AecStructureBase")
AEC_ENTITY(AECDbDisplayTheme, AECDbGeo, "AEC_DISPLAYTHEME", "AecBase")
AEC_ENTITY(AECDb2dSection, AECDbGeo, "AEC_2DSECTION", "AecBase")
AEC_ENTITY(AECDbBdgElevLine, AECDbGeo, "AEC_BDG_ELEVLINE", "AecArchBase")
AEC_ENTITY(AECDbBdgSectionLine, AECDbGeo, "AEC_BDG_SECTIONLINE", "AecArchBase")
AEC_ENTITY(AECDbDimensionGroup, AECDbGeo, "AEC_DIMENSION_GROUP", "AecArchDACHBase")
AEC_ENTITY(AECDbRoof, AECDbGeo, "AEC_ROOF", "AecArchBase")
AEC_ENTITY(AECDbRailing, AECDbGeo, "AEC_RAILING", "AecArchBase")
AEC_ENTITY(AECDbSpace, AECDbGeo, "AEC_SPACE", "AecArchBase")
AEC_ENTITY(AECDbCalculationModifierStyle, OdDbObject, "AEC_CALCULATION_MODIFIER_STYLE", "AecArchBase")
AEC_ENTITY(AECDbZone, AECDbGeo, "AEC_ZONE", "AecArchBase")
AEC_ENTITY(AECSDbMember, AECDbGeo, "AEC_MEMBER", "AecStructureBase")
AEC_ENTITY(AECDbMassElem, AECDbGeo, "AEC_MASS_ELEM", "AecBase")
AEC_ENTITY(AECDbMvBlockRef, AECDbGeo, "AEC_MVBLOCK_REF", "AecBase")
AEC_ENTITY(AECDbAnchorToRef, OdDbObject, "AEC_ANCHOR_TO_REF", "AecBase")
AEC_ENTITY(AECDbOpening, AECDbOpeningBase, "AEC_OPENING", "AecArchBase")
#undef AEC_ENTITY

ODRX_DEFINE_MEMBERS(AECGeSegment2d, OdRxObject)
ODRX_DEFINE_MEMBERS(AECGeRoofSegment, AECGeSegment2d)
ODRX_DEFINE_MEMBERS(AECGeCompCurve2d, OdRxObject)
ODRX_DEFINE_MEMBERS(AECGeProfile, OdRxObject)
ODRX_DEFINE_MEMBERS(AECImpObj, OdRxObject)
ODRX_DEFINE_MEMBERS(AECSpaceOverrideCalculationModifier, AECImpObj)
ODRX_DEFINE_MEMBERS(AECRailing, AECImpObj)
ODRX_DEFINE_MEMBERS(AECRailingVerticalComponent, AECRailing)
ODRX_DEFINE_MEMBERS(AECDrawRailing, OdRxObject)

// A setter that stores after the object is opened for write.
#define AEC_SET(ClassName, Name, Type, member) \
  void ClassName::Name(Type value)             \
  {                                            \
    assertWriteEnabled();                      \
    member = value;                            \
  }

namespace
{
// One routine serves both directions: the length goes first under countCode, then each id under
// the repeated idCode. If the count is refused, the list stays as it was.
void ids(AECFields& f, int countCode, int idCode, std::vector<OdDbObjectId>& list)
{
  int n = int(list.size());
  if (!f.count(countCode, n))
    return;
  // On reading, n now holds the filed count, so the list is sized to it before the loop fills the
  // slots. On writing, the list already has that length.
  if (f.reading())
    list.assign(std::size_t(n), OdDbObjectId());
  for (OdDbObjectId& id : list)
    f.id(idCode, id);
}

void points(AECFields& f, int countCode, int pointCode, std::vector<OdGePoint2d>& list)
{
  int n = int(list.size());
  if (!f.count(countCode, n))
    return;
  if (f.reading())
    list.assign(std::size_t(n), OdGePoint2d());
  for (OdGePoint2d& p : list) {
    // Points are filed in 3D, so a zero z is added on the way out and whatever z comes in is
    // dropped.
    OdGePoint3d q(p.x, p.y, 0.0);
    f.point(pointCode, q);
    p = OdGePoint2d(q.x, q.y);
  }
}

// Every component files under the same codes; the groups are taken in order.
void component(AECFields& f, AECRailing* rail)
{
  // The values pass through locals because the filer works on variables, while the component only
  // offers getters and setters. The setters run in both directions.
  double depth = rail->GetDepth(), width = rail->GetWidth();
  int type = rail->GetProfileType();
  OdDbObjectId profile = rail->GetProfile();
  f.real(142, depth);
  f.real(143, width);
  f.integer(450, type);
  f.id(340, profile);
  rail->SetDepth(depth);
  rail->SetWidth(width);
  rail->SetProfile(type, profile);
  // Vertical components file three more values. The component's class is not filed, so reading
  // depends on the object already being of the right class, which the railing's constructor sees
  // to.
  if (AECRailingVerticalComponent* post = AECRailingVerticalComponent::cast(rail).get()) {
    double rotation = post->GetRotation(), top = post->GetTopExtension(), bottom = post->GetBottomExtension();
    f.real(144, rotation);
    f.real(145, top);
    f.real(146, bottom);
    post->SetRotation(rotation);
    post->SetTopExtension(top);
    post->SetBottomExtension(bottom);
  }
}
} // namespace

// Text notes.
AEC_SET(AECDbTextNote, SetNote, const OdString&, m_note)
void AECDbTextNote::fields(AECFields& f) { f.text(1, m_note); }
AEC_FILED_BY_FIELDS(AECDbTextNote, OdDbObject, L"AecDbTextNote")

// Grid assemblies.
AEC_SET(AECDbGridAssembly, SetWidth, double, m_width)
AEC_SET(AECDbGridAssembly, SetHeight, double, m_height)
AEC_SET(AECDbGridAssembly, SetRise, double, m_rise)
AEC_SET(AECDbGridAssembly, SetBaseCurveRadius, double, m_radius)
OdResult AECDbGridAssembly::SetCounts(int cells, int edges)
{
  // Both counts are checked before either is stored and before the object is asked for write
  // access, so a refused call changes nothing.
  if (cells < 0 || edges < 0)
    return eInvalidInput;
  assertWriteEnabled();
  m_cells = cells;
  m_edges = edges;
  return eOk;
}
void AECDbGridAssembly::fields(AECFields& f)
{
  f.real(40, m_width);
  f.real(41, m_height);
  f.real(42, m_rise);
  f.integer(90, m_cells);
  f.integer(91, m_edges);
  f.real(43, m_radius);
  // Filed counts bypass SetCounts, so the same rule is applied here. One negative count clears
  // both, since they describe the same grid, and marks the filing as failed. The check comes after
  // the radius so that every field has been taken by then.
  if (f.reading() && (m_cells < 0 || m_edges < 0)) {
    m_cells = m_edges = 0;
    f.failed = true;
  }
}
AEC_FILED_BY_FIELDS(AECDbGridAssembly, AECDbGeo, L"AecDbGridAssembly")

AEC_SET(AECDbCurtainWallLayout, SetSimpleCurve, bool, m_simple)
void AECDbCurtainWallLayout::fields(AECFields& f) { f.flag(290, m_simple); }
AEC_FILED_BY_FIELDS(AECDbCurtainWallLayout, AECDbGridAssembly, L"AecDbCurtainWallLayout")

// Roofs.
AECGeSegment2dPtr AECGeCompCurve2d::GetSegmentByIndex(int index) const
{
  // An index out of range gives a null pointer rather than an error, so a caller that hasn't
  // bounded its index must test the result.
  return index >= 0 && index < GetSegmentCount() ? m_segments[std::size_t(index)] : AECGeSegment2dPtr();
}
void AECGeCompCurve2d::AppendSegment(const AECGeSegment2dPtr& segment)
{
  // Null segments are dropped because the loops over a ring use each segment without testing it.
  if (!segment.isNull())
    m_segments.push_back(segment);
}
AECGeCompCurve2dPtr AECGeProfile::GetRingByIndex(int index) const
{
  return index >= 0 && index < GetRingCount() ? m_rings[std::size_t(index)] : AECGeCompCurve2dPtr();
}
void AECGeProfile::AppendRing(const AECGeCompCurve2dPtr& ring)
{
  // Null rings are dropped for the same reason: GetRawProfile uses each ring untested.
  if (!ring.isNull())
    m_rings.push_back(ring);
}

void AECGeProfile::GetRawProfile(FacetModeler::Profile2D& profile) const
{
  profile.clear();
  for (const AECGeCompCurve2dPtr& ring : m_rings) {
    FacetModeler::Contour2D contour;
    // Start points are enough because the contour is closed: a square of four segments gives four
    // vertices, and the last edge is implied. This relies on each segment starting where the one
    // before it ended. Overhang and slope are not carried over.
    for (int i = 0; i < ring->GetSegmentCount(); ++i)
      contour.appendVertex(ring->GetSegmentByIndex(i)->GetStartPoint());
    contour.setClosed(true);
    profile.push_back(contour);
  }
}

// The profile exists from construction on, because SetOutline and fields use it without a null
// test.
AECDbRoof::AECDbRoof() : m_profile(AECGeProfile::createObject()) {}
AEC_SET(AECDbRoof, SetThickness, double, m_thickness)

void AECDbRoof::SetOutline(const std::vector<std::vector<OdGePoint2d>>& rings, double overhang)
{
  assertWriteEnabled();
  m_profile->Clear();
  for (const std::vector<OdGePoint2d>& points : rings) {
    AECGeCompCurve2dPtr ring = AECGeCompCurve2d::createObject();
    // The modulo closes the ring: four points give edges 0-1, 1-2, 2-3 and 3-0, so the caller
    // should not repeat the first point at the end. A ring with fewer than two points gets no
    // edges but is still appended, which keeps ring indexes in line with the input.
    for (std::size_t i = 0; i < points.size() && points.size() > 1; ++i) {
      AECGeRoofSegmentPtr edge = AECGeRoofSegment::createObject();
      edge->Set(points[i], points[(i + 1) % points.size()]);
      edge->SetOverhang(overhang);
      ring->AppendSegment(edge);
    }
    m_profile->AppendRing(ring);
  }
}

void AECDbRoof::fields(AECFields& f)
{
  // The layout is nested: thickness, ring count, then for each ring its segment count and its
  // segments. The codes repeat for every segment, so only the order tells the values apart.
  f.real(40, m_thickness);
  int rings = m_profile->GetRingCount();
  if (!f.count(90, rings))
    return;
  // The old rings go only once a count has been accepted, so a refused count leaves the profile
  // untouched.
  if (f.reading())
    m_profile->Clear();
  for (int r = 0; r < rings; ++r) {
    // When reading, the ring starts empty and its segment count of zero is replaced by the filed
    // one. When writing, the ring comes from the profile.
    AECGeCompCurve2dPtr ring = f.reading() ? AECGeCompCurve2d::createObject() : m_profile->GetRingByIndex(r);
    int segments = ring->GetSegmentCount();
    if (!f.count(91, segments))
      return;
    for (int i = 0; i < segments; ++i) {
      AECGeSegment2dPtr segment = f.reading() ? AECGeSegment2dPtr() : ring->GetSegmentByIndex(i);
      // The flag records which class the segment has, so that reading can create the same one. The
      // true used when reading is only a starting value for the filer to replace.
      bool roofEdge = f.reading() ? true : !AECGeRoofSegment::cast(segment.get()).isNull();
      f.flag(290, roofEdge);
      if (f.reading())
        segment =
          roofEdge ? AECGeSegment2dPtr(AECGeRoofSegment::createObject()) : AECGeSegment2d::createObject();
      OdGePoint3d start(segment->GetStartPoint().x, segment->GetStartPoint().y, 0.0);
      OdGePoint3d end(segment->GetEndPoint().x, segment->GetEndPoint().y, 0.0);
      f.point(10, start);
      f.point(11, end);
      segment->Set(OdGePoint2d(start.x, start.y), OdGePoint2d(end.x, end.y));
      // Only roof edges carry overhang and slope. Both directions decide this by the segment's
      // class, which the flag has just settled, so the values stay in step.
      if (AECGeRoofSegment* edge = AECGeRoofSegment::cast(segment.get()).get()) {
        double overhang = edge->GetOverhang(), slope = edge->GetSlope();
        f.real(41, overhang);
        f.real(42, slope);
        edge->SetOverhang(overhang);
        edge->SetSlope(slope);
      }
      if (f.reading())
        ring->AppendSegment(segment);
    }
    // A ring joins the profile only after its last segment, so one whose segment count is refused
    // is never added.
    if (f.reading())
      m_profile->AppendRing(ring);
  }
}
AEC_FILED_BY_FIELDS(AECDbRoof, AECDbGeo, L"AecDbRoof")

// Railings.
AECDbRailing::AECDbRailing()
  : m_guardrail(AECRailing::createObject()), m_handrail(AECRailing::createObject()),
    m_bottomrail(AECRailing::createObject()), m_baluster(AECRailingVerticalComponent::createObject()),
    m_fixedPost(AECRailingVerticalComponent::createObject()),
    m_dynamicPost(AECRailingVerticalComponent::createObject())
{
  // All six components exist whether or not they are switched on, since fields files every one of
  // them. The bottom rail, baluster and posts keep the profile type they were created with; only
  // the two upper rails are made circular here.
  m_guardrail->SetProfile(AECDefs::kCircular);
  m_guardrail->SetDepth(40);
  m_guardrail->SetWidth(40);
  m_handrail->SetProfile(AECDefs::kCircular);
  m_handrail->SetDepth(40);
  m_handrail->SetWidth(40);
  m_bottomrail->SetDepth(40);
  m_bottomrail->SetWidth(40);
  m_baluster->SetDepth(20);
  m_baluster->SetWidth(20);
  m_fixedPost->SetDepth(50);
  m_fixedPost->SetWidth(50);
  m_dynamicPost->SetDepth(50);
  m_dynamicPost->SetWidth(50);
}

void AECDbRailing::SetPath(const std::vector<OdGePoint2d>& path)
{
  assertWriteEnabled();
  m_path = path;
}

void AECDbRailing::SetPresent(bool guardrail, bool handrail, bool bottomrail, bool cornerPosts)
{
  // Presence is kept apart from the components themselves, so a rail that is switched off and on
  // again still has its size and profile.
  assertWriteEnabled();
  m_guardrailOn = guardrail;
  m_handrailOn = handrail;
  m_bottomrailOn = bottomrail;
  m_cornerPosts = cornerPosts;
}

AEC_SET(AECDbRailing, SetBottomrailCount, OdUInt16, m_bottomrailCount)

void AECDbRailing::SetOffsetSides(int guardrail, int handrail)
{
  assertWriteEnabled();
  m_guardrailSide = guardrail;
  m_handrailSide = handrail;
}

void AECDbRailing::SetValue(Value which, double value)
{
  // An index outside the table is ignored silently, before write access is asked for.
  if (which < 0 || which >= kValueCount)
    return;
  assertWriteEnabled();
  m_values[which] = value;
}

void AECDbRailing::fields(AECFields& f)
{
  points(f, 90, 10, m_path);
  f.flag(290, m_guardrailOn);
  f.flag(291, m_handrailOn);
  f.flag(292, m_bottomrailOn);
  f.flag(293, m_cornerPosts);
  // The member is 16 bits wide and the filer takes an int, hence the local. Clamping comes before
  // the cast because the cast alone would wrap: 70000 would become 4464, whereas here it becomes
  // 65535, and -3 becomes 0.
  int bottom = m_bottomrailCount;
  f.integer(91, bottom);
  m_bottomrailCount = static_cast<OdUInt16>(std::clamp(bottom, 0, 0xffff));
  // The position in the Value enumeration decides the code: indexes 0 to 8 go to 40 to 48, and
  // index 9 starts again at 140. Reordering the enumeration would therefore change the meaning of
  // values already filed.
  for (int i = 0; i < kValueCount; ++i)
    f.real(i < 9 ? 40 + i : 140 + (i - 9), m_values[i]);
  f.integer(92, m_guardrailSide);
  f.integer(93, m_handrailSide);
  // The six components share the same codes, so this sequence alone tells them apart and has to
  // stay fixed.
  component(f, m_guardrail.get());
  component(f, m_handrail.get());
  component(f, m_bottomrail.get());
  component(f, m_baluster.get());
  component(f, m_fixedPost.get());
  component(f, m_dynamicPost.get());
}
AEC_FILED_BY_FIELDS(AECDbRailing, AECDbGeo, L"AecDbRailing")

void AECDrawRailing::Update()
{
  // Results are cleared first, so a missing railing or a path of fewer than two points leaves
  // zeros and not the figures of an earlier run.
  m_balusters = m_fixedPosts = m_dynamicPosts = 0;
  m_guardrail = m_handrail = m_bottomrail = 0.0;
  if (!m_railing)
    return;
  const std::vector<OdGePoint2d>& path = m_railing->GetPath();
  if (path.size() < 2)
    return;
  double length = 0.0;
  // Spans between fixed posts: the ends, and the corners when posts stand there.
  std::vector<double> spans(1, 0.0);
  for (std::size_t i = 1; i < path.size(); ++i) {
    const double run = (path[i] - path[i - 1]).length();
    length += run;
    spans.back() += run;
    // A new span opens at inner corners only, not after the last run. A path of three points gives
    // two spans with corner posts, and one span of the full length without them.
    if (i + 1 < path.size() && m_railing->IsFixedPostsAtCornersPresent())
      spans.push_back(0.0);
  }
  // Each span ends in a post and the first one also begins with one, so two spans need three
  // posts.
  m_fixedPosts = int(spans.size()) + 1;
  const double dynamicMax = m_railing->GetDynamicPostsMaxDistance();
  const double balusterMax = m_railing->GetBalustersMaxDistance();
  for (double span : spans) {
    int pieces = 1;
    // A span of 2500 with a maximum of 1000 is cut into 3 pieces, which takes 2 dynamic posts. The
    // small allowance stops a ratio that rounding has left just above a whole number from adding a
    // piece. A maximum of zero or less means no dynamic posts.
    if (dynamicMax > 0.0 && span > dynamicMax)
      pieces = int(std::ceil(span / dynamicMax - 1e-9));
    m_dynamicPosts += pieces - 1;
    const double piece = span / pieces;
    // Balusters stand inside each piece, not at its ends, where posts are. Carrying on with 3
    // pieces of about 833 and a maximum of 100, each piece has 9 gaps and so 8 balusters, 24 in
    // all.
    if (balusterMax > 0.0 && piece > balusterMax)
      m_balusters += pieces * (int(std::ceil(piece / balusterMax - 1e-9)) - 1);
  }
  if (m_railing->IsGuardrailPresent())
    m_guardrail = length;
  if (m_railing->IsHandrailPresent())
    m_handrail = length;
  // The bottom rail may be repeated, so its length is the total over all its rows: a path of 3000
  // with 2 rows gives 6000.
  if (m_railing->IsBottomrailPresent())
    m_bottomrail = length * m_railing->GetBottomrailCount();
}

OdRxObjectPtr AECInternalTools::GetDrawCache(const AECDbEntity* entity)
{
  // Only railings have a draw cache; a null entity or any other kind gives a null result. The
  // cache is built anew on each call, so it shows the railing as it was at that moment.
  const AECDbRailing* railing = entity ? AECDbRailing::cast(entity).get() : nullptr;
  if (!railing)
    return OdRxObjectPtr();
  AECDrawRailingPtr cache = AECDrawRailing::createObject();
  cache->SetRailing(railing);
  cache->Update();
  return cache;
}

OdString AECInternalTools::GetDictRecordName(const OdDbObjectId& id)
{
  OdDbObjectPtr object = id.openObject();
  if (object.isNull())
    return OdString();
  // The name isn't held by the object but by the dictionary that owns it, so the lookup goes
  // through the owner. An object that can't be opened, or whose owner isn't a dictionary, gives an
  // empty string.
  OdDbObjectPtr owner = object->ownerId().openObject();
  OdDbDictionary* dictionary = owner.isNull() ? nullptr : OdDbDictionary::cast(owner).get();
  return dictionary ? dictionary->nameAt(id) : OdString();
}

// Spaces and zones.
AEC_SET(AECDbSpace, SetName, const OdString&, m_name)
void AECDbSpace::SetHeights(double height, double ceiling, double floorThickness, double ceilingThickness)
{
  assertWriteEnabled();
  m_height = height;
  m_ceiling = ceiling;
  m_floor = floorThickness;
  m_ceilingThickness = ceilingThickness;
}
AEC_SET(AECDbSpace, SetOutline, const std::vector<OdGePoint2d>&, m_outline)
double AECDbSpace::GetArea() const
{
  // This is the shoelace sum, which yields twice the signed area. For (0,0), (4,0), (4,3), (0,3)
  // the terms are 0, 12, 12 and 0, so the area is 12. The absolute value makes the direction of
  // the outline irrelevant, and an empty outline gives 0.
  double twice = 0.0;
  for (std::size_t i = 0; i < m_outline.size(); ++i) {
    const OdGePoint2d& a = m_outline[i];
    const OdGePoint2d& b = m_outline[(i + 1) % m_outline.size()];
    twice += a.x * b.y - b.x * a.y;
  }
  return std::fabs(twice) / 2.0;
}
double AECDbSpace::GetPerimeter() const
{
  double length = 0.0;
  // The closing edge is included, so two points 3 apart give 6, there and back. Fewer than two
  // points give 0.
  for (std::size_t i = 0; m_outline.size() > 1 && i < m_outline.size(); ++i)
    length += (m_outline[(i + 1) % m_outline.size()] - m_outline[i]).length();
  return length;
}
std::vector<OdGePoint3d> AECDbSpace::GetPlanOutline() const
{
  assertReadEnabled();
  // The outline is stored in the space's own plane; this matrix takes it to where the space is
  // placed. Area and perimeter work on the stored points instead.
  const OdGeMatrix3d place = GetECS().GetMatrix();
  std::vector<OdGePoint3d> outline;
  outline.reserve(m_outline.size());
  for (const OdGePoint2d& p : m_outline)
    outline.push_back(place * OdGePoint3d(p.x, p.y, 0.0));
  return outline;
}
void AECDbSpace::fields(AECFields& f)
{
  f.text(1, m_name);
  f.real(40, m_height);
  f.real(41, m_ceiling);
  f.real(42, m_floor);
  f.real(43, m_ceilingThickness);
  points(f, 90, 10, m_outline);
}
AEC_FILED_BY_FIELDS(AECDbSpace, AECDbGeo, L"AecDbSpace")

AEC_SET(AECDbCalculationModifierStyle, SetFactor, double, m_factor)
void AECDbCalculationModifierStyle::fields(AECFields& f) { f.real(40, m_factor); }
AEC_FILED_BY_FIELDS(AECDbCalculationModifierStyle, OdDbObject, L"AecDbCalculationModifierStyle")

OdDbObjectId AECSpaceOverrideCalculationModifier::GetModifierByIndex(int index) const
{
  return index >= 0 && index < GetModifierCount() ? m_modifiers[std::size_t(index)] : OdDbObjectId();
}

AEC_SET(AECDbZone, SetName, const OdString&, m_name)
void AECDbZone::AddSpace(const OdDbObjectId& space)
{
  assertWriteEnabled();
  m_spaces.push_back(space);
}
OdResult AECDbZone::AddZone(const OdDbObjectId& zone)
{
  // A zone not yet in a database has a null id, so the null test keeps a null argument from being
  // taken for the zone itself. Only direct self-containment is refused here; longer loops are
  // dealt with when GetPlanOutline walks the zones.
  if (!zone.isNull() && zone == objectId())
    return eInvalidInput;
  assertWriteEnabled();
  m_zones.push_back(zone);
  return eOk;
}
std::vector<OdGePoint3d> AECDbZone::GetPlanOutline() const
{
  assertReadEnabled();
  OdGeExtents3d box;
  // The zone's own id is entered at the start, so a nested zone that lists this one doesn't bring
  // it in again.
  std::set<OdDbObjectId> seen{objectId()};
  // This copy is a work list that grows during the walk below. That is why the loop goes by index:
  // an insertion can invalidate iterators.
  std::vector<OdDbObjectId> zones(m_zones.begin(), m_zones.end());
  // Ids that don't open as a space are passed over. The points arrive already placed, so spaces
  // with different placements can share one box.
  auto addSpaces = [&](const std::vector<OdDbObjectId>& spaces) {
    for (const OdDbObjectId& id : spaces)
      if (AECDbSpacePtr space = AECDbSpace::cast(id.openObject()); !space.isNull())
        for (const OdGePoint3d& p : space->GetPlanOutline())
          box.addPoint(p);
  };
  addSpaces(m_spaces);
  // Zones within zones, each looked at once (a zone that holds itself further down is not).
  for (std::size_t i = 0; i < zones.size() && i < 10000; ++i) {
    // If A holds B and B holds A, the second A is found in the set and skipped, which ends the
    // walk. Skipped entries still count towards the loop's limit of 10000.
    if (!seen.insert(zones[i]).second)
      continue;
    if (AECDbZonePtr zone = AECDbZone::cast(zones[i].openObject()); !zone.isNull()) {
      addSpaces(zone->GetSpaces());
      zones.insert(zones.end(), zone->GetZones().begin(), zone->GetZones().end());
    }
  }
  // With no points gathered the box has no meaningful corners, so the outline is empty.
  if (!box.isValidExtents())
    return {};
  // The result is a rectangle along the axes round everything found, not the joined outline of the
  // spaces, and it lies flat at the lowest z.
  const OdGePoint3d lo = box.minPoint(), hi = box.maxPoint();
  return {lo, OdGePoint3d(hi.x, lo.y, lo.z), OdGePoint3d(hi.x, hi.y, lo.z), OdGePoint3d(lo.x, hi.y, lo.z)};
}
void AECDbZone::fields(AECFields& f)
{
  f.text(1, m_name);
  ids(f, 90, 330, m_spaces);
  ids(f, 91, 331, m_zones);
}
AEC_FILED_BY_FIELDS(AECDbZone, AECDbGeo, L"AecDbZone")

// Structural members and mass elements.
OdResult AECSDbMember::SetType(int type)
{
  // The range test relies on kColumn being the lowest type and kBrace the highest; a new type has
  // to fall between them or the test must change, here and in fields.
  if (type < kColumn || type > kBrace)
    return eInvalidInput;
  assertWriteEnabled();
  m_type = type;
  return eOk;
}
AEC_SET(AECSDbMember, SetStartOffset, double, m_startOffset)
AEC_SET(AECSDbMember, SetEndOffset, double, m_endOffset)
AECSDbMember::AECSDbMember() : m_path(AECGeCompCurve2d::createObject()) {}

double AECSDbMember::GetPathLength() const
{
  // This is the length of the path alone; the start and end offsets are not taken into account.
  double length = 0.0;
  for (int i = 0; i < m_path->GetSegmentCount(); ++i)
    length += m_path->GetSegmentByIndex(i)->GetLength();
  return length;
}

void AECSDbMember::Init(const FacetModeler::Contour2D& contour)
{
  assertWriteEnabled();
  m_path->Init(contour);
}

void AECGeCompCurve2d::Init(const FacetModeler::Contour2D& contour, const OdRxClass* segmentClass)
{
  m_segments.clear();
  const unsigned n = contour.numVerts();
  // A closed contour has as many segments as vertices, an open one has one fewer: three vertices
  // give 3 or 2. The test for zero matters because n is unsigned and n - 1 would wrap to a huge
  // count.
  const unsigned segments = contour.isClosed() ? n : (n > 0 ? n - 1 : 0);
  for (unsigned i = 0; i < segments; ++i) {
    OdGePoint2d a, b;
    contour.getPointAt(i, a);
    // The modulo takes effect only for the last segment of a closed contour, which returns to
    // vertex 0.
    contour.getPointAt((i + 1) % n, b);
    AECGeSegment2dPtr segment;
    // The requested class is used only if it derives from the segment class. With no class, an
    // unrelated one, or one that yields no object, a plain segment is made instead, so the ring
    // gets its full number of segments.
    if (segmentClass && segmentClass->isDerivedFrom(AECGeSegment2d::desc()))
      segment = AECGeSegment2d::cast(segmentClass->create().get());
    if (segment.isNull())
      segment = AECGeSegment2d::createObject();
    segment->Set(a, b);
    m_segments.push_back(segment);
  }
}
void AECSDbMember::fields(AECFields& f)
{
  f.integer(90, m_type);
  // An unknown type falls back to a column and reading goes on, without marking the filing as
  // failed.
  if (f.reading() && (m_type < kColumn || m_type > kBrace))
    m_type = kColumn;
  f.real(40, m_startOffset);
  f.real(41, m_endOffset);
  int n = m_path->GetSegmentCount();
  if (!f.count(91, n))
    return;
  // Reading first puts in as many blank segments as were counted, so the loop below can be the
  // same for both directions: it takes a segment's ends, files them and sets them again.
  if (f.reading()) {
    m_path->Clear();
    for (int i = 0; i < n; ++i)
      m_path->AppendSegment(AECGeSegment2d::createObject());
  }
  for (int i = 0; i < n; ++i) {
    const AECGeSegment2dPtr segment = m_path->GetSegmentByIndex(i);
    OdGePoint3d a(segment->GetStartPoint().x, segment->GetStartPoint().y, 0.0);
    OdGePoint3d b(segment->GetEndPoint().x, segment->GetEndPoint().y, 0.0);
    f.point(12, a);
    f.point(13, b);
    segment->Set(OdGePoint2d(a.x, a.y), OdGePoint2d(b.x, b.y));
  }
}
AEC_FILED_BY_FIELDS(AECSDbMember, AECDbGeo, L"AecSDbMember")

OdResult AECDbMassElem::SetShape(int shape)
{
  // The same bounds are repeated in fields for values that come from a file, so the two must be
  // changed together.
  if (shape < 0 || shape > 12)
    return eInvalidInput;
  assertWriteEnabled();
  m_shape = shape;
  return eOk;
}
void AECDbMassElem::SetSize(double width, double depth, double height)
{
  assertWriteEnabled();
  m_width = width;
  m_depth = depth;
  m_height = height;
}
void AECDbMassElem::fields(AECFields& f)
{
  f.integer(90, m_shape);
  if (f.reading() && (m_shape < 0 || m_shape > 12))
    m_shape = 0;
  f.real(40, m_width);
  f.real(41, m_depth);
  f.real(42, m_height);
}
AEC_FILED_BY_FIELDS(AECDbMassElem, AECDbGeo, L"AecDbMassElem")

AEC_SET(AECDbAnchorToRef, SetReference, const OdDbObjectId&, m_reference)
void AECDbAnchorToRef::fields(AECFields& f) { f.id(330, m_reference); }
AEC_FILED_BY_FIELDS(AECDbAnchorToRef, OdDbObject, L"AecDbAnchorToRef")

AECDbAnchorToRefPtr AECDbAnchorToRef::AnchorTo(AECDbGeo* placed, const OdDbObjectId& reference)
{
  // The anchor lives in the extension dictionary, which only an object resident in a database can
  // have.
  if (!placed || !placed->database() || placed->objectId().isNull())
    return AECDbAnchorToRefPtr();
  placed->assertWriteEnabled();
  // An existing anchor is opened and pointed at the new reference, so repeated calls don't pile up
  // anchors.
  AECDbAnchorToRefPtr anchor = AECDbAnchorToRef::cast(placed->GetAnchor().openObject(OdDb::kForWrite).get());
  if (anchor.isNull()) {
    // The dictionary has to exist before it can be opened on the next line. Once setAt has put the
    // anchor in it, the anchor has an id, and that id is recorded on the placed object so that the
    // next call finds it.
    placed->createExtensionDictionary();
    OdDbDictionaryPtr dictionary = placed->extensionDictionary().safeOpenObject(OdDb::kForWrite);
    const OdDbObjectId id = dictionary->setAt(OdString(key()), AECDbAnchorToRef::createObject());
    placed->SetAnchor(id);
    anchor = AECDbAnchorToRef::cast(id.openObject(OdDb::kForWrite).get());
  }
  if (!anchor.isNull())
    anchor->SetReference(reference);
  return anchor;
}

AEC_SET(AECDbMvBlockRef, SetBlockName, const OdString&, m_block)
void AECDbMvBlockRef::fields(AECFields& f) { f.text(2, m_block); }
AEC_FILED_BY_FIELDS(AECDbMvBlockRef, AECDbGeo, L"AecDbMvBlockRef")

std::vector<OdGePoint3d> AECSDbMember::GetPlanOutline() const
{
  if (m_path.isNull() || m_path->GetSegmentCount() == 0)
    return {};
  const OdGeMatrix3d place = GetECS().GetMatrix();
  // The limits start inside out, so the first point replaces all four.
  double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
  for (int i = 0; i < m_path->GetSegmentCount(); ++i) {
    AECGeSegment2dPtr segment = m_path->GetSegmentByIndex(i);
    for (const OdGePoint2d& p : {segment->GetStartPoint(), segment->GetEndPoint()}) {
      x0 = std::min(x0, p.x);
      y0 = std::min(y0, p.y);
      x1 = std::max(x1, p.x);
      y1 = std::max(y1, p.y);
    }
  }
  // The box is measured in the member's own coordinates and its corners are placed afterwards, so
  // a rotated member gives a rotated rectangle. A zone's outline, by contrast, is boxed after
  // placement.
  return {place * OdGePoint3d(x0, y0, 0), place * OdGePoint3d(x1, y0, 0), place * OdGePoint3d(x1, y1, 0),
          place * OdGePoint3d(x0, y1, 0)};
}

std::vector<OdGePoint3d> AECDbMvBlockRef::GetPlanOutline() const
{
  // The location is the first corner of the square, not its centre, and the sides run along the x
  // and y axes.
  const OdGePoint3d o = GetLocation();
  return {o, o + OdGeVector3d(500, 0, 0), o + OdGeVector3d(500, 500, 0), o + OdGeVector3d(0, 500, 0)};
}
