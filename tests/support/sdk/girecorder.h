/*
 * Records the geometry that drawables send, so tests can compare it as plain data. GiRecorder
 * takes whole primitives at the conveyor's end, and each callback starts an item through add,
 * which stamps the current traits, then fills in the fields that suit its kind. GiStrokes instead
 * sits on the simplifier and keeps the polylines and polygons that it breaks geometry into.
 */
#pragma once

// Conveyors that keep what reaches them, for tests of drawables and of the graphics system.
#include <algorithm>
#include <string>
#include <vector>

#include "Ge/GeEllipArc3d.h"
#include "Ge/GeNurbCurve3d.h"
#include "Gi/GiBaseVectorizer.h"
#include "Gi/GiGeometrySimplifier.h"
#include "Gi/GiVertexData.h"

namespace noru::test
{
// One primitive as it reached the end of the conveyor, with the colour it was drawn in.
struct Recorded
{
  std::string kind;
  std::vector<OdGePoint3d> points;
  OdGePoint3d center;
  // Which of these are set depends on the kind; the others keep 0, as minor and sweep do for a
  // circle.
  double radius = 0.0, minor = 0.0, sweep = 0.0;
  OdGeVector3d normal;
  std::wstring text;
  // Stays -1 when the recorder has no vectorizer to ask.
  int color = -1;
  OdGiFillType fill = kOdGiFillNever;
  OdUInt32 drawFlags = 0;
  // A shell's face list and true colours per vertex.
  std::vector<OdInt32> faces;
  // Empty when the shell came without true colours; otherwise one entry per point, in the same
  // order.
  std::vector<OdCmEntityColor> vertexColors;
  // The resolved colour (index or true colour), see-through and line weight.
  OdCmEntityColor trueColor;
  OdCmTransparency transparency;
  OdDb::LineWeight lineWeight = OdDb::kLnWtByLwDefault;
};

class GiRecorder : public OdGiConveyorGeometry
{
public:
  // Not owned. Set it before drawing to have traits recorded; while it is null, items carry
  // geometry only and the trait fields keep their defaults.
  const OdGiBaseVectorizer* vectorizer = nullptr;
  std::vector<Recorded> items;

  // The reference points into items and may dangle after the next add, so fill the item in before
  // adding another.
  Recorded& add(const char* kind)
  {
    Recorded r;
    r.kind = kind;
    // Traits are copied now because the vectorizer goes on to other entities with other traits.
    if (vectorizer) {
      r.color = vectorizer->effectiveTraits().color.colorIndex();
      r.fill = vectorizer->effectiveTraits().fillType;
      r.drawFlags = vectorizer->effectiveTraits().drawFlags;
      r.trueColor = vectorizer->effectiveTraits().color;
      r.transparency = vectorizer->effectiveTraits().transparency;
      r.lineWeight = vectorizer->effectiveTraits().lineWeight;
    }
    items.push_back(r);
    return items.back();
  }
  void polylineProc(OdInt32 n, const OdGePoint3d* p, const OdGeVector3d*, OdGsMarker) override
  {
    add("polyline").points.assign(p, p + n);
  }
  void polygonProc(OdInt32 n, const OdGePoint3d* p, const OdGeVector3d*) override
  {
    add("polygon").points.assign(p, p + n);
  }
  void circleProc(const OdGePoint3d& c, double r, const OdGeVector3d& n) override
  {
    Recorded& item = add("circle");
    item.center = c;
    item.radius = r;
    item.normal = n;
  }
  void circularArcProc(const OdGePoint3d& c, double r, const OdGeVector3d& n, const OdGeVector3d& start,
                       double sweep, OdGiArcType) override
  {
    Recorded& item = add("arc");
    item.center = c;
    item.radius = r;
    item.normal = n;
    item.sweep = sweep;
    // Keeps the arc's start point. The direction is copied because normalize changes it in place:
    // centre (1,2,0), radius 5 and start (0,2,0) give (1,7,0).
    item.points = {c + OdGeVector3d(start).normalize() * r};
  }
  void ellipArcProc(const OdGeEllipArc3d& arc, OdGiArcType) override
  {
    Recorded& item = add("ellipse");
    item.center = arc.center();
    // The larger radius goes to radius whichever axis it belongs to, so radii 2 and 5 are recorded
    // as radius 5 and minor 2.
    item.radius = std::max(arc.majorRadius(), arc.minorRadius());
    item.minor = std::min(arc.majorRadius(), arc.minorRadius());
  }
  void nurbsProc(const OdGeNurbCurve3d&) override { add("nurbs"); }
  void textProc(const OdGePoint3d& pos, const OdGeVector3d& dir, const OdGeVector3d& up, const OdChar* msg,
                OdInt32 len, bool, const OdGiTextStyle*) override
  {
    Recorded& item = add("text");
    // Direction and up are stored as points offset from the position; subtract the first point to
    // get the vectors back.
    item.points = {pos, pos + dir, pos + up};
    item.text.assign(msg, msg + len);
  }
  // This overload records only that a shell came, with no points or faces; the one below keeps
  // them.
  void shellProc(OdInt32, const OdGePoint3d*, OdInt32, const OdInt32*) override { add("shell"); }
  void shellProc(OdInt32 n, const OdGePoint3d* p, OdInt32 size, const OdInt32* f,
                 const OdGiVertexData* data) override
  {
    Recorded& item = add("shell");
    item.points.assign(p, p + n);
    item.faces.assign(f, f + size);
    // The colour array is read for n entries, one per vertex.
    if (data && data->trueColors())
      item.vertexColors.assign(data->trueColors(), data->trueColors() + n);
  }
  void meshProc(OdInt32, OdInt32, const OdGePoint3d*) override { add("mesh"); }
  void xlineProc(const OdGePoint3d&, const OdGePoint3d&) override { add("xline"); }
  void rayProc(const OdGePoint3d&, const OdGePoint3d&) override { add("ray"); }
  void rasterImageProc(const OdGePoint3d&, const OdGeVector3d&, const OdGeVector3d&,
                       const OdGiRasterImage*) override
  {
    add("image");
  }
  // Returns copies in drawing order, which stay valid when more items are recorded.
  std::vector<Recorded> ofKind(const std::string& kind) const
  {
    std::vector<Recorded> out;
    for (const Recorded& r : items)
      if (r.kind == kind)
        out.push_back(r);
    return out;
  }
};

// A simplifier that keeps its output.
class GiStrokes : public OdGiGeometrySimplifier
{
public:
  std::vector<std::vector<OdGePoint3d>> lines;
  std::vector<std::vector<OdGePoint3d>> areas;
  // Each call becomes its own entry; strokes that touch are not joined.
  void polylineOut(OdInt32 n, const OdGePoint3d* p) override { lines.emplace_back(p, p + n); }
  void polygonOut(OdInt32 n, const OdGePoint3d* p, const OdGeVector3d*) override
  {
    areas.emplace_back(p, p + n);
  }
};

} // namespace noru::test
