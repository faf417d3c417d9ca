// Cached circles and arcs, convex polygons, points and boxes of the renderer in a 3.3 core
// context of Mesa's software driver with the core programs: the shared unit circle chosen by
// the size in pixels (primitives counted by the driver), the end pieces of arcs, polygons
// drawn piece by piece, read back from a framebuffer object.
#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "Gi/GiDrawable.h"
#include "Gi/GiRasterImage.h"
#include "StaticRxObject.h"
#include "render/core/corerendererfixture.h"
#include "cvyglaggregators.h"
#include "cvyglimplcoreprofile.h"
#include "cvyglrendererconveyor.h"
#include "cvyglplatformcontextimpl.h"
#include "cvyglrenderercoreprofile.h"
#include "cvyglshadermanagercoreprofile.h"
#include "cvygsnodemodifier.h"
#include "cvyviewdrawinfo.h"
#include "vyglprogrambinarycache.h"

namespace noru::test::render
{
namespace
{
using CircleRenderer = CoreRendererFixture;

// Primitives the driver assembled while the guard lived.
class PrimitiveCounter
{
public:
  // The query starts as soon as the counter is made. GL allows one active query per target, so two
  // counters must not overlap in time.
  explicit PrimitiveCounter(QOpenGLFunctions_3_3_Core* gl) : m_gl(gl)
  {
    m_gl->glGenQueries(1, &m_query);
    m_gl->glBeginQuery(GL_PRIMITIVES_GENERATED, m_query);
  }
  ~PrimitiveCounter() { m_gl->glDeleteQueries(1, &m_query); }
  // Call this once per counter: it ends the query, and ending a query that is not active is a GL
  // error. Reading GL_QUERY_RESULT waits until the driver has the number, so no polling is needed.
  GLuint Count()
  {
    m_gl->glEndQuery(GL_PRIMITIVES_GENERATED);
    GLuint n = 0;
    m_gl->glGetQueryObjectuiv(m_query, GL_QUERY_RESULT, &n);
    return n;
  }

private:
  // Not owned. The functions must outlive the counter, because the destructor still deletes the
  // query through them.
  QOpenGLFunctions_3_3_Core* m_gl;
  GLuint m_query = 0;
};

// The circle keeps its radius of 0.5 while the size handed in changes, so the segment count must
// follow the size argument and not the geometry. A single renderer serves the whole table, which
// is why the draw counters are compared after the loop.
TEST_F(CircleRenderer, TheSizeInPixelsChoosesTheCachedCircleAndItsSegmentCount)
{
  struct Case
  {
    int s;
    int points;
  };
  // The sizes sit in pairs on both sides of each step: 50 still gives 16 points and 51 gives 32,
  // then 170/171, 350/351 and 700/701. 0 and 5000 show that the smallest and largest counts also
  // hold far from the steps.
  const Case cases[] = {{0, 16},   {50, 16},   {51, 32},   {170, 32},  {171, 64},
                        {350, 64}, {351, 128}, {700, 128}, {701, 256}, {5000, 256}};
  auto renderer = NewRenderer();
  ASSERT_NE(renderer, nullptr);
  Begin(*renderer, 1.0);
  for (const Case& c : cases) {
    int count = 0, id = -1;
    renderer->GetCachedNumPoints(c.s, count, id);
    EXPECT_EQ(count, c.points) << c.s;
    EXPECT_EQ(id, CVyGLRenderer::GetCachedCircle(count).cacheId) << c.s;
    // Each round starts from black; otherwise the pixels of the previous circle would satisfy the
    // checks below.
    m_platform->GetGLAPI().ClearBackground(0xFF000000u);
    // Started after the clear, so that the count covers the circle's draw and nothing else.
    PrimitiveCounter counter(m_platform->GetCoreFunctions());
    renderer->DrawCachedCircle(OdGePoint3d(0, 0, 0), 0.5, OdGeVector3d::kZAxis, c.s, 0, false);
    EXPECT_EQ(counter.Count(), static_cast<GLuint>(c.points)) << c.s << ": one line a segment";
    // The circle of radius 16 pixels crosses the x axis 16 pixels right of the centre.
    EXPECT_EQ(
      Pixel(47, 31) == kRed || Pixel(47, 32) == kRed || Pixel(48, 31) == kRed || Pixel(48, 32) == kRed, true)
      << c.s;
    // A black centre shows that the circle was drawn as an outline and not filled.
    EXPECT_EQ(Pixel(32, 32), kBlack) << c.s;
  }
  // Both counters add up over the ten cases, one draw each. Adding a case to the table means
  // raising both numbers.
  EXPECT_EQ(renderer->GetCachedCircleDraws(), 10);
  EXPECT_EQ(renderer->GetBufferCircleDraws(), 10) << "straight from the static circle buffer";
  renderer->EndUpdate();
}

TEST_F(CircleRenderer, CircleOutsideTheShownMarkersOrOnTheProcessorPath)
{
  auto renderer = NewRenderer();
  ASSERT_NE(renderer, nullptr);
  Begin(*renderer, 1.0);
  // A filter that is not empty lets through the markers it holds: the draw with marker 3 must
  // leave the counter at 0, the one with marker 7 must raise it to 1.
  renderer->m_markerFilter = {7};
  renderer->DrawCachedCircle(OdGePoint3d(0, 0, 0), 0.5, OdGeVector3d::kZAxis, 100, 3, false);
  EXPECT_EQ(renderer->GetCachedCircleDraws(), 0);
  renderer->DrawCachedCircle(OdGePoint3d(0, 0, 0), 0.5, OdGeVector3d::kZAxis, 100, 7, false);
  EXPECT_EQ(renderer->GetCachedCircleDraws(), 1);
  renderer->m_markerFilter.clear();
  // With the vertices transformed on the processor the same circle shows at the same place.
  m_platform->GetGLAPI().ClearBackground(0xFF000000u);
  renderer->DisableHardwareTransformations();
  renderer->DrawCachedCircle(OdGePoint3d(0, 0, 0), 0.5, OdGeVector3d::kZAxis, 100, 0, false);
  // What the aggregators hold is not in the framebuffer yet, so they are flushed before the pixels
  // are read.
  renderer->FlushAggregators();
  EXPECT_TRUE(Pixel(47, 31) == kRed || Pixel(47, 32) == kRed || Pixel(48, 31) == kRed ||
              Pixel(48, 32) == kRed);
  // The top of the circle. The height 0.5 is pixel coordinate (0.5 + 1) / 2 * 64 = 48 and x = 0 is
  // 32, both on borders between pixels, so any of the four pixels around that corner may carry the
  // line.
  EXPECT_TRUE(Pixel(31, 47) == kRed || Pixel(32, 47) == kRed || Pixel(31, 48) == kRed ||
              Pixel(32, 48) == kRed);
  EXPECT_EQ(Pixel(32, 32), kBlack);
  // Counts the arrays cannot hold are refused, not read.
  const int faults = renderer->GetProtocolFaults();
  // 16 points are announced but no array is given, which makes the first of the two expected
  // faults.
  renderer->DrawCachedCircle(nullptr, 16, 32, nullptr, OdGeMatrix3d::kIdentity, 0, false, true);
  const OdGePoint3d two[2] = {{0, 0, 0}, {1, 0, 0}};
  // Index 5 lies past the two points. The index count itself is fine, so the fault has to come
  // from looking at the index values.
  const uint32_t beyond[2] = {0, 5};
  renderer->DrawCachedCircle(two, 2, 2, beyond, OdGeMatrix3d::kIdentity, 0, false, true);
  EXPECT_EQ(renderer->GetProtocolFaults(), faults + 2);
  renderer->EndUpdate();
}

// The point of the circle at the plane angle (degrees, counter-clockwise from x).
OdGePoint3d OnCircle(const OdGePoint3d& c, double r, double degrees)
{
  const double a = degrees * 3.14159265358979323846 / 180.0;
  return c + OdGeVector3d(r * std::cos(a), r * std::sin(a), 0.0);
}

// The whole segments of an arc are drawn from the cached circle, while the pieces left at its ends
// are found in the line aggregator as pairs of points. The test compares both counts and then
// checks the points against the true circle.
TEST_F(CircleRenderer, ArcsUseTheWholeCachedSegmentsAndSendTheirEndPiecesToTheLineAggregator)
{
  const OdGePoint3d c(0.1, -0.2, 0.0);
  const double r = 0.5;
  struct Case
  {
    const char* what;
    double startDegrees;
    double sweepDegrees;
    int s;
    int cachedDraws;
    // Points, not pieces: two for each separate end piece, but five for the small arc, whose four
    // pieces share their inner points.
    size_t endPoints;
  };
  // Worked example, 100 to 190 degrees with 16 points: the segment borders inside the arc are
  // 112.5, 135, 157.5 and 180, so three whole segments go out in one cached draw. The pieces 100
  // to 112.5 and 180 to 190 remain, which makes four end points.
  const Case cases[] = {
    // 16 points: a segment is 22.5 degrees; 10 to 15 degrees lies inside one.
    {"shorter than a segment", 10.0, 5.0, 50, 0, 2},
    {"one push of whole segments", 100.0, 90.0, 50, 1, 4},
    // Plane angle 90 degrees is parameter 0: from 30 to 150 degrees the arc crosses it.
    {"across parameter 0", 30.0, 120.0, 50, 2, 8},
    {"a small arc: four pieces", 10.0, 300.0, 9, 0, 5},
    {"a negative sweep is the rest of the circle", 10.0, -355.0, 50, 0, 2},
  };
  for (const Case& k : cases) {
    // A fresh renderer for each case, so that the draw counter and the line aggregator start empty
    // and the expected numbers are absolute.
    auto renderer = NewRenderer();
    ASSERT_NE(renderer, nullptr);
    Begin(*renderer, 1.0);
    const OdGeVector3d start = OnCircle(c, r, k.startDegrees) - c;
    renderer->DrawCachedArc(c, r, OdGeVector3d::kZAxis, start,
                            k.sweepDegrees * 3.14159265358979323846 / 180.0, k.s, 0, false);
    EXPECT_EQ(renderer->GetCachedCircleDraws(), k.cachedDraws) << k.what;
    const CVyLinesAggregator* lines = renderer->GetLinesAggregator();
    // Fatal on a mismatch, because p[0] and p[1] are read below when two points are expected.
    // Nothing has been flushed so far, so the aggregator still holds the points.
    ASSERT_EQ(lines->GetPointCount(), k.endPoints) << k.what;
    const auto& p = lines->GetPoints();
    // A negative sweep is turned into the remaining part of the circle: 10 degrees with a sweep of
    // -355 ends at 10 + (-355 + 360) = 15, the same piece as in the first case.
    const double end = k.startDegrees + (k.sweepDegrees < 0 ? k.sweepDegrees + 360.0 : k.sweepDegrees);
    if (k.endPoints == 2) {
      // One straight piece from the arc's start to its end.
      EXPECT_EQ(lines->GetIndices(), (std::vector<int32_t>{0, 1})) << k.what;
      // The parameter runs clockwise: the piece goes from the end angle to the start angle.
      EXPECT_TRUE(p[0].isEqualTo(OnCircle(c, r, end), OdGeTol(1e-9)) ||
                  p[0].isEqualTo(OnCircle(c, r, k.startDegrees), OdGeTol(1e-9)))
        << k.what;
      EXPECT_TRUE(p[1].isEqualTo(OnCircle(c, r, end), OdGeTol(1e-9)) ||
                  p[1].isEqualTo(OnCircle(c, r, k.startDegrees), OdGeTol(1e-9)))
        << k.what;
      // The two checks above accept either end of the arc for either point, so a piece collapsed
      // onto one end would pass them; this one rules that out.
      EXPECT_FALSE(p[0].isEqualTo(p[1], OdGeTol(1e-9))) << k.what;
    }
    if (k.endPoints == 5)
      EXPECT_EQ(lines->GetIndices(), (std::vector<int32_t>{0, 1, 1, 2, 2, 3, 3, 4})) << k.what;
    // In the drawing colour.
    for (const uint32_t colour : lines->GetColors())
      EXPECT_EQ(colour, 0xFF0000FFu) << k.what;
    // Every end point lies on the circle.
    for (const OdGePoint3d& q : p)
      EXPECT_NEAR(q.distanceTo(c), r, 1e-9) << k.what;
    renderer->EndUpdate();
  }
}

// Builds a new Traits object and hands it over whole, so apart from the fill type the traits are
// at their defaults. The tests that expect filled areas call it after Begin.
void FillAlways(CVyGLRenderer& renderer)
{
  CVyGsTraitsCalculator::Traits traits;
  traits.fillType = CVyGsTraitsCalculator::kFillAlways;
  renderer.GetVyGsTraitsCalculator().SetTraits(traits);
}

// Pixel (x, y) as normalised coordinates of its centre.
OdGePoint3d At(int x, int y) { return OdGePoint3d(Ndc(x), Ndc(y), 0.0); }

// The return value tells whether the polygon could be drawn, the piece counter how it was split,
// and the probe pixels whether the pieces together cover the right area.
TEST_F(CircleRenderer, APlanarPolygonIsFilledPieceByConvexPiece)
{
  struct Case
  {
    const char* what;
    std::vector<OdGePoint3d> points;
    bool drawn;
    // A range, because a concave polygon can be split in more than one correct way. The L needs at
    // least two convex pieces, and its six corners give at most 6 - 2 = 4 triangles.
    int minPieces;
    int maxPieces;
    // Pixel coordinates in the same system as At. For the L, (40, 15) and (15, 45) lie in its two
    // arms and (15, 15) where they meet; (30, 30) is just past the inner corner at (25, 25), where
    // a fill of the convex hull would show.
    std::vector<std::array<int, 2>> inside;
    std::vector<std::array<int, 2>> outside;
  };
  const Case cases[] = {
    {"a square is one piece",
     {At(10, 10), At(50, 10), At(50, 50), At(10, 50)},
     true,
     1,
     1,
     {{30, 30}, {12, 48}},
     {{5, 5}, {55, 30}}},
    // An L: the notch at the upper right stays empty.
    {"an L is split into convex pieces",
     {At(10, 10), At(50, 10), At(50, 25), At(25, 25), At(25, 50), At(10, 50)},
     true,
     2,
     4,
     {{40, 15}, {15, 45}, {15, 15}},
     {{40, 40}, {30, 30}}},
    {"collinear points have no plane", {At(10, 10), At(30, 10), At(50, 10)}, false, 0, 0, {}, {{30, 30}}},
  };
  for (const Case& c : cases) {
    auto renderer = NewRenderer();
    ASSERT_NE(renderer, nullptr);
    Begin(*renderer, 1.0);
    FillAlways(*renderer);
    const OdGeVector3d normal = OdGeVector3d::kZAxis;
    // The normal is passed even for the collinear points, and the call must still return false: a
    // given normal does not stand in for a missing plane.
    EXPECT_EQ(renderer->fastDrawPolygon(static_cast<OdInt32>(c.points.size()), c.points.data(), &normal),
              c.drawn)
      << c.what;
    EXPECT_GE(renderer->GetConvexPiecesDrawn(), c.minPieces) << c.what;
    EXPECT_LE(renderer->GetConvexPiecesDrawn(), c.maxPieces) << c.what;
    renderer->FlushAggregators();
    for (const auto& q : c.inside)
      EXPECT_EQ(Pixel(q[0], q[1]), kRed) << c.what << " at " << q[0] << "," << q[1];
    for (const auto& q : c.outside)
      EXPECT_EQ(Pixel(q[0], q[1]), kBlack) << c.what << " at " << q[0] << "," << q[1];
    renderer->EndUpdate();
  }
}

// A drawable whose geometry is an L-shaped area and a circle.
class AreaDrawable : public OdGiDrawable
{
public:
  bool worldDraw(OdGiWorldDraw* draw) const override
  {
    const OdGePoint3d l[6] = {At(10, 10), At(50, 10), At(50, 25), At(25, 25), At(25, 50), At(10, 50)};
    draw->geometry().polygon(6, l);
    // One unit is 32 pixels, so the radius is 6 pixels. The circle spans 34 to 46 in both
    // directions and lies in the notch of the L, clear of the filled area.
    draw->geometry().circle(At(40, 40), 6.0 / 32.0, OdGeVector3d::kZAxis);
    return true;
  }
};

TEST_F(CircleRenderer, ADrawablesAreasAndCurvesComeThroughTheConveyor)
{
  auto renderer = NewRenderer();
  ASSERT_NE(renderer, nullptr);
  Begin(*renderer, 1.0);
  FillAlways(*renderer);
  OdStaticRxObject<AreaDrawable> drawable;
  EXPECT_TRUE(renderer->DrawObjectExt(&drawable));
  renderer->FlushAggregators();
  // Two is the least number of convex pieces that can make up the L, so a smaller count would mean
  // that the area did not arrive as a fill.
  EXPECT_GE(renderer->GetConvexPiecesDrawn(), 2);
  EXPECT_EQ(Pixel(40, 15), kRed);
  EXPECT_EQ(Pixel(15, 45), kRed);
  EXPECT_EQ(Pixel(32, 32), kBlack);
  // The circle outside a shape is tessellated, not drawn from the cached circles.
  EXPECT_EQ(renderer->GetCachedCircleDraws(), 0);
  EXPECT_TRUE(Pixel(46, 40) == kRed || Pixel(45, 40) == kRed || Pixel(46, 39) == kRed ||
              Pixel(45, 39) == kRed);
  // The fill setting is still on here, and the circle must stay an outline nevertheless.
  EXPECT_EQ(Pixel(40, 40), kBlack);
  // Inside a shape, a thin circle takes the cached circles.
  renderer->SetShapeDrawing(true);
  // Goes to the conveyor directly with the same centre and radius as the drawable's circle, so the
  // shape flag is what makes the difference to the cached-circle counter.
  renderer->GetConveyor().circleProc(At(40, 40), 6.0 / 32.0, OdGeVector3d::kZAxis);
  EXPECT_EQ(renderer->GetCachedCircleDraws(), 1);
  renderer->SetShapeDrawing(false);
  renderer->EndUpdate();
  // Read after EndUpdate, so that a fault raised while the pass is being closed counts as well.
  EXPECT_EQ(renderer->GetProtocolFaults(), 0);
}

// The aggregators' point counts are read before each flush, since a flush empties them; the pixels
// are read after it. The second renderer starts its pass after the first one has ended.
TEST_F(CircleRenderer, PointsAndBoxesGoToTheAggregatorsAndWideOnesBecomeDots)
{
  auto renderer = NewRenderer();
  ASSERT_NE(renderer, nullptr);
  Begin(*renderer, 1.0);
  const OdGeExtents3d box(At(10, 10), At(20, 30));
  renderer->DrawPoint(At(5, 5), 0xFF0000FFu, false);
  renderer->DrawBox(box, 0xFF0000FFu, false);
  EXPECT_EQ(renderer->GetPointsAggregator()->GetPointCount(), 1u);
  EXPECT_EQ(renderer->GetBoxesAggregator()->GetPointCount(), 4u);
  renderer->FlushAggregators();
  EXPECT_EQ(Pixel(5, 5), kRed);
  EXPECT_EQ(Pixel(10, 20), kRed) << "the box's left side";
  EXPECT_EQ(Pixel(15, 20), kBlack) << "the box's inside";
  // Draw-order depth: beyond the front clip distance a point lies in front of everything.
  renderer->GetViewDrawInfo().m_frontClip = 0.5;
  renderer->GetViewDrawInfo().m_backClip = -0.5;
  renderer->DrawPoint(OdGePoint3d(0, 0, 0.75), 0xFF0000FFu, true);
  // One point and not two: the point drawn earlier left the aggregator with the flush above.
  ASSERT_EQ(renderer->GetPointsAggregator()->GetPointCount(), 1u);
  // The depth is checked when the renderer corrects draw order. The point's 0.75 lies past the
  // front clip distance of 0.5 and must come out as 1.001.
  if (renderer->UseDrawOrderCorrector())
    EXPECT_DOUBLE_EQ(renderer->GetPointsAggregator()->GetPoints()[0].z, 1.001);
  renderer->FlushAggregators();
  renderer->EndUpdate();

  auto wide = NewRenderer();
  ASSERT_NE(wide, nullptr);
  // The value is 4 here instead of 1, and with it both the box and the point must land in the
  // circles aggregator, leaving the boxes aggregator empty.
  Begin(*wide, 4.0);
  wide->DrawBox(box, 0xFF0000FFu, false);
  wide->DrawPoint(At(50, 50), 0xFF0000FFu, false);
  EXPECT_EQ(wide->GetBoxesAggregator()->GetPointCount(), 0u);
  ASSERT_EQ(wide->GetCirclesAggregator()->GetPointCount(), 2u);
  // The expected point borrows its z from the actual one, so the comparison covers x and y alone.
  // The centre of the box is ((10 + 20) / 2, (10 + 30) / 2) = (15, 20).
  EXPECT_TRUE(wide->GetCirclesAggregator()->GetPoints()[0].isEqualTo(
    OdGePoint3d(Ndc(15), Ndc(20), 0.0) + OdGeVector3d(0, 0, wide->GetCirclesAggregator()->GetPoints()[0].z)))
    << "one dot at the box's centre";
  wide->FlushAggregators();
  EXPECT_EQ(Pixel(15, 20), kRed);
  EXPECT_EQ(Pixel(50, 50), kRed);
  EXPECT_EQ(Pixel(10, 10), kBlack);
  wide->EndUpdate();
}

// A drawable showing a 2 x 2 image (bottom row blue, green; top row red, white) over 32 x 32
// pixels from pixel (16, 16).
class ImageDrawable : public OdGiDrawable
{
public:
  ImageDrawable() : m_image(OdGiRasterImageMem::create(2, 2, 24))
  {
    const uint8_t rows[2][6] = {{255, 0, 0, 0, 255, 0}, {0, 0, 255, 255, 255, 255}}; // BGR
    // Copied row by row through scanLine, so the code does not depend on how far apart the rows
    // lie in memory; each row has 2 pixels of 3 bytes.
    for (OdUInt32 y = 0; y < 2; ++y)
      std::copy(rows[y], rows[y] + 6, m_image->scanLine(y));
  }
  bool worldDraw(OdGiWorldDraw* draw) const override
  {
    // The length of one image pixel in drawing units: 16 screen pixels at 32 pixels a unit, which
    // is 0.5. The two vectors below are steps for a single image pixel, not for the whole image.
    const double step = 16.0 / 32.0;
    // Ndc gives the centre of a pixel. Half a pixel is taken off to reach the lower left corner of
    // pixel (16, 16), so the image covers pixels 16 to 47 exactly.
    draw->geometry().rasterImageDc(OdGePoint3d(Ndc(16) - 0.5 / 32.0, Ndc(16) - 0.5 / 32.0, 0.0),
                                   OdGeVector3d(step, 0, 0), OdGeVector3d(0, step, 0), m_image.get());
    return true;
  }

private:
  OdSmartPtr<OdGiRasterImageMem> m_image;
};

TEST_F(CircleRenderer, AnImageIsTexturedWithItsFrameOrShowsItsFrameAlone)
{
  OdStaticRxObject<ImageDrawable> drawable;
  for (const bool images : {true, false}) {
    auto renderer = NewRenderer();
    ASSERT_NE(renderer, nullptr);
    // Set before Begin, so that the pass starts with the choice already made.
    m_info.m_drawImages = images;
    Begin(*renderer, 1.0);
    EXPECT_TRUE(renderer->DrawObjectExt(&drawable));
    renderer->FlushAggregators();
    EXPECT_EQ(renderer->GetTexturedImagesDrawn(), images ? 1 : 0);
    const Rgb blue{0, 0, 255}, green{0, 255, 0}, white{255, 255, 255};
    // The four probes are the centres of the 16 x 16 blocks that the image pixels cover; (24, 24),
    // for example, is in the middle of the block from 16 to 31. A flipped or mirrored image would
    // swap their colours.
    EXPECT_EQ(Pixel(24, 24), images ? blue : kBlack) << images;
    EXPECT_EQ(Pixel(40, 24), images ? green : kBlack) << images;
    EXPECT_EQ(Pixel(24, 40), images ? kRed : kBlack) << images;
    EXPECT_EQ(Pixel(40, 40), images ? white : kBlack) << images;
    // The frame in the drawing colour along the image's left edge.
    EXPECT_TRUE(Pixel(15, 30) == kRed || Pixel(16, 30) == kRed) << images;
    EXPECT_EQ(Pixel(10, 30), kBlack) << images;
    EXPECT_EQ(m_platform->GetGLAPI().GetCurrentTexture2D(), 0u) << "the texture binding is the pass's again";
    // What follows draws in the drawing colour again.
    const OdGePoint3d line[2] = {At(4, 56), At(60, 56)};
    renderer->DrawPolyline(2, line, nullptr, nullptr, -1);
    renderer->FlushAggregators();
    EXPECT_EQ(Pixel(32, 56), kRed) << images;
    renderer->EndUpdate();
  }
}

// A shell of two faces: a square on the left, a triangle on the right.
class ShellDrawable : public OdGiDrawable
{
public:
  bool worldDraw(OdGiWorldDraw* draw) const override
  {
    const OdGePoint3d points[7] = {At(4, 4),  At(28, 4), At(28, 28), At(4, 28),
                                   At(36, 4), At(60, 4), At(36, 28)};
    // Each face is its corner count followed by that many point indices: 4 with 0 to 3, then 3
    // with 4 to 6. The nine entries are (1 + 4) + (1 + 3).
    const OdInt32 faces[9] = {4, 0, 1, 2, 3, 3, 4, 5, 6};
    draw->geometry().shell(7, points, 9, faces);
    return true;
  }
};

TEST_F(CircleRenderer, EveryFaceOfAShellIsFilledAsConvexPieces)
{
  auto renderer = NewRenderer();
  ASSERT_NE(renderer, nullptr);
  Begin(*renderer, 1.0);
  FillAlways(*renderer);
  OdStaticRxObject<ShellDrawable> drawable;
  EXPECT_TRUE(renderer->DrawObjectExt(&drawable));
  renderer->FlushAggregators();
  // Exactly two, because both faces are convex already and must not be split further.
  EXPECT_EQ(renderer->GetConvexPiecesDrawn(), 2);
  EXPECT_EQ(Pixel(16, 16), kRed);
  EXPECT_EQ(Pixel(40, 8), kRed);
  // This pixel is inside the triangle's bounding box but beyond its slanted side, which runs along
  // x + y = 64; 56 + 24 = 80 is past it, while 40 + 8 = 48 above is within.
  EXPECT_EQ(Pixel(56, 24), kBlack) << "beside the triangle";
  EXPECT_EQ(Pixel(32, 40), kBlack);
  renderer->EndUpdate();
}

// "HH" 16 pixels high from pixel (8, 24), in the form with a height and no style.
class TextDrawable : public OdGiDrawable
{
public:
  bool worldDraw(OdGiWorldDraw* draw) const override
  {
    draw->geometry().text(At(8, 24), OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, 0.5, 1.0, 0.0,
                          OdString(L"HH"));
    return true;
  }
};

TEST_F(CircleRenderer, TextOfADrawableIsDrawnInStrokes)
{
  auto renderer = NewRenderer();
  ASSERT_NE(renderer, nullptr);
  Begin(*renderer, 1.0);
  OdStaticRxObject<TextDrawable> drawable;
  EXPECT_TRUE(renderer->DrawObjectExt(&drawable));
  renderer->FlushAggregators();
  // Lit pixels are counted over the area of the two letters instead of probing fixed places, so
  // the test does not depend on the exact shape of the glyphs. Sixteen is about one upright stroke
  // at this height.
  int lit = 0;
  for (int x = 8; x < 40; ++x)
    for (int y = 24; y < 40; ++y)
      lit += Pixel(x, y) == kRed ? 1 : 0;
  EXPECT_GE(lit, 16) << "the strokes of the letters";
  EXPECT_EQ(Pixel(32, 56), kBlack);
  renderer->EndUpdate();
}

// A block: a horizontal line through pixel row 8 from column 8 to 24.
class BlockDrawable : public OdGiDrawable
{
public:
  bool worldDraw(OdGiWorldDraw* draw) const override
  {
    const OdGePoint3d line[2] = {At(8, 8), At(24, 8)};
    draw->geometry().polyline(2, line);
    return true;
  }
};

// The block inserted moved up by 32 pixels, a circle through three points, and an insert of
// itself (a block that holds itself).
class InsertDrawable : public OdGiDrawable
{
public:
  bool worldDraw(OdGiWorldDraw* draw) const override
  {
    // Counts the visits of the nested draws too. Past 1000 the function returns without nesting
    // again, so a renderer that sets no limit fails the test's check instead of exhausting the
    // stack.
    ++calls;
    if (calls > 1000)
      return true;
    draw->geometry().pushModelTransform(OdGeMatrix3d::translation(OdGeVector3d(0, 1.0, 0)));
    draw->geometry().draw(&block);
    // Popped before the circle and the self-insert, so neither is shifted and the offset does not
    // add up from one nesting level to the next.
    draw->geometry().popModelTransform();
    // The three points lie on the circle about (48, 8) with a radius of 8 pixels, which gives the
    // crossing near (56, 8) that the test probes.
    draw->geometry().circle(At(48, 16), At(56, 8), At(48, 0));
    draw->geometry().draw(this);
    return true;
  }
  OdStaticRxObject<BlockDrawable> block;
  mutable int calls = 0;
};

TEST_F(CircleRenderer, NestedDrawablesAreDrawnUnderTheirTransformsAndASelfNestingOneStops)
{
  auto renderer = NewRenderer();
  ASSERT_NE(renderer, nullptr);
  Begin(*renderer, 1.0);
  OdStaticRxObject<InsertDrawable> drawable;
  EXPECT_TRUE(renderer->DrawObjectExt(&drawable));
  renderer->FlushAggregators();
  // Far below the drawable's own cut-off of 1000, so passing means that the renderer ended the
  // nesting.
  EXPECT_LE(drawable.calls, 66) << "nesting stops";
  EXPECT_EQ(Pixel(16, 40), kRed) << "the block moved up";
  EXPECT_EQ(Pixel(16, 8), kBlack);
  EXPECT_TRUE(Pixel(56, 8) == kRed || Pixel(55, 8) == kRed || Pixel(56, 7) == kRed || Pixel(55, 7) == kRed)
    << "the circle through three points";
  EXPECT_EQ(Pixel(48, 8), kBlack) << "its centre";
  renderer->EndUpdate();
  // Stopping the nesting must not be reported as a protocol fault.
  EXPECT_EQ(renderer->GetProtocolFaults(), 0);
}

TEST_F(CircleRenderer, AnArcsWholeSegmentsLieOnItsPartOfTheCircle)
{
  // The upper half of a circle of radius 16 pixels about the centre of the picture.
  for (const int s : {100, 700, 2000}) {
    // By the size table tested above, 100, 700 and 2000 select circles of 32, 128 and 256 points,
    // so the segment ranges of three different cached circles are covered.
    auto renderer = NewRenderer();
    ASSERT_NE(renderer, nullptr);
    Begin(*renderer, 1.0);
    const OdGePoint3d c(Ndc(32), Ndc(32), 0.0);
    // The start vector has length 1 while the radius is 0.5: it gives a direction. A sweep of pi
    // from the x axis leads over the top.
    renderer->DrawCachedArc(c, 0.5, OdGeVector3d::kZAxis, OdGeVector3d(1, 0, 0), 3.14159265358979323846, s, 0,
                            false);
    EXPECT_GE(renderer->GetBufferCircleDraws(), 1) << s;
    renderer->FlushAggregators();
    // Allows one pixel of deviation in both directions, as the exact pixel depends on
    // rasterisation. At 45 degrees the offset is 16 * 0.707 = 11.3 pixels, hence 32 + 11 = 43.
    const auto litNear = [&](int x, int y) {
      for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
          if (Pixel(x + dx, y + dy) == kRed)
            return true;
      return false;
    };
    EXPECT_TRUE(litNear(32, 48)) << s << ": the top";
    EXPECT_TRUE(litNear(43, 43)) << s << ": 45 degrees";
    EXPECT_TRUE(litNear(21, 43)) << s << ": 135 degrees";
    // The mirrored places below the centre would light up if the wrong range of segments were
    // drawn.
    EXPECT_FALSE(litNear(32, 16)) << s << ": the bottom is not part of the arc";
    EXPECT_FALSE(litNear(43, 21)) << s;
    renderer->EndUpdate();
  }
}

TEST_F(CircleRenderer, SeededArcsAndPolygonsOfAnyShapeDrawWithoutFaults)
{
  auto renderer = NewRenderer();
  ASSERT_NE(renderer, nullptr);
  Begin(*renderer, 1.0);
  FillAlways(*renderer);
  // The seed is fixed, so a failing round k can be reproduced by running the test again.
  std::mt19937 random(20261227);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  const double odd[] = {0.0,
                        -0.0,
                        1e-300,
                        1e300,
                        std::numeric_limits<double>::infinity(),
                        std::numeric_limits<double>::quiet_NaN(),
                        2.0 * 3.14159265358979323846,
                        -7.0};
  for (int k = 0; k < 2000; ++k) {
    // Each fifth round takes a special sweep. As 5 and 8 share no factor, k % 8 runs through the
    // entire list: k = 0, 5, 10, 15 pick entries 0, 5, 2 and 7. The radius and the start vector
    // use k / 7 and k / 19 to the same end.
    const double sweep = k % 5 == 0 ? odd[k % 8] : unit(random) * 8.0;
    const double radius = k % 7 == 0 ? odd[(k / 7) % 8] : 0.1 + std::fabs(unit(random));
    const OdGeVector3d normal =
      k % 11 == 0 ? OdGeVector3d() : OdGeVector3d(unit(random), unit(random), unit(random));
    OdGeVector3d start(unit(random), unit(random), unit(random));
    if (k % 19 == 0)
      start.y = odd[(k / 19) % 8];
    // Ranges from -1000 to 1000, so sizes that are zero or negative are handed in as well.
    const int s = static_cast<int>(unit(random) * 1000.0);
    const size_t before = renderer->GetLinesAggregator()->GetPointCount();
    renderer->DrawCachedArc(OdGePoint3d(unit(random), unit(random), 0.0), radius, normal, start, sweep, s, 0,
                            false);
    // At most two end pieces of two points each, or five points of a small arc.
    const size_t added = renderer->GetLinesAggregator()->GetPointCount() - before;
    // Eight points are the result for an arc that crosses parameter 0, as in the case table of the
    // arc test; zero is accepted because degenerate input may draw nothing.
    EXPECT_TRUE(added == 0 || added == 2 || added == 4 || added == 5 || added == 6 || added == 8)
      << k << ": " << added;
    // Flushing has to wait until the added points are counted: emptied in between, the aggregator
    // would hold fewer points than before and the unsigned difference would wrap around.
    if (k % 50 == 0)
      renderer->FlushAggregators();

    // 3 to 14 corners. At least three are needed for the writes to polygon[1] and polygon[2]
    // below.
    std::vector<OdGePoint3d> polygon(3 + static_cast<size_t>(random() % 12));
    // In every third round the corners get random heights, so the polygon is generally not planar;
    // the corners are unordered, so its sides may cross.
    for (OdGePoint3d& p : polygon)
      p = OdGePoint3d(unit(random), unit(random), k % 3 == 0 ? unit(random) : 0.0);
    if (k % 13 == 0)
      polygon[1] = polygon[0];
    if (k % 17 == 0)
      polygon[2].x = odd[(k / 17) % 8];
    // The result is ignored on purpose of the check: refusing such a polygon is acceptable, while
    // a GL error or a broken pass is not.
    renderer->fastDrawPolygon(static_cast<OdInt32>(polygon.size()), polygon.data(), nullptr);
  }
  renderer->FlushAggregators();
  // GL keeps an error flag set until it is read, so this one check speaks for the draws of the
  // whole loop.
  EXPECT_EQ(m_platform->GetCoreFunctions()->glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  renderer->EndUpdate();
  EXPECT_EQ(gl_DrawContext, nullptr) << "the pass ended normally";
}

// A block inserted at zero scale, then a line that must still be drawn.
class FlatInsertDrawable : public OdGiDrawable
{
public:
  bool worldDraw(OdGiWorldDraw* draw) const override
  {
    // A scale of zero makes the matrix singular: all twenty points below fall onto one, and the
    // transform has no inverse.
    draw->geometry().pushModelTransform(OdGeMatrix3d::scaling(0.0));
    const OdGePoint3d line[20] = {At(8, 8),  At(9, 9),  At(10, 8), At(11, 9), At(12, 8), At(13, 9), At(14, 8),
                                  At(15, 9), At(16, 8), At(17, 9), At(18, 8), At(19, 9), At(20, 8), At(21, 9),
                                  At(22, 8), At(23, 9), At(24, 8), At(25, 9), At(26, 8), At(27, 9)};
    draw->geometry().polyline(20, line);
    draw->geometry().popModelTransform();
    return true;
  }
};

TEST_F(CircleRenderer, ADrawableThatCannotBeDrawnLeavesThePassAndItsTransformsAlone)
{
  auto renderer = NewRenderer();
  ASSERT_NE(renderer, nullptr);
  Begin(*renderer, 1.0);
  // The vertices are now transformed on the processor, so the zero scale has to be dealt with by
  // the renderer's own matrix code.
  renderer->DisableHardwareTransformations();
  OdStaticRxObject<FlatInsertDrawable> flat;
  EXPECT_TRUE(renderer->DrawObjectExt(&flat));
  // The drawable counts as drawn, yet exactly one fault is noted; its text is printed if the
  // number differs.
  EXPECT_EQ(renderer->GetProtocolFaults(), 1) << renderer->GetLastProtocolFault();
  // Depth 0 shows that the pushed transform was taken off again despite the fault. Were it left in
  // place, the line drawn next would collapse to a point as well.
  EXPECT_EQ(renderer->GetVyGsMatrixCalculator().GetModelTransformDepth(), 0);
  const OdGePoint3d line[2] = {At(4, 56), At(60, 56)};
  renderer->DrawPolyline(2, line, nullptr, nullptr, -1);
  renderer->FlushAggregators();
  EXPECT_EQ(Pixel(32, 56), kRed);
  renderer->EndUpdate();
  EXPECT_EQ(gl_DrawContext, nullptr);
}
} // namespace
} // namespace noru::test::render
