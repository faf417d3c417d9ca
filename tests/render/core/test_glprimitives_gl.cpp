// The renderer's primitives in a 3.3 core context of Mesa's software driver, read back from a
// framebuffer object: aggregated and direct polylines, filled polygons, thin and wide indexed
// lines with round joints, indexed triangles, and data whose arrays disagree with its counts.
#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "../core/colourmanager.h"
#include "cvyglaggregators.h"
#include "cvyglapicommones.h"
#include "cvyglimplcoreprofile.h"
#include "cvyglplatformcontextimpl.h"
#include "cvyglrenderer.h"
#include "cvyglshadermanager.h"
#include "Gi/GiDrawable.h"
#include "Gi/GiTextStyle.h"
#include "Gi/GiWorldDraw.h"
#include "cvygsgroupeddata.h"
#include "cvygsnodemodifier.h"
#include "cvyviewdrawinfo.h"
#include "gl/gltest.h"
#include "gl/groupeddatamanager.h"

namespace noru::test::render
{
namespace
{

// The picture is kSize pixels square over a field of 2 by 2 units, so a unit is 32 pixels and
// coordinates from -1 to 1 fill it.
constexpr int kSize = 64;
// Centre of pixel row (or column) 32 in normalised coordinates; one pixel is 1/32.
constexpr double kRow = 32.5 / 32.0 - 1.0;
constexpr double kPixel = 1.0 / 32.0;
using Rgb = std::array<int, 3>;
const Rgb kBlack{0, 0, 0};
const Rgb kRed{255, 0, 0};

// Re-exports m_hardware so that a test can choose between preparing the data on the processor and
// leaving that to the GPU.
class Renderer : public CVyGLRendererWithVBO
{
public:
  using CVyGLRendererWithVBO::CVyGLRendererWithVBO;
  using CVyGLRendererWithVBO::m_hardware;
};

template <typename T>
CVyIndexedVertexData::Array<T> Shared(std::vector<T> v)
{
  return std::make_shared<const std::vector<T>>(std::move(v));
}

// Sets points and indices alone. Colours, restart index and selection markers stay unset, so such
// data is drawn in the pen's colour unless the test adds them.
CVyIndexedVertexData Data(CVyIndexedVertexData::Kind kind, std::vector<OdGePoint3d> points,
                          std::vector<OdUInt32> indices)
{
  CVyIndexedVertexData data(kind);
  data.SetPoints(Shared(std::move(points)));
  data.SetIndices(Shared(std::move(indices)));
  return data;
}

class GLPrimitives : public GLCoreContextTest
{
protected:
  // The factory must be in place before the platform context builds its function object. The info
  // filled in here is what Begin hands to each renderer, so a test that changes m_drawMode has to
  // do so before Begin.
  void SetUpContext() override
  {
    CVyGLImplCoreProfile::SetShaderManagerFactory(&makeColourManager);
    m_platform = std::make_unique<CVyGLPlatformContextImpl>(&m_context);
    ASSERT_TRUE(m_platform->GetGLAPIptr());
    ASSERT_TRUE(BindPictureFrameBuffer(kSize, kSize));
    m_info.InitializeOutputSize(kSize, kSize);
    m_info.m_fieldWidth = 2.0;
    m_info.m_fieldHeight = 2.0;
    m_info.m_hardware = true;
    m_info.m_background = 0;
  }

  void TearDown() override
  {
    CVyGLImplCoreProfile::SetShaderManagerFactory(nullptr);
    m_platform.reset();
    GLContextTest::TearDown();
  }

  // Begins a pass on a black picture, drawing in red with the pen width.
  void Begin(Renderer& renderer, double width = 1.0)
  {
    // The pass is opened before anything else because the primitives refuse to draw outside one.
    renderer.BeginUpdate(m_info);
    m_platform->GetGLAPI().ClearBackground(0xFF000000u);
    CVyGLCommonRenderer::PenTraits pen;
    // Red is the low byte and alpha the high one: 0xFF0000FF is opaque red, which Pixel reads back
    // as kRed.
    pen.color = 0xFF0000FFu;
    pen.width = width;
    renderer.ApplyTraits(pen);
    // A core context refuses line widths above 1 with an error the primitives do not depend on.
    m_platform->GetCoreFunctions()->glGetError();
  }

  // Maps a field position to the pixel that contains it by truncation: y = kRow gives 1.015625 / 2
  // * 64 = 32.5, so row 32. Positions must be at least -1 and below 1, as 1.0 would give column
  // 64, past the picture. Alpha is left out of the result.
  Rgb Pixel(double x, double y)
  {
    unsigned char rgba[4] = {};
    m_platform->GetCoreFunctions()->glReadPixels(static_cast<int>((x + 1.0) / 2.0 * kSize),
                                                 static_cast<int>((y + 1.0) / 2.0 * kSize), 1, 1, GL_RGBA,
                                                 GL_UNSIGNED_BYTE, rgba);
    return {rgba[0], rgba[1], rgba[2]};
  }

  std::unique_ptr<CVyGLPlatformContextImpl> m_platform;
  CVyViewDrawInfo m_info;
};

// Spreads the points evenly from x = -0.9 to 0.9 along the centre of pixel row 32. The step
// divides by count - 1, so count must be at least 2.
std::vector<OdGePoint3d> RowPolyline(int count)
{
  std::vector<OdGePoint3d> points;
  for (int i = 0; i < count; ++i)
    points.emplace_back(-0.9 + 1.8 * i / (count - 1), kRow, 0.0);
  return points;
}

// Fifteen points are collected as 14 separate segments, hence 28 indices, and appear after a
// flush; sixteen bypass the aggregator. Both settings of m_hardware must give the same split.
TEST_F(GLPrimitives, AThinPolylineOfSixteenPointsGoesDirectAndOfFifteenToTheLineAggregator)
{
  for (const bool hardware : {true, false}) {
    Renderer renderer(m_platform.get(), false);
    Begin(renderer);
    renderer.m_hardware = hardware;
    const auto fifteen = RowPolyline(15);
    renderer.DrawPolyline(15, fifteen.data(), nullptr, nullptr, -1);
    ASSERT_NE(renderer.GetLinesAggregator(), nullptr);
    EXPECT_EQ(renderer.GetLinesAggregator()->GetPointCount(), 15u) << hardware;
    EXPECT_EQ(renderer.GetLinesAggregator()->GetIndices().size(), 28u);
    EXPECT_EQ(Pixel(0.0, kRow), kBlack) << "collected, not drawn yet";
    renderer.FlushAggregators();
    EXPECT_TRUE(renderer.GetLinesAggregator()->IsEmpty());
    EXPECT_EQ(Pixel(0.0, kRow), kRed) << hardware;

    m_platform->GetGLAPI().ClearBackground(0xFF000000u);
    const auto sixteen = RowPolyline(16);
    renderer.DrawPolyline(16, sixteen.data(), nullptr, nullptr, -1);
    EXPECT_TRUE(renderer.GetLinesAggregator()->IsEmpty()) << hardware;
    EXPECT_EQ(Pixel(0.0, kRow), kRed) << "drawn at once";
    EXPECT_EQ(Pixel(0.0, 0.5), kBlack);
    renderer.EndUpdate();
    EXPECT_EQ(m_platform->GetCoreFunctions()->glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  }
}

// A width of 3 sends the point to the circles aggregator with that size, a width of 1 to the
// points aggregator as one pixel. The position (kRow, kRow) is the centre of pixel (32, 32), so
// small rounding errors cannot move the dot to a neighbour.
TEST_F(GLPrimitives, ASinglePointBecomesADotAsWideAsTheLineOrAPixel)
{
  struct Case
  {
    double width;
    size_t circles;
    size_t points;
  };
  for (const Case c : {Case{3.0, 1, 0}, Case{1.0, 0, 1}}) {
    Renderer renderer(m_platform.get(), false);
    Begin(renderer, c.width);
    const OdGePoint3d point(kRow, kRow, 0.0);
    renderer.DrawPolyline(1, &point, nullptr, nullptr, -1);
    EXPECT_EQ(renderer.GetCirclesAggregator()->GetPointCount(), c.circles) << c.width;
    EXPECT_EQ(renderer.GetPointsAggregator()->GetPointCount(), c.points) << c.width;
    if (c.circles) {
      EXPECT_EQ(renderer.GetCirclesAggregator()->GetSizes().front(), 3.0f);
    }
    renderer.EndUpdate(); // flushes
    EXPECT_EQ(Pixel(kRow, kRow), kRed) << c.width;
  }
}

TEST_F(GLPrimitives, AggregatorsFlushAtTheirLimitAndOffsetTheIndicesOfEachPush)
{
  Renderer renderer(m_platform.get(), false);
  Begin(renderer);
  CVyPointsAggregator& points = *renderer.GetPointsAggregator();
  for (int i = 0; i < 1023; ++i)
    points.PushPoint(OdGePoint3d(0, 0, 0), 0xFF0000FFu, false);
  EXPECT_EQ(points.GetPointCount(), 1023u);
  points.PushPoint(OdGePoint3d(0, 0, 0), 0xFF0000FFu, false);
  EXPECT_TRUE(points.IsEmpty()) << "the 1024th point flushes";

  // With flushing off the batch grows past the limit; a skipped push then flushes it.
  renderer.FlushEnabled(false);
  for (int i = 0; i < 1030; ++i)
    points.PushPoint(OdGePoint3d(0, 0, 0), 0xFF0000FFu, false);
  EXPECT_EQ(points.GetPointCount(), 1030u);
  renderer.FlushEnabled(true);
  // The last argument marks the push as skipped: it adds no point but still runs the limit check,
  // which finds 1030 waiting points and flushes.
  points.PushPoint(OdGePoint3d(0, 0, 0), 0, true);
  EXPECT_TRUE(points.IsEmpty());

  CVyLinesAggregator& lines = *renderer.GetLinesAggregator();
  const auto seven = RowPolyline(7);
  lines.PushPolyline(seven.data(), 7, 0xFF0000FFu);
  const int32_t pair[] = {0, 2};
  // Seven points are already in the batch, so the indices 0 and 2 of this push must be stored as 7
  // and 9. The polyline before gave 6 segments, 12 indices, and this pair makes 14.
  lines.PushLines(seven.data(), 3, pair, 2, 0xFF0000FFu);
  ASSERT_EQ(lines.GetIndices().size(), 14u);
  EXPECT_EQ(lines.GetIndices()[12], 7);
  EXPECT_EQ(lines.GetIndices()[13], 9);
  // Three points are pushed, so 3 is one past the last valid index. The push is refused as a
  // whole: the count stays at 7 + 3 = 10.
  const int32_t outside[] = {0, 3};
  lines.PushLines(seven.data(), 3, outside, 2, 0xFF0000FFu);
  EXPECT_EQ(lines.GetPointCount(), 10u) << "an index past the pushed points is refused";
  lines.PushPolyline(seven.data(), 1, 0xFF0000FFu);
  EXPECT_EQ(lines.GetPointCount(), 11u);
  EXPECT_EQ(lines.GetIndices().size(), 14u) << "one point makes no segment";

  CVyBoxesAggregator& frames = *renderer.GetFramesAggregator();
  frames.PushBox(nullptr, 0xFF0000FFu);
  EXPECT_TRUE(frames.IsEmpty());
  renderer.EndUpdate();
}

// The strip zigzags across the convex polygon: P0 P1 P4 P2 P3 gives the triangles 0-1-4, 1-4-2 and
// 4-2-3, which together cover the pentagon. The unfilled round shows that the outline is drawn by
// itself.
TEST_F(GLPrimitives, AFilledPentagonDrawsItsOutlineThenAStripP0P1P4P2P3)
{
  const std::vector<OdGePoint3d> pentagon = {
    {0.0, 0.8, 0}, {0.76, 0.25, 0}, {0.47, -0.65, 0}, {-0.47, -0.65, 0}, {-0.76, 0.25, 0}};
  for (const bool filled : {true, false}) {
    Renderer renderer(m_platform.get(), false);
    Begin(renderer);
    CVyGsTraitsCalculator::Traits traits;
    traits.fillType = filled ? CVyGsTraitsCalculator::kFillAlways : CVyGsTraitsCalculator::kFillNever;
    renderer.GetVyGsTraitsCalculator().SetTraits(traits);
    renderer.DrawPolygon(5, pentagon.data(), nullptr);
    EXPECT_EQ(Pixel(0.0, 0.0), filled ? kRed : kBlack) << filled;
    EXPECT_EQ(Pixel(0.9, 0.9), kBlack);
    EXPECT_EQ(Pixel(0.0, -0.65 + kPixel * 0.5), kRed) << "the outline's bottom edge";
    if (filled) {
      // GetSegmentPoints still holds the vertices of the last strip, which lets the order be
      // checked as well as the pixels.
      const auto& strip = renderer.GetSegmentPoints();
      ASSERT_EQ(strip.size(), 5u);
      const int order[] = {0, 1, 4, 2, 3};
      for (int k = 0; k < 5; ++k)
        EXPECT_TRUE(strip[k].isEqualTo(pentagon[order[k]])) << k;
    }
    // No points is an error, not a crash.
    const int faults = renderer.GetProtocolFaults();
    renderer.DrawPolygon(0, pentagon.data(), nullptr);
    EXPECT_EQ(renderer.GetProtocolFaults(), faults + 1);
    renderer.EndUpdate();
  }
}

// The expected segment count is the width cut to a whole number, but at least 3: 1.0 and 3.9 give
// 3, 10.0 gives 10. For width 10 the buffer then holds 2 * 3 * 10 + 6 = 66 points, for the others
// 24.
TEST_F(GLPrimitives, AWideLineHasRoundJointsOfOneSegmentPerPixelOfWidth)
{
  // Declared outside the loop so that it outlives the renderers, which are given just a pointer to
  // it.
  GroupedDataManager manager(m_platform.get());
  // From (-0.5, y) to (0.5, y) through the centres of pixel row 32.
  auto line = std::make_shared<CVyGsGroupedData>();
  line->m_points = Shared(std::vector<OdGePoint3d>{{-0.5, kRow, 0}, {0.5, kRow, 0}});
  line->m_colors = Shared(std::vector<uint32_t>(2, 0xFF0000FFu));
  line->m_indices = Shared(std::vector<uint32_t>{0, 1});
  line->m_kind = CVyIndexedVertexData::kLines;
  manager.AddNode(0, line);
  struct Case
  {
    double width;
    size_t segments;
  };
  for (const Case c : {Case{1.0, 3}, Case{3.9, 3}, Case{10.0, 10}}) {
    Renderer renderer(m_platform.get(), false);
    renderer.SetGroupedDataManager(&manager);
    m_info.m_drawMode = CVyViewDrawInfo::kDrawLineweights;
    Begin(renderer, c.width);
    const OdGeExtents3d extents(OdGePoint3d(-1, -1, 0), OdGePoint3d(1, 1, 0));
    // Through the renderer's dispatch: wide lines are not drawn from the buffers.
    renderer.DrawGroupedData(*line, line->GetFullOffset(), false, &extents, nullptr);
    EXPECT_EQ(renderer.GetBufferDraws(), 0);
    // A fan of s triangles at each of the two joints, two triangles for the segment.
    EXPECT_EQ(renderer.GetSegmentPoints().size(), 2 * 3 * c.segments + 6) << c.width;
    if (c.segments == 10) {
      // Half of 10 pixels is 5, so a row 4 above the centre is covered and one 6 above is not. The
      // corner probe lies at least 4 pixels out both ways, farther than 5 from the end point, so a
      // round end leaves it black where a square one would paint it.
      EXPECT_EQ(Pixel(0.0, kRow + 4 * kPixel), kRed) << "10 pixels wide";
      EXPECT_EQ(Pixel(0.0, kRow + 6 * kPixel), kBlack);
      EXPECT_EQ(Pixel(0.5 + 3 * kPixel, kRow), kRed) << "a round end past the last point";
      EXPECT_EQ(Pixel(0.5 + 4 * kPixel, kRow + 4 * kPixel), kBlack) << "no square corner";
    }
    renderer.EndUpdate();
  }
  m_info.m_drawMode = 0;
  EXPECT_EQ(m_platform->GetCoreFunctions()->glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GLPrimitives, WithoutAProgramForTrianglesNoWideLineIsDrawnAndTheCallSaysSo)
{
  Renderer renderer(m_platform.get(), false);
  Begin(renderer, 10.0);
  // Stops the shaders after Begin, so the pass is open and the missing program is what causes the
  // refusal. The false return tells the caller that nothing was drawn, and no band vertices are
  // left behind.
  m_platform->GetGLAPI().GetShaderManager()->StopShaders();
  CVyIndexedVertexData data =
    Data(CVyIndexedVertexData::kLineStrip, {{-0.5, kRow, 0}, {0.5, kRow, 0}}, {0, 1});
  EXPECT_FALSE(renderer.drawLineStripeIndexedLW(data, nullptr, nullptr));
  EXPECT_TRUE(renderer.GetSegmentPoints().empty());
  EXPECT_EQ(Pixel(0.0, kRow), kBlack);
  renderer.EndUpdate();
}

TEST_F(GLPrimitives, ThinIndexedLinesAndTrianglesDrawOnBothPathsAndInconsistentArraysAreRefused)
{
  for (const bool hardware : {true, false}) {
    Renderer renderer(m_platform.get(), false);
    Begin(renderer);
    renderer.m_hardware = hardware;
    // A strip with a restart: the gap between x = -0.3 and x = 0.3 stays empty.
    CVyIndexedVertexData strip =
      Data(CVyIndexedVertexData::kLineStrip,
           {{-0.9, kRow, 0}, {-0.3, kRow, 0}, {0.3, kRow, 0}, {0.9, kRow, 0}}, {0, 1, 0xFFFFFFFFu, 2, 3});
    // The index list is 0, 1, restart, 2, 3: the marker ends one strip and starts the next, so no
    // segment joins points 1 and 2.
    strip.SetRestartIndex(0xFFFFFFFFu);
    renderer.DrawLinesIndexed(strip, nullptr, nullptr);
    EXPECT_EQ(Pixel(-0.6, kRow), kRed) << hardware;
    EXPECT_EQ(Pixel(0.6, kRow), kRed) << hardware;
    EXPECT_EQ(Pixel(0.0, kRow), kBlack) << hardware;

    CVyIndexedVertexData quad =
      Data(CVyIndexedVertexData::kTriangles, {{-0.9, 0.2, 0}, {-0.1, 0.2, 0}, {-0.1, 0.8, 0}, {-0.9, 0.8, 0}},
           {0, 1, 2, 0, 2, 3});
    // The alpha byte of these colours is zero; the quad must come out in full green all the same.
    quad.SetColors(Shared(std::vector<OdUInt32>(4, 0x0000FF00u)));
    renderer.DrawTrianglesIndexed(quad, nullptr, nullptr);
    EXPECT_EQ(Pixel(-0.5, 0.5), (Rgb{0, 255, 0})) << "vertex colours draw opaque: " << hardware;

    // An index past the vertices: refused with an error, nothing read past the arrays.
    m_platform->GetGLAPI().ClearBackground(0xFF000000u);
    const int faults = renderer.GetProtocolFaults();
    // Index 7 points past two vertices, and below, indices 1 and 2 point past a single one. Each
    // call counts one fault and leaves the freshly cleared picture black.
    CVyIndexedVertexData bad = Data(CVyIndexedVertexData::kLines, {{-0.9, kRow, 0}, {0.9, kRow, 0}}, {0, 7});
    renderer.DrawLinesIndexed(bad, nullptr, nullptr);
    CVyIndexedVertexData badTriangles = Data(CVyIndexedVertexData::kTriangles, {{0, 0, 0}}, {0, 1, 2});
    renderer.DrawTrianglesIndexed(badTriangles, nullptr, nullptr);
    EXPECT_EQ(renderer.GetProtocolFaults(), faults + 2);
    EXPECT_EQ(Pixel(0.0, kRow), kBlack);
    renderer.EndUpdate();
  }
}

// A strip of four points is unrolled to the segments 0-1, 1-2 and 2-3, six vertices in all. Output
// vertex 3 is the end of the second segment, source vertex 2, so it carries colour 3.
TEST_F(GLPrimitives, SoftwarePreparationMakesSeparateSegmentsOfAStrip)
{
  Renderer renderer(m_platform.get(), false);
  Begin(renderer);
  CVyIndexedVertexData strip =
    Data(CVyIndexedVertexData::kLineStrip, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {0, 1, 2, 3});
  strip.SetColors(Shared(std::vector<OdUInt32>{1, 2, 3, 4}));
  const CVyIndexedVertexData lines = renderer.PrepareVertexDataSoftware(strip, false, nullptr, 0);
  EXPECT_EQ(lines.GetKind(), CVyIndexedVertexData::kLines);
  EXPECT_EQ(lines.GetVertexCount(), 6u) << "three segments of two ends";
  EXPECT_EQ(lines.GetIndexCount(), 6u);
  EXPECT_TRUE(lines.IsValid());
  ASSERT_NE(lines.GetColors(), nullptr);
  EXPECT_EQ(lines.GetColors()[3], 3u) << "each end keeps its vertex colour";
  EXPECT_EQ(lines.GetPoints()[0].z, 0.0) << "the default draw order";
  // A moved selection is drawn at its modifier's draw-order shift.
  const CVyGsNodeModifier moved(OdGeMatrix3d::translation(OdGeVector3d(1, 0, 0)), 0.25f);
  // The list is made from pointers, so moved has to stay alive while it is used. The first point
  // (0, 0, 0) comes out as (1, 0, 0.25): x from the translation, z from the draw-order shift.
  const CVyModifierTransformations modifiers({&moved});
  const CVyIndexedVertexData placed = renderer.PrepareVertexDataSoftware(strip, false, &modifiers, 0);
  EXPECT_DOUBLE_EQ(placed.GetPoints()[0].x, 1.0);
  EXPECT_DOUBLE_EQ(placed.GetPoints()[0].z, 0.25);
  renderer.EndUpdate();
}

// The quality is the text height in pixels, held within 1 to 100: 20 stays 20, 0.3 rises to 1 and
// 500 falls to 100. The upper-case extension in the first style must be taken as TrueType too.
TEST_F(GLPrimitives, TrueTypeTextTakesItsQualityFromItsHeightOnScreenAndDrawsOnePixelStrokes)
{
  Renderer renderer(m_platform.get(), false);
  Begin(renderer, 4.0);
  struct Case
  {
    double pixels;
    int quality;
  };
  for (const Case c : {Case{20.0, 20}, Case{0.3, 1}, Case{500.0, 100}}) {
    OdGiTextStyle style;
    style.setFileName(OdString(L"arial.TTF"));
    style.setTextSize(c.pixels * kPixel); // 32 pixels a unit
    renderer.DrawText(OdGePoint3d(-0.9, -0.9, 0), OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, L"H", -1, false,
                      &style);
    EXPECT_EQ(renderer.GetTextQuality(), c.quality) << c.pixels;
    EXPECT_EQ(m_platform->GetGLAPI().Traits().m_lineWidth, 4.0f) << "the pen's width is back";
  }
  // The strokes of a tall H reach the picture.
  OdGiTextStyle style;
  style.setFileName(OdString(L"arial.ttf"));
  style.setTextSize(1.5);
  m_platform->GetGLAPI().ClearBackground(0xFF000000u);
  renderer.DrawText(OdGePoint3d(-0.5, -0.7, 0), OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, L"HHH", 3, false,
                    &style);
  renderer.FlushAggregators();
  int lit = 0;
  // Steps one pixel at a time along row 32. Three letters H have six uprights, so asking for three
  // lit columns leaves room for strokes that rasterise unevenly.
  for (double x = -0.9; x < 0.9; x += kPixel)
    lit += Pixel(x, 0.0) == kRed ? 1 : 0;
  EXPECT_GE(lit, 3) << "the uprights of the letters cross the middle row";
  renderer.EndUpdate();
  // The forward-compatible core context refuses line widths above 1; the renderer sets them all
  // the same (wide lines are drawn as bands), and nothing else may fail.
  ExpectOnlyGLErrors({GL_INVALID_VALUE}, "wide lines set");
}

// The line spans -0.2 to 0.2; shifted by half a unit it covers -0.7 to -0.3 and 0.3 to 0.7. An
// unplaced copy would cross x = 0, so a black pixel there shows that the null entry between the
// two was skipped.
TEST_F(GLPrimitives, EveryModifierEntryDrawsItsOwnInstanceOfWideAndThinLines)
{
  const CVyGsNodeModifier left(OdGeMatrix3d::translation(OdGeVector3d(-0.5, 0, 0)));
  const CVyGsNodeModifier right(OdGeMatrix3d::translation(OdGeVector3d(0.5, 0, 0)));
  const OdGeExtents3d extents(OdGePoint3d(-0.2, kRow, 0), OdGePoint3d(0.2, kRow + 0.1, 0));
  for (const double width : {1.0, 6.0}) {
    Renderer renderer(m_platform.get(), false);
    m_info.m_drawMode = width > 1.0 ? CVyViewDrawInfo::kDrawLineweights : 0;
    Begin(renderer, width);
    // Placed on the processor: the test's program does not read the model-view.
    renderer.m_hardware = false;
    CVyIndexedVertexData line = Data(CVyIndexedVertexData::kLines, {{-0.2, kRow, 0}, {0.2, kRow, 0}}, {0, 1});
    CVyModifierTransformations modifiers({&left, nullptr, &right});
    renderer.DrawLinesIndexed(line, &extents, &modifiers);
    EXPECT_EQ(Pixel(-0.5, kRow), kRed) << width;
    EXPECT_EQ(Pixel(0.5, kRow), kRed) << width;
    EXPECT_EQ(Pixel(0.0, kRow), kBlack) << "the data itself is not drawn unplaced: " << width;
    // Only null entries: nothing at all.
    m_platform->GetGLAPI().ClearBackground(0xFF000000u);
    // A list with just a null entry differs from passing no list: no list draws the data once
    // where it stands, while this one draws nothing.
    CVyModifierTransformations none({nullptr});
    renderer.DrawLinesIndexed(line, &extents, &none);
    EXPECT_EQ(Pixel(0.0, kRow), kBlack) << width;
    renderer.EndUpdate();
  }
  m_info.m_drawMode = 0;
}

TEST_F(GLPrimitives, TheMarkerFilterNarrowsThinLinesToTheSegmentsOfItsMarkers)
{
  Renderer renderer(m_platform.get(), false);
  Begin(renderer);
  renderer.m_hardware = false;
  CVyIndexedVertexData lines =
    Data(CVyIndexedVertexData::kLines, {{-0.9, kRow, 0}, {-0.4, kRow, 0}, {0.4, kRow, 0}, {0.9, kRow, 0}},
         {0, 1, 2, 3});
  // One marker per index: the segment 0-1 belongs to marker 5 and 2-3 to marker 6, so a filter of
  // 6 keeps the right-hand one.
  lines.SetSelectionMarkers(Shared(std::vector<OdGsMarker>{5, 5, 6, 6}));
  renderer.m_markerFilter = {6};
  renderer.DrawLinesIndexed(lines, nullptr, nullptr);
  EXPECT_EQ(Pixel(-0.6, kRow), kBlack);
  EXPECT_EQ(Pixel(0.6, kRow), kRed);
  // Fewer markers than indices: refused before anything is read.
  const int faults = renderer.GetProtocolFaults();
  lines.SetSelectionMarkers(Shared(std::vector<OdGsMarker>{6}));
  renderer.DrawLinesIndexed(lines, nullptr, nullptr);
  EXPECT_EQ(renderer.GetProtocolFaults(), faults + 1);
  renderer.EndUpdate();
}

// A drawable that draws a filled square on the left and tall TrueType text on the right.
class SquareAndText : public OdGiDrawable
{
public:
  // Reference counting does nothing because the test keeps the drawable on the stack; a counting
  // release could try to delete it.
  void addRef() override {}
  void release() override {}
  // Returning true tells the framework that the drawing does not depend on the viewport, so no
  // separate drawing per viewport is needed.
  bool worldDraw(OdGiWorldDraw* draw) const override
  {
    const OdGePoint3d square[4] = {{-0.9, -0.4, 0}, {-0.1, -0.4, 0}, {-0.1, 0.4, 0}, {-0.9, 0.4, 0}};
    draw->geometry().polygon(4, square);
    OdGiTextStyle style;
    style.setFileName(OdString(L"arial.ttf"));
    style.setTextSize(1.5);
    draw->geometry().text(OdGePoint3d(0.3, -0.7, 0), OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, L"III", 3,
                          false, &style);
    return true;
  }
};

TEST_F(GLPrimitives, ADrawablesPolygonsAndTextReachTheRendererThroughTheFrameworksDrawing)
{
  Renderer renderer(m_platform.get(), false);
  Begin(renderer);
  CVyGsTraitsCalculator::Traits traits;
  traits.fillType = CVyGsTraitsCalculator::kFillAlways;
  renderer.GetVyGsTraitsCalculator().SetTraits(traits);
  SquareAndText drawable;
  EXPECT_TRUE(renderer.DrawObjectExt(&drawable));
  renderer.FlushAggregators();
  EXPECT_EQ(Pixel(-0.5, 0.0), kRed) << "the polygon is filled";
  EXPECT_GT(renderer.GetTextQuality(), 0) << "the text went through the renderer";
  int lit = 0;
  // Starts at x = 0, right of the square's edge at -0.1, so lit pixels can come from the text
  // alone.
  for (double x = 0.0; x < 1.0; x += kPixel)
    lit += Pixel(x, 0.0) == kRed ? 1 : 0;
  EXPECT_GE(lit, 1) << "the strokes of the text";
  renderer.EndUpdate();
}

// Opaque red shows through its boundaries. At alpha 0x80 the boundaries are left out, unless
// m_degeneratedTrianglesFix is set and the extents, here of zero height, say that the shape is
// thinner than a pixel.
TEST_F(GLPrimitives, OpaqueTrianglesDrawTheirBoundariesAndTranslucentOnesOnlyWhenLessThanAPixel)
{
  // Three points on one pixel row: the triangle covers no pixel, only its boundaries show.
  const OdGeExtents3d flat(OdGePoint3d(-0.9, kRow, 0), OdGePoint3d(0.9, kRow, 0));
  struct Case
  {
    uint32_t color;
    bool fix;
    bool shown;
  };
  for (const Case c :
       {Case{0xFF0000FFu, false, true}, Case{0x800000FFu, false, false}, Case{0x800000FFu, true, true}}) {
    Renderer renderer(m_platform.get(), false);
    Begin(renderer);
    CVyGLCommonRenderer::PenTraits pen;
    pen.color = c.color;
    renderer.ApplyTraits(pen);
    renderer.m_degeneratedTrianglesFix = c.fix;
    CVyIndexedVertexData sliver =
      Data(CVyIndexedVertexData::kTriangles, {{-0.9, kRow, 0}, {0.9, kRow, 0}, {0.0, kRow, 0}}, {0, 1, 2});
    renderer.DrawTrianglesIndexed(sliver, &flat, nullptr);
    EXPECT_EQ(Pixel(0.5, kRow), c.shown ? kRed : kBlack) << std::hex << c.color << " fix " << c.fix;
    renderer.EndUpdate();
  }
}

// At width 10 a joint is 10 triangles, 30 points, and a segment 2 triangles, 6 points. The broken
// strip gives 4 * 30 + 2 * 6 = 132. The closed strip expects 4 joints for 3 vertices, as the
// returning index adds one, which makes 138.
TEST_F(GLPrimitives, WideLinesGetOneJointPerDistinctVertexAndNoneForRestarts)
{
  constexpr OdUInt32 kRestart = 0xFFFFFFFFu;
  const OdGePoint3d a(-0.6, 0, 0), b(-0.2, 0, 0), c(0.2, 0, 0), d(0.6, 0, 0);
  struct Case
  {
    const char* what;
    CVyIndexedVertexData::Kind kind;
    std::vector<OdGePoint3d> points;
    std::vector<OdUInt32> indices;
    size_t joints;
    size_t segments;
  };
  const Case cases[] = {
    {"strip broken by a restart",
     CVyIndexedVertexData::kLineStrip,
     {a, b, c, d},
     {0, 1, kRestart, 2, 3},
     4,
     2},
    {"one vertex twice", CVyIndexedVertexData::kLines, {a}, {0, 0}, 1, 1},
    {"coincident points", CVyIndexedVertexData::kLines, {a, a}, {0, 1}, 1, 1},
    {"closed strip", CVyIndexedVertexData::kLineStrip, {a, b, c}, {0, 1, 2, 0}, 4, 3},
  };
  Renderer renderer(m_platform.get(), false);
  Begin(renderer, 10.0);
  for (const Case& t : cases) {
    CVyIndexedVertexData data = Data(t.kind, t.points, t.indices);
    if (t.kind == CVyIndexedVertexData::kLineStrip)
      data.SetRestartIndex(kRestart);
    // One renderer serves all cases, so each call must start its point buffer afresh; leftovers
    // would break the exact counts.
    ASSERT_TRUE(renderer.drawLineStripeIndexedLW(data, nullptr, nullptr)) << t.what;
    // Ten triangles a joint, two a segment.
    EXPECT_EQ(renderer.GetSegmentPoints().size(), t.joints * 30 + t.segments * 6) << t.what;
  }
  renderer.EndUpdate();
}

// No BeginUpdate has run on this renderer. Each of the five calls must count one fault, even
// though the arrays they pass are consistent.
TEST_F(GLPrimitives, PrimitivesOutsideAPassAreRefusedWithAnError)
{
  Renderer renderer(m_platform.get(), false);
  const OdGePoint3d square[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  renderer.DrawPolygon(4, square, nullptr);
  renderer.DrawFrame(4, square);
  renderer.DrawPolyline(4, square, nullptr, nullptr, -1);
  renderer.DrawLinesIndexed(Data(CVyIndexedVertexData::kLines, {square[0], square[1]}, {0, 1}), nullptr,
                            nullptr);
  renderer.DrawTrianglesIndexed(
    Data(CVyIndexedVertexData::kTriangles, {square[0], square[1], square[2]}, {0, 1, 2}), nullptr, nullptr);
  EXPECT_EQ(renderer.GetProtocolFaults(), 5);
}

TEST_F(GLPrimitives, FramesWaitInTheFrameAggregatorUnlessPreviewedAndTranslucentLinesGoDirect)
{
  // Corners at pixel centres.
  const double e = 0.5 + kPixel * 0.5;
  // With e = 0.515625 the bottom edge falls on the centre of pixel row 15, as (1 - 0.515625) * 32
  // = 15.5, so small rounding errors do not move it to another row.
  const OdGePoint3d frame[4] = {{-e, -e, 0}, {e, -e, 0}, {e, e, 0}, {-e, e, 0}};
  {
    Renderer renderer(m_platform.get(), false);
    Begin(renderer);
    renderer.DrawFrame(4, frame);
    EXPECT_EQ(renderer.GetFramesAggregator()->GetPointCount(), 4u);
    EXPECT_EQ(renderer.GetFramesAggregator()->GetIndices().size(), 8u);
    renderer.FlushAggregators();
    EXPECT_EQ(Pixel(0.0, -e), kRed) << "the bottom edge";
    // A selection preview draws the frame as a polyline.
    renderer.GetViewDrawInfo().m_drawMode |= CVyGLCommonRenderer::kDrawSelectionPreview;
    renderer.DrawFrame(4, frame);
    EXPECT_TRUE(renderer.GetFramesAggregator()->IsEmpty());
    EXPECT_EQ(renderer.GetLinesAggregator()->GetPointCount(), 4u);
    renderer.EndUpdate();
  }
  Renderer renderer(m_platform.get(), false);
  Begin(renderer);
  CVyGLCommonRenderer::PenTraits pen;
  pen.color = 0x800000FFu;
  renderer.ApplyTraits(pen);
  const OdGePoint3d two[2] = {{-0.9, kRow, 0}, {0.9, kRow, 0}};
  renderer.DrawPolyline(2, two, nullptr, nullptr, -1);
  EXPECT_TRUE(renderer.GetLinesAggregator()->IsEmpty()) << "translucent lines are drawn at once";
  // Half-transparent red over black need not read as full red, so the test asks just for a pixel
  // that is not black.
  EXPECT_NE(Pixel(0.0, kRow), kBlack);
  renderer.EndUpdate();
}

// The pen is one pixel wide, so the wide path here comes from the draw mode alone, with the
// smallest joint of 3 triangles: 2 * 9 + 6 = 24 points. The draw mode must be in m_info before
// Begin, while m_noHighlightThickening still works when set after it.
TEST_F(GLPrimitives, ThickenedDrawModesTakeTheWidePathUnlessThickeningIsOff)
{
  for (const bool noThickening : {false, true}) {
    Renderer renderer(m_platform.get(), false);
    m_info.m_drawMode = CVyViewDrawInfo::kDrawTransparency;
    Begin(renderer);
    renderer.m_noHighlightThickening = noThickening;
    renderer.DrawLinesIndexed(Data(CVyIndexedVertexData::kLines, {{-0.5, kRow, 0}, {0.5, kRow, 0}}, {0, 1}),
                              nullptr, nullptr);
    // Wide: two joints of three triangles and the segment's two; thin: the segment's two ends,
    // prepared on the processor (no extents to vouch for the GPU's precision).
    EXPECT_EQ(renderer.GetSegmentPoints().size(), noThickening ? 2u : 24u) << noThickening;
    EXPECT_EQ(Pixel(0.0, kRow), kRed) << noThickening;
    renderer.EndUpdate();
  }
  m_info.m_drawMode = 0;
}

} // namespace
} // namespace noru::test::render
