/*
 * Works out and draws the ticks that show which values a parameter's value set allows, along a
 * line or round a circle. ExtractMarkers turns a parameter into raw markers, FillMarker loads
 * their values, TrimMarkersByView gives them the intervals in view and SimplifyMarkers makes
 * points and directions of these for DrawMarkers. Trimming has to come before simplifying, since a
 * marker without intervals gives no ticks. Values are distances along a unit direction or angles
 * in radians, and stay in block coordinates until SimplifyMarkers applies the transform.
 */
#include "VyCustBlockMarkers.h"

#include "Custblocks/Database/VyCustBlockGrip.h"
#include "Custblocks/Database/VyCustBlockHostVars.h"
#include "Custblocks/Database/VyCustBlockLinearParameter.h"
#include "Custblocks/Database/VyCustBlockParameter.h"
#include "Custblocks/Database/VyCustBlockParameterValueInfo.h"
#include "Custblocks/Database/VyCustBlockPolarParameter.h"
#include "Custblocks/Database/VyCustBlockRotationParameter.h"
#include "Custblocks/Database/VyCustBlockXYParameter.h"
#include "Custblocks/Database/VyDbCustBlockGraph.h"

#include "CmColor.h"
#include "DbDatabase.h"
#include "Gi/GiWorldDraw.h"
#include "cvydocument.h"
#include "cvydocumentmanager.h"
#include "cvysystemservices.h"
#include "cvyview.h"
#include "cvyaccessors.h"
#include "cvyhostappservices.h"

#include <algorithm>
#include <cmath>

namespace VyCustBlockMarkers
{
namespace
{
// Serves both as the test for a zero increment or limit and as the slack against rounding when
// ticks are counted.
constexpr double kTol = 1e-10;
constexpr double kTwoPi = 6.283185307179586476925286766559;

// Reads the value as a double whatever its type: integers are widened, and a missing or string
// value counts as 0.
double valueOf(const CVyCustBlockParameter* parameter, unsigned index)
{
  OdResBufPtr value = parameter->GetValue(index);
  if (value.isNull())
    return 0.0;
  const int type = value->restype();
  if (type == OdResBuf::kRtInt16)
    return value->getInt16();
  if (type == OdResBuf::kRtInt32)
    return value->getInt32();
  if (type == OdResBuf::kRtString)
    return 0.0;
  return value->getDouble();
}

bool hasValueSet(const CVyCustBlockParameter* parameter, unsigned index)
{
  const CVyCustBlockParameterValueInfo* info = parameter->GetValueInfo(index);
  return info && info->GetLimitType() != CVyCustBlockParameterValueInfo::kLimitNone;
}

// Keeps a marker only if the value set has a limit type and FillMarker finds something to mark.
// The test of the value set comes first, so FillMarker is not run without one.
template <class Marker>
void add(RawMarkerList& markers, std::shared_ptr<Marker> marker, const CVyCustBlockParameter* parameter,
         unsigned index)
{
  if (hasValueSet(parameter, index) && FillMarker(*marker, parameter, index))
    markers.push_back(marker);
}

// The direction may have any length here; FillMarker makes it a unit vector.
std::shared_ptr<RawMarkersLinear> linear(const OdGePoint3d& origin, const OdGeVector3d& direction)
{
  auto marker = std::make_shared<RawMarkersLinear>();
  marker->origin = origin;
  marker->direction = direction;
  return marker;
}

// The 2D image of a block point on the device.
OdGePoint3d device(const OdGeMatrix3d& m, const OdGePoint3d& p)
{
  OdGePoint3d d = m * p;
  // Depth is dropped so that lengths and clipping are measured on the screen plane.
  d.z = 0.0;
  return d;
}

// Liang-Barsky: the part [t0, t1] of p(t) = a + (b - a) t inside the rectangle; false when none.
bool clip(const OdGePoint3d& a, const OdGePoint3d& b, double w, double h, double& t0, double& t1)
{
  // Callers pass b one unit from a along the marker, so t is a distance in block units. With a
  // (10,20), b (11,20) and a view of 100 by 50, the left edge gives t0 = -10 and the right one t1
  // = 90.
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  t0 = -std::numeric_limits<double>::infinity();
  t1 = std::numeric_limits<double>::infinity();
  const double p[4] = {-dx, dx, -dy, dy};
  // The minima and maxima with 0 put the edges in order even if a device width or height is
  // negative.
  const double q[4] = {a.x - std::min(0.0, w), std::max(0.0, w) - a.x, a.y - std::min(0.0, h),
                       std::max(0.0, h) - a.y};
  for (int i = 0; i < 4; ++i) {
    // The line runs parallel to this edge: it is either outside for its whole length, or the edge
    // sets no bound.
    if (std::fabs(p[i]) < kTol) {
      if (q[i] < 0.0)
        return false;
      continue;
    }
    const double r = q[i] / p[i];
    if (p[i] < 0.0)
      t0 = std::max(t0, r);
    else
      t1 = std::min(t1, r);
  }
  // The finite test rejects a line that no edge has bounded, which happens when a and b coincide.
  return t0 <= t1 && std::isfinite(t0) && std::isfinite(t1);
}

// The length of one step as it appears on the device, foreshortened if the step points partly into
// the screen.
double stepOnScreen(const OdGeMatrix3d& m, const OdGeVector3d& step)
{
  OdGeVector3d v = m * step;
  v.z = 0.0;
  return v.length();
}

// The tick indices k with lo <= v + k s <= hi, at most kMaxTicks of them.
bool tickRange(double lo, double hi, double v, double s, long long& k0, long long& k1)
{
  // For lo 0, hi 10, v 4 and s 3 this gives k from -1 to 2, so the ticks stand at 1, 4, 7 and 10.
  // The slack keeps the one at 10 if rounding makes the quotient slightly less than 2.
  const double a = std::ceil((lo - v) / s - kTol);
  const double b = std::floor((hi - v) / s + kTol);
  // Non-finite bounds must be turned away before the casts below, because converting them to an
  // integer is undefined.
  if (!std::isfinite(a) || !std::isfinite(b) || a > b)
    return false;
  // Too many ticks give none at all instead of a run that stops partway.
  if (b - a + 1 > kMaxTicks)
    return false;
  k0 = static_cast<long long>(a);
  k1 = static_cast<long long>(b);
  return true;
}
} // namespace

// Loads the value set and the current value into a marker whose geometry the caller has set. False
// means there is no value info, or neither a list nor an increment to mark.
bool FillMarker(RawMarkers& marker, const CVyCustBlockParameter* parameter, unsigned index)
{
  const CVyCustBlockParameterValueInfo* info = parameter ? parameter->GetValueInfo(index) : nullptr;
  if (!info)
    return false;
  // A unit direction makes the values true distances from the origin. A zero vector, as when both
  // points coincide, cannot be normalised and becomes the X axis.
  marker.direction = marker.direction.isZeroLength() ? OdGeVector3d::kXAxis : marker.direction.normal();
  marker.list.clear();
  info->GetList(marker.list);
  std::sort(marker.list.begin(), marker.list.end());
  // Zeroed before the getters run, so a value that a getter does not set reads as 0, which the
  // trimming takes as no maximum.
  marker.increment = marker.minimum = marker.maximum = 0.0;
  info->GetIncrement(marker.increment);
  info->GetMimimum(marker.minimum);
  info->GetMaximum(marker.maximum);
  marker.value = valueOf(parameter, index);
  return !marker.list.isEmpty() || std::fabs(marker.increment) > kTol;
}

void TrimMarkersByView(const CVyView* view, const OdGeMatrix3d& xform, RawMarkerList& markers)
{
  if (!view)
    return;
  const double w = view->deviceWidth();
  const double h = view->deviceHeight();
  // The product applies xform first, then the view, and so takes block points straight to the
  // device.
  const OdGeMatrix3d m = view->worldToDevice() * xform;
  for (const std::shared_ptr<RawMarkers>& marker : markers) {
    marker->intervals.clear();
    const bool stepped = std::fabs(marker->increment) > kTol;
    if (marker->IsLinear()) {
      // Ticks closer than 0.7 device units would run together, so the marker gets no interval and
      // shows nothing.
      if (stepped && stepOnScreen(m, marker->direction * marker->increment) < 0.7)
        continue;
      double t0 = 0.0;
      double t1 = 0.0;
      const OdGePoint3d a = device(m, marker->origin);
      const OdGePoint3d b = device(m, marker->origin + marker->direction);
      // A line seen end on shrinks to one point on the device and has nothing to clip.
      if (a.distanceTo(b) < kTol || !clip(a, b, w, h, t0, t1))
        continue;
      // The shown stretch of the line, within the value set's limits.
      Interval range{std::max(t0, marker->minimum), t1};
      // A maximum of 0 sets no upper limit. With -10 to 90 in view, a minimum of 0 and a maximum
      // of 50, the interval becomes 0 to 50.
      if (std::fabs(marker->maximum) > kTol)
        range.upper = std::min(range.upper, marker->maximum);
      if (range.lower <= range.upper)
        marker->intervals.push_back(range);
    } else if (marker->IsAngular()) {
      const auto* arc = static_cast<const RawMarkersAngular*>(marker.get());
      const OdGeVector3d across = marker->direction.crossProduct(arc->normal);
      // One angular step covers radius times increment along the circle: radius 100 and 0.01
      // radians make 1 block unit, which is too dense at 0.5 device units per block unit.
      if (stepped && stepOnScreen(m, across * arc->radius * marker->increment) < 0.7)
        continue;
      // The box round the circle on the device against the view's rectangle.
      double lox = std::numeric_limits<double>::infinity(), loy = lox, hix = -lox, hiy = -lox;
      // The four corners of the square round the circle are projected, so the box also holds when
      // the view is turned or tilted.
      for (int sx = -1; sx <= 1; sx += 2)
        for (int sy = -1; sy <= 1; sy += 2) {
          const OdGePoint3d p =
            device(m, marker->origin + marker->direction * (sx * arc->radius) + across * (sy * arc->radius));
          lox = std::min(lox, p.x), hix = std::max(hix, p.x), loy = std::min(loy, p.y), hiy = std::max(hiy, p.y);
        }
      // Only a box wholly outside the view drops the marker. One that overlaps is kept even if the
      // circle itself misses the view.
      if (hix < std::min(0.0, w) || lox > std::max(0.0, w) || hiy < std::min(0.0, h) || loy > std::max(0.0, h))
        continue;
      Interval range{marker->minimum, marker->maximum};
      // Equal limits, as when neither is set, stand for a full turn starting at the minimum.
      if (std::fabs(marker->maximum - marker->minimum) < kTol)
        range.upper = marker->minimum + kTwoPi;
      marker->intervals.push_back(range);
    }
  }
}

void SimplifyMarkers(const OdGeMatrix3d& xform, const RawMarkerList& markers, TickList& ticks)
{
  // The list may already hold ticks that have been transformed; only those added from here on are
  // transformed at the end.
  const size_t first = ticks.size();
  for (const std::shared_ptr<RawMarkers>& marker : markers) {
    if (marker->intervals.empty())
      continue;
    const bool stepped = std::fabs(marker->increment) > kTol;
    if (marker->IsLinear()) {
      // Ticks lie across the line in the XY plane. A line along Z has no such direction and takes
      // the Y axis.
      OdGeVector3d tick = marker->direction.crossProduct(OdGeVector3d::kZAxis);
      tick = tick.isZeroLength() ? OdGeVector3d::kYAxis : tick.normal();
      for (const Interval& range : marker->intervals) {
        if (stepped) {
          long long k0 = 0;
          long long k1 = 0;
          // Steps are counted from the current value and not from the minimum, so one tick
          // position falls on the value itself.
          if (!tickRange(range.lower, range.upper, marker->value, marker->increment, k0, k1))
            continue;
          for (long long k = k0; k <= k1; ++k)
            ticks.emplace_back(marker->origin + marker->direction * (marker->value + double(k) * marker->increment),
                               tick);
        } else {
          // The counter goes up only for values inside the interval, so the limit applies to ticks
          // shown; a longer list is cut off there.
          const double tol = OdGeContext::gTol.equalPoint();
          int shown = 0;
          for (double v : marker->list)
            if (v >= range.lower - tol && v <= range.upper + tol && shown++ < kMaxTicks)
              ticks.emplace_back(marker->origin + marker->direction * v, tick);
        }
      }
    } else if (marker->IsAngular() && marker->intervals.size() == 1) {
      const auto* arc = static_cast<const RawMarkersAngular*>(marker.get());
      std::vector<double> angles;
      if (stepped) {
        double lo = marker->intervals[0].lower;
        double hi = marker->intervals[0].upper;
        const double v = marker->value;
        for (int guard = 0; v < lo - kTol && guard < 64; ++guard)
          lo -= kTwoPi;
        for (int guard = 0; hi + kTol < v && guard < 64; ++guard)
          hi += kTwoPi;
        long long k0 = 0;
        long long k1 = 0;
        // With a quarter turn as increment, value 0 and a range of one turn, k runs from 0 to 4.
        // Index 4 would repeat the tick of index 0, so the last index is lowered to 3.
        if (hi - lo <= kTwoPi + kTol && tickRange(lo, hi, v, marker->increment, k0, k1)) {
          // The full turn's end is its start again.
          if (hi - lo >= kTwoPi - kTol && k1 > k0 && std::fabs((k1 - k0) * marker->increment - kTwoPi) < 1e-9)
            --k1;
          for (long long k = k0; k <= k1; ++k)
            angles.push_back(v + double(k) * marker->increment);
        }
      } else {
        angles.assign(marker->list.begin(), marker->list.end());
      }
      for (double a : angles) {
        // Angle 0 lies along the marker's direction. The rotated direction gives both the place on
        // the circle and the tick's own direction, so the tick crosses the arc along the radius.
        const OdGeVector3d t = OdGeVector3d(marker->direction).rotateBy(a, arc->normal);
        ticks.emplace_back(marker->origin + t * arc->radius, t);
      }
    }
  }
  for (size_t i = first; i < ticks.size(); ++i) {
    ticks[i].first.transformBy(xform);
    ticks[i].second.transformBy(xform);
  }
}

bool ExtractMarkers(const CVyDbCustBlockGraph* graph, const CVyView* view, const OdGeMatrix3d& xform,
                    int parameterId, int gripElementId, TickList& ticks)
{
  ticks.clear();
  if (!graph)
    return false;
  // Stays 1 when there is no grip, so point 1 is taken as the end that moves and point 0 as the
  // fixed one.
  unsigned i = 1;
  CVyCustBlockParameterPtr parameter;
  // A valid grip decides the parameter and takes precedence over parameterId; it also reports
  // through i which of the parameter's points it belongs to.
  if (CVyCustBlockGripPtr grip = CVyCustBlockGrip::cast(graph->GetNode(gripElementId).get()))
    parameter = CVyCustBlockParameter::cast(graph->GetNode(grip->GetParameter(&i)).get());
  else
    parameter = CVyCustBlockParameter::cast(graph->GetNode(parameterId).get());
  if (parameter.isNull())
    return false;
  const auto P = [&](unsigned k) { return parameter->GetUpdatedPosition(k); };
  RawMarkerList markers;
  const bool polar = !CVyCustBlockPolarParameter::cast(parameter.get()).isNull();
  if (!CVyCustBlockLinearParameter::cast(parameter.get()).isNull() || polar) {
    // Distances are measured from the end opposite the grip: for i = 1 from point 0 towards point
    // 1, for i = 0 the other way round.
    const OdGePoint3d origin = P((i + 1) % 2);
    add(markers, linear(origin, P(i % 2) - origin), parameter, 0);
  }
  if (!CVyCustBlockXYParameter::cast(parameter.get()).isNull()) {
    // Flipping the lowest bit pairs position 0 with 1 and 2 with 3, which gives the fixed position
    // opposite the grip.
    const unsigned j = i ^ 1u;
    for (unsigned set = 0; set < 2; ++set) {
      OdGeVector3d direction = set == 0 ? OdGeVector3d::kXAxis : OdGeVector3d::kYAxis;
      // The signs make both axes point from the fixed position towards the grip: both negative for
      // 0, both positive for 1, only Y negative for 2 and only X negative for 3.
      if (i == 0 || (set == 1 && i == 2) || (set == 0 && i == 3))
        direction = -direction;
      add(markers, linear(P(j), direction), parameter, set);
    }
  }
  if (CVyCustBlockRotationParameterPtr rotation = CVyCustBlockRotationParameter::cast(parameter.get())) {
    auto marker = std::make_shared<RawMarkersAngular>();
    marker->origin = P(0);
    // Angle 0 points from the base point to point 1, and the distance between the two is the
    // radius of the tick circle.
    marker->direction = P(1) - P(0);
    marker->normal = rotation->GetCurrentNormal();
    marker->radius = (P(1) - P(0)).length();
    add(markers, marker, parameter, 0);
  }
  // A polar parameter has had its distance marked above as value 0; this adds its angle, value 1,
  // counted from the reference vector.
  if (CVyCustBlockPolarParameterPtr arcOf = CVyCustBlockPolarParameter::cast(parameter.get())) {
    auto marker = std::make_shared<RawMarkersAngular>();
    marker->origin = P((i + 1) % 2);
    marker->direction = arcOf->GetCurrentReferenceVector();
    // When point 0 is the grip the centre is point 1, and the reversed normal makes the angles run
    // the other way round.
    marker->normal = i == 0 ? -arcOf->GetCurrentNormal() : arcOf->GetCurrentNormal();
    marker->radius = (P(1) - P(0)).length();
    add(markers, marker, parameter, 1);
  }
  TrimMarkersByView(view, xform, markers);
  SimplifyMarkers(xform, markers, ticks);
  // True means that a parameter was found. The tick list can still be empty, for instance when
  // nothing is in view.
  return true;
}

namespace
{
// A reference's values live in a copy of its graph outside the drawing: its drawing is its block's.
OdDbDatabase* drawingOf(const CVyDbCustBlockGraph* graph)
{
  if (!graph)
    return nullptr;
  if (OdDbDatabase* db = graph->database())
    return db;
  const OdDbObjectId block = graph->GetBlockDefinitionId();
  return block.isNull() ? nullptr : block.database();
}
} // namespace

bool ExtractMarkers(const CVyDbCustBlockGraph* graph, const OdGeMatrix3d& xform, int parameterId, int gripElementId,
                    TickList& ticks)
{
  ticks.clear();
  CVySystemServices* hub = GetVySystemServices();
  CVyDocumentManager* manager = hub ? hub->GetVyDocumentManager() : nullptr;
  OdDbDatabase* db = drawingOf(graph);
  // The ticks depend on a view, so without an open document for the graph's drawing the result is
  // false and the list stays empty.
  CVyDocument* document = db && manager ? manager->GetVyDocument(db) : nullptr;
  if (!document)
    return false;
  return ExtractMarkers(graph, document->GetActiveVyView(), xform, parameterId, gripElementId, ticks);
}

void DrawMarkers(OdGiCommonDraw* worldDraw, double pixelSize, int tickLength, const TickList& ticks)
{
  if (!worldDraw || ticks.empty())
    return;
  OdCmEntityColor grey;
  grey.setRGB(127, 127, 127);
  worldDraw->subEntityTraits().setTrueColor(grey);
  worldDraw->subEntityTraits().setFillType(kOdGiFillNever);
  worldDraw->subEntityTraits().setLineWeight(OdDb::kLnWt000);
  // The length is given in pixels and turned into drawing units: at 0.1 units per pixel a length
  // of 10 reaches 0.5 units to each side of the point.
  const double half = pixelSize * tickLength * 0.5;
  for (const Tick& tick : ticks) {
    const OdGePoint3d points[2] = {tick.first - tick.second * half, tick.first + tick.second * half};
    worldDraw->geometry().polyline(2, points);
  }
}

void ExtractAndDrawMarkers(OdGiCommonDraw* worldDraw, const CVyDbCustBlockGraph* graph, const OdGeMatrix3d& xform,
                           int parameterId, int gripElementId)
{
  OdDbDatabase* db = drawingOf(graph);
  if (!db || !VyCustBlockHostVars::Services())
    return;
  CVyHostAppServices* app = VyCustBlockHostVars::AppServices();
  // BTMARKDISPLAY at 0 switches the ticks off. If the host services cannot be had, they are drawn.
  if (app && app->getBTMARKDISPLAY() == 0)
    return;
  CVySystemServices* hub = GetVySystemServices();
  CVyDocumentManager* manager = hub ? hub->GetVyDocumentManager() : nullptr;
  CVyDocument* document = manager ? manager->GetVyDocument(db) : nullptr;
  CVyView* view = document ? document->GetActiveVyView() : nullptr;
  TickList ticks;
  if (!view || !ExtractMarkers(graph, view, xform, parameterId, gripElementId, ticks))
    return;
  // The reciprocal is the size of a pixel in drawing units: 4 pixels per unit give 0.25, so a tick
  // of 10 pixels is 2.5 units long. A scale that is not positive counts as 1.
  const double ppu = view->PixelsPerUnit();
  DrawMarkers(worldDraw, ppu > 0.0 ? 1.0 / ppu : 1.0, 10, ticks);
}
} // namespace VyCustBlockMarkers
