// The renderer of the shader-based profiles in a 3.3 core context of Mesa's software driver:
// grouped line and triangle nodes drawn from the vertex buffer storage into a framebuffer
// object, the selection preview's traits, and the precision tests that move vertex
// transformation to the processor.
#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "colourmanager.h"
#include "cvyglapicommones.h"
#include "cvyglimplcoreprofile.h"
#include "cvyglplatformcontextimpl.h"
#include "cvyglrenderer.h"
#include "cvyglshadermanager.h"
#include "cvyglshaderprogram.h"
#include "cvyglvbodatastorage.h"
#include "cvygsgroupeddata.h"
#include "cvyviewdrawinfo.h"
#include "gl/gltest.h"
#include "gl/groupeddatamanager.h"

namespace noru::test::render
{
namespace
{

constexpr int kSize = 64;
constexpr double kRow = 32.5 / 32.0 - 1.0;

// The renderer with its protected state open to the test.
class Renderer : public CVyGLRendererWithVBO
{
public:
  using CVyGLRendererWithVBO::CVyGLRendererWithVBO;
  using CVyGLRendererWithVBO::m_hardware;
  using CVyGLRendererWithVBO::m_previewEffect;
  using CVyGLRendererWithVBO::m_textFlag;
  void FlushAggregators() override { ++flushes; }
  int flushes = 0;
};

CVyGsGroupedDataPtr Node(CVyIndexedVertexData::Kind kind, std::vector<OdGePoint3d> points, uint32_t colour,
                         std::vector<uint32_t> indices)
{
  auto node = std::make_shared<CVyGsGroupedData>();
  const size_t n = points.size();
  node->m_points = std::make_shared<const std::vector<OdGePoint3d>>(std::move(points));
  node->m_colors = std::make_shared<const std::vector<uint32_t>>(n, colour);
  node->m_indices = std::make_shared<const std::vector<uint32_t>>(std::move(indices));
  node->m_kind = kind;
  return node;
}

OdGeExtents3d Box(double x0, double y0, double x1, double y1)
{
  return OdGeExtents3d(OdGePoint3d(x0, y0, 0), OdGePoint3d(x1, y1, 0));
}

TEST(GLRendererPrecision, TheTestOfModelAndProjectionMagnitudesAgainstTheExtents)
{
  Renderer renderer(nullptr, false);
  const OdGeExtents3d wide = Box(-50000, -50000, 50000, 50000);
  const OdGeExtents3d small = Box(-1, -1, 1, 1);
  struct Case
  {
    const char* what;
    double projScale;
    const OdGeExtents3d* extents;
    double modelScale;
    double modelTranslation;
    bool bad;
  };
  const Case cases[] = {
    {"model translation 2e6", 1.0, &small, 1.0, 2e6, true},
    {"projection scale 0.01 over +-50000", 0.01, &wide, 1.0, 1.0, true},
    {"projection scale 0.001 over +-50000", 0.001, &wide, 1.0, 1.0, false},
    {"no extents", 1.0, nullptr, 1.0, 1.0, true},
    {"small and near", 1.0, &small, 1.0, 1.0, false},
  };
  for (const Case& c : cases) {
    OdGeMatrix3d projection;
    projection[0][0] = projection[1][1] = c.projScale;
    renderer.TakeProjectionMagnitudes(projection);
    EXPECT_EQ(renderer.IsBadProjectionMatrix(c.extents, c.modelScale, c.modelTranslation), c.bad) << c.what;
  }
  EXPECT_DOUBLE_EQ(CVyGLRenderer::ExtentsSum(wide), 200000.0);

  // A bad test sends the vertices to the processor; without extents the flag stays.
  OdGeMatrix3d projection;
  projection[0][0] = projection[1][1] = 0.01;
  renderer.TakeProjectionMagnitudes(projection);
  renderer.m_hardware = true;
  renderer.UpdateUseHardwareTransformations(nullptr, false);
  EXPECT_TRUE(renderer.m_hardware);
  renderer.UpdateUseHardwareTransformations(&wide, false);
  EXPECT_FALSE(renderer.m_hardware);
}

TEST(GLRendererPrecision, ADepthRatioOfTwoMillionSplitsTheDepthInShadedModesOnly)
{
  for (const int mode : {CVyGsMetafileContext::kWireframe, CVyGsMetafileContext::kFlatShaded}) {
    Renderer renderer(nullptr, false);
    renderer.m_hardware = true;
    CVyViewDrawInfo info;
    info.m_renderMode = mode;
    OdGeMatrix3d p;
    p[2][2] = -1e-6;
    p[2][3] = 2.0; // |P23 / P22| = 2e6
    renderer.CheckGLProjectionMatrix(info, p, true);
    const bool shaded = mode >= CVyGsMetafileContext::kFlatShaded;
    EXPECT_EQ(renderer.IsDepthSplit(), shaded) << mode;
    EXPECT_EQ(p[2][2], shaded ? 1.0 : -1e-6) << mode;
    EXPECT_EQ(p[2][3], shaded ? 0.0 : 2.0) << mode;
    EXPECT_EQ(renderer.m_hardware, !shaded) << mode;
    if (shaded) {
      EXPECT_EQ(renderer.GetDepthMatrix()[2][2], -1e-6);
      EXPECT_EQ(renderer.GetDepthMatrix()[2][3], 2.0);
      // Once split, a well-conditioned projection is split too.
      OdGeMatrix3d q;
      q[2][2] = -1.0;
      q[2][3] = 0.5;
      renderer.CheckGLProjectionMatrix(info, q, true);
      EXPECT_EQ(q[2][2], 1.0);
      EXPECT_EQ(renderer.GetDepthMatrix()[2][3], 0.5);
    }
  }
}

TEST(GLRendererPrecision, AFlatDepthRangeIsWidenedAboutItsMiddle)
{
  Renderer renderer(nullptr, false);
  CVyViewDrawInfo info;
  info.m_renderMode = CVyGsMetafileContext::kWireframe;
  info.m_extents = OdGeExtents3d(OdGePoint3d(0, 0, 5), OdGePoint3d(1, 1, 5));
  const OdGeMatrix3d p = renderer.GetGlProjectionMatrix(info, false);
  // z = 5.0001 is the near plane (-1), z = 4.9999 the far one (1).
  EXPECT_NEAR(p[2][2] * 5.0001 + p[2][3], -1.0, 1e-6);
  EXPECT_NEAR(p[2][2] * 4.9999 + p[2][3], 1.0, 1e-6);
}

TEST(GLRendererPan, StripsOfAPanAcrossTheFullWidthThenBesideTheKeptPart)
{
  // The picture moved right and up by (10, 5): a bottom strip and a left strip.
  const auto moved = CVyGLRenderer::LayOutPan({0, 0, 100, 80}, {10, 5, 110, 85});
  EXPECT_EQ(moved.shift, (std::array<long, 2>{10, 5}));
  EXPECT_EQ(moved.kept, (std::array<long, 4>{10, 5, 100, 80}));
  ASSERT_EQ(moved.strips.size(), 2u);
  EXPECT_EQ(moved.strips[0], (std::array<long, 4>{0, 0, 100, 5}));
  EXPECT_EQ(moved.strips[1], (std::array<long, 4>{0, 5, 10, 80}));
  // Covering the whole view: nothing to redraw.
  EXPECT_TRUE(CVyGLRenderer::LayOutPan({0, 0, 100, 80}, {0, 0, 100, 80}).strips.empty());
  // Out of the view: the kept part is invalid.
  const auto gone = CVyGLRenderer::LayOutPan({0, 0, 100, 80}, {200, 0, 300, 80});
  EXPECT_FALSE(CVyGLRenderer::IsRectValid(gone.kept));
}

class GLRenderer : public GLContextTest
{
protected:
  QSurfaceFormat Format() const override { return CoreFormat(); }

  void SetUp() override
  {
    GLContextTest::SetUp();
    if (!HasContext())
      return;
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

  // Red, green, blue of the pixel under the point of normalised coordinates.
  std::array<int, 3> Pixel(double x, double y)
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

TEST_F(GLRenderer, GroupedLineAndTriangleNodesAreDrawnFromTheStoredBuffers)
{
  GroupedDataManager manager(m_platform.get());
  // A green quad on the left, a red horizontal line on the right.
  auto quad =
    Node(CVyIndexedVertexData::kTriangles, {{-0.9, -0.5, 0}, {-0.1, -0.5, 0}, {-0.1, 0.5, 0}, {-0.9, 0.5, 0}},
         0xFF00FF00u, {0, 1, 2, 0, 2, 3});
  // The line runs through the centres of pixel row 32.
  auto line = Node(CVyIndexedVertexData::kLines, {{0.1, kRow, 0}, {0.9, kRow, 0}}, 0xFF0000FFu, {0, 1});
  manager.AddNode(0, quad);
  manager.AddNode(0, line);
  Renderer renderer(m_platform.get(), false);
  renderer.SetGroupedDataManager(&manager);
  renderer.BeginUpdate(m_info);
  ASSERT_EQ(gl_DrawContext, &renderer);
  m_platform->GetGLAPI().ClearBackground(0xFF000000u);
  ASSERT_TRUE(m_platform->GetVBOStorage()->Contains(*quad));
  ASSERT_TRUE(m_platform->GetVBOStorage()->Contains(*line));
  const OdGeExtents3d extents = Box(-1, -1, 1, 1);
  renderer.DrawGroupedData(*quad, quad->GetFullOffset(), false, &extents, nullptr);
  renderer.DrawGroupedData(*line, line->GetFullOffset(), false, &extents, nullptr);
  EXPECT_EQ(renderer.GetBufferDraws(), 2);
  EXPECT_EQ(Pixel(-0.5, 0.0), (std::array<int, 3>{0, 255, 0}));
  EXPECT_EQ(Pixel(0.5, kRow), (std::array<int, 3>{255, 0, 0}));
  EXPECT_EQ(Pixel(0.5, 0.5), (std::array<int, 3>{0, 0, 0}));
  EXPECT_TRUE(renderer.UsesHardwareTransformations()) << "drawing restores the pass's decision";

  // An index range beyond the node's indices is refused with an error, not drawn and not fatal.
  renderer.DrawGroupedData(*line, CVyGsOffset{1, 5}, false, &extents, nullptr);
  EXPECT_EQ(renderer.GetRefusedDraws(), 1);
  EXPECT_EQ(renderer.GetBufferDraws(), 2);
  EXPECT_GE(renderer.GetProtocolFaults(), 1);
  // A pass begun inside the pass is refused and leaves the running projection alone.
  const uint64_t serial = m_platform->GetGLAPI().GetProjMatId();
  CVyViewDrawInfo other = m_info;
  other.m_fieldWidth = 10.0;
  const int faults = renderer.GetProtocolFaults();
  renderer.BeginUpdate(other);
  EXPECT_EQ(renderer.GetProtocolFaults(), faults + 1);
  EXPECT_EQ(m_platform->GetGLAPI().GetProjMatId(), serial);
  renderer.EndUpdate();
  EXPECT_EQ(gl_DrawContext, nullptr);
  EXPECT_EQ(m_platform->GetCoreFunctions()->glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GLRenderer, TheSelectionPreviewDashesThickensOrBothByPreviewEffect)
{
  struct Case
  {
    short effect;
    bool dashed;
    float width;
  };
  const Case cases[] = {{0, true, 1.0f}, {1, false, 3.0f}, {2, true, 3.0f}};
  for (const Case& c : cases) {
    Renderer renderer(m_platform.get(), false);
    renderer.m_previewEffect = c.effect;
    renderer.BeginUpdate(m_info);
    renderer.GetViewDrawInfo().m_drawMode |= CVyGLCommonRenderer::kDrawSelectionPreview;
    renderer.ApplyTraits(CVyGLCommonRenderer::PenTraits{});
    const CVyGLTraits& traits = m_platform->GetGLAPI().Traits();
    EXPECT_EQ(traits.m_lineStippleOn, c.dashed) << c.effect;
    if (c.dashed) {
      EXPECT_EQ(traits.m_lineStippleFactor, 3) << c.effect;
      EXPECT_EQ(traits.m_lineStipplePattern, 0x5555) << c.effect;
    }
    EXPECT_EQ(traits.m_lineWidth, c.width) << c.effect;
    EXPECT_TRUE(traits.m_polygonStippleOn) << c.effect;
    EXPECT_EQ(std::memcmp(traits.polygonStippleMask(), CVyGLCommonRenderer::GetSelectionPattern(), 128), 0);
    // Outside a preview the same traits draw plain.
    renderer.GetViewDrawInfo().m_drawMode &= ~CVyGLCommonRenderer::kDrawSelectionPreview;
    renderer.ApplyTraits(CVyGLCommonRenderer::PenTraits{});
    EXPECT_FALSE(traits.m_lineStippleOn);
    EXPECT_EQ(traits.m_lineWidth, 1.0f);
    EXPECT_FALSE(traits.m_polygonStippleOn);
    renderer.EndUpdate();
  }
  // The forward-compatible core context refuses line widths above 1; the renderer sets them all
  // the same (wide lines are drawn as bands), and nothing else may fail.
  ExpectOnlyGLErrors({GL_INVALID_VALUE}, "wide lines set");
}

TEST_F(GLRenderer, PenWidthsBecomeLineWidthAndPointSizeAndOnlyWidthOrAlphaChangesFlush)
{
  Renderer renderer(m_platform.get(), false);
  renderer.BeginUpdate(m_info);
  const CVyGLTraits& traits = m_platform->GetGLAPI().Traits();
  struct Case
  {
    double width;
    bool text;
    float line;
    float point;
  };
  const Case cases[] = {
    {0.0, false, 1.0f, 1.0f}, {-3.0, false, 1.0f, 1.0f}, {7.0, false, 7.0f, 5.0f}, {10.0, true, 1.0f, 1.0f}};
  for (const Case& c : cases) {
    renderer.m_textFlag = c.text;
    CVyGLCommonRenderer::PenTraits pen;
    pen.width = c.width;
    pen.fillStyle = 65;
    renderer.ApplyTraits(pen);
    EXPECT_EQ(traits.m_lineWidth, c.line) << c.width;
    EXPECT_EQ(traits.m_pointSize, c.point) << c.width;
    EXPECT_EQ(traits.m_polygonStippleOn, !c.text) << "text draws fill styles without a pattern";
  }
  renderer.m_textFlag = false;

  CVyGLCommonRenderer::PenTraits pen;
  pen.width = 1.0;
  renderer.ApplyTraits(pen);
  renderer.flushes = 0;
  pen.color = 0xFF123456u; // red, green and blue alone
  renderer.ApplyTraits(pen);
  EXPECT_EQ(renderer.flushes, 0);
  pen.color = 0x80123456u; // alpha alone
  renderer.ApplyTraits(pen);
  EXPECT_EQ(renderer.flushes, 1);
  renderer.SetLineweight(4.0f); // a new width flushes before it is set
  EXPECT_EQ(renderer.flushes, 2);
  EXPECT_EQ(traits.m_lineWidth, 4.0f);
  renderer.EndUpdate();
  // The forward-compatible core context refuses line widths above 1; the renderer sets them all
  // the same (wide lines are drawn as bands), and nothing else may fail.
  ExpectOnlyGLErrors({GL_INVALID_VALUE}, "wide lines set");
}

TEST_F(GLRenderer, ALineStripNodeDrawsWithRestartOnIndexZeroAndLeavesRestartOff)
{
  GroupedDataManager manager(m_platform.get());
  // Two strips separated by index 0, the separator the storage keeps: the vertex at index 0 is
  // never drawn, so the strips leave the gap between x = -0.5 and x = 0.2 empty.
  auto strip = Node(CVyIndexedVertexData::kLineStrip,
                    {{0.0, -0.8, 0}, {-0.9, kRow, 0}, {-0.5, kRow, 0}, {0.2, kRow, 0}, {0.9, kRow, 0}},
                    0xFFFF0000u, {1, 2, 0, 3, 4});
  manager.AddNode(0, strip);
  Renderer renderer(m_platform.get(), false);
  renderer.SetGroupedDataManager(&manager);
  renderer.BeginUpdate(m_info);
  m_platform->GetGLAPI().ClearBackground(0xFF000000u);
  const OdGeExtents3d extents = Box(-1, -1, 1, 1);
  renderer.DrawGroupedData(*strip, strip->GetFullOffset(), false, &extents, nullptr);
  EXPECT_EQ(renderer.GetBufferDraws(), 1);
  EXPECT_EQ(Pixel(-0.7, kRow), (std::array<int, 3>{0, 0, 255}));
  EXPECT_EQ(Pixel(0.5, kRow), (std::array<int, 3>{0, 0, 255}));
  EXPECT_EQ(Pixel(-0.15, kRow), (std::array<int, 3>{0, 0, 0})) << "the separator joined the strips";
  // The state cache applies the switch with the next draw.
  EXPECT_FALSE(
    static_cast<CVyGLApiCommonES&>(m_platform->GetGLAPI()).StateCache().IsEnabled(GL_PRIMITIVE_RESTART));
  renderer.EndUpdate();
}

TEST_F(GLRenderer, ShadedModesLightTheViewAndTheOthersDoNot)
{
  for (int mode = 0; mode <= 6; ++mode) {
    Renderer renderer(m_platform.get(), false);
    m_info.m_renderMode = mode;
    renderer.BeginUpdate(m_info);
    const bool shaded = mode >= CVyGsMetafileContext::kFlatShaded;
    EXPECT_EQ(m_platform->GetGLAPI().Traits().m_lightingOn, shaded) << mode;
    if (shaded) {
      const auto& lights = renderer.GetProgramLights();
      ASSERT_EQ(lights.count(0), 1u) << mode;
      EXPECT_FLOAT_EQ(lights.at(0).diffuse[0], 0.6f);
      EXPECT_EQ(m_platform->GetGLAPI().Traits().m_shininess, 50.0f);
    }
    renderer.EndUpdate();
  }
}

TEST_F(GLRenderer, DrawOrderCorrectionsUploadAProjectionOnlyWhenTheyChange)
{
  Renderer renderer(m_platform.get(), false);
  renderer.BeginUpdate(m_info);
  ASSERT_TRUE(renderer.UseDrawOrderCorrector()) << "2D optimized passes correct the draw order";
  const uint64_t serial = m_platform->GetGLAPI().GetProjMatId();
  renderer.EnableDrawOrderCorrections(true);
  EXPECT_EQ(m_platform->GetGLAPI().GetProjMatId(), serial);
  renderer.EnableDrawOrderCorrections(false);
  EXPECT_NE(m_platform->GetGLAPI().GetProjMatId(), serial);
  EXPECT_FALSE(renderer.UseDrawOrderCorrector());

  // A pushed translation keeps the model magnitudes; a scale changes them until it is popped.
  const auto before = renderer.GetModelMagnitudes();
  renderer.PushModelTransform(OdGeMatrix3d::translation(OdGeVector3d(5, 0, 0)));
  EXPECT_EQ(renderer.GetModelMagnitudes(), before);
  renderer.PopModelTransform();
  renderer.PushModelTransform(OdGeMatrix3d::scaling(10.0));
  EXPECT_NE(renderer.GetModelMagnitudes(), before);
  renderer.PopModelTransform();
  EXPECT_EQ(renderer.GetModelMagnitudes(), before);
  renderer.EndUpdate();
}

} // namespace
} // namespace noru::test::render
