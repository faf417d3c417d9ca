/*
 * Gathers the grips of the selected entities, finds the one under the cursor and paints them
 * through a tracker context. A Draw call refreshes the grip list through Collect when needed,
 * picks the hovered grip, hands borrowed pointers to VyDrawGrips and then shows the hovered grip's
 * dimensions. Grip data and dimension data arrive as raw pointers and go into unique_ptrs at once.
 * Sizes are set in pixels and turned into drawing units by the view's scale, so everything keeps
 * its size on screen at any zoom.
 */
#include "cvyselectiongrips.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cwchar>
#include <cmath>
#include <cstdint>
#include <map>
#include <unordered_set>

#include "DbDimension.h"
#include "DbEntity.h"
#include "DbHostAppServices.h"
#include "Gi/GiWorldDraw.h"
#include "OdError.h"
#include "RxObjectImpl.h"
#include "cvyaccessors.h"
#include "cvygrips.h"
#include "cvyrendertrace.h"
#include "cvysystemservices.h"
#include "cvytracker.h"
#include "cvyview.h"

namespace
{
// Null when no services hub is set; callers then fall back to fixed values or keep their defaults.
OdDbHostAppServices* hostVars()
{
  CVySystemServices* hub = GetVySystemServices();
  return hub ? hub->GetHostAppServices() : nullptr;
}

// Drawing units covered by one pixel: 4 pixels per unit gives 0.25. A null view, or a scale that
// is zero, negative or not finite, gives 0, which the drawing functions take as "nothing can be
// sized" and return.
double unitsPerPixelOf(const CVyView* view)
{
  const double ppu = view ? view->PixelsPerUnit() : 0.0;
  return ppu > 0.0 && std::isfinite(ppu) ? 1.0 / ppu : 0.0;
}

// Filled squares of one colour, laid in the view's plane.
class GripSquares : public OdGiDrawable
{
public:
  std::vector<OdGePoint3d> centres;
  OdGeVector3d across = OdGeVector3d::kXAxis; // half a square's width along the screen's x
  OdGeVector3d up = OdGeVector3d::kYAxis;     // and along its y
  OdUInt16 color = 160;

  OdUInt32 setAttributes(OdGiDrawableTraits* traits) const override
  {
    if (traits)
      traits->setColor(color);
    return kDrawableNone;
  }
  bool worldDraw(OdGiWorldDraw* draw) const override
  {
    draw->subEntityTraits().setColor(color);
    draw->subEntityTraits().setFillType(kOdGiFillAlways);
    for (const OdGePoint3d& c : centres) {
      const OdGePoint3d corners[4] = {c - across - up, c + across - up, c + across + up, c - across + up};
      draw->geometry().polygon(4, corners);
    }
    return true;
  }
  // Without centres there is no box to report. The set call starts the box at the first centre, so
  // that addPoint grows it from a real point.
  OdResult getGeomExtents(OdGeExtents3d& extents) const override
  {
    if (centres.empty())
      return eInvalidExtents;
    extents.set(centres.front(), centres.front());
    for (const OdGePoint3d& c : centres) {
      extents.addPoint(c - across - up);
      extents.addPoint(c + across + up);
    }
    return eOk;
  }
};

// A grip that draws itself through its callback.
class SelfDrawnGrip : public OdGiDrawable
{
public:
  CVyGripToDraw grip;
  // Half the grip's width in drawing units, the same measure the plain squares use; it goes to the
  // callback and sizes the extents.
  double size = 1.0;

  bool worldDraw(OdGiWorldDraw* draw) const override
  {
    GripWorldDrawPtr callback = grip.data ? grip.data->worldDrawFunc() : nullptr;
    if (!callback)
      return true;
    try {
      callback(grip.data, draw, grip.entityId, grip.type, nullptr, size);
    } catch (const OdError&) {
      // A grip that cannot draw itself is left out; the others still show.
    }
    return true;
  }
  // The callback's real shape is unknown here, so the box is a cube of half-width size around the
  // grip point.
  OdResult getGeomExtents(OdGeExtents3d& extents) const override
  {
    if (!grip.data)
      return eInvalidExtents;
    const OdGePoint3d& p = grip.data->gripPoint();
    extents.set(p - OdGeVector3d(size, size, size), p + OdGeVector3d(size, size, size));
    return eOk;
  }
};
// A grip's dimensions: lines, arcs and their values, text of a fixed size on the screen.
class GripDimensions : public OdGiDrawable
{
public:
  // One dimension ready to draw. The arc fields count only when arc is set; segments and text are
  // drawn for either kind.
  struct Figure
  {
    std::vector<std::pair<OdGePoint3d, OdGePoint3d>> segments;
    bool arc = false;
    OdGePoint3d centre;
    OdGeVector3d start;
    double radius = 0.0, sweep = 0.0;
    OdGePoint3d textAt;
    OdGeVector3d textDirection = OdGeVector3d::kXAxis;
    OdString text;
  };
  std::vector<Figure> figures;
  double textHeight = 1.0;
  // Grown by VyDrawGripDimensions as it adds figures; getGeomExtents only reports it, so a figure
  // added without its points would be missing from the extents.
  OdGeExtents3d box;

  OdUInt32 setAttributes(OdGiDrawableTraits* traits) const override
  {
    if (traits)
      traits->setColor(7);
    return kDrawableNone;
  }
  bool worldDraw(OdGiWorldDraw* draw) const override
  {
    draw->subEntityTraits().setColor(7);
    draw->subEntityTraits().setFillType(kOdGiFillNever);
    for (const Figure& f : figures) {
      for (const auto& s : f.segments) {
        const OdGePoint3d pts[2] = {s.first, s.second};
        draw->geometry().polyline(2, pts);
      }
      // start is the direction at which the arc begins, and sweep runs counterclockwise from it
      // about the z axis.
      if (f.arc && f.radius > 0.0)
        draw->geometry().circularArc(f.centre, f.radius, OdGeVector3d::kZAxis, f.start, f.sweep);
      if (!f.text.isEmpty())
        draw->geometry().text(f.textAt, OdGeVector3d::kZAxis, f.textDirection, textHeight, 1.0, 0.0, f.text);
    }
    return true;
  }
  OdResult getGeomExtents(OdGeExtents3d& extents) const override
  {
    if (!box.isValidExtents())
      return eInvalidExtents;
    extents = box;
    return eOk;
  }
};

// Fixed decimals and an optional unit: 12.5 with 4 decimals gives "12.5000", 90 with 0 decimals
// and a degree sign gives "90°".
OdString numberText(double value, int decimals, const wchar_t* unit = L"")
{
  wchar_t buffer[64];
  std::swprintf(buffer, 64, L"%.*f%ls", decimals, value, unit);
  return OdString(buffer);
}
} // namespace

// The hover flag picks which of the grip's two callbacks is asked. A null grip, or one without
// that callback, gives an empty list. The caller owns what comes back.
std::vector<std::unique_ptr<OdDbDimData>> VyGripDimensions(OdDbGripData* grip, const OdDbObjectId& entityId,
                                                           double unitsPerPixel, bool hover)
{
  std::vector<std::unique_ptr<OdDbDimData>> owned;
  GripDimensionPtr callback = !grip ? nullptr : hover ? grip->hoverDimensionFunc() : grip->hotGripDimensionFunc();
  if (!callback)
    return owned;
  OdDbDimDataPtrArray list;
  try {
    callback(grip, entityId, unitsPerPixel, list);
  } catch (const OdError&) {
    // A grip that cannot measure itself shows no dimension; what it gave is still ours.
  }
  // Runs after a failed callback too: entries appended before the exception would leak otherwise.
  // Null entries are dropped.
  for (unsigned i = 0; i < list.size(); ++i)
    if (list[i])
      owned.emplace_back(list[i]);
  return owned;
}

// Turns each visible aligned or three-point angular dimension into a Figure and draws them all as
// one drawable. Other kinds of dimension are passed over, and nothing is drawn when no figure
// results.
void VyDrawGripDimensions(CVyTrackerContext* context, const std::vector<std::unique_ptr<OdDbDimData>>& dimensions)
{
  if (!context || dimensions.empty())
    return;
  // Text is 12 pixels high and the gap 4 pixels, both converted by this scale; without a usable
  // one there is no size to give them.
  const double unit = unitsPerPixelOf(context->GetVyView());
  if (unit <= 0.0)
    return;
  auto drawn = OdRxObjectImpl<GripDimensions>::createObject();
  drawn->textHeight = 12.0 * unit;
  const double gap = 4.0 * unit;
  for (const std::unique_ptr<OdDbDimData>& data : dimensions) {
    OdDbDimension* dimension = data ? data->dimension() : nullptr;
    if (!dimension || data->isInvisible())
      continue;
    GripDimensions::Figure f;
    if (const OdDbAlignedDimension* aligned = OdDbAlignedDimension::cast(dimension).get()) {
      const OdGePoint3d a = aligned->xLine1Point(), b = aligned->xLine2Point();
      OdGeVector3d along = b - a;
      // The layout is worked out in the xy plane. Points that differ only in z leave no direction
      // to normalize, so such a dimension is skipped.
      along.z = 0.0;
      if (along.isZeroLength())
        continue;
      const double length = a.distanceTo(b);
      along.normalize();
      // The left-hand normal of the measured line: for a line along +x it is +y. A positive offset
      // therefore lies to the left of a to b.
      OdGeVector3d side = OdGeVector3d::kZAxis.crossProduct(along);
      // The dimension line through its point, else a little off the measured points.
      double offset = (aligned->dimLinePoint() - a).dotProduct(side);
      // A dimension line closer than 12 pixels would run into the entity, so it is moved to 24
      // pixels on the side it was on. An offset of -5 pixels becomes -24; exactly 0 goes to +24.
      if (std::fabs(offset) < 3.0 * gap)
        offset = offset < 0.0 ? -6.0 * gap : 6.0 * gap;
      const OdGePoint3d la = a + side * offset, lb = b + side * offset;
      // Two extension lines from the measured points, then the dimension line between their ends.
      f.segments = {{a, la}, {b, lb}, {la, lb}};
      f.text = numberText(length, 4);
      // Text that reads from the left, centred on the line, above it.
      f.textDirection = along.x < -1e-9 || (std::fabs(along.x) <= 1e-9 && along.y < 0.0) ? -along : along;
      const OdGeVector3d up = OdGeVector3d::kZAxis.crossProduct(f.textDirection);
      // The text's width is estimated at 0.6 of its height per character, so half of it is 0.3
      // times height times count. "12.5000" has 7 characters, which at 12 pixels moves the start
      // back 25.2 pixels from the middle.
      f.textAt = la + (lb - la) / 2.0 - f.textDirection * (0.3 * drawn->textHeight * f.text.getLength()) + up * gap;
    } else if (const OdDb3PointAngularDimension* angular = OdDb3PointAngularDimension::cast(dimension).get()) {
      const OdGePoint3d c = angular->centerPoint();
      OdGeVector3d u = angular->xLine1Point() - c, v = angular->xLine2Point() - c;
      u.z = v.z = 0.0;
      if (u.isZeroLength() || v.isZeroLength())
        continue;
      f.arc = true;
      f.centre = c;
      // The arc stays within both legs: legs of 10 and 5 give a radius of 3.
      f.radius = std::min(u.length(), v.length()) * 0.6;
      f.start = u.normal();
      // With the z axis as reference the angle is counterclockwise from u to v and can pass 180
      // degrees: u along +x and v along -y give 270, not 90.
      f.sweep = u.angleTo(v, OdGeVector3d::kZAxis);
      f.segments = {{c, c + u}, {c, c + v}};
      f.text = numberText(f.sweep * 180.0 / M_PI, 0, L"\u00b0");
      // The direction halfway along the sweep; the value is placed there, one gap outside the arc.
      const OdGeVector3d middle = f.start.rotateBy(f.sweep / 2.0, OdGeVector3d::kZAxis);
      f.start = u.normal();
      f.textAt = c + middle * (f.radius + gap);
    } else {
      continue;
    }
    for (const auto& s : f.segments) {
      drawn->box.addPoint(s.first);
      drawn->box.addPoint(s.second);
    }
    drawn->box.addPoint(f.textAt);
    drawn->figures.push_back(f);
  }
  if (!drawn->figures.empty())
    context->DrawDrawable(drawn.get());
}

// The user's grip settings, or the look's default members when there are no host services. The
// size is kept at 1 or more because VyDrawGrips divides by it.
CVyGripLook CVyGripLook::Current()
{
  CVyGripLook look;
  if (OdDbHostAppServices* vars = hostVars()) {
    look.size = std::max<int>(vars->getGRIPSIZE(), 1);
    look.warm = vars->getGRIPCOLOR();
    look.hover = vars->getGRIPHOVER();
    look.hot = vars->getGRIPHOT();
  }
  return look;
}

// A dragged grip's image takes the hot colour; any type not named here takes the warm one.
int CVyGripLook::ColorOf(OdDbGripOperations::DrawType type) const
{
  switch (type) {
  case OdDbGripOperations::kHoverGrip:
    return hover;
  case OdDbGripOperations::kHotGrip:
  case OdDbGripOperations::kDragImageGrip:
    return hot;
  default:
    return warm;
  }
}

// Draws plain grips as one batch of squares per colour and grips with their own callback one by
// one. The grip data is only borrowed.
void VyDrawGrips(CVyTrackerContext* context, const std::vector<CVyGripToDraw>& grips, const CVyGripLook& look)
{
  if (!context || grips.empty())
    return;
  const CVyView* view = context->GetVyView();
  const double unit = unitsPerPixelOf(view);
  // A null view also gives 0 and ends here, which is why view is used below without a check.
  if (unit <= 0.0)
    return;
  // The grip size is half the square's side: size 5 gives squares 10 pixels wide.
  const double half = look.size * unit;
  OdGeVector3d up = view->upVector();
  OdGeVector3d across = view->viewDir().crossProduct(up);
  // Zero vectors have no direction to normalize, so the world axes stand in for the screen's.
  if (up.isZeroLength() || across.isZeroLength()) {
    up = OdGeVector3d::kYAxis;
    across = OdGeVector3d::kXAxis;
  }
  up = up.normal() * half;
  across = across.normal() * half;
  std::map<int, OdSmartPtr<GripSquares>> squares;
  std::vector<OdSmartPtr<SelfDrawnGrip>> selfDrawn;
  // Grips off the window are left out: a large selection draws only what shows.
  const OdGeMatrix3d toDevice = view->worldToDevice();
  const double w = view->deviceWidth(), h = view->deviceHeight(), margin = 4.0 * look.size;
  // Without a window size nothing can be judged off the window: every grip is then drawn and
  // thinning stays off as well.
  const bool cull = w > 0 && h > 0;
  // Very many grips stand on one another: of the plain ones within a grip's size of each other
  // on the screen one is drawn.
  constexpr size_t kCrowded = 10000;
  const bool thin = cull && grips.size() > kCrowded;
  std::unordered_set<std::uint64_t> taken;
  for (const CVyGripToDraw& grip : grips) {
    if (!grip.data)
      continue;
    if (cull) {
      const OdGePoint3d d = toDevice * grip.data->gripPoint();
      if (d.x < -margin || d.y < -margin || d.x > w + margin || d.y > h + margin)
        continue;
      // Only warm squares are thinned: a hover or hot grip, or one that draws itself, must show
      // however crowded its place is.
      if (thin && !grip.data->worldDrawFunc() && grip.type == OdDbGripOperations::kWarmGrip) {
        // Cells are one grip size wide. At size 5 the margin is 20, so x = 103 and x = 104 both
        // fall in column 24, and of two grips there in the same row only the first is drawn.
        // Culling has already removed points below -margin, so the value is not negative when it
        // is cast; the 20-bit mask lets column and row share one key.
        const auto cell = [&](double v) { return static_cast<std::uint64_t>((v + margin) / look.size) & 0xFFFFFu; };
        if (!taken.insert(cell(d.x) << 20 | cell(d.y)).second)
          continue;
      }
    }
    if (grip.data->worldDrawFunc()) {
      auto drawn = OdRxObjectImpl<SelfDrawnGrip>::createObject();
      drawn->grip = grip;
      drawn->size = half;
      selfDrawn.push_back(drawn);
      continue;
    }
    const int color = look.ColorOf(grip.type);
    OdSmartPtr<GripSquares>& batch = squares[color];
    // The map makes a null entry for a new colour; the first grip of that colour creates the
    // drawable and gives it the shared axes.
    if (batch.isNull()) {
      batch = OdRxObjectImpl<GripSquares>::createObject();
      batch->color = static_cast<OdUInt16>(color);
      batch->across = across;
      batch->up = up;
    }
    batch->centres.push_back(grip.data->gripPoint());
  }
  // Warm grips first: a hover or hot grip lies on top of a warm one at the same place.
  const int order[3] = {look.warm, look.hover, look.hot};
  for (int color : order) {
    auto it = squares.find(color);
    if (it == squares.end())
      continue;
    context->DrawDrawable(it->second.get());
    // Erasing a drawn batch keeps it from being drawn twice when two of the three colours are
    // equal.
    squares.erase(it);
  }
  for (auto& rest : squares)
    context->DrawDrawable(rest.second.get());
  // Grips with their own drawing come last and so lie over the squares.
  for (auto& drawn : selfDrawn)
    context->DrawDrawable(drawn.get());
}

// ---------------------------------------------------------------------------------------------

CVySelectionGrips::CVySelectionGrips() = default;
CVySelectionGrips::~CVySelectionGrips() = default;

// Only notes the position; the hovered grip is worked out from it in the next Draw.
void CVySelectionGrips::SetCursor(const OdGePoint3d& point, bool inside)
{
  m_cursor = point;
  m_hasCursor = inside;
}

// Null for an index out of range. The grip stays owned by this object and goes with the next
// Collect.
const OdDbGripData* CVySelectionGrips::GetAt(int index) const
{
  return index >= 0 && index < GetCount() ? m_grips[static_cast<size_t>(index)].data.get() : nullptr;
}

// The nearest grip within distance, in drawing units and measured in the xy plane; the limit
// itself counts. On a tie the later grip wins. Without a hit the result is null and entityId is
// left untouched.
OdDbGripData* CVySelectionGrips::GripAt(const OdGePoint3d& point, double distance, OdDbObjectId* entityId) const
{
  const Grip* best = nullptr;
  double nearest = distance;
  for (const Grip& grip : m_grips) {
    const OdGePoint3d& p = grip.data->gripPoint();
    const double d = std::hypot(p.x - point.x, p.y - point.y);
    if (d <= nearest) {
      nearest = d;
      best = &grip;
    }
  }
  if (best && entityId)
    *entityId = best->entityId;
  return best ? best->data.get() : nullptr;
}

// Grips show unless GRIPS is 0 or the selection is above GRIPOBJLIMIT, where 0 or less means no
// limit. With a limit of 100, 100 entities show grips and 101 show none.
bool CVySelectionGrips::ShownFor(size_t count)
{
  OdDbHostAppServices* vars = hostVars();
  const int shown = vars ? vars->getGRIPS() : 2;
  const int limit = vars ? vars->getGRIPOBJLIMIT() : 100;
  return shown != 0 && (limit <= 0 || count <= static_cast<size_t>(limit));
}

// Replaces all grips, so pointers handed out earlier by GetAt or GripAt end here. Returns the
// number of grips, not of entities.
int CVySelectionGrips::Collect(const std::vector<OdDbObjectId>& selection, double unitsPerPixel)
{
  m_grips.clear();
  // Noted before the early return below, so that a large selection that shows no grips also counts
  // as unchanged in the next Draw.
  m_ids = selection;
  m_dirty = false;
  OdDbHostAppServices* vars = hostVars();
  if (!ShownFor(selection.size()) || !OdDbGripPointsPE::desc())
    return 0;
  const int size = vars ? std::max<int>(vars->getGRIPSIZE(), 1) : 5;
  for (const OdDbObjectId& id : selection) {
    OdDbEntityPtr entity = OdDbEntity::cast(id.openObject());
    OdDbGripPointsPEPtr pe = OdDbGripPointsPE::cast(entity.get());
    // An entity without grip support is skipped and the rest of the selection still gets its
    // grips.
    if (pe.isNull())
      continue;
    OdDbGripDataPtrArray list;
    try {
      VyGetGripData(pe.get(), entity, list, unitsPerPixel > 0.0 ? unitsPerPixel : 1.0, size, OdGeVector3d::kZAxis, 0);
    } catch (const OdError&) {
      // An entity whose grips cannot be asked shows none; what it gave is still ours to delete.
    }
    for (unsigned i = 0; i < list.size(); ++i)
      if (list[i])
        m_grips.push_back({std::unique_ptr<OdDbGripData>(list[i]), id});
  }
  return GetCount();
}

void CVySelectionGrips::Draw(CVyTrackerContext* context, const std::vector<OdDbObjectId>& selection)
{
  if (!context)
    return;
  const double unit = unitsPerPixelOf(context->GetVyView());
  // A small selection is asked each time (an edit of its entities shows at once); a large one
  // only when it changes.
  constexpr size_t kAskedEachTime = 100;
  const auto started = std::chrono::steady_clock::now();
  const bool changed = m_dirty || selection != m_ids;
  if (changed || selection.size() <= kAskedEachTime)
    Collect(selection, unit);
  const auto collected = std::chrono::steady_clock::now();
  // The index belongs to the previous list, which Collect may just have replaced, so it is reset
  // before anything can return.
  m_hovered = -1;
  if (m_grips.empty())
    return;
  const CVyGripLook look = CVyGripLook::Current();
  if (m_hasCursor && unit > 0.0) {
    double best = look.size * unit;
    for (size_t i = 0; i < m_grips.size(); ++i) {
      const OdGePoint3d& p = m_grips[i].data->gripPoint();
      // The larger of the x and y distances matches the square as drawn. With size 5, a cursor 4
      // pixels off both ways is on the grip, though the straight distance is about 5.7. On a tie
      // the later grip wins.
      const double d = std::max(std::fabs(p.x - m_cursor.x), std::fabs(p.y - m_cursor.y));
      if (d <= best) {
        best = d;
        m_hovered = static_cast<int>(i);
      }
    }
  }
  // These entries point into m_grips, so Collect must not run again until drawing is done.
  std::vector<CVyGripToDraw> grips;
  grips.reserve(m_grips.size());
  for (size_t i = 0; i < m_grips.size(); ++i)
    grips.push_back({m_grips[i].data.get(), m_grips[i].entityId,
                     static_cast<int>(i) == m_hovered ? OdDbGripOperations::kHoverGrip
                                                      : OdDbGripOperations::kWarmGrip});
  VyDrawGrips(context, grips, look);
  // The hovered grip's dimensions, measured as the drawing stands.
  if (m_hovered >= 0)
    VyDrawGripDimensions(context, VyGripDimensions(m_grips[static_cast<size_t>(m_hovered)].data.get(),
                                                   m_grips[static_cast<size_t>(m_hovered)].entityId, unit, true));
  // Only a changed selection is reported, so mere cursor movement does not fill the trace.
  if (changed && VyRenderTraceOn()) {
    const auto ms = [](auto from, auto to) { return std::chrono::duration<double, std::milli>(to - from).count(); };
    std::fprintf(stderr, "noru: grips: %d of %d entities collected in %.2f ms, drawn in %.2f ms\n", GetCount(),
                 static_cast<int>(selection.size()), ms(started, collected),
                 ms(collected, std::chrono::steady_clock::now()));
  }
}
