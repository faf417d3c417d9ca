// The render framework: the pass protocol of the metafile context, its calculators and records,
// the painter renderer on the program's device, and the convex decomposition it clips with.
#include <QPainterPath>

#include <cmath>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "AECGeTriangulator.h"
#include "DbLayerTable.h"
#include "DbLayerTableRecord.h"
#include "Gi/GiDrawable.h"
#include "OdaDefs.h"
#include "StaticRxObject.h"
#include "cvyclipinfo.h"
#include "cvygdidisplay.h"
#include "cvygdirenderer.h"
#include "cvygsgroupeddata.h"
#include "cvygslinetypecache.h"
#include "cvygsmatrixcalculator.h"
#include "cvygsmetafilecontext.h"
#include "cvygsnodemodifier.h"
#include "cvygstraitscalculator.h"
#include "cvylayoutpaper.h"
#include "cvyrenderbasegateimpl.h"
#include "cvyviewimpl.h"
#include "support/sdk/drawingfixture.h"
#include "vyscaleworker.h"

namespace
{
// Wraps a list into a shared pointer to a constant vector, the form in which the data hold points,
// indices, markers and colours. The contents can't be changed through it, so a test that wants
// other indices assigns a whole new array.
template <typename T>
CVyIndexedVertexData::Array<T> array(std::vector<T> values)
{
  return std::make_shared<const std::vector<T>>(std::move(values));
}

// A renderer that records what the framework calls and what comes out.
class RecordingRenderer : public CVyGsMetafileContext
{
public:
  // The overrides that add their name here do so before they pass on to the base class. The list
  // thus shows calls in the order they begin, nested ones after the one that makes them, and a
  // call the base refuses is listed as well.
  std::vector<std::string> calls;
  std::vector<std::vector<OdGePoint3d>> polylines;
  std::vector<std::vector<OdGePoint3d>> triangles;
  std::vector<OdGePoint3d> points;
  // One entry per polyline, at the same place as in polylines. Colour and highlight state are read
  // at the moment the line goes out, because the next vertex or node can change them. Triangles
  // and points add nothing here.
  std::vector<ODCOLORREF> colours;
  std::vector<bool> highlighted;

  void BeginUpdate(const CVyViewDrawInfo& info) override
  {
    calls.push_back("BeginUpdate");
    CVyGsMetafileContext::BeginUpdate(info);
  }
  bool DrawGsNode(CVyGsNode* node, bool flag) override
  {
    calls.push_back("DrawGsNode");
    return CVyGsMetafileContext::DrawGsNode(node, flag);
  }
  void DrawGroupedData(const CVyGsGroupedData& data, const CVyGsOffset& offset, bool second,
                       const OdGeExtents3d* extents, CVyModifierTransformations* modifiers) override
  {
    calls.push_back("DrawGroupedData");
    CVyGsMetafileContext::DrawGroupedData(data, offset, second, extents, modifiers);
  }
  void EndUpdate() override
  {
    calls.push_back("EndUpdate");
    CVyGsMetafileContext::EndUpdate();
  }
  void polylineOut(OdInt32 count, const OdGePoint3d* p) override
  {
    polylines.emplace_back(p, p + count);
    colours.push_back(GetOutputColor());
    highlighted.push_back(IsHighlighted());
  }
  void triangleOut(const OdGePoint3d* p) override { triangles.emplace_back(p, p + 3); }
  void pointOut(const OdGePoint3d& p) override { points.push_back(p); }
};

// Notes the view of each hook call and then lets the base device do its part, so the length of the
// list is the number of calls and a second call for the same pass would show.
class RecordingDevice : public CVyDisplayDeviceBase
{
public:
  std::vector<CVyViewImpl*> hooked;
  void DrawHook(CVyViewImpl* view) override
  {
    hooked.push_back(view);
    CVyDisplayDeviceBase::DrawHook(view);
  }
};

// A 100 by 100 output over the world square (0,0)-(10,10): 10 pixels a unit, y down.
CVyViewDrawInfo squareView()
{
  // Size and extents together give the scale: 100 pixels over 10 units is 10 pixels a unit, or 0.1
  // unit a pixel. World (6, 1) lands on pixel (60, 90), as y is measured down from the top: 100 -
  // 1 * 10.
  CVyViewDrawInfo info;
  info.InitializeOutputSize(100, 100);
  info.InitializePalette(ODRGB(0, 0, 0));
  info.InitializeViewByExtents(OdGeExtents3d(OdGePoint3d(0, 0, 0), OdGePoint3d(10, 10, 0)));
  return info;
}

// Makes one strip that runs through the points in the order given, with indices 0 to n - 1.
// Markers and colours are left unset; a test that needs them assigns them afterwards.
CVyGsGroupedDataPtr lineStrip(std::vector<OdGePoint3d> points)
{
  auto data = std::make_shared<CVyGsGroupedData>();
  data->m_kind = CVyIndexedVertexData::kLineStrip;
  std::vector<OdUInt32> indices;
  for (size_t i = 0; i < points.size(); ++i)
    indices.push_back(static_cast<OdUInt32>(i));
  // The points are moved away here, so the index loop, which reads points.size(), has to come
  // first.
  data->m_points = array(std::move(points));
  data->m_indices = array(std::move(indices));
  return data;
}

// Compares x and y within 1e-6. z takes no part, so a check on depth needs a line of its own.
void expectNear(const OdGePoint3d& a, const OdGePoint3d& b, const char* what)
{
  EXPECT_NEAR(a.x, b.x, 1e-6) << what;
  EXPECT_NEAR(a.y, b.y, 1e-6) << what;
}
} // namespace

TEST(MetafileContext, ATestRendererReceivesThePassAndDrawsTheNodesGroupedData)
{
  RecordingRenderer renderer;
  RecordingDevice device;
  // The view is handed over with AddView and is not deleted by the test; the plain pointer is kept
  // to name the view in later calls.
  auto* view = new CVyViewImpl;
  device.AddView(view);
  const CVyViewDrawInfo info = squareView();

  CVyGsNode node;
  node.m_data.push_back(lineStrip({OdGePoint3d(1, 1, 0), OdGePoint3d(2, 1, 0), OdGePoint3d(2, 2, 0)}));
  auto triangles = std::make_shared<CVyGsGroupedData>();
  triangles->m_kind = CVyIndexedVertexData::kTriangles;
  triangles->m_points =
    array<OdGePoint3d>({OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0), OdGePoint3d(0, 1, 0)});
  triangles->m_indices = array<OdUInt32>({0, 1, 2});
  node.m_data.push_back(triangles);
  // The node stands 5 units to the right.
  node.m_modifier = std::make_shared<CVyGsNodeModifier>(OdGeMatrix3d::translation(OdGeVector3d(5, 0, 0)));
  // The modifier and the highlight belong to the node, so they hold for both of its data blocks,
  // the strip and the triangle.
  node.m_highlight = CVyGsNode::kHighlighted;

  // This names the device and view of the pass, which the hook check further down relies on. The
  // order is adjust, begin, nodes, end.
  renderer.AdjustBeforeUpdate(&device, info, view);
  renderer.BeginUpdate(info);
  EXPECT_TRUE(renderer.IsUpdating());
  EXPECT_TRUE(renderer.DrawGsNode(&node, false));
  renderer.EndUpdate();

  // The two DrawGroupedData entries are the node's two blocks. They come from inside the one
  // DrawGsNode, which hands its data to the virtual method, so a renderer can step in for each
  // block.
  const std::vector<std::string> expected = {"BeginUpdate", "DrawGsNode", "DrawGroupedData",
                                             "DrawGroupedData", "EndUpdate"};
  EXPECT_EQ(renderer.calls, expected);
  EXPECT_FALSE(renderer.IsUpdating());
  EXPECT_EQ(renderer.GetProtocolFaults(), 0) << renderer.GetLastProtocolFault();
  ASSERT_EQ(renderer.polylines.size(), 1u) << "the strip goes out as one polyline";
  ASSERT_EQ(renderer.polylines[0].size(), 3u);
  const OdGeMatrix3d toDevice = info.GetWorldToDevice();
  // The modifier works in world space, before the view's matrix: (1, 1) is moved by 5 to (6, 1)
  // and then becomes pixel (60, 90). Applied after the view's matrix, the move would be 5 pixels
  // instead of 50.
  expectNear(renderer.polylines[0][0], toDevice * OdGePoint3d(6, 1, 0), "first point, moved by the modifier");
  expectNear(renderer.polylines[0][2], toDevice * OdGePoint3d(7, 2, 0), "last point");
  EXPECT_NEAR(renderer.polylines[0][0].x, 60.0, 1e-6);
  EXPECT_NEAR(renderer.polylines[0][0].y, 90.0, 1e-6) << "device y runs down";
  ASSERT_EQ(renderer.triangles.size(), 1u);
  expectNear(renderer.triangles[0][1], toDevice * OdGePoint3d(6, 0, 0), "triangle corner");
  EXPECT_TRUE(renderer.highlighted[0]) << "the node's highlight state holds while it is drawn";
  EXPECT_FALSE(renderer.IsHighlighted()) << "and ends with it";
  EXPECT_NEAR(renderer.m_pixelSize, 0.1, 1e-9) << "eye units per pixel";
  ASSERT_EQ(device.hooked.size(), 1u) << "the device's hook ends the scene pass";
  EXPECT_EQ(device.hooked[0], view);
  EXPECT_EQ(renderer.GetPassCount(), 1);

  // A hidden node draws nothing.
  CVyGsNode hidden = node;
  // The copy has the same data as the node that was just drawn, so the flag alone keeps it from
  // going out. DrawGsNode still answers true: a skipped node is not a refused one.
  hidden.m_hidden = true;
  renderer.BeginUpdate(info);
  EXPECT_TRUE(renderer.DrawGsNode(&hidden, false));
  // Nor does one out of view.
  CVyGsNode far;
  // At 10 pixels a unit the first point would be pixel (1000, -900), far outside the 100 by 100
  // output.
  far.m_data.push_back(lineStrip({OdGePoint3d(100, 100, 0), OdGePoint3d(200, 100, 0)}));
  EXPECT_TRUE(renderer.DrawGsNode(&far, false));
  EXPECT_FALSE(renderer.IsHidden());
  renderer.EndUpdate();
  EXPECT_EQ(renderer.polylines.size(), 1u);
  CVyViewDrawInfo hiddenLines = info;
  // The draw mode comes in with BeginUpdate, so a new pass is needed to change it. IsHidden speaks
  // of the pass and not of a node: it was false above although a hidden node had just been given
  // to the renderer.
  hiddenLines.m_drawMode = CVyViewDrawInfo::kDrawHidden;
  renderer.BeginUpdate(hiddenLines);
  EXPECT_TRUE(renderer.IsHidden());
  renderer.EndUpdate();
}

TEST(MetafileContext, CallsOutOfOrderAreRefusedWithACountedFault)
{
  const CVyViewDrawInfo info = squareView();
  CVyGsNode node;
  node.m_data.push_back(lineStrip({OdGePoint3d(1, 1, 0), OdGePoint3d(2, 1, 0)}));

  struct Case
  {
    const char* name;
    std::function<void(RecordingRenderer&)> run;
    // The exact number of faults the calls must add, so a fault counted twice fails just as a
    // missed one does.
    int faults;
    // How many polylines still go out, which tells whether a pass can go on drawing after a fault.
    size_t polylines;
  };
  const Case cases[] = {
    {"end without begin", [](RecordingRenderer& r) { r.EndUpdate(); }, 1, 0},
    {"node outside a pass", [&](RecordingRenderer& r) { EXPECT_FALSE(r.DrawGsNode(&node, false)); }, 1, 0},
    {"begun twice",
     [&](RecordingRenderer& r) {
       // The second begin is counted as a fault, yet the node after it is drawn. Passes don't
       // nest: if they did, the one EndUpdate would leave IsUpdating true.
       r.BeginUpdate(info);
       r.BeginUpdate(info);
       r.DrawGsNode(&node, false);
       r.EndUpdate();
       EXPECT_FALSE(r.IsUpdating()) << "one end closes the pass";
     },
     1, 1},
    {"pop without push",
     [&](RecordingRenderer& r) {
       // One pop is for the transform stack and one for the clip stack. Both are empty and each
       // pop adds a fault, hence 2.
       r.BeginUpdate(info);
       EXPECT_FALSE(r.PopModelTransform());
       r.PopClipBoundary();
       r.EndUpdate();
     },
     2, 0},
    {"transform left pushed",
     [&](RecordingRenderer& r) {
       // The push itself is in order; the fault is that nothing pops it before the pass ends.
       // EndUpdate also empties the stack, or the scaling by 2 would apply to what the next pass
       // draws.
       r.BeginUpdate(info);
       r.PushModelTransform(OdGeMatrix3d::scaling(2.0));
       r.EndUpdate();
       EXPECT_EQ(r.GetVyGsMatrixCalculator().GetModelTransformDepth(), 0) << "the next pass starts clean";
     },
     1, 0},
    {"null node",
     [&](RecordingRenderer& r) {
       // With the pass open, the null is the one thing wrong with this call. It is answered with
       // false and no fault is counted.
       r.BeginUpdate(info);
       EXPECT_FALSE(r.DrawGsNode(nullptr, false));
       r.EndUpdate();
     },
     0, 0},
    {"drawable outside a pass", [](RecordingRenderer& r) { EXPECT_FALSE(r.DrawObjectExt(nullptr)); }, 1, 0},
  };
  for (const Case& c : cases) {
    // A new renderer for each case, since the fault count and the pass state would otherwise carry
    // over from the case before.
    RecordingRenderer renderer;
    c.run(renderer);
    EXPECT_EQ(renderer.GetProtocolFaults(), c.faults) << c.name << ": " << renderer.GetLastProtocolFault();
    EXPECT_EQ(renderer.polylines.size(), c.polylines) << c.name;
  }
}

TEST(MetafileContext, EmptyAndFaultyDataDrawNothingAndFaultyDataIsReported)
{
  const CVyViewDrawInfo info = squareView();
  RecordingRenderer renderer;
  renderer.BeginUpdate(info);

  CVyGsNode empty;
  // A block without arrays and a null block: both are stepped over, and the node still answers
  // true.
  empty.m_data.push_back(std::make_shared<CVyGsGroupedData>());
  empty.m_data.push_back(nullptr);
  EXPECT_TRUE(renderer.DrawGsNode(&empty, false));
  EXPECT_EQ(renderer.GetProtocolFaults(), 0) << "no data is no fault";

  auto beyond = lineStrip({OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0)});
  // The strip has two points, so 7 names nothing. The whole block is dropped, not just the segment
  // that ends in 7: the good segment 0-1 doesn't go out either, as the empty polylines at the end
  // show. DrawGsNode still answers true, so the fault count is where a caller learns of it.
  beyond->m_indices = array<OdUInt32>({0, 1, 7});
  CVyGsNode faulty;
  faulty.m_data.push_back(beyond);
  EXPECT_TRUE(renderer.DrawGsNode(&faulty, false));
  EXPECT_EQ(renderer.GetProtocolFaults(), 1);
  EXPECT_EQ(renderer.GetLastProtocolFault(), "an index beyond the vertices");

  auto fewMarkers = lineStrip({OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0), OdGePoint3d(1, 1, 0)});
  // One marker for a strip of three points is too few, and the block is refused. It replaces the
  // earlier block in the node, so this draw adds one fault and not two.
  fewMarkers->m_markers = array<OdGsMarker>({1});
  faulty.m_data = {fewMarkers};
  renderer.DrawGsNode(&faulty, false);
  EXPECT_EQ(renderer.GetProtocolFaults(), 2);
  renderer.EndUpdate();
  EXPECT_TRUE(renderer.polylines.empty());
  EXPECT_TRUE(renderer.points.empty());
}

TEST(MetafileContext, TheMarkerFilterAndVertexColoursShapeWhatGoesOut)
{
  const CVyViewDrawInfo info = squareView();
  RecordingRenderer renderer;
  auto data = std::make_shared<CVyGsGroupedData>();
  data->m_kind = CVyIndexedVertexData::kLines;
  data->m_points = array<OdGePoint3d>(
    {OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0), OdGePoint3d(0, 1, 0), OdGePoint3d(1, 1, 0)});
  data->m_indices = array<OdUInt32>({0, 1, 2, 3});
  data->m_markers = array<OdGsMarker>({10, 10, 20, 20});
  data->m_colors = array<OdUInt32>({ODRGB(255, 0, 0), 0, ODRGB(0, 0, 255), 0});

  renderer.BeginUpdate(info);
  renderer.DrawGroupedData(*data, data->GetFullOffset(), false, nullptr, nullptr);
  ASSERT_EQ(renderer.polylines.size(), 2u);
  EXPECT_EQ(renderer.colours[0], ODRGB(255, 0, 0));
  EXPECT_EQ(renderer.colours[1], ODRGB(0, 0, 255));
  // A filter that is not empty lets through what carries one of its markers. Empty, as before this
  // line and again after the clear below, it lets everything through.
  renderer.m_markerFilter = {20};
  renderer.DrawGroupedData(*data, data->GetFullOffset(), false, nullptr, nullptr);
  ASSERT_EQ(renderer.polylines.size(), 3u) << "only the marked line";
  expectNear(renderer.polylines[2][0], info.GetWorldToDevice() * OdGePoint3d(0, 1, 0), "the second line");
  // An offset narrows the indices; one of no indices draws nothing.
  renderer.m_markerFilter.clear();
  // {2, 2} leaves the second line alone, which makes the fourth polyline. {0, 0} is empty and {40,
  // 2} reaches past the four indices; both draw nothing without a fault, whereas an index beyond
  // the points is a fault.
  renderer.DrawGroupedData(*data, CVyGsOffset{2, 2}, false, nullptr, nullptr);
  renderer.DrawGroupedData(*data, CVyGsOffset{0, 0}, false, nullptr, nullptr);
  renderer.DrawGroupedData(*data, CVyGsOffset{40, 2}, false, nullptr, nullptr);
  EXPECT_EQ(renderer.polylines.size(), 4u);
  renderer.EndUpdate();
  EXPECT_EQ(renderer.GetProtocolFaults(), 0) << renderer.GetLastProtocolFault();
}

TEST(MetafileContext, FallbacksBreakShapesIntoPrimitives)
{
  const CVyViewDrawInfo info = squareView();
  RecordingRenderer renderer;
  renderer.BeginUpdate(info);

  // The radius of 2 units is 20 pixels and the centre (5, 5) is pixel (50, 50), so each point that
  // goes out must lie 20 pixels from there.
  renderer.DrawCachedCircle(OdGePoint3d(5, 5, 0), 2.0, OdGeVector3d::kZAxis);
  ASSERT_EQ(renderer.polylines.size(), 1u);
  // 40 pixels across: the 32-point circle, closed.
  EXPECT_EQ(renderer.polylines[0].size(), CVyGsMetafileContext::m_cachedCircle32.size() + 1);
  for (const OdGePoint3d& p : renderer.polylines[0])
    EXPECT_NEAR(std::hypot(p.x - 50.0, p.y - 50.0), 20.0, 1e-6);

  const OdGePoint3d pline[3] = {OdGePoint3d(0, 0, 0), OdGePoint3d(2, 0, 0), OdGePoint3d(2, 2, 0)};
  const double bulges[3] = {1.0, 0.0, 0.0}; // a half circle below the first segment
  // A bulge is the tangent of a quarter of the arc's angle, so 1 is a half circle. Over the
  // segment from (0, 0) to (2, 0) its radius is 1 and its lowest point is (1, -1), at pixel y 110.
  // The test asks for more than 109, as the arc goes out as short chords that need not touch the
  // lowest point.
  renderer.DrawPline(3, pline, bulges, false);
  ASSERT_EQ(renderer.polylines.size(), 2u);
  bool below = false;
  for (const OdGePoint3d& p : renderer.polylines[1])
    below = below || p.y > 100.0 + 9.0; // device y grows downwards: world y -1 is pixel 110
  EXPECT_TRUE(below) << "a positive bulge turns left of the way (below, for a line to the right)";

  const OdGePoint3d shell[4] = {OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0), OdGePoint3d(1, 1, 0),
                                OdGePoint3d(0, 1, 0)};
  // A face is a corner count followed by that many point numbers: 4, then 0 to 3. That makes five
  // entries, the length given to DrawShell with the list.
  const OdInt32 faces[] = {4, 0, 1, 2, 3};
  renderer.DrawShell(4, shell, 5, faces);
  EXPECT_EQ(renderer.polylines.size(), 3u) << "its outline";
  // Two ways for a face list to be wrong: here 9 is beyond the four points, and in the next list
  // the count claims seven corners while two numbers follow. Each shell is refused whole with one
  // fault, so the polyline count stays at 3.
  const OdInt32 broken[] = {4, 0, 1, 9, 3};
  renderer.DrawShell(4, shell, 5, broken);
  const OdInt32 short_[] = {7, 0, 1};
  renderer.DrawShell(4, shell, 3, short_);
  EXPECT_EQ(renderer.polylines.size(), 3u);
  EXPECT_EQ(renderer.GetProtocolFaults(), 2) << "faces that name missing points are refused";

  renderer.DrawBox(OdGeExtents3d(OdGePoint3d(0, 0, 0), OdGePoint3d(1, 1, 1)));
  EXPECT_EQ(renderer.polylines.size(), 3u + 6u) << "two rings and four edges";
  renderer.EndUpdate();
}

namespace
{
// A drawable with a line of its own, and one with only a box.
class LineDrawable : public OdGiDrawable
{
public:
  bool worldDraw(OdGiWorldDraw* draw) const override
  {
    // The line is drawn through the geometry the context passes in, so it takes the same way
    // through the matrices to polylineOut as grouped data do.
    const OdGePoint3d line[2] = {OdGePoint3d(1, 1, 0), OdGePoint3d(3, 1, 0)};
    draw->geometry().polyline(2, line);
    return true;
  }
};
class BoxDrawable : public OdGiDrawable
{
public:
  OdResult getGeomExtents(OdGeExtents3d& extents) const override
  {
    // With no worldDraw of its own, this drawable gives the context just its extents to draw. They
    // are flat, z being 0 at both corners, so one closed ring of five points goes out and not the
    // six polylines of a box with height.
    extents = OdGeExtents3d(OdGePoint3d(1, 1, 0), OdGePoint3d(2, 2, 0));
    return eOk;
  }
};
} // namespace

TEST(MetafileContext, DrawablesSizesAndVisibilityOfThePass)
{
  const CVyViewDrawInfo info = squareView();
  RecordingRenderer renderer;
  renderer.BeginUpdate(info);
  // OdStaticRxObject lets a reference-counted object live on the stack: smart pointers to it may
  // come and go without deleting it.
  OdStaticRxObject<LineDrawable> line;
  OdStaticRxObject<BoxDrawable> box;
  EXPECT_TRUE(renderer.DrawObjectExt(&line));
  EXPECT_TRUE(renderer.DrawObjectExt(&box));
  ASSERT_EQ(renderer.polylines.size(), 2u);
  EXPECT_EQ(renderer.polylines[1].size(), 5u) << "the box as a closed ring";
  ASSERT_TRUE(renderer.HasVisiblePoint());
  // The visible point is kept in world coordinates, unlike the recorded polylines, where the same
  // point is pixel (10, 90).
  expectNear(renderer.GetVisiblePoint(), OdGePoint3d(1, 1, 0), "the first point drawn");

  const OdGeExtents3d inside(OdGePoint3d(4, 4, 0), OdGePoint3d(6, 6, 0));
  const OdGeExtents3d outside(OdGePoint3d(40, 40, 0), OdGePoint3d(60, 60, 0));
  // 0.05 unit at 10 pixels a unit is half a pixel, while the inside box measures 20 pixels. The
  // two checks answer in opposite senses: true from CheckExtents means in view, true from
  // CheckSmallObjects means too small.
  const OdGeExtents3d tiny(OdGePoint3d(5, 5, 0), OdGePoint3d(5.05, 5.05, 0));
  EXPECT_TRUE(renderer.CheckExtents(inside));
  EXPECT_FALSE(renderer.CheckExtents(outside));
  EXPECT_TRUE(renderer.CheckExtents(OdGeExtents3d())) << "unknown extents are not culled";
  EXPECT_TRUE(renderer.CheckSmallObjects(tiny)) << "half a pixel";
  EXPECT_FALSE(renderer.CheckSmallObjects(inside));
  // A partial redraw of the left half leaves the right out.
  renderer.GetVyGsMatrixCalculator().UpdateModelToEyeMatrix();
  // The active area is in eye coordinates, which have their origin in the middle of the view:
  // world 0 to 10 is eye -5 to 5. This box is therefore world x 0 to 5. The extents from x 7 to 8
  // fall outside it and those from 1 to 2 inside.
  renderer.SetActiveArea(OdGeExtents3d(OdGePoint3d(-5, -5, -1), OdGePoint3d(0, 5, 1)));
  EXPECT_FALSE(renderer.CheckExtents(OdGeExtents3d(OdGePoint3d(7, 4, 0), OdGePoint3d(8, 6, 0))));
  EXPECT_TRUE(renderer.CheckExtents(OdGeExtents3d(OdGePoint3d(1, 4, 0), OdGePoint3d(2, 6, 0))));
  renderer.EndUpdate();
  EXPECT_EQ(renderer.GetProtocolFaults(), 0) << renderer.GetLastProtocolFault();
}

TEST(MatrixCalculator, PushesAndPopsAModelTransform)
{
  CVyGsMatrixCalculator calc;
  // World to eye takes 1 from x and eye to output multiplies by 10, so (1, 1) becomes (0, 1) and
  // then (0, 10).
  calc.SetWorldToEyeMatrix(OdGeMatrix3d::translation(OdGeVector3d(-1, 0, 0)));
  calc.SetEyeToOutputMatrix(OdGeMatrix3d::scaling(10.0));
  calc.UpdateModelToOutputMatrix();
  expectNear(calc.GetModelToOutputMatrix() * OdGePoint3d(1, 1, 0), OdGePoint3d(0, 10, 0),
             "no model transform");

  calc.PushModelTransform(OdGeMatrix3d::translation(OdGeVector3d(2, 0, 0)));
  EXPECT_TRUE(calc.IsLastTransformTranslation());
  calc.PushModelTransform(OdGeMatrix3d::scaling(3.0));
  // Just the transform pushed last is looked at: the translation is still on the stack below the
  // scaling, but the answer is now false.
  EXPECT_FALSE(calc.IsLastTransformTranslation());
  EXPECT_EQ(calc.GetModelTransformDepth(), 2);
  // A push changes the stack and not the products already built from it. Whoever reads a matrix
  // after a push or pop has to call that matrix's own update first, or gets the value from before.
  expectNear(calc.GetModelToOutputMatrix() * OdGePoint3d(1, 1, 0), OdGePoint3d(0, 10, 0),
             "the stored matrix waits for its update");
  calc.UpdateModelToOutputMatrix();
  // (1,1) scaled by 3, moved by 2, to eye by -1, to output by 10.
  expectNear(calc.GetModelToOutputMatrix() * OdGePoint3d(1, 1, 0), OdGePoint3d(40, 30, 0),
             "nested transforms");
  // Model to world has an update of its own, and the one for output doesn't stand in for it. The
  // transform pushed last applies first: 1 * 3 + 2 = 5 for x and 1 * 3 = 3 for y.
  calc.UpdateModelToWorldMatrix();
  expectNear(calc.GetModelToWorldMatrix() * OdGePoint3d(1, 1, 0), OdGePoint3d(5, 3, 0), "model to world");

  EXPECT_TRUE(calc.PopModelTransform());
  calc.UpdateModelToEyeMatrix();
  // The pop takes the scaling away and leaves the translation: x goes from 1 to 3 by the move of
  // 2, then to 2 in eye space.
  expectNear(calc.GetModelToEyeMatrix() * OdGePoint3d(1, 1, 0), OdGePoint3d(2, 1, 0), "after one pop");
  EXPECT_TRUE(calc.PopModelTransform());
  // An empty stack answers false and the depth stays at 0 instead of going below it. The
  // calculator has just this return value to tell of it; the metafile context is what counts a
  // fault.
  EXPECT_FALSE(calc.PopModelTransform()) << "nothing left to pop";
  EXPECT_EQ(calc.GetModelTransformDepth(), 0);
  calc.UpdateModelToOutputMatrix();
  expectNear(calc.GetModelToOutputMatrix() * OdGePoint3d(1, 1, 0), OdGePoint3d(0, 10, 0), "back to the view");

  EXPECT_FALSE(calc.IsODAClipped());
  CVyClipInfo clip;
  // Clip boundaries have their own stack, apart from the transforms, and the calculator counts as
  // clipped while a boundary is on it.
  clip.m_boundary = {OdGePoint2d(0, 0), OdGePoint2d(1, 0), OdGePoint2d(0, 1)};
  calc.PushClipBoundary(clip);
  EXPECT_TRUE(calc.IsODAClipped());
  EXPECT_TRUE(calc.PopClipBoundary());
  EXPECT_FALSE(calc.PopClipBoundary());
  EXPECT_FALSE(calc.IsODAClipped());
}

TEST(TraitsCalculator, GivesTheEffectiveColourAndLineWeight)
{
  const ODCOLORREF* palette = odcmAcadPalette(ODRGB(0, 0, 0));
  CVyGsTraitsCalculator calc;
  calc.SetPalette(palette);
  calc.SetDefaultLineWeight(OdDb::kLnWt030);
  CVyGsTraitsCalculator::LayerTraits layer;
  layer.color.setColorIndex(1);
  // Layer, block and drawing default have different weights, 35, 70 and 30, so each expected
  // number below tells which source was asked.
  layer.lineWeight = OdDb::kLnWt035;
  calc.SetLayerTraits(layer);
  calc.SetBlockTraits(OdCmEntityColor(0, 0, 0), OdDb::kLnWt070);
  OdCmEntityColor aci3;
  aci3.setColorIndex(3);
  OdCmEntityColor blue;
  blue.setColorIndex(5);

  struct Case
  {
    const char* name;
    OdCmEntityColor color;
    OdDb::LineWeight weight;
    ODCOLORREF colour;
    int lineweight;
  };
  // Weights are in hundredths of a millimetre, so kLnWt050 gives 50. A value of the entity's own
  // wins; by layer goes to the layer, by block to the block traits, and the default weight to
  // SetDefaultLineWeight. The foreground colour is palette entry 7.
  const Case cases[] = {
    {"by layer", OdCmEntityColor(OdCmEntityColor::kByLayer), OdDb::kLnWtByLayer, palette[1], 35},
    {"index", aci3, OdDb::kLnWt050, palette[3], 50},
    {"true colour", OdCmEntityColor(10, 20, 30), OdDb::kLnWt000, ODRGB(10, 20, 30), 0},
    {"by block", OdCmEntityColor(OdCmEntityColor::kByBlock), OdDb::kLnWtByBlock, ODRGB(0, 0, 0), 70},
    {"foreground and default", OdCmEntityColor(OdCmEntityColor::kForeground), OdDb::kLnWtByLwDefault,
     palette[7], 30},
    {"index 5", blue, OdDb::kLnWtByLayer, palette[5], 35},
  };
  for (const Case& c : cases) {
    CVyGsTraitsCalculator::Traits traits;
    traits.color = c.color;
    traits.lineWeight = c.weight;
    calc.SetTraits(traits);
    // The mask drops the top byte of the expected colour, so the effective colour is held to red,
    // green and blue with a zero byte above them.
    EXPECT_EQ(calc.GetEffectiveColor(), c.colour & 0x00ffffff) << c.name;
    EXPECT_EQ(calc.GetEffectiveLineWeight(), c.lineweight) << c.name;
    EXPECT_TRUE(calc.IsVisible()) << c.name;
  }

  // A layer whose weight is the default takes the drawing's; one by layer of its own ends there too.
  layer.lineWeight = OdDb::kLnWtByLayer;
  // A layer that itself says by layer has nowhere further to send the question. Its weight falls
  // to the default of 30 and its colour to entry 7, the foreground.
  layer.color = OdCmEntityColor(OdCmEntityColor::kByLayer);
  calc.SetLayerTraits(layer);
  calc.SetTraits(CVyGsTraitsCalculator::Traits());
  EXPECT_EQ(calc.GetEffectiveLineWeight(), 30);
  EXPECT_EQ(calc.GetEffectiveColor(), palette[7] & 0x00ffffff);

  CVyGsViewGate gate;
  // The pen width is the weight times the scale: 200 * 0.1 = 20 pixels. The scale of -3 further
  // down would make it -600, and the width falls back to one pixel.
  gate.SetLineweightToDeviceScale(0.1);
  CVyGsTraitsCalculator::Traits wide;
  wide.lineWeight = OdDb::kLnWt200;
  calc.SetTraits(wide);
  EXPECT_DOUBLE_EQ(calc.GetPenWidth(&gate), 20.0);
  gate.SetLineweightToDeviceScale(-3.0);
  EXPECT_DOUBLE_EQ(calc.GetPenWidth(&gate), 1.0) << "a bad scale draws one pixel wide";

  layer.off = true;
  calc.SetLayerTraits(layer);
  EXPECT_FALSE(calc.IsVisible());
  // Off is cleared before frozen is set, so the second answer comes from frozen alone: either flag
  // hides by itself.
  layer.off = false;
  layer.frozen = true;
  calc.SetLayerTraits(layer);
  EXPECT_FALSE(calc.IsVisible());
}

using TraitsFromDrawing = DrawingTest;

TEST_F(TraitsFromDrawing, AnEntityTakesItsLayersColourAndWeight)
{
  OdDbLayerTablePtr layers = OdDbLayerTable::cast(db()->getLayerTableId().openObject(OdDb::kForWrite));
  OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
  layer->setName(OdString(L"Walls"));
  OdCmColor green;
  green.setColorIndex(3);
  layer->setColor(green);
  layer->setLineWeight(OdDb::kLnWt050);
  // The layer has to be in the table before the line can name it, since add returns the id that
  // setLayer takes.
  const OdDbObjectId layerId = layers->add(layer.get());
  OdDbObjectId id = addLine(0, 0, 1, 0);
  OdDbEntityPtr line = OdDbEntity::cast(id.openObject(OdDb::kForWrite));
  line->setLayer(layerId);

  // No palette, default weight or layer is set on this calculator: SetFromEntity must find the
  // line's layer in the drawing. The colour still matches the palette for a black background.
  CVyGsTraitsCalculator calc;
  calc.SetFromEntity(line.get());
  EXPECT_EQ(calc.GetEffectiveColor(), odcmAcadPalette(ODRGB(0, 0, 0))[3] & 0x00ffffff);
  EXPECT_EQ(calc.GetEffectiveLineWeight(), 50);
  layer->setIsOff(true);
  // The layer is read during the call, so the switch to off shows after SetFromEntity has run
  // again.
  calc.SetFromEntity(line.get());
  EXPECT_FALSE(calc.IsVisible());
  // A null entity clears what the line left behind; otherwise the layer that is off would go on
  // hiding whatever is drawn next.
  calc.SetFromEntity(nullptr);
  EXPECT_TRUE(calc.IsVisible());
}

TEST(IndexedVertexData, TheReadIteratorWalksPrimitivesAndRestarts)
{
  struct Case
  {
    const char* name;
    CVyIndexedVertexData::Kind kind;
    std::vector<OdUInt32> indices;
    bool restart;
    std::vector<std::vector<OdUInt32>> expected;
  };
  const OdUInt32 R = 0xffffffffu;
  // In "lines" the fifth index has no partner and is left out. In "strip with restarts" the
  // restarts at both ends give nothing, and no segment joins 1 to 2 across the one in the middle.
  // The second triangle of the strip comes as 1, 2, 3, in index order: its winding is not turned,
  // so code that cares about facing has to see to that itself.
  const Case cases[] = {
    {"lines", CVyIndexedVertexData::kLines, {0, 1, 2, 3, 4}, false, {{0, 1}, {2, 3}}},
    {"strip", CVyIndexedVertexData::kLineStrip, {0, 1, 2}, false, {{0, 1}, {1, 2}}},
    {"strip with restarts", CVyIndexedVertexData::kLineStrip, {R, 0, 1, R, 2, 3, R}, true, {{0, 1}, {2, 3}}},
    {"triangles", CVyIndexedVertexData::kTriangles, {0, 1, 2, 2, 3, 4}, false, {{0, 1, 2}, {2, 3, 4}}},
    {"triangle strip", CVyIndexedVertexData::kTriangleStrip, {0, 1, 2, 3}, false, {{0, 1, 2}, {1, 2, 3}}},
    {"points", CVyIndexedVertexData::kPoints, {4, 2}, false, {{4}, {2}}},
    {"too few", CVyIndexedVertexData::kTriangles, {0, 1}, false, {}},
    {"empty", CVyIndexedVertexData::kLines, {}, false, {}},
    {"out of range", CVyIndexedVertexData::kLines, {0, 5}, false, {}},
  };
  // The iterator is asked for indices and not for coordinates, so five default points will do.
  // Their number matters: 4 is the last index allowed, and 5 in "out of range" is the first one
  // beyond.
  auto points = array<OdGePoint3d>(std::vector<OdGePoint3d>(5));
  for (const Case& c : cases) {
    CVyIndexedVertexData data(c.kind);
    data.SetPoints(points);
    data.SetIndices(array(c.indices));
    if (c.restart)
      data.SetRestartIndex(R);
    std::vector<std::vector<OdUInt32>> seen;
    for (CVyIndexedVertexData::ReadIterator it(data); !it.Done(); ++it) {
      std::vector<OdUInt32> primitive;
      for (int i = 0; i < it.GetSpan(); ++i)
        primitive.push_back(it.GetIndex(i));
      seen.push_back(primitive);
      // Ends the test if the iterator never reports that it is done. EXPECT_LT would let the loop
      // run on and fill memory; ASSERT_LT leaves the test body.
      ASSERT_LT(seen.size(), 100u) << c.name;
    }
    EXPECT_EQ(seen, c.expected) << c.name;
  }
}

TEST(IndexedVertexData, CopiesShareTheArraysAndCarryNamedData)
{
  auto data = lineStrip({OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0), OdGePoint3d(2, 0, 0)});
  const CVyIndexedVertexData a = data->GetVertexData(data->GetFullOffset());
  CVyIndexedVertexData b = a;
  b.SetIndexRange(1, 2);
  EXPECT_EQ(a.GetPoints(), b.GetPoints());
  // The range moves the start of b inside the shared index array and leaves a where it was: copies
  // share the arrays, but each has its own range.
  EXPECT_EQ(b.GetIndices(), a.GetIndices() + 1);
  EXPECT_EQ(b.GetIndexCount(), 2u);
  // A range counts from the start of the whole index array, not from the range set before. Of the
  // three indices one is left from 2 on; counted from the earlier start at 1 there would be none.
  b.SetIndexRange(2, 100);
  EXPECT_EQ(b.GetIndexCount(), 1u) << "a range is cut to the indices";
  b.SetAdditionalData("LtpPlnGen", std::make_shared<int>(7));
  CVyIndexedVertexData c = b;
  ASSERT_TRUE(c.GetAdditionalData("LtpPlnGen"));
  // The entry is kept without its type and static_pointer_cast checks nothing, so a reader has to
  // ask for the very type that was stored, here int.
  EXPECT_EQ(*std::static_pointer_cast<int>(c.GetAdditionalData("LtpPlnGen")), 7);
  // The entry was added to b after b was copied from a. It goes along into c, which was copied
  // later, and doesn't reach back into a.
  EXPECT_FALSE(a.GetAdditionalData("LtpPlnGen"));
  EXPECT_EQ(data->GetLastVertexIndex(), 2u);
  // Without indices the answer has all bits set, since 0 would be a valid last index.
  EXPECT_EQ(CVyGsGroupedData().GetLastVertexIndex(), ~OdUInt64(0));
}

TEST(GroupedDataManager, KeepsNodeSetsAndTheDeletedSize)
{
  CVyGsGroupedDataManager manager;
  auto a = lineStrip({OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0)});
  auto b = lineStrip({OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0), OdGePoint3d(2, 0, 0)});
  manager.AddNode(1, a);
  // Entering the same block again in the same set changes nothing, and neither does the null
  // below: four calls leave two nodes.
  manager.AddNode(1, a);
  manager.AddNode(2, b);
  manager.AddNode(2, nullptr);
  EXPECT_EQ(manager.GetNodeCount(), 2u);
  EXPECT_TRUE(manager.RemoveNode(a.get()));
  EXPECT_FALSE(manager.RemoveNode(a.get()));
  // The size grows by the number of points, of which a strip made here has as many as indices: 2
  // for a, then 3 more when set 2 goes with b in it. The second removal of a found nothing and
  // added nothing.
  EXPECT_EQ(manager.GetDeletedSize(), 2u);
  manager.RemoveSet(2);
  EXPECT_EQ(manager.GetDeletedSize(), 5u);
  manager.ResetDeletedSize();
  EXPECT_EQ(manager.GetDeletedSize(), 0u);
  EXPECT_EQ(manager.GetPlatformContext(), nullptr);
}

TEST(ModifierTransformations, TheEntryMatrixIsOuterModifiersInner)
{
  const CVyGsNodeModifier move(OdGeMatrix3d::translation(OdGeVector3d(1, 0, 0)), 2.0f);
  const CVyGsNodeModifier still(OdGeMatrix3d::kIdentity, 1.0f);
  EXPECT_TRUE(move.IsTransforming());
  EXPECT_FALSE(still.IsTransforming());
  // The null in the list is stepped over. The second argument is the outer matrix and the third
  // the inner one, and they don't commute: exchanged, (1, 0) would be doubled to (2, 0), moved to
  // (3, 0) and turned to (0, 3).
  CVyModifierTransformations mods({&move, &still, nullptr}, OdGeMatrix3d::scaling(2.0),
                                  OdGeMatrix3d::rotation(OdaPI / 2, OdGeVector3d::kZAxis));
  // (1,0) turned to (0,1), moved to (1,1), doubled to (2,2).
  expectNear(mods.GetEntryMatrix() * OdGePoint3d(1, 0, 0), OdGePoint3d(2, 2, 0), "entry matrix");
  EXPECT_TRUE(mods.IsTransforming());
  const CVyModifiersDrawOrderApplier orders(&mods);
  // The modifiers' draw orders are added to the given one: 1 + 2 + 1 = 4, where a product would
  // give 2.
  EXPECT_FLOAT_EQ(orders.Apply(1.0f), 4.0f);
  EXPECT_EQ(CVyModifiersDrawOrderApplier(nullptr).Apply(nullptr, 3).size(), 0u);
}

TEST(LineTypeCache, RecordsAreMadeOnceAndLayDashes)
{
  CVyGsLineTypeCache cache;
  CVyLineTypeParams params;
  params.m_scale = 2.0;
  // In a pattern a positive length is a dash and a negative one a gap. The scale of 2 makes both 1
  // unit long, so the pattern repeats after 2.
  const LTRecord* dashed = cache.GetLTRecord(OdString(L"DASHED"), {0.5, -0.5}, params);
  ASSERT_TRUE(dashed);
  // The same name, pattern and parameters give the same address. The pointer is used again below
  // after other records have been made, so adding a record must not move the earlier ones.
  EXPECT_EQ(cache.GetLTRecord(OdString(L"DASHED"), {0.5, -0.5}, params), dashed);
  EXPECT_EQ(cache.GetSize(), 1u);
  EXPECT_DOUBLE_EQ(dashed->m_patternLength, 2.0);
  const auto pieces = dashed->Apply({OdGePoint3d(0, 0, 0), OdGePoint3d(10, 0, 0)});
  // 10 units hold five patterns of 2, with dashes starting at 0, 2, 4, 6 and 8. The last gap, from
  // 9 to 10, leaves no piece.
  ASSERT_EQ(pieces.size(), 5u);
  expectNear(pieces[1].front(), OdGePoint3d(2, 0, 0), "second dash");
  expectNear(pieces[1].back(), OdGePoint3d(3, 0, 0), "its end");

  EXPECT_TRUE(cache.GetLTRecord(OdString(L"GAPS"), {-1.0}, params)->IsContinuous()) << "gaps only draw solid";
  EXPECT_TRUE(cache.GetLTRecord(OdString(L"CONTINUOUS"), {}, params)->IsContinuous());
  // Unscaled, the pattern is 2e-9 long and would repeat 5e14 times over the million units, more
  // pieces than memory could hold.
  const LTRecord* fine = cache.GetLTRecord(OdString(L"FINE"), {1e-9, -1e-9}, CVyLineTypeParams());
  EXPECT_EQ(fine->Apply({OdGePoint3d(0, 0, 0), OdGePoint3d(1e6, 0, 0)}).size(), 1u)
    << "a pattern too fine to lay draws solid";
  // A null object id names no line type and gives a null record, so a caller has to test the
  // result before using it.
  EXPECT_EQ(cache.GetLTRecord(OdDbObjectId(), params), nullptr);

  // The shape goes into a copy, which leaves the record in the cache as it was. Its offset is
  // measured along the pattern as scaled: 1 unit into each length of 2 gives places at x 1, 3, 5,
  // 7 and 9.
  LTRecord shaped = *dashed;
  CVyLtShapeInfo shape;
  shape.m_patternOffset = 1.0;
  shaped.m_shapes.push_back(shape);
  std::vector<CVyLtShapeDrawInfo::Placed> placed;
  CVyLtShapeDrawInfo::addShapeInfos(shaped, {OdGePoint3d(0, 0, 0), OdGePoint3d(10, 0, 0)}, placed);
  ASSERT_EQ(placed.size(), 5u);
  expectNear(placed[0].position, OdGePoint3d(1, 0, 0), "first shape");
}

namespace
{
// Signed area by the shoelace formula, positive for a counterclockwise ring. The remainder is
// taken before from is added, so the last corner joins the first one of its own piece and not a
// number of the next piece in the list.
double area(const std::vector<OdGePoint2d>& p, const std::vector<OdInt32>& numbers, size_t from, size_t count)
{
  double a = 0.0;
  for (size_t i = 0; i < count; ++i) {
    const OdGePoint2d& u = p[numbers[from + i]];
    const OdGePoint2d& v = p[numbers[from + (i + 1) % count]];
    a += u.x * v.y - v.x * u.y;
  }
  return a / 2.0;
}

// Looks at each corner with the two after it: a negative cross product is a turn to the right, and
// one is enough for false. A clockwise ring therefore fails even if its shape is convex. The
// margin of 1e-9 lets corners on a straight line and rounding pass.
bool convex(const std::vector<OdGePoint2d>& p, const std::vector<OdInt32>& numbers, size_t from, size_t count)
{
  for (size_t i = 0; i < count; ++i) {
    const OdGePoint2d& a = p[numbers[from + i]];
    const OdGePoint2d& b = p[numbers[from + (i + 1) % count]];
    const OdGePoint2d& c = p[numbers[from + (i + 2) % count]];
    if ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) < -1e-9)
      return false;
  }
  return true;
}

// Checks the piece list: convex pieces that add up to the polygon's area; the piece count.
int checkPieces(const std::vector<OdGePoint2d>& points, const std::vector<OdInt32>& pieces, double whole,
                const std::string& name)
{
  int count = 0;
  double total = 0.0;
  for (size_t i = 0; i < pieces.size();) {
    // The list is flat: a count, that many point numbers, then the next count. {4, 0, 1, 2, 3} is
    // one piece whose numbers start at i + 1, and the next one would start at i + 5.
    const size_t n = static_cast<size_t>(pieces[i]);
    EXPECT_GE(n, 3u) << name;
    EXPECT_LE(i + 1 + n, pieces.size()) << name;
    // The expectations above report and go on, and ASSERT can't be used in a function that returns
    // a value. This test stops the walk before area and convex would read past the list; -1 then
    // fails the callers' check of the count.
    if (n < 3 || i + 1 + n > pieces.size())
      return -1;
    EXPECT_TRUE(convex(points, pieces, i + 1, n)) << name << ": piece " << count;
    total += area(points, pieces, i + 1, n);
    i += 1 + n;
    ++count;
  }
  // The pieces' areas are added with their signs, so a clockwise piece would lower the sum. The
  // whole is taken without its sign, since a clockwise polygon has a negative area. The tolerance
  // grows with areas above 1 and stays at 1e-6 below.
  EXPECT_NEAR(total, std::fabs(whole), 1e-6 * std::max(1.0, std::fabs(whole))) << name;
  return count;
}

// Builds the contour list ConvexDecompose takes: the number of corners, then their point numbers.
// For 3 it is {3, 0, 1, 2}.
std::vector<OdInt32> contourOf(size_t n)
{
  std::vector<OdInt32> contour{static_cast<OdInt32>(n)};
  for (size_t i = 0; i < n; ++i)
    contour.push_back(static_cast<OdInt32>(i));
  return contour;
}
} // namespace

TEST(ConvexDecomposition, AnLShapedPolygonGivesTwoPieces)
{
  // The area is 2 for the lower bar and 1 for the square on it, 3 together. The one inward corner
  // is (1, 1), and a single cut from there leaves two convex pieces, where triangles would make
  // four.
  const std::vector<OdGePoint2d> L = {OdGePoint2d(0, 0), OdGePoint2d(2, 0), OdGePoint2d(2, 1),
                                      OdGePoint2d(1, 1), OdGePoint2d(1, 2), OdGePoint2d(0, 2)};
  std::vector<OdInt32> pieces;
  ASSERT_TRUE(AECGe::Triangulator::ConvexDecompose(L, contourOf(L.size()), pieces));
  EXPECT_EQ(checkPieces(L, pieces, 3.0, "L"), 2);

  // The same clockwise.
  std::vector<OdGePoint2d> reversed(L.rbegin(), L.rend());
  // pieces still holds the first result, so the call has to replace it: added to, the list would
  // count four. The pieces come out counterclockwise although the input runs clockwise, or the
  // convex check would fail.
  ASSERT_TRUE(AECGe::Triangulator::ConvexDecompose(reversed, contourOf(reversed.size()), pieces));
  EXPECT_EQ(checkPieces(reversed, pieces, 3.0, "clockwise L"), 2);

  // Through the clip helper, as a renderer clips to a viewport's outline.
  QPainterPath path;
  path.moveTo(0, 0);
  path.lineTo(2, 0);
  path.lineTo(2, 1);
  path.lineTo(1, 1);
  path.lineTo(1, 2);
  path.lineTo(0, 2);
  path.closeSubpath();
  // closeSubpath adds a line back to (0, 0), so the path itself ends on its first point again.
  const auto outlines = CVyClipInfo::PreparePointsFromBoundary(path);
  ASSERT_EQ(outlines.size(), 1u);
  EXPECT_EQ(outlines[0].size(), 6u) << "the closing point is not repeated";
  EXPECT_EQ(CVyClipInfo::PolygonToConvexPolygons(outlines[0]).size(), 2u);
  CVyClipInfo clip;
  clip.m_boundary = outlines[0];
  // The first point is in the upright arm. The second lies in the notch, inside the bounding box
  // but outside the outline, so a test against the box would take both.
  EXPECT_TRUE(clip.Contains(OdGePoint2d(0.5, 1.5)));
  EXPECT_FALSE(clip.Contains(OdGePoint2d(1.5, 1.5)));
}

TEST(ConvexDecomposition, ConvexShapesStayWholeAndBadOnesAreRefused)
{
  const std::vector<OdGePoint2d> square = {OdGePoint2d(0, 0), OdGePoint2d(1, 0), OdGePoint2d(1, 1),
                                           OdGePoint2d(0, 1)};
  std::vector<OdInt32> pieces;
  ASSERT_TRUE(AECGe::Triangulator::ConvexDecompose(square, contourOf(4), pieces));
  // With no inward corner nothing is cut, and the ring comes back as one piece with its corners in
  // the order given.
  EXPECT_EQ(pieces, (std::vector<OdInt32>{4, 0, 1, 2, 3}));

  struct Case
  {
    const char* name;
    std::vector<OdGePoint2d> points;
    std::vector<OdInt32> contour;
  };
  // The first two edges that are not neighbours in the bow tie cross at (0.5, 0.5). In "count
  // unlike the list" 5 corners are claimed and four numbers follow. "holes" has a second contour
  // after the first, which is refused even though both are well formed.
  const Case refused[] = {
    {"bow tie", {OdGePoint2d(0, 0), OdGePoint2d(1, 1), OdGePoint2d(1, 0), OdGePoint2d(0, 1)}, contourOf(4)},
    {"two points", {OdGePoint2d(0, 0), OdGePoint2d(1, 1)}, contourOf(2)},
    {"no area", {OdGePoint2d(0, 0), OdGePoint2d(1, 1), OdGePoint2d(2, 2)}, contourOf(3)},
    {"repeated point", {OdGePoint2d(0, 0), OdGePoint2d(0, 0), OdGePoint2d(0, 0)}, contourOf(3)},
    {"number beyond the points", square, {4, 0, 1, 2, 9}},
    {"negative number", square, {4, 0, -1, 2, 3}},
    {"count unlike the list", square, {5, 0, 1, 2, 3}},
    {"empty contour list", square, {}},
    {"holes", square, {4, 0, 1, 2, 3, 3, 0, 1, 2}},
    {"not finite", {OdGePoint2d(0, 0), OdGePoint2d(NAN, 0), OdGePoint2d(0, 1)}, contourOf(3)},
  };
  for (const Case& c : refused) {
    // The list is filled beforehand, so finding it empty shows that a refusal clears it and leaves
    // no old pieces for a caller to take as the result.
    pieces = {99};
    EXPECT_FALSE(AECGe::Triangulator::ConvexDecompose(c.points, c.contour, pieces)) << c.name;
    EXPECT_TRUE(pieces.empty()) << c.name;
  }
}

// Seeded random polygons: star shapes around the origin (simple by construction) decompose into
// convex pieces of the same area; random point soups never crash and answer consistently.
TEST(ConvexDecomposition, SeededRandomPolygons)
{
  // The seed fixes the engine's numbers, but the standard leaves the distributions to the library.
  // A failing round can be found again by its number with the same library; with another one the
  // polygons may differ.
  std::mt19937 rng(20261227);
  std::uniform_real_distribution<double> radius(0.2, 5.0);
  std::uniform_int_distribution<int> corners(3, 24);
  for (int round = 0; round < 2000; ++round) {
    const int n = corners(rng);
    std::vector<OdGePoint2d> star;
    for (int i = 0; i < n; ++i) {
      // Corner i stays in the first half of its slice of the circle, so the angles rise and no
      // edges cross. Neighbours are less than one and a half slices apart: for three corners that
      // is less than 180 degrees, which keeps the origin inside.
      const double a = 2.0 * OdaPI * (i + 0.5 * std::uniform_real_distribution<double>(0.0, 1.0)(rng)) / n;
      const double r = radius(rng);
      star.emplace_back(r * std::cos(a), r * std::sin(a));
    }
    // Twice the signed area, halved when it is passed to checkPieces.
    double whole = 0.0;
    for (int i = 0; i < n; ++i)
      whole += star[i].x * star[(i + 1) % n].y - star[(i + 1) % n].x * star[i].y;
    std::vector<OdInt32> pieces;
    const std::string name = "star " + std::to_string(round);
    ASSERT_TRUE(AECGe::Triangulator::ConvexDecompose(star, contourOf(star.size()), pieces)) << name;
    const int count = checkPieces(star, pieces, whole / 2.0, name);
    EXPECT_GE(count, 1) << name;
    // Cut into triangles, a simple polygon of n corners gives n - 2 of them, and convex pieces
    // can't need more than that.
    EXPECT_LE(count, n - 2) << name;
  }
  std::uniform_real_distribution<double> coordinate(-3.0, 3.0);
  for (int round = 0; round < 2000; ++round) {
    const int n = corners(rng);
    // The coordinates are rounded to whole numbers from -3 to 3. That leaves 49 places for up to
    // 24 points, so repeated points, edges on one line and crossings come up often.
    std::vector<OdGePoint2d> soup;
    for (int i = 0; i < n; ++i)
      soup.emplace_back(std::round(coordinate(rng)), std::round(coordinate(rng)));
    double whole = 0.0;
    for (int i = 0; i < n; ++i)
      whole += soup[i].x * soup[(i + 1) % n].y - soup[(i + 1) % n].x * soup[i].y;
    std::vector<OdInt32> pieces;
    // Either answer can be right here, since some soups happen to be simple polygons. True has to
    // come with convex pieces that add up to the area, false with an empty list.
    if (AECGe::Triangulator::ConvexDecompose(soup, contourOf(soup.size()), pieces))
      EXPECT_GE(checkPieces(soup, pieces, whole / 2.0, "soup " + std::to_string(round)), 1);
    else
      EXPECT_TRUE(pieces.empty());
  }
}

using PainterRenderer = DrawingTest;

TEST_F(PainterRenderer, TheProgramsPainterDeviceUpdatesThroughItsRendererAsTheBitmapDeviceWould)
{
  addLine(-4, 0, 4, 0);
  addCircle(0, 0, 2);
  OdDbObjectId lit = addLine(-4, -3, 4, -3);

  // The gate makes the painter device the program shows when there is no OpenGL device.
  CVyRenderBaseGateImpl gate;
  std::unique_ptr<CVyDisplayDevice> made(
    gate.CreateVyDisplayDevice(nullptr, new CVyGDIDisplayContext(nullptr), 1));
  // made keeps the ownership; device is a second pointer to the same object, typed for the painter
  // device's own methods.
  auto* device = dynamic_cast<CVyGDIDisplayDevice*>(made.get());
  ASSERT_TRUE(device);
  device->SetDatabase(db());
  auto* view = new CVyViewImpl;
  device->AddView(view);
  device->onSize(120, 80);
  // A field 10 units high on 80 pixels gives 8 pixels a unit and a width of 15 units, so both
  // lines, 64 pixels long, and the circle fit in the picture.
  view->setFieldHeight(10);
  const QImage picture = device->GetScreenPicture(120, 80);
  ASSERT_EQ(picture.size(), QSize(120, 80));
  // One pass in all, although size and field height were set before the picture was asked for.
  EXPECT_EQ(device->GetRenderer()->GetPassCount(), 1);
  EXPECT_EQ(device->GetRenderer()->GetEntitiesDrawn(), 3);
  EXPECT_EQ(device->GetDrawHookCount(), 1) << "the pass ends in the device's hook";
  EXPECT_FALSE(device->GetRenderer()->IsUpdating());
  EXPECT_FALSE(device->IsSceneUpdatingActive());
  EXPECT_EQ(device->GetRenderer()->GetProtocolFaults(), 0);
  ASSERT_TRUE(view->GetLastCompletePicture()) << "the view keeps its last picture";
  EXPECT_EQ(view->GetLastCompletePicture()->GetImage(), picture);

  CVyViewDrawInfo info;
  info.InitializeOutputSize(120, 80);
  info.InitializePalette(device->GetBackgroundColor());
  info.InitializeDatabase(db());
  info.InitializeFromVyView(view);
  // The size is set once more after the view's values have been taken over, so the bitmap device
  // paints 120 by 80 whatever the view brought with it.
  info.InitializeOutputSize(120, 80);
  // Comparing two QImages compares their pixels, so one pixel drawn differently by the two devices
  // fails here.
  EXPECT_EQ(picture, CVyGDIBitmapDevice().Render(info)) << "the same picture as the bitmap device paints";
  const std::vector<OdDbObjectId> highlighted{lit};
  EXPECT_NE(CVyGDIBitmapDevice().Render(info, &highlighted), picture) << "a dashed highlight differs";

  // Redraw runs a full pass, hook included, although nothing in the drawing has changed.
  device->Redraw();
  EXPECT_EQ(device->GetRenderer()->GetPassCount(), 2);
  EXPECT_EQ(device->GetDrawHookCount(), 2);
}

TEST(GDIRenderer, PaintsGroupedDataInItsVertexColours)
{
  CVyGDIRenderer renderer;
  const CVyViewDrawInfo info = squareView();
  renderer.BeginUpdate(info);
  auto data = lineStrip({OdGePoint3d(1, 5, 0), OdGePoint3d(9, 5, 0)});
  data->m_colors = array<OdUInt32>({ODRGB(0, 255, 0), ODRGB(0, 255, 0)});
  CVyGsNode node;
  node.m_data.push_back(data);
  EXPECT_TRUE(renderer.DrawGsNode(&node, false));
  // The picture can already be read while the pass is open; TakePicture hands it out after the
  // end.
  EXPECT_TRUE(renderer.GetPicture().isNull() == false);
  renderer.EndUpdate();
  const QImage picture = renderer.TakePicture();
  ASSERT_EQ(picture.size(), QSize(100, 100));
  // Green reads the same in ODCOLORREF, which has red in its low byte, and in a QImage pixel,
  // which has blue there. Red or blue would have to be swapped before comparing them like this.
  int green = 0;
  for (int x = 0; x < 100; ++x)
    green += (picture.pixel(x, 50) & 0xffffff) == 0x00ff00 ? 1 : 0;
  // World x 1 to 9 is pixel 10 to 90, about 80 green pixels in row 50; 75 leaves room for how the
  // ends are drawn.
  EXPECT_GE(green, 75) << "the line across the middle";
  EXPECT_EQ(picture.pixel(50, 10) & 0xffffff, 0u) << "the black background elsewhere";
  EXPECT_FALSE(renderer.DrawEntity(nullptr, false)) << "outside a pass";
  // The one fault is from the call just above, so the whole pass before it had none.
  EXPECT_EQ(renderer.GetProtocolFaults(), 1);
}

TEST(RenderRecords, ScalingTilesPapersAndViews)
{
  VyScaleWorker::ScalerTask task(QImage(40, 20, QImage::Format_RGB32), 10, 5, false, false);
  int finished = 0;
  // The connection has no receiver object, so the lambda runs directly inside run() on this
  // thread, and no event loop is needed. It holds finished by reference, which therefore has to
  // outlive the task's last run.
  QObject::connect(&task, &VyScaleWorker::ScalerTask::finished, [&finished] { ++finished; });
  EXPECT_TRUE(task.GetImage().isNull()) << "null until it has run";
  task.run();
  EXPECT_EQ(task.GetImage().size(), QSize(10, 5));
  task.run();
  EXPECT_EQ(finished, 1) << "finished once";
  // A null source still ends as finished, so code waiting for the task is not left waiting; the
  // null picture tells it that nothing was scaled.
  VyScaleWorker::ScalerTask empty(QImage(), 10, 5, true, true);
  empty.run();
  EXPECT_TRUE(empty.IsFinished());
  EXPECT_TRUE(empty.GetImage().isNull());

  // An index is column, then row, but the row is compared first: {1, 0} and {2, 0} come before {0,
  // 1}. Walking the map therefore visits the tiles row by row.
  std::map<VyScaleWorker::Index, int> tiles{{{2, 0}, 1}, {{0, 1}, 2}, {{1, 0}, 3}};
  std::vector<int> order;
  for (const auto& t : tiles)
    order.push_back(t.second);
  EXPECT_EQ(order, (std::vector<int>{3, 1, 2})) << "by row, then column";
  VyScaleWorker::Data tile;
  // -1 stands for no filter applied yet, so the first call is a change and answers true. The same
  // filter again answers false.
  EXPECT_EQ(tile.GetMagFilter(), -1);
  EXPECT_TRUE(tile.ApplyMagFilter(true));
  EXPECT_FALSE(tile.ApplyMagFilter(true));
  EXPECT_EQ(tile.GetMagFilter(), VyScaleWorker::Data::kLinear);

  CVyLayoutPaper paper;
  OdCmEntityColor red;
  red.setColorIndex(1);
  EXPECT_EQ(paper.ConvertColor(red), ODRGB(255, 0, 0));
  EXPECT_EQ(paper.ConvertColor(OdCmEntityColor(1, 2, 3)), ODRGB(1, 2, 3));
  EXPECT_EQ(paper.ConvertColor(OdCmEntityColor(OdCmEntityColor::kByLayer)), ODRGB(0, 0, 0))
    << "the foreground of a white sheet";

  CVyDisplayDeviceBase device;
  auto* view = new CVyViewImpl;
  device.AddView(view);
  view->SetDeviceSize(30, 20);
  // The width is 30 * 2 = 60. A scale of -1 is no use as a factor and counts as 1, which leaves
  // the height at 20.
  EXPECT_EQ(view->GetGLScreenWidth(2.0), 60);
  EXPECT_EQ(view->GetGLScreenHeight(-1.0), 20);
  EXPECT_TRUE(device.GetTrackerCache(view).isNull());
  device.SetTrackerCache(view, QImage(30, 20, QImage::Format_ARGB32));
  EXPECT_FALSE(device.GetTrackerCache(view).isNull());
  // This drops the pictures kept for the views and not the views themselves: view is used again
  // below.
  device.CleanUpTrackerCache();
  EXPECT_TRUE(device.GetTrackerCache(view).isNull());
  EXPECT_FALSE(view->IsClipped());
  view->SetClipBoundary({OdGePoint2d(0, 0), OdGePoint2d(1, 0), OdGePoint2d(0, 1)});
  EXPECT_TRUE(view->IsClipped());
  // A null image makes no picture object, so callers have to test the result before they ask for
  // its size.
  EXPECT_FALSE(CVyPictureBase::CreateFromQImage(QImage()));
  view->SetLastCompletePicture(CVyPictureBase::CreateFromQImage(QImage(4, 4, QImage::Format_RGB32)));
  ASSERT_TRUE(view->GetLastCompletePicture());
  EXPECT_EQ(view->GetLastCompletePicture()->GetWidth(), 4);
}
