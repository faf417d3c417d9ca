// The renderer as the end of the geometry conveyor: polylines and convex polygon pieces drawn
// straight, circles inside shapes from the shared unit circles, the rest through the simplifier.
#include <algorithm>
#include <cmath>
#include <vector>

#include "AECGeTriangulator.h"
#include "cvyglevenodd.h"
#include "DbLayerTableRecord.h"
#include "Ge/GeCircArc3d.h"
#include "Ge/GeEllipArc3d.h"
#include "Gi/GiDrawable.h"
#include "Gi/GiTextStyle.h"
#include "Gi/GiVertexData.h"
#include "OdError.h"
#include "OdaDefs.h"
#include "cvyglimplcommon.h"
#include "cvyglrenderer.h"
#include "cvyglrendererconveyor.h"

namespace
{
// Takes the geometry a drawable emits and turns it into renderer calls. DrawObjectExt gives the
// drawable a world-draw object that forwards its primitives to the conveyor, its trait changes to
// the traits calculator and its transforms to the renderer. The conveyor's Proc methods draw
// directly what the renderer can take whole, such as thin circles in shapes, and leave the rest to
// OdGiGeometrySimplifier, whose lines and polygons come back through polylineOut and polygonOut.
// Shells and meshes keep their vertex arrays alive around that step. Flags, traits and arrays
// changed on the way are put back by scope guards, also when an exception passes.
struct HardwareFlagKeeper
{
  bool& flag;
  bool saved;
  explicit HardwareFlagKeeper(bool& f) : flag(f), saved(f) {}
  ~HardwareFlagKeeper() { flag = saved; }
};

// Sets the flag on entry, unlike HardwareFlagKeeper, and puts the earlier value back on exit, so
// nested scopes on one flag unwind correctly.
struct BoolScope
{
  bool& flag;
  bool saved;
  BoolScope(bool& f, bool value) : flag(f), saved(f) { flag = value; }
  ~BoolScope() { flag = saved; }
};

double penWidth(CVyGLRenderer& r) { return r.GetVyGsTraitsCalculator().GetPenWidth(&r.GetVyViewGate()); }

// The traits a drawable sets while it draws (a wide polyline's filled bands, the entities of a
// block) go into the renderer's traits calculator, so that what follows draws with them.
class ConveyorTraits : public OdGiDrawableTraits
{
public:
  explicit ConveyorTraits(CVyGLRenderer& renderer) : m_renderer(renderer) {}

  void setColor(OdUInt16 color) override
  {
    change([color](CVyGsTraitsCalculator::Traits& t) { t.color.setColorIndex(static_cast<OdInt16>(color)); });
  }
  void setTrueColor(const OdCmEntityColor& color) override
  {
    change([&color](CVyGsTraitsCalculator::Traits& t) { t.color = color; });
  }
  // Layer traits are stored apart from the entity traits, so this does not go through change() and
  // has to notify the renderer and count the change itself; without the count, the restore in
  // draw() would leave the nested layer in force. A layer whose record cannot be opened gets
  // colour 7 and the defaults. A negative colour index means the layer is off.
  void setLayer(const OdDbObjectId& layerId) override
  {
    m_layerId = layerId;
    CVyGsTraitsCalculator::LayerTraits layer;
    layer.color.setColorIndex(7);
    OdDbLayerTableRecordPtr record = OdDbLayerTableRecord::cast(layerId.openObject());
    if (!record.isNull()) {
      layer.color = record->color().entityColor();
      layer.lineWeight = record->lineWeight();
      layer.linetypeId = record->linetypeObjectId();
      layer.off = record->isOff() || (layer.color.isByACI() && layer.color.colorIndex() < 0);
      layer.frozen = record->isFrozen();
    }
    m_renderer.GetVyGsTraitsCalculator().SetLayerTraits(layer);
    m_renderer.OnTraitsModified();
    ++changes;
  }
  void setLineType(const OdDbObjectId& id) override
  {
    change([&id](CVyGsTraitsCalculator::Traits& t) { t.linetypeId = id; });
  }
  void setLineTypeScale(double scale) override
  {
    change([scale](CVyGsTraitsCalculator::Traits& t) { t.linetypeScale = scale; });
  }
  void setLineWeight(OdDb::LineWeight weight) override
  {
    change([weight](CVyGsTraitsCalculator::Traits& t) { t.lineWeight = weight; });
  }
  void setFillType(OdGiFillType fill) override
  {
    // Whatever is not kOdGiFillAlways is stored as never, so fillType() can return just these two
    // values.
    change([fill](CVyGsTraitsCalculator::Traits& t) {
      t.fillType =
        fill == kOdGiFillAlways ? CVyGsTraitsCalculator::kFillAlways : CVyGsTraitsCalculator::kFillNever;
    });
  }
  // The marker stays in this object and does not reach the calculator, so it does not count as a
  // trait change.
  void setSelectionMarker(OdGsMarker marker) override { m_marker = marker; }
  void setMaterial(OdDbObjectId id) override
  {
    change([&id](CVyGsTraitsCalculator::Traits& t) { t.materialId = id; });
  }
  OdDbObjectId material() const override { return traits().materialId; }
  void setDrawFlags(OdUInt32 flags) override
  {
    change([flags](CVyGsTraitsCalculator::Traits& t) { t.drawFlags = flags; });
  }
  OdUInt32 drawFlags() const override { return traits().drawFlags; }

  OdUInt16 color() const override
  {
    const OdCmEntityColor& c = traits().color;
    // A colour that is neither an index, by layer nor by block has no index to return, so 256 is
    // reported; trueColor() gives the full value.
    return c.isByACI() || c.isByLayer() || c.isByBlock() ? static_cast<OdUInt16>(c.colorIndex()) : 256;
  }
  OdCmEntityColor trueColor() const override { return traits().color; }
  OdDbObjectId layer() const override { return m_layerId; }
  OdDbObjectId lineType() const override { return traits().linetypeId; }
  double lineTypeScale() const override { return traits().linetypeScale; }
  OdDb::LineWeight lineWeight() const override { return traits().lineWeight; }
  OdGiFillType fillType() const override
  {
    return traits().fillType == CVyGsTraitsCalculator::kFillAlways ? kOdGiFillAlways : kOdGiFillNever;
  }
  OdGsMarker selectionMarker() const override { return m_marker; }
  // Trait changes so far; the renderer's pen is left alone while there are none.
  int changes = 0;

private:
  const CVyGsTraitsCalculator::Traits& traits() const
  {
    return m_renderer.GetVyGsTraitsCalculator().GetTraits();
  }
  // Edits a copy of the traits and hands the whole set back, then notifies the renderer, which
  // must come after SetTraits so that it finds the new values. The counter lets draw() see that
  // there is something to restore.
  template <class Change>
  void change(Change&& how)
  {
    CVyGsTraitsCalculator::Traits t = traits();
    how(t);
    m_renderer.GetVyGsTraitsCalculator().SetTraits(t);
    m_renderer.OnTraitsModified();
    ++changes;
  }

  CVyGLRenderer& m_renderer;
  OdDbObjectId m_layerId;
  OdGsMarker m_marker = -1;
};

// The drawable's geometry handed to the conveyor, under the model transforms it pushes.
class ConveyorWorldDraw : public OdGiWorldDraw, public OdGiGeometry
{
public:
  ConveyorWorldDraw(CVyGLRenderer& renderer, CVyGLRendererConveyor& conveyor)
    : m_renderer(renderer), m_conveyor(conveyor), m_traits(renderer)
  {}
  // Pops the transforms the drawable left pushed, whether it forgot them or an exception cut it
  // short, so the next drawable starts from the same matrix.
  ~ConveyorWorldDraw() override
  {
    while (m_pushed-- > 0)
      m_renderer.PopModelTransform();
  }
  OdGiGeometry& geometry() override { return *this; }
  OdGiSubEntityTraits& subEntityTraits() override { return m_traits; }

  void polyline(OdInt32 count, const OdGePoint3d* points, bool closed, bool) override
  {
    if (count < 1 || !points)
      return;
    if (!closed) {
      m_conveyor.polylineProc(count, points, nullptr, -1);
      return;
    }
    std::vector<OdGePoint3d> ring(points, points + count);
    // The conveyor's polyline has no closed flag, so the first point is repeated: three points
    // become four, with the last equal to the first.
    ring.push_back(points[0]);
    m_conveyor.polylineProc(static_cast<OdInt32>(ring.size()), ring.data(), nullptr, -1);
  }
  void polygon(OdInt32 count, const OdGePoint3d* points) override
  {
    if (count > 0 && points)
      m_conveyor.polygonProc(count, points, nullptr);
  }
  void circle(const OdGePoint3d& center, double radius, const OdGeVector3d& normal) override
  {
    if (thinCurvesCached()) {
      m_renderer.DrawCachedCircle(center, radius, normal);
      return;
    }
    m_conveyor.circleProc(center, radius, normal);
  }
  void circularArc(const OdGePoint3d& center, double radius, const OdGeVector3d& normal,
                   const OdGeVector3d& startVector, double sweepAngle, OdGiArcType arcType) override
  {
    // DrawCachedArc draws the bare curve, so arc types that add straight edges go to the conveyor.
    if (arcType == kOdGiArcSimple && thinCurvesCached()) {
      m_renderer.DrawCachedArc(center, radius, normal, startVector, sweepAngle);
      return;
    }
    m_conveyor.circularArcProc(center, radius, normal, startVector, sweepAngle, arcType);
  }
  // The circle and the arc through three points; collinear points draw the polyline through
  // them.
  void circle(const OdGePoint3d& first, const OdGePoint3d& second, const OdGePoint3d& third) override
  {
    OdGeCircArc3d arc;
    if (throughThree(first, second, third, arc))
      m_conveyor.circleProc(arc.center(), arc.radius(), arc.normal());
  }
  void circularArc(const OdGePoint3d& start, const OdGePoint3d& point, const OdGePoint3d& end,
                   OdGiArcType arcType) override
  {
    OdGeCircArc3d arc;
    // The start vector runs from the centre to the first point, and the sweep is the difference of
    // the arc's own angles. On false, throughThree has already drawn the polyline and nothing more
    // is due.
    if (throughThree(start, point, end, arc))
      m_conveyor.circularArcProc(arc.center(), arc.radius(), arc.normal(), start - arc.center(),
                                 arc.endAng() - arc.startAng(), arcType);
  }
  void ellipArc(const OdGeEllipArc3d& arc, OdGiArcType arcType) override
  {
    m_conveyor.ellipArcProc(arc, arcType);
  }
  void nurbs(const OdGeNurbCurve3d& curve) override { m_conveyor.nurbsProc(curve); }
  void text(const OdGePoint3d& position, const OdGeVector3d& normal, const OdGeVector3d& direction,
            double height, double width, double oblique, const OdString& message) override
  {
    OdGiTextStyle style;
    style.setTextSize(height);
    style.setXScale(width);
    style.setObliquingAngle(oblique);
    m_renderer.DrawText(position, normal, direction, message.c_str(), -1, false, &style);
  }
  // Text as the renderer draws it.
  void text(const OdGePoint3d& position, const OdGeVector3d& normal, const OdGeVector3d& direction,
            const OdChar* message, OdInt32 length, bool raw, const OdGiTextStyle* style) override
  {
    m_renderer.DrawText(position, normal, direction, message, length, raw, style);
  }
  void shell(OdInt32 numVertices, const OdGePoint3d* vertexList, OdInt32 faceListSize,
             const OdInt32* faceList) override
  {
    m_conveyor.shellProc(numVertices, vertexList, faceListSize, faceList);
  }
  // Colours and normals per vertex go on with the shell to its arrays.
  void shell(OdInt32 numVertices, const OdGePoint3d* vertexList, OdInt32 faceListSize,
             const OdInt32* faceList, const OdGiEdgeData*, const OdGiFaceData*,
             const OdGiVertexData* vertexData) override
  {
    // The edge and face data are not passed on; the vertex data is what reaches the arrays.
    m_conveyor.shellProc(numVertices, vertexList, faceListSize, faceList, vertexData);
  }
  void mesh(OdInt32 rows, OdInt32 columns, const OdGePoint3d* vertexList) override
  {
    m_conveyor.meshProc(rows, columns, vertexList);
  }
  void xline(const OdGePoint3d& first, const OdGePoint3d& second) override
  {
    m_conveyor.xlineProc(first, second);
  }
  void ray(const OdGePoint3d& base, const OdGePoint3d& through) override
  {
    m_conveyor.rayProc(base, through);
  }
  void rasterImageDc(const OdGePoint3d& origin, const OdGeVector3d& u, const OdGeVector3d& v,
                     const OdGiRasterImage* image) override
  {
    m_conveyor.rasterImageProc(origin, u, v, image);
  }
  void pushModelTransform(const OdGeMatrix3d& xform) override
  {
    m_renderer.PushModelTransform(xform);
    ++m_pushed;
  }
  void popModelTransform() override
  {
    // Pops only what this object pushed, so a surplus pop by a drawable cannot remove a transform
    // set up outside it. The count drops only when the renderer really popped.
    if (m_pushed > 0 && m_renderer.PopModelTransform())
      --m_pushed;
  }
  OdGeMatrix3d getModelToWorldTransform() const override
  {
    CVyGsMatrixCalculator& matrices = m_renderer.GetVyGsMatrixCalculator();
    matrices.UpdateModelToWorldMatrix();
    return matrices.GetModelToWorldMatrix();
  }
  // A nested drawable (the entities of a block) under the transforms pushed so far; nesting
  // deeper than a drawing can sensibly hold (a block that holds itself) stops there.
  void draw(const OdGiDrawable* drawable) override
  {
    // The depth counter falls again through Leave on each way out, including an exception, so
    // siblings in a block do not use up each other's depth.
    if (!drawable || m_depth >= kMaxDepth)
      return;
    ++m_depth;
    struct Leave
    {
      int& depth;
      ~Leave() { --depth; }
    } leave{m_depth};
    // The nested drawable's own traits hold for its geometry only.
    CVyGsTraitsCalculator& calculator = m_renderer.GetVyGsTraitsCalculator();
    // Copied by value, since the calculator's own traits change while the nested drawable draws.
    // Both copies must be declared before the Restore object, which holds references to them and
    // is destroyed first.
    const CVyGsTraitsCalculator::Traits saved = calculator.GetTraits();
    const CVyGsTraitsCalculator::LayerTraits savedLayer = calculator.GetLayerTraits();
    struct Restore
    {
      CVyGLRenderer& renderer;
      const CVyGsTraitsCalculator::Traits& traits;
      const CVyGsTraitsCalculator::LayerTraits& layer;
      const int& changes;
      const int before;
      ~Restore()
      {
        // changes refers to the live counter and before holds its value at entry, so equality
        // means nothing was touched and the renderer is spared a notification. The counter is not
        // wound back, so an enclosing draw() still sees a change and restores its own traits too.
        if (changes == before)
          return;
        renderer.GetVyGsTraitsCalculator().SetTraits(traits);
        renderer.GetVyGsTraitsCalculator().SetLayerTraits(layer);
        renderer.OnTraitsModified();
      }
    } restore{m_renderer, saved, savedLayer, m_traits.changes, m_traits.changes};
    // An entity of a block that is switched off (a visibility state hides it) is not drawn.
    if (drawable->setAttributes(&m_traits) & OdGiDrawable::kDrawableIsInvisible)
      return;
    drawable->worldDraw(this);
  }

private:
  // The tracker draw context hands whole thin circles and arcs to the shared unit circles, as
  // the framework does with the curves of its trackers; the scene's go through the simplifier,
  // and so do curves whose dashes are cut on the processor.
  bool thinCurvesCached()
  {
    // Asked again for each curve, because the pen width follows the traits set so far.
    return m_renderer.IsForTrackers() && m_renderer.AreCachedCurvesAllowed() && penWidth(m_renderer) <= 1.0 &&
           !m_renderer.StipplesOnProcessor();
  }

  // Returns true with arc set, or draws the polyline a-b-c itself and returns false. The cross
  // product is twice the triangle's area and is compared with the product of its two sides, so the
  // test follows the size of the figure. For (0,0,0), (1,0,0), (2,0,0) it is zero and the polyline
  // is drawn; coincident points end there too.
  bool throughThree(const OdGePoint3d& a, const OdGePoint3d& b, const OdGePoint3d& c, OdGeCircArc3d& arc)
  {
    const OdGeVector3d n = (b - a).crossProduct(c - a);
    if (n.length() > 1e-12 * std::max(1.0, (b - a).length() * (c - a).length())) {
      try {
        arc.set(a, b, c);
        return true;
      } catch (const OdError&) {
        // Nearly collinear for the geometry library: drawn as the polyline below.
      }
    }
    const OdGePoint3d line[3] = {a, b, c};
    m_conveyor.polylineProc(3, line, nullptr, -1);
    return false;
  }

  static constexpr int kMaxDepth = 64;
  CVyGLRenderer& m_renderer;
  CVyGLRendererConveyor& m_conveyor;
  ConveyorTraits m_traits;
  int m_pushed = 0;
  int m_depth = 0;
};

// The conveyor's sizes in pixels of the pass.
double pixelsOf(CVyGLRenderer& r, double length)
{
  // A vector is transformed without the translation, so the view's position does not enter the
  // length. The lower bound on the pixel size prevents a division by zero.
  const OdGeVector3d v = r.GetModelToGLOutput() * OdGeVector3d(length, 0.0, 0.0);
  return v.length() / std::max(r.m_pixelSize, 1e-300);
}

// Casting a double outside the range of int is undefined, so large values are capped; a NaN fails
// the comparison and is capped as well.
int truncated(double x) { return x < 1e9 ? static_cast<int>(x) : 1000000000; }
} // namespace

// Created on first use and kept by the renderer. It refers back to this renderer, so it must not
// be used after the renderer is gone.
CVyGLRendererConveyor& CVyGLRenderer::GetConveyor()
{
  if (!m_conveyor)
    m_conveyor = std::make_shared<CVyGLRendererConveyor>(*this);
  return *m_conveyor;
}

// Returns false for a call outside a pass or a null drawable. Otherwise the result is true, even
// when output is switched off or the geometry raised an error. A drawable whose worldDraw returns
// false is shown by the box of its extents.
bool CVyGLRenderer::DrawObjectExt(OdGiDrawable* drawable)
{
  if (!IsUpdating()) {
    fault("a drawable drawn outside a pass");
    return false;
  }
  if (!drawable)
    return false;
  if (GetViewDrawInfo().m_noOutput || !m_gl)
    return true;
  try {
    // Lives inside the try block, so its transforms are popped before the handler runs and also
    // before the box below is drawn.
    ConveyorWorldDraw draw(*this, GetConveyor());
    if (drawable->worldDraw(&draw))
      return true;
  } catch (const OdError&) {
    // One drawable whose geometry cannot be drawn (a transform without inverse, say) leaves
    // the rest of the pass alone; its pushed transforms are popped on the way out.
    fault("a drawable whose geometry could not be drawn");
    return true;
  }
  OdGeExtents3d box;
  if (drawable->getGeomExtents(box) == eOk && box.isValidExtents())
    CVyGsMetafileContext::DrawBox(box);
  return true;
}

void CVyGLRenderer::conveyorPolylineOut(OdInt32 count, const OdGePoint3d* points)
{
  if (GetViewDrawInfo().m_noOutput || count <= 0 || !points || !m_gl ||
      !GetVyGsTraitsCalculator().IsVisible())
    return;
  SaveVisiblePoint(points[0]);
  CVyGLLightingDisabler lighting(m_gl.get());
  DrawPolylinePrivate(count, points, nullptr, true);
}

void CVyGLRenderer::conveyorPolygonOut(OdInt32 count, const OdGePoint3d* points, const OdGeVector3d* normal)
{
  if (GetViewDrawInfo().m_noOutput || count <= 0 || !points || !m_gl)
    return;
  SaveVisiblePoint(points[0]);
  // A false result means nothing has been drawn yet, so the simplifier can take the whole polygon.
  // The call names the base class explicitly; a virtual call would arrive at the conveyor's
  // polygonOut and come straight back here without end.
  if (!fastDrawPolygon(count, points, normal))
    m_conveyor->OdGiGeometrySimplifier::polygonOut(count, points, normal);
}

// Splits a flat polygon into convex pieces and draws them one by one. The tests that return false
// stand ahead of the drawing loop, and that order must be kept: a refusal after the first piece
// would make the caller draw the polygon a second time over it.
bool CVyGLRenderer::fastDrawPolygon(OdInt32 count, const OdGePoint3d* points, const OdGeVector3d* normal)
{
  if (!m_gl || count < 3 || !points)
    return false;
  // The plane of the points: Newell's normal, with every point near it.
  OdGeVector3d n;
  // The sum has twice the polygon's area as its length and points along its normal. The unit
  // square (0,0), (1,0), (1,1), (0,1) gives (0, 0, 2). Unlike a cross product of two edges, it
  // also works when the first corners are collinear or the outline is concave.
  for (OdInt32 i = 0; i < count; ++i) {
    const OdGePoint3d& a = points[i];
    const OdGePoint3d& b = points[(i + 1) % count];
    n.x += (a.y - b.y) * (a.z + b.z);
    n.y += (a.z - b.z) * (a.x + b.x);
    n.z += (a.x - b.x) * (a.y + b.y);
  }
  if (n.length() <= 1e-12 || !std::isfinite(n.length()))
    return false;
  n.normalize();
  OdGeMatrix3d toPlane = OdGeMatrix3d::worldToPlane(n);
  double size = 0.0;
  for (OdInt32 i = 1; i < count; ++i)
    size = std::max(size, points[i].distanceTo(points[0]));
  std::vector<OdGePoint2d> flat;
  flat.reserve(static_cast<size_t>(count));
  const double z0 = (toPlane * points[0]).z;
  for (OdInt32 i = 0; i < count; ++i) {
    const OdGePoint3d p = toPlane * points[i];
    // The tolerance grows with the polygon: 1000 units across allows 1e-6 off the plane, while one
    // unit or less allows 1e-9. A bent polygon is refused, because the flat coordinates would lose
    // its depth.
    if (std::fabs(p.z - z0) > 1e-9 * std::max(1.0, size))
      return false;
    flat.emplace_back(p.x, p.y);
  }
  std::vector<OdInt32> contour;
  contour.reserve(static_cast<size_t>(count) + 1);
  // The contour is a length followed by that many vertex numbers, so a square is 4, 0, 1, 2, 3.
  // The pieces use the same layout, one after another.
  contour.push_back(count);
  for (OdInt32 i = 0; i < count; ++i)
    contour.push_back(i);
  std::vector<OdInt32> pieces;
  // Declared out here because points is redirected into this vector below and is read until the
  // last piece is drawn.
  std::vector<OdGePoint3d> evenOdd;
  const std::vector<OdGePoint3d> ring(points, points + count);
  if (VyGLEvenOdd::touchesItself(ring)) {
    // An outline reaching its holes by bridges: its even-odd area, as the painter fills it.
    evenOdd = VyGLEvenOdd::triangles(ring);
    if (evenOdd.empty())
      return false;
    for (OdInt32 t = 0; t + 3 <= OdInt32(evenOdd.size()); t += 3)
      pieces.insert(pieces.end(), {3, t, t + 1, t + 2});
    points = evenOdd.data();
    count = OdInt32(evenOdd.size());
  } else if (!AECGe::Triangulator::ConvexDecompose(flat, contour, pieces) || pieces.empty())
    return false;
  // Check the list before anything is drawn from it.
  for (size_t k = 0; k < pieces.size();) {
    // The piece's length and its vertex numbers are tested against the current count, which is
    // that of the replacement triangles if the outline touched itself.
    const OdInt32 m = pieces[k];
    if (m < 3 || k + 1 + static_cast<size_t>(m) > pieces.size())
      return false;
    for (OdInt32 v = 0; v < m; ++v)
      if (pieces[k + 1 + static_cast<size_t>(v)] < 0 || pieces[k + 1 + static_cast<size_t>(v)] >= count)
        return false;
    k += 1 + static_cast<size_t>(m);
  }
  // Faces that come without a normal get their plane's in the modes that light or hide them.
  const int mode = m_renderMode;
  if (!normal && (mode == kHiddenLine || mode == kFlatShaded || mode == kFlatShadedWithWireframe ||
                  mode == kGouraudShaded || mode == kGouraudShadedWithWireframe))
    normal = &n;
  std::vector<OdGePoint3d> piece;
  std::vector<OdGeVector3d> normals;
  for (size_t k = 0; k < pieces.size();) {
    const auto m = static_cast<size_t>(pieces[k]);
    piece.clear();
    for (size_t v = 0; v < m; ++v)
      piece.push_back(points[pieces[k + 1 + v]]);
    k += 1 + m;
    if (normal)
      normals.assign(m, *normal);
    {
      // Arrays are created and destroyed for one piece at a time. The inner block ends the
      // restorer before piece is refilled, so the array state does not outlast the points it was
      // set up with.
      CVyGLImplCommon::ArraysInfoStateRestorer arrays(m_gl.get());
      CreateArrays(static_cast<OdInt32>(m), piece.data(), nullptr);
      DrawPolygon(static_cast<unsigned>(m), nullptr, normal ? normals.data() : nullptr);
      DestroyArrays();
    }
    ++m_convexPieces;
  }
  return true;
}

void CVyGLRendererConveyor::polylineOut(OdInt32 count, const OdGePoint3d* points)
{
  m_renderer.conveyorPolylineOut(count, points);
}

void CVyGLRendererConveyor::polygonOut(OdInt32 count, const OdGePoint3d* points, const OdGeVector3d* normal)
{
  m_renderer.conveyorPolygonOut(count, points, normal);
}

namespace
{
// The arrays of one shell or mesh, gone again when its faces are drawn or an exception passes.
struct ArraysScope
{
  CVyGLRenderer& renderer;
  ~ArraysScope() { renderer.DestroyArrays(); }
};

// The triangles of a face as vertex numbers: the fans of its convex pieces in its plane, so that
// a face that is not convex (a gradient fill's boundary) is covered only where it lies; a face
// that is not flat or crosses itself is one fan from its first vertex.
void faceTriangles(const OdGePoint3d* points, const OdInt32* face, OdInt32 n, std::vector<uint32_t>& out)
{
  // A fan joins the first vertex to each following edge: 7, 8, 9, 10 gives 7-8-9 and 7-9-10. This
  // covers a convex face exactly, which is why other faces are decomposed first.
  auto fan = [&out](const OdInt32* f, OdInt32 m) {
    for (OdInt32 k = 1; k + 1 < m; ++k)
      out.insert(out.end(),
                 {static_cast<uint32_t>(f[0]), static_cast<uint32_t>(f[k]), static_cast<uint32_t>(f[k + 1])});
  };
  if (n == 3) {
    fan(face, n);
    return;
  }
  OdGeVector3d normal;
  for (OdInt32 i = 0; i < n; ++i) {
    const OdGePoint3d& a = points[face[i]];
    const OdGePoint3d& b = points[face[(i + 1) % n]];
    normal.x += (a.y - b.y) * (a.z + b.z);
    normal.y += (a.z - b.z) * (a.x + b.x);
    normal.z += (a.x - b.x) * (a.y + b.y);
  }
  std::vector<OdInt32> pieces;
  if (normal.length() > 1e-12 && std::isfinite(normal.length())) {
    const OdGeMatrix3d toPlane = OdGeMatrix3d::worldToPlane(normal.normal());
    std::vector<OdGePoint2d> flat;
    // Braces make this a vector holding the single value n, the length that heads the contour;
    // parentheses would make n zeros. The corners follow it.
    std::vector<OdInt32> contour{n};
    for (OdInt32 i = 0; i < n; ++i) {
      const OdGePoint3d p = toPlane * points[face[i]];
      flat.emplace_back(p.x, p.y);
      contour.push_back(i);
    }
    if (!AECGe::Triangulator::ConvexDecompose(flat, contour, pieces))
      pieces.clear();
  }
  // The pieces name the face's corners; each is checked before it is used.
  std::vector<OdInt32> piece;
  for (size_t k = 0; k < pieces.size();) {
    const OdInt32 m = pieces[k];
    if (m < 3 || k + 1 + static_cast<size_t>(m) > pieces.size())
      break;
    piece.clear();
    for (OdInt32 v = 0; v < m; ++v) {
      // Pieces count corners within the face, while the output needs the shell's vertex numbers:
      // in the face 7, 8, 9, 10 corner 2 is vertex 9.
      const OdInt32 corner = pieces[k + 1 + static_cast<size_t>(v)];
      if (corner < 0 || corner >= n)
        break;
      piece.push_back(face[corner]);
    }
    // A piece with a bad corner was cut short above and is skipped whole, while later pieces still
    // draw.
    if (static_cast<OdInt32>(piece.size()) == m)
      fan(piece.data(), m);
    k += 1 + static_cast<size_t>(m);
  }
  if (pieces.empty())
    fan(face, n);
}

// Faces by vertex colour are drawn from the arrays; holes leave a shell to the simplifier.
bool colouredWithoutHoles(const OdGiVertexData* data, OdInt32 size, const OdInt32* faces)
{
  if (!data || !data->trueColors())
    return false;
  // A negative length marks a hole. Returning at the first one also keeps the step below positive,
  // so the walk moves forward.
  for (OdInt32 i = 0; i < size;) {
    if (faces[i] < 0)
      return false;
    i += 1 + faces[i];
  }
  return true;
}
} // namespace

// The arrays must exist before the base class runs, since it generates the faces that are drawn
// from them. The scope is opened after CreateArrays and destroys them once the base call has
// returned or thrown.
void CVyGLRendererConveyor::shellProc(OdInt32 numVertices, const OdGePoint3d* vertexList,
                                      OdInt32 faceListSize, const OdInt32* faceList,
                                      const OdGiVertexData* vertexData)
{
  if (m_renderer.GetViewDrawInfo().m_noOutput || numVertices <= 0 || !vertexList)
    return;
  m_renderer.CreateArrays(numVertices, vertexList, vertexData);
  ArraysScope scope{m_renderer};
  OdGiGeometrySimplifier::shellProc(numVertices, vertexList, faceListSize, faceList, vertexData);
}

void CVyGLRendererConveyor::meshProc(OdInt32 rows, OdInt32 columns, const OdGePoint3d* vertexList,
                                     const OdGiVertexData* vertexData)
{
  if (m_renderer.GetViewDrawInfo().m_noOutput || rows <= 0 || columns <= 0 || !vertexList)
    return;
  // The vertices come as one block, row after row, so vertex (r, c) is at r * columns + c;
  // generateMeshFaces relies on this.
  m_renderer.CreateArrays(rows * columns, vertexList, vertexData);
  ArraysScope scope{m_renderer};
  OdGiGeometrySimplifier::meshProc(rows, columns, vertexList, vertexData);
}

// Shells without true colours, or with holes, go to the base class and may get their edges drawn
// afterwards. Coloured shells are gathered into one index list and drawn in a single call, so
// their colours blend from the vertex data.
void CVyGLRendererConveyor::generateShellFaces(OdInt32 faceListSize, const OdInt32* faceList)
{
  const OdGiVertexData* data = vertexData();
  const OdInt32 count = vertexDataCount();
  if (!colouredWithoutHoles(data, faceListSize, faceList)) {
    OdGiGeometrySimplifier::generateShellFaces(faceListSize, faceList);
    // The faces of text also show their edges, so that thin glyph parts stay visible.
    if (m_renderer.m_textEdges && !(data && data->trueColors()))
      generateShellWires(faceListSize, faceList);
    return;
  }
  m_renderer.CreateVertexData(data, count);
  // Each face as a fan from its first vertex; faces naming vertices the shell lacks are left out.
  std::vector<uint32_t> indices;
  for (OdInt32 i = 0; i < faceListSize;) {
    const OdInt32 n = faceList[i];
    // A length running past the list leaves no way to find the next face, so reading stops; the
    // faces gathered before it are still drawn.
    if (i + 1 + n > faceListSize)
      break;
    const OdInt32* face = faceList + i + 1;
    i += 1 + n;
    if (n < 3 || std::any_of(face, face + n, [count](OdInt32 v) { return v < 0 || v >= count; }))
      continue;
    faceTriangles(vertexDataList(), face, n, indices);
  }
  m_renderer.DrawShellTriangles(vertexDataList(), count, indices);
}

// Outlines each face as a closed polyline. The absolute value lets hole loops, whose lengths are
// negative, be outlined like the others. A zero length or one beyond the list ends the walk, while
// a loop naming a missing vertex is passed over.
void CVyGLRendererConveyor::generateShellWires(OdInt32 faceListSize, const OdInt32* faceList)
{
  const OdGePoint3d* points = vertexDataList();
  const OdInt32 count = vertexDataCount();
  if (!points || !faceList)
    return;
  std::vector<OdGePoint3d> ring;
  for (OdInt32 i = 0; i < faceListSize;) {
    const OdInt32 n = std::abs(faceList[i]);
    if (n == 0 || n > faceListSize - i - 1)
      break;
    const OdInt32* face = faceList + i + 1;
    i += 1 + n;
    if (std::any_of(face, face + n, [count](OdInt32 v) { return v < 0 || v >= count; }))
      continue;
    ring.clear();
    for (OdInt32 k = 0; k < n; ++k)
      ring.push_back(points[face[k]]);
    ring.push_back(ring.front());
    polylineOut(static_cast<OdInt32>(ring.size()), ring.data());
  }
}

void CVyGLRendererConveyor::generateMeshFaces(OdInt32 rows, OdInt32 columns)
{
  const OdGiVertexData* data = vertexData();
  if (!data || !data->trueColors() || rows < 2 || columns < 2) {
    OdGiGeometrySimplifier::generateMeshFaces(rows, columns);
    return;
  }
  m_renderer.CreateVertexData(data, rows * columns);
  std::vector<uint32_t> indices;
  for (OdInt32 r = 0; r + 1 < rows; ++r)
    for (OdInt32 c = 0; c + 1 < columns; ++c) {
      // Each cell of the grid is split along the diagonal i0-i2. With three columns, row 0 and
      // column 1 give i0 = 1, i1 = 2, i2 = 5 and i3 = 4, hence the triangles 1-2-5 and 1-5-4, both
      // wound the same way.
      const auto i0 = static_cast<uint32_t>(r * columns + c);
      const auto i1 = i0 + 1;
      const auto i3 = static_cast<uint32_t>((r + 1) * columns + c);
      const auto i2 = i3 + 1;
      indices.insert(indices.end(), {i0, i1, i2, i0, i2, i3});
    }
  m_renderer.DrawShellTriangles(vertexDataList(), rows * columns, indices);
}

void CVyGLRendererConveyor::polylineProc(OdInt32 count, const OdGePoint3d* points, const OdGeVector3d* normal,
                                         OdGsMarker marker)
{
  if (m_renderer.GetViewDrawInfo().m_noOutput)
    return;
  // Inside a shape the polyline goes straight to the renderer with its normal; the simplifier and
  // the marker are bypassed.
  if (m_renderer.IsShapeDrawing() && count > 0 && points) {
    m_renderer.SaveVisiblePoint(points[0]);
    m_renderer.DrawPolylinePrivate(count, points, normal, true);
    return;
  }
  OdGiGeometrySimplifier::polylineProc(count, points, normal, marker);
}

void CVyGLRendererConveyor::circleProc(const OdGePoint3d& center, double radius, const OdGeVector3d& normal)
{
  if (m_renderer.GetViewDrawInfo().m_noOutput)
    return;
  // The update below may change the hardware flag for this circle's extents, and the value must
  // hold through the simplifier's call at the end, so it is put back only when the method returns.
  HardwareFlagKeeper keep(m_renderer.m_hardware);
  const OdGeVector3d r(radius, radius, radius);
  const OdGeExtents3d extents(center - r, center + r);
  if (m_renderer.m_hardware)
    m_renderer.UpdateUseHardwareTransformations(&extents, false);
  // Only thin circles inside shapes take the shared unit circles.
  if (m_renderer.AreCachedCurvesAllowed() && m_renderer.IsShapeDrawing() && penWidth(m_renderer) <= 1.0) {
    // A circle whose extents fail the check is dropped altogether. One that passes but has lost
    // hardware transformations falls through to the simplifier.
    if (!m_renderer.CheckExtents(extents))
      return;
    if (m_renderer.m_hardware) {
      m_renderer.DrawCachedCircle(center, radius, normal, truncated(pixelsOf(m_renderer, 2.0 * radius)), 0,
                                  false);
      return;
    }
  }
  OdGiGeometrySimplifier::circleProc(center, radius, normal);
}

void CVyGLRendererConveyor::circularArcProc(const OdGePoint3d& center, double radius,
                                            const OdGeVector3d& normal, const OdGeVector3d& startVector,
                                            double sweepAngle, OdGiArcType arcType)
{
  if (m_renderer.GetViewDrawInfo().m_noOutput)
    return;
  HardwareFlagKeeper keep(m_renderer.m_hardware);
  const OdGeVector3d r(radius, radius, radius);
  const OdGeExtents3d extents(center - r, center + r);
  if (m_renderer.m_hardware)
    m_renderer.UpdateUseHardwareTransformations(&extents, false);
  // Runs with the hardware decision made for this arc's full circle; the keeper restores the flag
  // after the strokes are out.
  OdGiGeometrySimplifier::circularArcProc(center, radius, normal, startVector, sweepAngle, arcType);
}

void CVyGLRendererConveyor::ellipArcProc(const OdGeEllipArc3d& arc, OdGiArcType arcType)
{
  if (m_renderer.GetViewDrawInfo().m_noOutput)
    return;
  HardwareFlagKeeper keep(m_renderer.m_hardware);
  if (m_renderer.AreCachedCurvesAllowed() && m_renderer.IsShapeDrawing() && arcType == kOdGiArcSimple &&
      arc.isCircular(OdGeTol(0.01, 0.01)) && penWidth(m_renderer) <= 1.0) {
    // The arc is circular only within a tolerance, so the mean of the two radii is used for the
    // shared circle.
    const double radius = (arc.majorRadius() + arc.minorRadius()) / 2.0;
    const OdGePoint3d c = arc.center();
    const OdGeExtents3d extents(c - OdGeVector3d(radius, radius, radius),
                                c + OdGeVector3d(radius, radius, arc.majorRadius()));
    if (m_renderer.m_hardware)
      m_renderer.UpdateUseHardwareTransformations(&extents, false);
    if (!m_renderer.CheckExtents(extents))
      return;
    const double sweep = arc.endAng() - arc.startAng();
    // A sweep near zero would make the division below blow up, so such arcs are left to the
    // simplifier.
    if (m_renderer.m_hardware && std::fabs(sweep) > 1e-12) {
      const OdGeVector3d start =
        arc.majorAxis() * std::cos(arc.startAng()) + arc.minorAxis() * std::sin(arc.startAng());
      // The size is raised by the share of the turn the arc covers, which gives short arcs a finer
      // circle. A quarter arc 100 pixels across gets s = 400 and is cut from the 128-point circle,
      // about 32 segments; 100 alone would choose 32 points, or 8 segments.
      const double s = pixelsOf(m_renderer, 2.0 * radius) * Oda2PI / std::fabs(sweep);
      m_renderer.DrawCachedArc(c, radius, arc.normal(), start, sweep, truncated(s), 0, false);
      return;
    }
  }
  OdGiGeometrySimplifier::ellipArcProc(arc, arcType);
}

void CVyGLRendererConveyor::textProc(const OdGePoint3d& position, const OdGeVector3d& direction,
                                     const OdGeVector3d& upVector, const OdChar* message, OdInt32 length,
                                     bool raw, const OdGiTextStyle* style)
{
  if (m_renderer.GetViewDrawInfo().m_noOutput)
    return;
  // Text strokes are drawn one pixel wide; the faces of TrueType glyphs get their edges too.
  BoolScope text(m_renderer.m_textFlag, true);
  const int mode = m_renderer.m_renderMode;
  const bool trueType = style && style->isTtfFont();
  // Read by generateShellFaces while the base call below produces the glyphs. In k2DOptimized the
  // edges are on for every font, in the two shaded modes only for TrueType; a missing style counts
  // as not TrueType. Both scopes must stay open until textProc returns.
  BoolScope edges(
    m_renderer.m_textEdges,
    mode == CVyGLRenderer::k2DOptimized ||
      ((mode == CVyGLRenderer::kFlatShaded || mode == CVyGLRenderer::kGouraudShaded) && trueType));
  OdGiGeometrySimplifier::textProc(position, direction, upVector, message, length, raw, style);
}

void CVyGLRendererConveyor::rasterImageProc(const OdGePoint3d& origin, const OdGeVector3d& u,
                                            const OdGeVector3d& v, const OdGiRasterImage* image)
{
  if (m_renderer.GetViewDrawInfo().m_noOutput)
    return;
  // The image goes to the renderer whole, without passing through the simplifier.
  m_renderer.DrawImage(origin, u, v, image, nullptr, 0, false, 50.0, 50.0, 0.0, nullptr);
}
