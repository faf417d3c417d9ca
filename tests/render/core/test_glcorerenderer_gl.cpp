// The core-profile renderer in a 3.3 core context of Mesa's software driver with the core
// programs, read back from a framebuffer object: the renderer the platform context makes,
// point sets drawn as round points of the line width, lines through the GPU passes of their
// modifier entries, and lineweight data it has nothing to draw for.
#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "render/core/corerendererfixture.h"
#include "cvyglimplcoreprofile.h"
#include "cvyglplatformcontextimpl.h"
#include "cvyglrenderercoreprofile.h"
#include "cvyglshadermanagercoreprofile.h"
#include "cvyglvbodatastorage.h"
#include "cvygsgroupeddata.h"
#include "cvygsnodemodifier.h"
#include "cvyrenderbasegateimpl.h"
#include "cvyviewdrawinfo.h"
#include "program/cvyprogramgraphicsdriver.h"
#include "vyglprogrambinarycache.h"
#include "gl/groupeddatamanager.h"

namespace noru::test::render
{
namespace
{
using CoreRenderer = CoreRendererFixture;

TEST_F(CoreRenderer, ThePlatformContextMakesTheCoreRendererForAContextWithoutCache)
{
  std::unique_ptr<CVyGsMetafileContext> trackers(m_platform->CreateGLRenderer(true));
  ASSERT_NE(dynamic_cast<CVyGLCoreRenderer*>(trackers.get()), nullptr);
  EXPECT_TRUE(trackers->IsForTrackers());
  auto renderer = NewRenderer();
  ASSERT_NE(renderer, nullptr);
  EXPECT_FALSE(renderer->IsForTrackers());
  EXPECT_EQ(renderer->GetPlatformContext(), m_platform.get());
}

TEST_F(CoreRenderer, PointsWiderThanAPixelAreDiscsOfTheLineWidthThroughTheSizedPointsProgram)
{
  // A point in the middle of pixel (32, 32): its neighbours show the shape it was drawn with.
  struct Case
  {
    double width;
    float pointSize;
    bool side;   // (3, 0) from the centre
    bool corner; // (3, 3) from the centre
  };
  const Case cases[] = {{1.0, 1.0f, false, false}, {1.5, 1.5f, false, false}, {8.0, 8.0f, true, false}};
  for (const Case& c : cases) {
    auto renderer = NewRenderer();
    ASSERT_NE(renderer, nullptr);
    Begin(*renderer, c.width);
    auto* manager = m_platform->GetGLAPI().GetShaderManager();
    CVyGLShaderProgramCommon* before = manager->GetCurrentProgram();
    const OdGeExtents3d extents(OdGePoint3d(-1, -1, 0), OdGePoint3d(1, 1, 0));
    renderer->DrawMultiplePoints(Data(CVyIndexedVertexData::kPoints, {{Ndc(32), Ndc(32), 0}}, {0}), &extents,
                                 nullptr);
    EXPECT_EQ(renderer->GetGPUPasses(), 1) << c.width;
    EXPECT_EQ(m_platform->GetGLAPI().Traits().m_pointSize, c.pointSize) << c.width;
    EXPECT_EQ(manager->GetCurrentProgram(), before) << "the program is the pass's again";
    EXPECT_EQ(Pixel(32, 32), kRed) << c.width;
    EXPECT_EQ(Pixel(35, 32), c.side ? kRed : kBlack) << c.width;
    EXPECT_EQ(Pixel(35, 35), c.corner ? kRed : kBlack) << c.width << ": a disc leaves its corners";
    EXPECT_EQ(Pixel(33, 33), c.width > 2.0 ? kRed : kBlack) << c.width;
    EXPECT_EQ(m_platform->GetCoreFunctions()->glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    renderer->EndUpdate();
  }
}

TEST_F(CoreRenderer, PointsWithoutDrawOrdersOrWithAPenWidthTakeTheFrameworksPath)
{
  auto renderer = NewRenderer();
  ASSERT_NE(renderer, nullptr);
  Begin(*renderer, 1.0);
  const OdGeExtents3d extents(OdGePoint3d(-1, -1, 0), OdGePoint3d(1, 1, 0));
  CVyIndexedVertexData plain(CVyIndexedVertexData::kPoints);
  plain.SetPoints(Shared<OdGePoint3d>({{Ndc(10), Ndc(10), 0}}));
  plain.SetIndices(Shared<OdUInt32>({0}));
  renderer->DrawMultiplePoints(plain, &extents, nullptr);
  EXPECT_EQ(renderer->GetGPUPasses(), 0);
  // The framework hands the point out in its output coordinates; it is drawn where it lies, in
  // the colour of the traits.
  ASSERT_EQ(renderer->GetPointsAggregator()->GetPointCount(), 1u);
  EXPECT_NEAR(renderer->GetPointsAggregator()->GetPoints()[0].x, Ndc(10), 1e-9);
  EXPECT_NEAR(renderer->GetPointsAggregator()->GetPoints()[0].y, Ndc(10), 1e-9);
  EXPECT_EQ(renderer->GetPointsAggregator()->GetColors()[0],
            renderer->GetVyGsTraitsCalculator().GetEffectiveColor() | 0xFF000000u);
  renderer->FlushAggregators();
  // Arrays that disagree with their counts are refused with a fault, not read.
  const int faults = renderer->GetProtocolFaults();
  renderer->DrawMultiplePoints(Data(CVyIndexedVertexData::kPoints, {{0, 0, 0}}, {0, 7}), &extents, nullptr);
  EXPECT_EQ(renderer->GetProtocolFaults(), faults + 1);
  EXPECT_EQ(renderer->GetGPUPasses(), 0);
  renderer->EndUpdate();
}

TEST_F(CoreRenderer, LinesRunOneGPUPassPerModifierEntryAndSkipAMissingEntry)
{
  auto renderer = NewRenderer();
  ASSERT_NE(renderer, nullptr);
  Begin(*renderer, 1.0);
  const OdGeExtents3d extents(OdGePoint3d(-1, -1, 0), OdGePoint3d(1, 1, 0));
  // A horizontal line through row 20 and, moved up by the second entry, through row 40.
  const auto line = [] {
    return Data(CVyIndexedVertexData::kLineStrip, {{Ndc(4), Ndc(20), 0}, {Ndc(60), Ndc(20), 0}}, {0, 1});
  };
  // Without modifiers the line takes the renderer's own path.
  renderer->DrawLinesIndexed(line(), &extents, nullptr);
  EXPECT_EQ(renderer->GetGPUPasses(), 0);
  EXPECT_EQ(Pixel(32, 20), kRed);

  m_platform->GetGLAPI().ClearBackground(0xFF000000u);
  const CVyGsNodeModifier here(OdGeMatrix3d::kIdentity);
  const CVyGsNodeModifier up(OdGeMatrix3d::translation(OdGeVector3d(0, 20.0 / 32.0, 0)));
  CVyModifierTransformations modifiers({&here, nullptr, &up});
  renderer->DrawLinesIndexed(line(), &extents, &modifiers);
  renderer->FlushAggregators();
  EXPECT_EQ(renderer->GetGPUPasses(), 2);
  EXPECT_EQ(renderer->GetSkippedPasses(), 1);
  EXPECT_EQ(Pixel(32, 20), kRed);
  EXPECT_EQ(Pixel(32, 40), kRed);
  EXPECT_EQ(Pixel(32, 30), kBlack);
  renderer->EndUpdate();
  EXPECT_EQ(m_platform->GetCoreFunctions()->glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(CoreRenderer, LineweightDataWithNothingToDrawIsDoneWith)
{
  auto renderer = NewRenderer();
  ASSERT_NE(renderer, nullptr);
  Begin(*renderer, 4.0);
  const OdGeExtents3d extents(OdGePoint3d(-1, -1, 0), OdGePoint3d(1, 1, 0));
  const CVyGsNodeModifier here(OdGeMatrix3d::kIdentity);
  CVyModifierTransformations modifiers({&here});
  // One index: nothing to draw, and success.
  EXPECT_TRUE(renderer->drawLinesLW(Data(CVyIndexedVertexData::kLines, {{0, 0, 0}, {0.5, 0, 0}}, {0}),
                                    &extents, &modifiers));
  // Triangles are no lineweight data: nothing is drawn, restart is off again.
  EXPECT_TRUE(renderer->drawLinesLW(
    Data(CVyIndexedVertexData::kTriangles, {{-1, -1, 0}, {1, -1, 0}, {0, 1, 0}}, {0, 1, 2}), &extents,
    &modifiers));
  EXPECT_EQ(renderer->GetGPUPasses(), 0);
  EXPECT_EQ(Pixel(32, 20), kBlack);
  EXPECT_FALSE(m_platform->GetCoreFunctions()->glIsEnabled(GL_PRIMITIVE_RESTART));
  // Two points of a line: one band of the line width.
  EXPECT_TRUE(renderer->drawLinesLW(
    Data(CVyIndexedVertexData::kLines, {{Ndc(8), Ndc(20), 0}, {Ndc(56), Ndc(20), 0}}, {0, 1}), &extents,
    &modifiers));
  EXPECT_EQ(renderer->GetGPUPasses(), 1);
  EXPECT_EQ(Pixel(32, 20), kRed);
  EXPECT_EQ(Pixel(32, 21), kRed) << "a band four pixels wide";
  EXPECT_EQ(Pixel(32, 28), kBlack);
  EXPECT_EQ(m_platform->GetCoreFunctions()->glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  renderer->EndUpdate();
}

TEST_F(CoreRenderer, TriangleOutlinesUseThePolygonModeAndLeaveItFilling)
{
  auto renderer = NewRenderer();
  ASSERT_NE(renderer, nullptr);
  Begin(*renderer, 1.0);
  CVyGLImplCommon& gl = static_cast<CVyGLImplCommon&>(m_platform->GetGLAPI());
  const std::vector<OdGePoint3d> points = {{Ndc(8), Ndc(8), 0}, {Ndc(56), Ndc(8), 0}, {Ndc(8), Ndc(56), 0}};
  const uint32_t indices[3] = {0, 1, 2};
  gl.SetVertexArray(points.data(), points.size());
  gl.SetIndexArray(indices, 3, 0);
  renderer->DrawTriangleBoundaries(GL_TRIANGLES, 3, indices, 0, 0);
  gl.DisableArrays();
  EXPECT_EQ(Pixel(32, 8), kRed) << "the bottom edge";
  EXPECT_EQ(Pixel(8, 32), kRed) << "the left edge";
  EXPECT_EQ(Pixel(16, 16), kBlack) << "an outline, not filled";
  GLint mode[2] = {};
  m_platform->GetCoreFunctions()->glGetIntegerv(GL_POLYGON_MODE, mode);
  EXPECT_EQ(mode[0], GL_FILL);
  EXPECT_EQ(m_platform->GetCoreFunctions()->glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  renderer->EndUpdate();
}

TEST_F(CoreRenderer, WidePolylinesAndThickenedGroupedLinesAreBandsOfTheLineWidth)
{
  auto renderer = NewRenderer();
  ASSERT_NE(renderer, nullptr);
  Begin(*renderer, 6.0);
  const OdGePoint3d polyline[3] = {{Ndc(8), Ndc(16), 0}, {Ndc(56), Ndc(16), 0}, {Ndc(56), Ndc(56), 0}};
  renderer->DrawPolylineLW(3, polyline);
  EXPECT_EQ(Pixel(32, 16), kRed);
  EXPECT_EQ(Pixel(32, 18), kRed) << "six pixels wide";
  EXPECT_EQ(Pixel(32, 22), kBlack);
  EXPECT_EQ(Pixel(56, 40), kRed) << "the second segment";
  EXPECT_EQ(Pixel(53, 40), kRed);

  // A stored line node drawn while lineweights are shown goes through the same bands.
  m_platform->GetGLAPI().ClearBackground(0xFF000000u);
  renderer->EndUpdate();
  GroupedDataManager models(m_platform.get());
  auto node = std::make_shared<CVyGsGroupedData>();
  node->m_points = Shared<OdGePoint3d>({{Ndc(8), Ndc(40), 0}, {Ndc(56), Ndc(40), 0}});
  node->m_colors = Shared<OdUInt32>({0xFF0000FFu, 0xFF0000FFu});
  node->m_indices = Shared<OdUInt32>({0, 1});
  node->m_kind = CVyIndexedVertexData::kLines;
  models.AddNode(0, node);
  renderer->SetGroupedDataManager(&models);
  m_info.m_drawMode |= CVyViewDrawInfo::kDrawLineweights;
  Begin(*renderer, 6.0);
  ASSERT_TRUE(m_platform->GetVBOStorage()->Contains(*node));
  const OdGeExtents3d extents(OdGePoint3d(-1, -1, 0), OdGePoint3d(1, 1, 0));
  renderer->DrawGroupedData(*node, node->GetFullOffset(), false, &extents, nullptr);
  EXPECT_EQ(renderer->GetBufferDraws(), 1);
  EXPECT_EQ(Pixel(32, 40), kRed);
  EXPECT_EQ(Pixel(32, 42), kRed) << "a band, not a thin line";
  EXPECT_EQ(Pixel(32, 46), kBlack);
  EXPECT_EQ(m_platform->GetCoreFunctions()->glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  renderer->EndUpdate();
}

TEST_F(CoreRenderer, TheProgramsCoreProfileGateGivesTheRendererOfANewContextTheCorePrograms)
{
  // As start-up does when it chooses the core profile: the program's graphics driver makes the
  // gate and installs the device's programs for every later function object.
  CVyGLImplCoreProfile::SetShaderManagerFactory(nullptr);
  CVyProgramGraphicsDriver driver;
  std::unique_ptr<CVyRenderBaseGateImpl> gate(driver.CreateCoreProfileGate());
  ASSERT_NE(gate, nullptr);
  CVyGLPlatformContextImpl platform(&m_context);
  std::unique_ptr<CVyGsMetafileContext> made(platform.CreateGLRenderer(false));
  auto* renderer = dynamic_cast<CVyGLCoreRenderer*>(made.get());
  ASSERT_NE(renderer, nullptr);
  renderer->BeginUpdate(m_info);
  platform.GetGLAPI().ClearBackground(0xFF000000u);
  CVyGLCommonRenderer::PenTraits pen;
  pen.color = 0xFF0000FFu;
  pen.width = 8.0;
  renderer->ApplyTraits(pen);
  while (platform.GetCoreFunctions()->glGetError() != GL_NO_ERROR) {
  }
  const OdGeExtents3d extents(OdGePoint3d(-1, -1, 0), OdGePoint3d(1, 1, 0));
  renderer->DrawMultiplePoints(Data(CVyIndexedVertexData::kPoints, {{Ndc(32), Ndc(32), 0}}, {0}), &extents,
                               nullptr);
  EXPECT_EQ(renderer->GetGPUPasses(), 1);
  EXPECT_EQ(Pixel(32, 32), kRed);
  EXPECT_EQ(Pixel(35, 32), kRed);
  EXPECT_EQ(Pixel(35, 35), kBlack) << "a round point of the sized-points program";
  renderer->EndUpdate();
  made.reset();
}
} // namespace
} // namespace noru::test::render
