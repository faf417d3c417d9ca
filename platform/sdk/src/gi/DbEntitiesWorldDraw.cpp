// How the drawing's entities draw themselves through the graphics system.
#include <algorithm>
#include <cmath>
#include <cwchar>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <tuple>

#include "DbArc.h"
#include "RxSystemServices.h"
#include "DbAttribute.h"
#include "DbAttributeDefinition.h"
#include "DbBlockReference.h"
#include "DbBlockTableRecord.h"
#include "DbCircle.h"
#include "DbCurve.h"
#include "DbDatabase.h"
#include "DbEntity.h"
#include "DbLine.h"
#include "DbMInsertBlock.h"
#include "DbPoint.h"
#include "DbRawDxfObject.h"
#include "DbPolyline.h"
#include "DbText.h"
#include "Gi/GiDrawableOverrule.h"
#include "Ge/GeCircArc3d.h"
#include "Ge/GeEllipArc3d.h"
#include "Ge/GeInterval.h"
#include "Ge/GeLineSeg3d.h"
#include "Ge/GeNurbCurve3d.h"
#include "Gi/GiTextStyle.h"
#include "Gi/GiWorldDraw.h"
#include "OdaDefs.h"

namespace
{
// The x axis of an entity's own plane (the arbitrary-axis rule), turned by the angle.
OdGeVector3d planeDirection(const OdGeVector3d& normal, double angle)
{
  const OdGeMatrix3d plane = OdGeMatrix3d::planeToWorld(normal);
  return plane * OdGeVector3d(std::cos(angle), std::sin(angle), 0.0);
}

double sweepOf(double start, double end)
{
  double sweep = std::fmod(end - start, Oda2PI);
  if (sweep <= 0.0)
    sweep += Oda2PI;
  return sweep;
}
} // namespace

OdUInt32 OdDbEntity::setAttributes(OdGiDrawableTraits* traits) const
{
  if (auto* overrule = static_cast<OdGiDrawableOverrule*>(
        OdRxOverrule::findOverrule(this, OdGiDrawableOverrule::desc())))
    return overrule->setAttributes(this, traits);
  return subSetAttributes(traits);
}

OdUInt32 OdDbEntity::subSetAttributes(OdGiDrawableTraits* traits) const
{
  if (traits) {
    traits->setTrueColor(entityColor());
    traits->setLayer(layerId());
    traits->setLineType(linetypeId());
    traits->setLineTypeScale(linetypeScale());
    traits->setLineWeight(lineWeight());
    traits->setMaterial(materialId());
  }
  OdUInt32 flags = kDrawableIsAnEntity;
  if (visibility() == OdDb::kInvisible)
    flags |= kDrawableIsInvisible;
  return flags;
}

bool OdDbEntity::worldDraw(OdGiWorldDraw* draw) const
{
  if (!draw)
    return false;
  if (auto* overrule = static_cast<OdGiDrawableOverrule*>(
        OdRxOverrule::findOverrule(this, OdGiDrawableOverrule::desc())))
    return overrule->worldDraw(this, draw);
  return subWorldDraw(draw);
}

void OdDbEntity::viewportDraw(OdGiViewportDraw* draw) const
{
  if (!draw)
    return;
  if (auto* overrule = static_cast<OdGiDrawableOverrule*>(
        OdRxOverrule::findOverrule(this, OdGiDrawableOverrule::desc())))
    return overrule->viewportDraw(this, draw);
  subViewportDraw(draw);
}

void OdDbEntity::subViewportDraw(OdGiViewportDraw*) const {}

OdUInt32 OdDbEntity::viewportDrawLogicalFlags(OdGiViewportDraw* draw) const
{
  if (auto* overrule = static_cast<OdGiDrawableOverrule*>(
        OdRxOverrule::findOverrule(this, OdGiDrawableOverrule::desc())))
    return overrule->viewportDrawLogicalFlags(this, draw);
  return OdDbObject::viewportDrawLogicalFlags(draw);
}

OdUInt32 OdDbEntity::regenSupportFlags() const
{
  if (auto* overrule = static_cast<OdGiDrawableOverrule*>(
        OdRxOverrule::findOverrule(this, OdGiDrawableOverrule::desc())))
    return overrule->regenSupportFlags(this);
  return OdDbObject::regenSupportFlags();
}

// An entity without geometry of its own to draw shows its extents' box.
bool OdDbEntity::subWorldDraw(OdGiWorldDraw*) const { return false; }

bool OdDbCurve::subWorldDraw(OdGiWorldDraw* draw) const
{
  OdGeCurve3d* raw = nullptr;
  if (getOdGeCurve(raw) == eOk && raw) {
    std::unique_ptr<OdGeCurve3d> curve(raw);
    OdGiGeometry& geometry = draw->geometry();
    switch (curve->type()) {
    case OdGe::kEllipArc3d:
      geometry.ellipArc(static_cast<const OdGeEllipArc3d&>(*curve));
      return true;
    case OdGe::kNurbCurve3d:
      geometry.nurbs(static_cast<const OdGeNurbCurve3d&>(*curve));
      return true;
    default:
      break;
    }
    OdGeInterval range;
    curve->getInterval(range);
    const double from = range.lowerBound(), to = range.upperBound();
    if (std::isfinite(from) && std::isfinite(to) && to > from) {
      std::vector<OdGePoint3d> points;
      const int count = curve->type() == OdGe::kLineSeg3d ? 1 : 128;
      for (int i = 0; i <= count; ++i)
        points.push_back(curve->evalPoint(from + (to - from) * i / count));
      geometry.polyline(static_cast<OdInt32>(points.size()), points.data());
      return true;
    }
  }
  // Curves the queries know only piece by piece: points along their parameters.
  double from = 0.0, to = 0.0;
  if (getStartParam(from) != eOk || getEndParam(to) != eOk || !std::isfinite(from) || !std::isfinite(to) ||
      !(to > from))
    return false;
  std::vector<OdGePoint3d> points;
  for (int i = 0; i <= 256; ++i) {
    OdGePoint3d p;
    if (getPointAtParam(from + (to - from) * i / 256, p) == eOk)
      points.push_back(p);
  }
  if (points.size() < 2)
    return false;
  draw->geometry().polyline(static_cast<OdInt32>(points.size()), points.data());
  return true;
}

bool OdDbLine::subWorldDraw(OdGiWorldDraw* draw) const
{
  const OdGePoint3d points[2] = {startPoint(), endPoint()};
  draw->geometry().polyline(2, points);
  return true;
}

bool OdDbCircle::subWorldDraw(OdGiWorldDraw* draw) const
{
  draw->geometry().circle(center(), radius(), normal());
  return true;
}

bool OdDbArc::subWorldDraw(OdGiWorldDraw* draw) const
{
  draw->geometry().circularArc(center(), radius(), normal(), planeDirection(normal(), startAngle()),
                               sweepOf(startAngle(), endAngle()));
  return true;
}

bool OdDbPoint::subWorldDraw(OdGiWorldDraw* draw) const
{
  const OdGePoint3d at = position();
  draw->geometry().polyline(1, &at);
  return true;
}

namespace
{
struct PlineVertex
{
  OdGePoint2d point;
  double bulge, startWidth, endWidth;
};

// The points along a segment in the polyline's plane: its ends, and for an arc (bulge) enough
// in between for the given number of steps.
std::vector<OdGePoint2d> segmentPoints(const OdGePoint2d& a, const OdGePoint2d& b, double bulge, int steps,
                                       OdGePoint2d* center = nullptr, double* radius = nullptr)
{
  if (bulge == 0.0 || a == b)
    return {a, b};
  // The arc turns through four times the bulge's arctangent, counter-clockwise for positive.
  const double angle = 4.0 * std::atan(bulge);
  const OdGeVector2d chord = b - a;
  const double half = chord.length() / 2.0;
  const double r = half / std::sin(std::fabs(angle) / 2.0);
  const OdGeVector2d left(-chord.y / (2 * half), chord.x / (2 * half));
  // The centre lies left of the chord for a counter-clockwise arc of less than half a turn.
  const double toCenter = r * std::cos(std::fabs(angle) / 2.0) * (std::fabs(angle) > OdaPI ? -1.0 : 1.0);
  const OdGePoint2d c = a + chord / 2.0 + left * (bulge > 0 ? toCenter : -toCenter);
  if (center)
    *center = c;
  if (radius)
    *radius = r;
  const double start = std::atan2(a.y - c.y, a.x - c.x);
  std::vector<OdGePoint2d> points;
  for (int i = 0; i <= steps; ++i) {
    const double t = start + angle * i / steps;
    points.push_back(c + OdGeVector2d(std::cos(t), std::sin(t)) * r);
  }
  points.back() = b;
  return points;
}
} // namespace

bool OdDbPolyline::subWorldDraw(OdGiWorldDraw* draw) const
{
  const unsigned n = numVerts();
  if (n == 0)
    return true;
  OdGiGeometry& geometry = draw->geometry();
  OdGeVector3d unit = normal();
  if (unit.isZeroLength())
    unit = OdGeVector3d::kZAxis;
  unit.normalize();
  const OdGeMatrix3d plane = OdGeMatrix3d::translation(unit * elevation()) * OdGeMatrix3d::planeToWorld(unit);
  auto world = [&plane](const OdGePoint2d& p) { return plane * OdGePoint3d(p.x, p.y, 0.0); };
  if (n == 1) {
    OdGePoint3d p;
    getPointAt(0, p);
    geometry.polyline(1, &p);
    return true;
  }
  const unsigned segments = isClosed() ? n : n - 1;
  const double constant = getConstantWidth();
  std::vector<OdGePoint3d> run;
  auto flush = [&] {
    if (run.size() >= 2)
      geometry.polyline(static_cast<OdInt32>(run.size()), run.data());
    run.clear();
  };
  for (unsigned i = 0; i < segments; ++i) {
    if (draw->regenAbort())
      break;
    OdGePoint2d a, b;
    getPointAt(i, a);
    getPointAt((i + 1) % n, b);
    // A bulge that is not a number (a damaged file) draws the chord.
    const double bulge = std::isfinite(getBulgeAt(i)) ? getBulgeAt(i) : 0.0;
    double w0 = 0.0, w1 = 0.0;
    getWidthsAt(i, w0, w1);
    if (!std::isfinite(w0) || !std::isfinite(w1))
      w0 = w1 = 0.0;
    if (w0 <= 0.0 && w1 <= 0.0 && constant > 0.0 && std::isfinite(constant))
      w0 = w1 = constant;
    if (w0 <= 0.0 && w1 <= 0.0) {
      // A thin segment: straight runs go as one polyline, arcs as arcs of the plane.
      if (bulge == 0.0) {
        if (run.empty())
          run.push_back(world(a));
        run.push_back(world(b));
        continue;
      }
      flush();
      OdGePoint2d center;
      double radius = 0.0;
      segmentPoints(a, b, bulge, 1, &center, &radius);
      const OdGePoint3d c = world(center);
      const double sweep = 4.0 * std::atan(bulge);
      const OdGeVector3d from = world(a) - c;
      OdGeVector3d n3 = normal();
      if (sweep < 0.0)
        n3 = -n3;
      geometry.circularArc(c, radius, n3, from, std::fabs(sweep));
      continue;
    }
    // A wide segment is a filled band: its centreline offset by half the width each side,
    // the width running from the start's to the end's.
    flush();
    const int steps =
      bulge == 0.0 ? 1 : std::clamp(static_cast<int>(std::fabs(4.0 * std::atan(bulge)) * 16.0), 4, 128);
    const std::vector<OdGePoint2d> centre = segmentPoints(a, b, bulge, steps);
    std::vector<OdGePoint3d> band;
    std::vector<OdGePoint3d> back;
    for (size_t k = 0; k < centre.size(); ++k) {
      const size_t prev = k == 0 ? 0 : k - 1, next = k + 1 < centre.size() ? k + 1 : k;
      OdGeVector2d along = centre[next] - centre[prev];
      if (along.length() == 0.0)
        along = b - a;
      const double len = along.length();
      const OdGeVector2d left = len > 0.0 ? OdGeVector2d(-along.y / len, along.x / len) : OdGeVector2d(0, 1);
      const double t = centre.size() > 1 ? double(k) / double(centre.size() - 1) : 0.0;
      const double half = (w0 + (w1 - w0) * t) / 2.0;
      band.push_back(world(centre[k] + left * half));
      back.push_back(world(centre[k] - left * half));
    }
    band.insert(band.end(), back.rbegin(), back.rend());
    OdGiSubEntityTraits& traits = draw->subEntityTraits();
    const OdGiFillType fill = traits.fillType();
    traits.setFillType(kOdGiFillAlways);
    geometry.polygon(static_cast<OdInt32>(band.size()), band.data());
    traits.setFillType(fill);
  }
  flush();
  return true;
}

bool OdDbText::subWorldDraw(OdGiWorldDraw* draw) const
{
  const OdString text = textString();
  if (text.isEmpty() || !(height() > 0.0))
    return true;
  OdGiTextStyle style;
  giFromDbTextStyle(textStyle(), style);
  style.setTextSize(height());
  style.setXScale(widthFactor() > 0.0 ? widthFactor() : 1.0);
  style.setObliquingAngle(oblique());
  style.setBackward(isMirroredInX());
  style.setUpsideDown(isMirroredInY());
  draw->geometry().text(position(), normal(), planeDirection(normal(), rotation()), text.c_str(),
                        text.getLength(), false, &style);
  return true;
}

bool OdDbAttribute::subWorldDraw(OdGiWorldDraw* draw) const
{
  if (isInvisible())
    return true;
  return OdDbText::subWorldDraw(draw);
}

bool OdDbAttributeDefinition::subWorldDraw(OdGiWorldDraw* draw) const
{
  // Inside a block a definition becomes the references' attributes; only a constant one is
  // drawn with the block's geometry. Elsewhere it shows its tag.
  OdDbObjectPtr owner = ownerId().openObject();
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(owner);
  const bool inBlock = !block.isNull() && !block->isLayout();
  if (inBlock && !isConstant())
    return true;
  if (isInvisible() && inBlock)
    return true;
  if (inBlock)
    return OdDbText::subWorldDraw(draw);
  OdGiTextStyle style;
  giFromDbTextStyle(textStyle(), style);
  style.setTextSize(height());
  style.setXScale(widthFactor() > 0.0 ? widthFactor() : 1.0);
  style.setObliquingAngle(oblique());
  const OdString shown = tag();
  draw->geometry().text(position(), normal(), planeDirection(normal(), rotation()), shown.c_str(),
                        shown.getLength(), true, &style);
  return true;
}

namespace
{
// What one insert in the drawing's own space may draw through its nested blocks and grids: a
// few copies of a block nested in itself ten deep would be billions of entities.
struct NestedBudget
{
  int depth = 0;
  long long left = 0;
  bool exhausted = false;
};
thread_local NestedBudget t_budget;

struct BudgetScope
{
  BudgetScope()
  {
    if (t_budget.depth++ == 0) {
      t_budget.left = OdDbMInsertBlock::kMaxDrawnParts;
      t_budget.exhausted = false;
    }
  }
  ~BudgetScope() { --t_budget.depth; }
  bool outermost() const { return t_budget.depth == 1; }
};

bool spendOne()
{
  if (t_budget.left <= 0) {
    t_budget.exhausted = true;
    return false;
  }
  --t_budget.left;
  return true;
}

// Said once per insert and drawing: a display draws it again at every regeneration.
void noteOnce(const OdDbObject* insert, long long key, const OdString& text)
{
  static std::mutex guard;
  static std::set<std::tuple<const void*, OdUInt64, long long>> said;
  {
    std::lock_guard<std::mutex> lock(guard);
    if (!said.emplace(insert->database(), OdUInt64(insert->objectId().getHandle()), key).second)
      return;
  }
  if (OdRxSystemServices* services = odrxSystemServices())
    services->warning(nullptr, text);
}

// How a copy stands in the picture: out of it, as a mark (smaller than a pixel each way), or
// drawn whole.
enum class Sight
{
  kOutside,
  kMark,
  kWhole
};

Sight sightOf(const OdGiDrawWindow& window, const OdGeExtents3d& device)
{
  if (!device.isValidExtents())
    return Sight::kOutside;
  const double m = window.margin();
  if (device.maxPoint().x < -m || device.minPoint().x > window.width() + m || device.maxPoint().y < -m ||
      device.minPoint().y > window.height() + m)
    return Sight::kOutside;
  const double w = device.maxPoint().x - device.minPoint().x, h = device.maxPoint().y - device.minPoint().y;
  return w < 1.0 && h < 1.0 ? Sight::kMark : Sight::kWhole;
}

// What a copy of the block looks like from afar: its first entity that is not a reference.
OdDbEntityPtr inkOf(const OdDbBlockTableRecord* block)
{
  OdDbBlockTableRecordPtr inside;
  for (int depth = 0; block && depth < 64; ++depth) {
    OdDbObjectIteratorPtr it = block->newIterator();
    if (it->done())
      return OdDbEntityPtr();
    OdDbEntityPtr entity = it->entity();
    OdDbBlockReferencePtr reference = OdDbBlockReference::cast(entity);
    if (reference.isNull())
      return entity;
    inside = OdDbBlockTableRecord::cast(reference->blockTableRecord().openObject());
    block = inside.get();
  }
  return OdDbEntityPtr();
}

// The layer and colour a mark of a copy of the block takes.
struct Ink
{
  bool found = false;
  OdDbObjectId layer;
  OdCmEntityColor color;
};

// What one outermost reference's walk keeps: a picture marks copies of the same few blocks
// hundreds of thousands of times, and none of that may cost more for a block nested deeper.
struct MarkCache
{
  const OdGiDrawWindow* window = nullptr;
  OdGeMatrix3d deviceToWorld;
  std::map<OdDbObjectId, Ink> inks;
};
thread_local MarkCache* t_marks = nullptr;

// Lives with the outermost reference drawn: the cache is for one walk of an unchanged drawing.
struct MarkScope
{
  MarkCache cache;
  MarkCache* outer;
  MarkScope() : outer(t_marks)
  {
    if (!outer)
      t_marks = &cache;
  }
  ~MarkScope()
  {
    if (!outer)
      t_marks = nullptr;
  }
};

const Ink& inkFor(const OdDbObjectId& blockId, const OdDbBlockTableRecord* open)
{
  static thread_local Ink scratch;
  auto make = [&]() {
    Ink ink;
    OdDbBlockTableRecordPtr block;
    if (!open) {
      block = OdDbBlockTableRecord::cast(blockId.openObject());
      open = block.get();
    }
    if (OdDbEntityPtr entity = inkOf(open)) {
      ink.found = true;
      ink.layer = entity->layerId();
      ink.color = entity->entityColor();
    }
    return ink;
  };
  if (!t_marks)
    return scratch = make();
  auto known = t_marks->inks.find(blockId);
  if (known == t_marks->inks.end())
    known = t_marks->inks.emplace(blockId, make()).first;
  return known->second;
}

// A stroke between two points of the picture (pixels), in the colour of the ink: what stands for
// copies too small to draw.
void drawInk(OdGiWorldDraw* draw, const OdGiDrawWindow& window, const OdGePoint3d& a, const OdGePoint3d& b,
             const Ink& ink)
{
  if (t_marks && t_marks->window != &window) {
    t_marks->window = &window;
    t_marks->deviceToWorld = window.worldToDevice().inverse();
  }
  const OdGeMatrix3d toWorld = t_marks ? t_marks->deviceToWorld : window.worldToDevice().inverse();
  const OdGePoint3d line[2] = {toWorld * a, toWorld * b};
  OdGiSubEntityTraits& traits = draw->subEntityTraits();
  const OdCmEntityColor color = traits.trueColor();
  const OdDbObjectId layer = traits.layer();
  if (ink.found) {
    traits.setLayer(ink.layer);
    traits.setTrueColor(ink.color);
  }
  draw->geometry().worldLine(line);
  if (ink.found) {
    traits.setLayer(layer);
    traits.setTrueColor(color);
  }
}

// A copy too small to draw stands as the pixel it covers, in the colour of its ink, once for the
// pixel: the picture's pixels bound the marks.
void drawMark(OdGiWorldDraw* draw, const OdGiDrawWindow& window, const OdGeExtents3d& device, const Ink& ink)
{
  window.noteCulled();
  const OdGePoint3d lo = device.minPoint(), hi = device.maxPoint();
  const OdGePoint3d a((lo.x + hi.x) / 2.0, (lo.y + hi.y) / 2.0, (lo.z + hi.z) / 2.0), b(a.x + 1.0, a.y, a.z);
  if (!window.claimPixel(a))
    return;
  drawInk(draw, window, a, b, ink);
}

void noteFrameBound(const OdDbObject* insert)
{
  wchar_t text[256];
  std::swprintf(text, sizeof text / sizeof *text,
                L"The view holds more copies of blocks than one picture draws (%lld entities): some in view "
                L"are not shown; zoom in to see them",
                OdGiDrawWindow::kFrameBound);
  noteOnce(insert, -2, OdString(text));
}

// The block's entities at the transform, each spent from the picture's bound; false when the bound
// or an abort ended them.
bool drawBlockEntities(OdGiWorldDraw* draw, const OdDbBlockTableRecord* block, const OdGeMatrix3d& xform)
{
  const OdGiDrawWindow* window = draw->drawWindow();
  OdGiGeometry& geometry = draw->geometry();
  bool whole = true;
  geometry.pushModelTransform(xform);
  for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step()) {
    if (draw->regenAbort() || !(window ? window->spend() : spendOne())) {
      whole = false;
      break;
    }
    OdDbEntityPtr entity = it->entity();
    if (!entity.isNull())
      geometry.draw(entity.get());
  }
  geometry.popModelTransform();
  return whole;
}

void drawAttributes(OdGiWorldDraw* draw, const OdDbBlockReference* reference)
{
  // The attributes stand in the world already.
  for (OdDbObjectIteratorPtr it = reference->attributeIterator(); !it.isNull() && !it->done(); it->step()) {
    OdDbEntityPtr attribute = it->entity();
    if (!attribute.isNull())
      draw->geometry().draw(attribute.get());
  }
}

// The box in the pixels of the picture, through the model transform drawn with now.
OdGeExtents3d deviceBoxOf(OdGiWorldDraw* draw, const OdGiDrawWindow& window, const OdGeExtents3d& box)
{
  return window.deviceBox(box, draw->geometry().getModelToWorldTransform());
}
} // namespace

bool OdDbBlockReference::subWorldDraw(OdGiWorldDraw* draw) const
{
  BudgetScope scope;
  const ExtentsWalk walk;
  if (const OdGiDrawWindow* window = draw->drawWindow()) {
    const MarkScope marks;
    // Only what the picture shows: a copy out of it is skipped with all it holds, one smaller
    // than a pixel is a mark.
    OdGeExtents3d box;
    if (walkExtents(box) == eOk && box.isValidExtents()) {
      const OdGeExtents3d device = deviceBoxOf(draw, *window, box);
      switch (sightOf(*window, device)) {
      case Sight::kOutside:
        window->noteCulled();
        return true;
      case Sight::kMark:
        drawMark(draw, *window, device, inkFor(blockTableRecord(), nullptr));
        return true;
      case Sight::kWhole:
        break;
      }
    }
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockTableRecord().openObject());
    if (!block.isNull() && !drawBlockEntities(draw, block.get(), blockTransform()) && window->cut())
      noteFrameBound(this);
    drawAttributes(draw, this);
    return true;
  }
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockTableRecord().openObject());
  if (!block.isNull())
    drawBlockEntities(draw, block.get(), blockTransform());
  drawAttributes(draw, this);
  if (scope.outermost() && t_budget.exhausted) {
    wchar_t text[256];
    std::swprintf(
      text, sizeof text / sizeof *text,
      L"A block reference draws more than %lld entities through its nested blocks: only the first "
      L"%lld are shown",
      OdDbMInsertBlock::kMaxDrawnParts, OdDbMInsertBlock::kMaxDrawnParts);
    noteOnce(this, -1, OdString(text));
  }
  return true;
}

OdGeVector3d OdDbMInsertBlock::cellOffset(int row, int column) const
{
  return OdGeMatrix3d::planeToWorld(normal()) * OdGeMatrix3d::rotation(rotation(), OdGeVector3d::kZAxis) *
         OdGeVector3d(column * columnSpacing(), row * rowSpacing(), 0.0);
}

OdGeMatrix3d OdDbMInsertBlock::cellTransform(int row, int column) const
{
  return OdGeMatrix3d::translation(cellOffset(row, column)) * blockTransform();
}

OdResult OdDbMInsertBlock::subGetGeomExtents(OdGeExtents3d& extents) const
{
  OdGeExtents3d cell;
  const OdResult res = OdDbBlockReference::subGetGeomExtents(cell);
  extents = OdGeExtents3d();
  if (res != eOk || !cell.isValidExtents())
    return res == eOk ? eInvalidExtents : res;
  // The grid's corners hold its extremes: the cells between lie within.
  for (int r : {0, rows() - 1})
    for (int c : {0, columns() - 1}) {
      const OdGeVector3d shift = cellOffset(r, c);
      extents.addPoint(cell.minPoint() + shift);
      extents.addPoint(cell.maxPoint() + shift);
    }
  return eOk;
}

namespace
{
// The indices t (0 to count - 1) at which a copy stepped t times by step (pixels) can meet the
// span from lo to hi, along one axis; false when none can.
bool stepsWithin(double step, double lo, double hi, double& first, double& last)
{
  if (std::fabs(step) < 1e-12)
    return lo <= 0.0 && hi >= 0.0;
  double a = lo / step, b = hi / step;
  if (a > b)
    std::swap(a, b);
  first = std::max(first, a);
  last = std::min(last, b);
  return first <= last;
}
} // namespace

bool OdDbMInsertBlock::drawInView(OdGiWorldDraw* draw, const OdGiDrawWindow& window,
                                  const OdDbBlockTableRecord* block) const
{
  OdGeExtents3d cellBox;
  if (OdDbBlockReference::subGetGeomExtents(cellBox) != eOk || !cellBox.isValidExtents())
    return true;
  const OdGeMatrix3d toWorld = draw->geometry().getModelToWorldTransform();
  const OdGeExtents3d first = window.deviceBox(cellBox, toWorld);
  const OdGeMatrix3d toDevice = window.worldToDevice() * toWorld;
  const long long rowCount = std::max<long long>(rows(), 1), columnCount = std::max<long long>(columns(), 1);
  // One step along a column and along a row, in pixels.
  const OdGeVector3d down = toDevice * cellOffset(1, 0), across = toDevice * cellOffset(0, 1);
  const OdGeVector2d dr(rowCount > 1 ? down.x : 0.0, rowCount > 1 ? down.y : 0.0),
    dc(columnCount > 1 ? across.x : 0.0, columnCount > 1 ? across.y : 0.0);
  // The rows and columns whose copies can meet the picture widened by m pixels round it: the
  // shifts of the first cell that still meet it, back in rows and columns.
  const auto rangeFor = [&](double m, double& r0, double& r1, double& c0, double& c1) {
    const double loX = -m - first.maxPoint().x, hiX = window.width() + m - first.minPoint().x;
    const double loY = -m - first.maxPoint().y, hiY = window.height() + m - first.minPoint().y;
    r0 = 0.0, r1 = double(rowCount - 1), c0 = 0.0, c1 = double(columnCount - 1);
    const double det = dr.x * dc.y - dr.y * dc.x;
    const double scale = std::max(dr.length() * dc.length(), 1e-300);
    if (std::fabs(det) > 1e-9 * scale) {
      // Rows and columns span the picture's plane.
      double rl = 1e300, rh = -1e300, cl = 1e300, ch = -1e300;
      for (int k = 0; k < 4; ++k) {
        const double x = k & 1 ? hiX : loX, y = k & 2 ? hiY : loY;
        const double r = (x * dc.y - y * dc.x) / det, c = (dr.x * y - dr.y * x) / det;
        rl = std::min(rl, r), rh = std::max(rh, r), cl = std::min(cl, c), ch = std::max(ch, c);
      }
      r0 = std::max(r0, rl), r1 = std::min(r1, rh), c0 = std::max(c0, cl), c1 = std::min(c1, ch);
    } else if (dr.length() < 1e-12 || dc.length() < 1e-12) {
      // A single row or column (or one that does not move in the picture): each axis of the
      // picture bounds the steps along it. A grid seen edge on keeps its whole range: the strides
      // and the bound on looks keep that walk short.
      if (!stepsWithin(dr.x, loX, hiX, r0, r1) || !stepsWithin(dr.y, loY, hiY, r0, r1) ||
          !stepsWithin(dc.x, loX, hiX, c0, c1) || !stepsWithin(dc.y, loY, hiY, c0, c1))
        return false;
    }
    return r0 <= r1 && c0 <= c1;
  };
  double r0 = 0.0, r1 = 0.0, c0 = 0.0, c1 = 0.0;
  if (!rangeFor(window.margin(), r0, r1, c0, c1)) {
    window.noteCulled();
    return true;
  }
  if (r0 > 0.0 || c0 > 0.0 || r1 < double(rowCount - 1) || c1 < double(columnCount - 1))
    window.noteCulled();
  // Copies closer together than a pixel: every so many of them, just under a pixel apart (no
  // pixel between left out), the ones between lying within that pixel of one drawn.
  const auto strideOf = [](const OdGeVector2d& step, long long count) {
    const double pixels = step.length();
    return pixels >= 1.0   ? 1LL
           : pixels <= 0.0 ? count
                           : std::clamp((long long)std::floor(1.0 / pixels), 1LL, count);
  };
  const long long rowStride = strideOf(dr, rowCount), columnStride = strideOf(dc, columnCount);
  if (rowStride > 1 || columnStride > 1)
    window.noteCulled();
  const auto fromOf = [](double lo, long long stride) {
    return (long long)std::ceil(lo - 1e-9) / stride * stride;
  };
  const long long rowFrom = fromOf(r0, rowStride), rowTo = (long long)std::floor(r1 + 1e-9);
  const long long columnFrom = fromOf(c0, columnStride), columnTo = (long long)std::floor(c1 + 1e-9);
  const OdGePoint3d middle = first.minPoint() + (first.maxPoint() - first.minPoint()) / 2.0;
  const auto centreOf = [&](long long r, long long c) {
    return middle + OdGeVector3d(dr.x, dr.y, 0.0) * double(r) + OdGeVector3d(dc.x, dc.y, 0.0) * double(c);
  };
  const bool marks =
    first.maxPoint().x - first.minPoint().x < 1.0 && first.maxPoint().y - first.minPoint().y < 1.0;
  if (marks && (dc.length() < 1.0 || dr.length() < 1.0)) {
    // Copies smaller than a pixel and closer than one along their rows (or columns) make a
    // stroke there: one a row, the rows no closer than the strides keep them. What the walk
    // costs is the picture's size, whatever the number of copies.
    window.noteCulled();
    const Ink& ink = inkFor(blockTableRecord(), block);
    const bool alongRows = dc.length() < 1.0;
    for (long long i = alongRows ? rowFrom : columnFrom; i <= (alongRows ? rowTo : columnTo);
         i += alongRows ? rowStride : columnStride) {
      if (draw->regenAbort())
        return true;
      const OdGePoint3d a = alongRows ? centreOf(i, columnFrom) : centreOf(rowFrom, i);
      OdGePoint3d b = alongRows ? centreOf(i, columnTo) : centreOf(rowTo, i);
      if (a.distanceTo(b) < 1.0)
        b = a + OdGeVector3d(1.0, 0.0, 0.0);
      drawInk(draw, window, a, b, ink);
    }
    return true;
  }
  // Copies that land on pixels marked already, or outside the picture, cost a look each: the
  // looks are bounded by the picture's pixels, so a view that shows each copy apart draws it.
  const double pixels =
    (window.width() + 2.0 * window.margin() + 1.0) * (window.height() + 2.0 * window.margin() + 1.0);
  const double mostLooks = std::max(4.0 * double(OdGiDrawWindow::kFrameBound), 4.0 * pixels);
  long long looks = 0;
  // The copies in the picture itself first, then those of its margin: a bound reached in the
  // margin leaves the view whole.
  double i0 = 0.0, i1 = -1.0, j0 = 0.0, j1 = -1.0;
  const bool inner = rangeFor(0.0, i0, i1, j0, j1);
  const long long innerRowFrom = inner ? std::max(rowFrom, fromOf(i0, rowStride)) : 0,
                  innerRowTo = inner ? std::min(rowTo, (long long)std::floor(i1 + 1e-9)) : -1;
  const long long innerColumnFrom = inner ? std::max(columnFrom, fromOf(j0, columnStride)) : 0,
                  innerColumnTo = inner ? std::min(columnTo, (long long)std::floor(j1 + 1e-9)) : -1;
  // 1 drawn on, 0 the bound or an abort ended it.
  const auto walk = [&](long long fromRow, long long toRow, long long fromColumn, long long toColumn,
                        bool skipInner) -> int {
    for (long long r = fromRow; r <= toRow; r += rowStride)
      for (long long c = fromColumn; c <= toColumn; c += columnStride) {
        if (skipInner && r >= innerRowFrom && r <= innerRowTo && c >= innerColumnFrom && c <= innerColumnTo) {
          c = innerColumnTo / columnStride * columnStride;
          continue;
        }
        if (draw->regenAbort())
          return 0;
        if (double(++looks) > mostLooks) {
          window.spend(OdGiDrawWindow::kFrameBound + 1);
          return 0;
        }
        const OdGeVector3d shift =
          OdGeVector3d(dr.x, dr.y, 0.0) * double(r) + OdGeVector3d(dc.x, dc.y, 0.0) * double(c);
        const OdGeExtents3d cell(first.minPoint() + shift, first.maxPoint() + shift);
        switch (sightOf(window, cell)) {
        case Sight::kOutside:
          continue;
        case Sight::kMark:
          drawMark(draw, window, cell, inkFor(blockTableRecord(), block));
          continue;
        case Sight::kWhole:
          if (!drawBlockEntities(draw, block, cellTransform(int(r), int(c))))
            return 0;
          continue;
        }
      }
    return 1;
  };
  if (innerRowFrom <= innerRowTo && innerColumnFrom <= innerColumnTo &&
      !walk(innerRowFrom, innerRowTo, innerColumnFrom, innerColumnTo, false))
    return draw->regenAbort() || !window.cut();
  // Cut in the margin only: the view is whole, and the picture, cut, is drawn anew when the view
  // moves at all.
  walk(rowFrom, rowTo, columnFrom, columnTo, true);
  return true;
}

bool OdDbMInsertBlock::subWorldDraw(OdGiWorldDraw* draw) const
{
  BudgetScope scope;
  const ExtentsWalk walk;
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockTableRecord().openObject());
  OdGiGeometry& geometry = draw->geometry();
  if (const OdGiDrawWindow* window = draw->drawWindow()) {
    const MarkScope marks;
    // The cells in the picture only, found from where the grid lies in it: a grid of millions
    // draws what shows of it.
    if (!block.isNull() && !drawInView(draw, *window, block.get()))
      noteFrameBound(this);
    drawAttributes(draw, this);
    return true;
  }
  if (!block.isNull()) {
    // The copies a display holds are bounded: a grid of millions of cells would take all memory
    // and never finish. Beyond the bound the grid's frame stands for the cells not drawn.
    long long parts = 0;
    for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step())
      ++parts;
    const long long rowCount = std::max<long long>(rows(), 1),
                    columnCount = std::max<long long>(columns(), 1);
    const long long cells = rowCount * columnCount;
    const long long bound = std::min(cells, std::max(1LL, t_budget.left / std::max(parts, 1LL)));
    // The cells shown make a corner of the grid as square as the grid allows.
    long long shownColumns = std::min(columnCount, std::max(1LL, (long long)std::sqrt(double(bound))));
    const long long shownRows = std::min(rowCount, std::max(1LL, bound / shownColumns));
    shownColumns = std::min(columnCount, std::max(1LL, bound / shownRows));
    const long long shown = shownRows * shownColumns;
    bool aborted = false;
    for (long long cell = 0; cell < shown && !aborted; ++cell) {
      const int r = int(cell / shownColumns), c = int(cell % shownColumns);
      geometry.pushModelTransform(cellTransform(r, c));
      for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step()) {
        // An abort (or the end of what nested blocks may draw) ends the whole grid.
        if (draw->regenAbort() || !spendOne()) {
          aborted = true;
          break;
        }
        OdDbEntityPtr entity = it->entity();
        if (!entity.isNull())
          geometry.draw(entity.get());
      }
      geometry.popModelTransform();
    }
    if (shown < cells && !draw->regenAbort()) {
      OdGeExtents3d cellBox;
      if (OdDbBlockReference::subGetGeomExtents(cellBox) == eOk && cellBox.isValidExtents()) {
        // The frame of the grid, in the plane of its rows and columns.
        const OdGeMatrix3d toGrid =
          (OdGeMatrix3d::planeToWorld(normal()) * OdGeMatrix3d::rotation(rotation(), OdGeVector3d::kZAxis))
            .inverse();
        const OdGeMatrix3d fromGrid = toGrid.inverse();
        OdGeExtents3d box;
        box.addPoint(toGrid * cellBox.minPoint());
        box.addPoint(toGrid * cellBox.maxPoint());
        box.addPoint(toGrid * (cellBox.minPoint() + cellOffset(int(rowCount - 1), int(columnCount - 1))));
        box.addPoint(toGrid * (cellBox.maxPoint() + cellOffset(int(rowCount - 1), int(columnCount - 1))));
        const OdGePoint3d lo = box.minPoint(), hi = box.maxPoint();
        OdGePoint3d frame[5] = {lo, OdGePoint3d(hi.x, lo.y, lo.z), OdGePoint3d(hi.x, hi.y, lo.z),
                                OdGePoint3d(lo.x, hi.y, lo.z), lo};
        for (OdGePoint3d& p : frame)
          p = fromGrid * p;
        geometry.polyline(5, frame);
      }
      noteBoundedGrid(cells, shown);
    }
  }
  for (OdDbObjectIteratorPtr it = attributeIterator(); !it.isNull() && !it->done(); it->step()) {
    OdDbEntityPtr attribute = it->entity();
    if (!attribute.isNull())
      geometry.draw(attribute.get());
  }
  return true;
}

void OdDbMInsertBlock::noteBoundedGrid(long long cells, long long shown) const
{
  wchar_t text[256];
  std::swprintf(text, sizeof text / sizeof *text,
                L"A multiple insert of %d rows by %d columns (%lld copies) is shown by its first %lld copies "
                L"and its frame: more would exceed the display's bound",
                rows(), columns(), cells, shown);
  noteOnce(this, cells, OdString(text));
}
