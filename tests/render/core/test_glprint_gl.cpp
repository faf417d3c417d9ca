// The OpenGL print context: a print larger than the GL drawing holds is drawn smaller and
// enlarged into the painter, upright, with smoothing only where the picture is reduced, and the
// semaphore held across the GL drawing where drawing takes turns.
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include "Gi/GiDrawable.h"
#include "Gi/GiWorldDraw.h"
#include "StaticRxObject.h"

#include "cvygdidisplay.h"
#include "cvygl.h"
#include "cvyglcontextallocator.h"
#include "cvyglimplcoreprofile.h"
#include "cvyglplatformcontextcommon.h"
#include "cvyglprintcontext.h"
#include "cvyglrenderer.h"
#include "cvyglshadermanagercoreprofile.h"
#include "cvygsviewgate.h"
#include "cvygltiledtexture.h"
#include "gl/texturesizelimitscope.h"
#include "cvyviewdrawinfo.h"
#include "cvyviewimpl.h"
#include "glcontextsfixture.h"

namespace noru::test::render
{
namespace
{
class GLPrint : public GLContextsTest
{
protected:
  void SetUp() override
  {
    // The core renderers of the print draw through the core programs.
    CVyGLImplCoreProfile::SetShaderManagerFactory(&CVyGLShaderManagerCoreProfile::Create);
    GLContextsTest::SetUp();
  }
  void TearDown() override
  {
    if (m_gate)
      CVyGLContextAllocator::globalAllocator()->deallocateContexts();
    GLContextsTest::TearDown();
    CVyGLImplCoreProfile::SetShaderManagerFactory(nullptr);
  }

  // One pass over a view of the page: the lower half of the GL drawing red, the upper half blue.
  void Print(CVyGLPrintContext& print, CVyVectorizeDevice& device, CVyViewDrawInfo& info, CVyViewImpl& view,
             int* heldDuringPass = nullptr, double* lineweightScale = nullptr)
  {
    print.AdjustBeforeUpdate(device, info, view);
    print.BeginUpdate(info);
    if (lineweightScale && print.GetRenderer())
      *lineweightScale = print.GetRenderer()->GetVyViewGate().GetLineweightToDeviceScale();
    if (heldDuringPass)
      *heldDuringPass = CVyGLPrintContext::m_angleSemaphore.available();
    auto* platform = dynamic_cast<CVyGLPlatformContextCommon*>(print.GetGLContext()->GetGLPlatformContext());
    ASSERT_NE(platform, nullptr);
    ASSERT_TRUE(platform->IsActive());
    CVyGL& gl = platform->GetGLAPI();
    const int w = info.m_width, h = info.m_height;
    gl.glViewport(0, 0, w, h);
    gl.glClearColor(0, 0, 1, 1);
    gl.glClear(GL_COLOR_BUFFER_BIT);
    gl.glEnable(GL_SCISSOR_TEST);
    gl.glScissor(0, 0, w, h / 2);
    gl.glClearColor(1, 0, 0, 1);
    gl.glClear(GL_COLOR_BUFFER_BIT);
    gl.glDisable(GL_SCISSOR_TEST);
    print.EndUpdate();
  }
};
} // namespace

TEST(GLPrintRules, ScaleSmoothingAndClipBox)
{
  EXPECT_DOUBLE_EQ(CVyGLPrintContext::ScaleFor(2 * 512, 512, 512), 2.0);
  EXPECT_DOUBLE_EQ(CVyGLPrintContext::ScaleFor(512, 512, 512), 1.0);
  EXPECT_DOUBLE_EQ(CVyGLPrintContext::ScaleFor(100, 1536, 512), 3.0);

  struct Case
  {
    QRectF source;
    QRectF target;
    bool smooth;
  } cases[] = {
    {{0, 0, 101, 51}, {0, 0, 100, 50}, false}, // within one pixel both ways
    {{0, 0, 105, 50}, {0, 0, 100, 50}, true},  // reduced
    {{0, 0, 95, 50}, {0, 0, 100, 50}, false},  // enlarged, not taller
    {{0, 0, 95, 60}, {0, 0, 100, 50}, true},   // taller than the target
    {{0, 0, 50, 25}, {0, 0, 100, 50}, false},  // enlarged twice
  };
  for (const Case& c : cases)
    EXPECT_EQ(CVyGLPrintContext::UseSmoothing(c.source, c.target), c.smooth) << c.source.width();

  // A clip box partly outside the view stays inside the image; an edge within 1e-6 of a whole
  // pixel is not widened.
  QRectF target(100, 100, 200, 100);
  QRectF source;
  CVyGLPrintContext::ClipToBox(QRectF(250, 50, 100, 100.0000001), 100, 50, target, source);
  EXPECT_EQ(source, QRectF(75, 25, 25, 25));
  EXPECT_EQ(target, QRectF(250, 100, 50, 50));
}

TEST_F(GLPrint, TwiceTheLimitIsDrawnAtHalfAndEnlargedUpright)
{
  const int L = 256;
  TextureSizeLimitScope limit(L);
  m_context.doneCurrent();
  m_gate->multithreaded = false;
  QImage page(2 * L, L, QImage::Format_ARGB32);
  page.fill(Qt::white);
  QPainter painter(&page);
  CVyGLPrintContext print(&painter);
  CVyViewDrawInfo info;
  info.InitializeOutputSize(2 * L, L);
  CVyViewImpl view;
  CVyBitmapDevice device;
  int held = -1;
  double lineweights = 0.0;
  const double fullLineweights = CVyGsViewGate().GetLineweightToDeviceScale();
  Print(print, device, info, view, &held, &lineweights);
  EXPECT_DOUBLE_EQ(print.GetScale(), 2.0);
  EXPECT_DOUBLE_EQ(lineweights, fullLineweights / 2) << "pens drawn at half width, enlarged with the drawing";
  EXPECT_EQ(info.m_width, L) << "the GL drawing is half the print";
  EXPECT_EQ(info.m_height, L / 2);
  EXPECT_EQ(held, 0) << "the print holds the one unit while it draws with OpenGL";
  EXPECT_EQ(CVyGLPrintContext::m_angleSemaphore.available(), 1) << "given back before painting";
  EXPECT_FALSE(print.HoldsSemaphore());
  painter.end();
  // The GL drawing's bottom half lies at the bottom of the page.
  EXPECT_EQ(page.pixelColor(10, L - 10), QColor(255, 0, 0));
  EXPECT_EQ(page.pixelColor(2 * L - 10, 10), QColor(0, 0, 255));
  EXPECT_EQ(page.pixelColor(L, L / 2 + 8), QColor(255, 0, 0));
  EXPECT_EQ(page.pixelColor(L, L / 2 - 8), QColor(0, 0, 255));
}

TEST_F(GLPrint, ClipBoxDrawsOnlyItsPartAndMultithreadedTakesNoUnit)
{
  TextureSizeLimitScope limit(256);
  m_context.doneCurrent();
  m_gate->multithreaded = true;
  QImage page(200, 100, QImage::Format_ARGB32);
  page.fill(Qt::white);
  QPainter painter(&page);
  CVyGLPrintContext print(&painter);
  CVyViewDrawInfo info;
  info.InitializeOutputSize(200, 100);
  CVyViewImpl view;
  CVyBitmapDevice device;
  device.SetClipBox(OdGePoint2d(0, 0), OdGePoint2d(50, 100));
  int held = -1;
  Print(print, device, info, view, &held);
  painter.end();
  EXPECT_EQ(held, 1) << "no unit taken where drawing may run on several threads";
  EXPECT_EQ(page.pixelColor(20, 80), QColor(255, 0, 0));
  EXPECT_EQ(page.pixelColor(20, 20), QColor(0, 0, 255));
  EXPECT_EQ(page.pixelColor(150, 50), QColor(Qt::white)) << "outside the clip box the page stays";

  // The context stays with the thread's slot 0 for the next print.
  CVyQGLContext* again = CVyGLContextAllocator::globalAllocator()->allocateContext(0, QSize(8, 8));
  EXPECT_NE(again, nullptr);
}

TEST_F(GLPrint, WithoutARendererThePassDrawsNothingAndKeepsNoUnit)
{
  m_gate->multithreaded = false;
  QImage page(20, 20, QImage::Format_ARGB32);
  page.fill(Qt::white);
  QPainter painter(&page);
  CVyGLPrintContext print(&painter);
  print.ClearBackground(0xFF0000FFu); // before a pass: nothing
  print.DrawObject(nullptr);
  EXPECT_EQ(print.GetViewDrawInfo(), nullptr);
  EXPECT_EQ(print.GetMetafileContext(), nullptr);
  painter.end();
  EXPECT_EQ(page.pixelColor(10, 10), QColor(Qt::white));
  EXPECT_EQ(CVyGLPrintContext::m_angleSemaphore.available(), 1);
}

namespace
{
// A thin circle about the view's centre, the kind the screen takes from the shared unit circles.
class ThinCircle : public OdGiDrawable
{
public:
  bool worldDraw(OdGiWorldDraw* draw) const override
  {
    draw->geometry().circle(OdGePoint3d(0, 0, 0), 0.3, OdGeVector3d::kZAxis);
    return true;
  }
};
} // namespace

TEST_F(GLPrint, APrintDrawsThinCirclesInFullInsteadOfTheScreensSharedCircles)
{
  // The screen's renderers may take the shortcut.
  {
    std::unique_ptr<CVyGLCommonRenderer> screen(m_platform->CreateGLRenderer(false, nullptr));
    auto* renderer = dynamic_cast<CVyGLRenderer*>(screen.get());
    ASSERT_NE(renderer, nullptr);
    EXPECT_TRUE(renderer->AreCachedCurvesAllowed());
  }
  m_context.doneCurrent();
  m_gate->multithreaded = true;
  const int size = 64;
  QImage page(size, size, QImage::Format_ARGB32);
  page.fill(Qt::white);
  QPainter painter(&page);
  CVyGLPrintContext print(&painter);
  CVyViewDrawInfo info;
  info.InitializeOutputSize(size, size);
  info.AllowHardwareTransformations(true);
  info.m_fieldWidth = info.m_fieldHeight = 2.0;
  CVyViewImpl view;
  view.SetDeviceSize(size, size);
  CVyBitmapDevice device;
  print.AdjustBeforeUpdate(device, info, view);
  auto* renderer = dynamic_cast<CVyGLRenderer*>(print.GetRenderer());
  ASSERT_NE(renderer, nullptr);
  EXPECT_FALSE(renderer->AreCachedCurvesAllowed());
  print.BeginUpdate(info);
  print.ClearBackground(0xFF000000u);
  CVyGLCommonRenderer::PenTraits pen;
  pen.color = 0xFF0000FFu;
  renderer->ApplyTraits(pen);
  renderer->SetShapeDrawing(true);
  OdStaticRxObject<ThinCircle> circle;
  print.DrawObject(&circle);
  renderer->SetShapeDrawing(false);
  renderer->FlushAggregators();
  EXPECT_EQ(renderer->GetCachedCircleDraws(), 0) << "the full curve path, not the shared circles";
  print.EndUpdate();
  painter.end();
  // The ring shows on both sides of the centre, which stays clear.
  int left = 0, right = 0;
  for (int x = 0; x < size; ++x) {
    const QColor c = page.pixelColor(x, size / 2);
    if (c.red() > 200 && c.green() < 60 && c.blue() < 60)
      ++(x < size / 2 ? left : right);
  }
  EXPECT_GE(left, 1);
  EXPECT_GE(right, 1);
  EXPECT_EQ(page.pixelColor(size / 2, size / 2), QColor(Qt::black));
}
} // namespace noru::test::render
