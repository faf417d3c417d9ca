// The recording cache as the render framework reaches it in the running program: with the
// program's graphics driver installed as main installs it, the process-wide render gate makes a
// vertex buffer cache for a platform context of its own, a renderer given that cache records
// instead of drawing, and the cache replays the drawing through the device's own programs.
#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions_3_3_Core>
#include <QSurfaceFormat>

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "OdaCommon.h"
#include "RxObjectImpl.h"
#include "cgldevicegate.h"
#include "cvyglcachevbo.h"
#include "cvyglimplcommon.h"
#include "cvyglplatformcontextcommon.h"
#include "cvyglrenderer.h"
#include "cvyrenderbasegate.h"
#include "cvyviewdrawinfo.h"
#include "program/cvyprogramgraphicsdriver.h"
#include "startup/vygraphicssettings.h"
#include "support/fakesystemservices.h"
#include "support/services/hubtestsupport.h"

namespace
{
using namespace noru::test;

constexpr int kSize = 32;

class GLCacheHosts : public ::testing::Test
{
protected:
  void SetUp() override
  {
    if (qEnvironmentVariableIsEmpty("DISPLAY") || QGuiApplication::platformName() != QLatin1String("xcb"))
      GTEST_SKIP() << "no X server: run under xvfb-run";
    m_host = OdRxObjectImpl<services::HostServices>::createObject();
    m_hub.hostServices = m_host.get();
    SetVySystemServices(&m_hub);
    m_format = QSurfaceFormat::defaultFormat();
  }
  void TearDown() override
  {
    if (m_platform && QOpenGLContext::currentContext() == &m_context) {
      m_core.glDeleteFramebuffers(1, &m_fbo);
      m_core.glDeleteRenderbuffers(1, &m_colour);
      m_platform.reset();
      m_context.doneCurrent();
    }
    SetVyRenderBaseGate(nullptr);
    SetVySystemServices(nullptr);
    QSurfaceFormat::setDefaultFormat(m_format);
  }

  // A context of the installed profile, current, drawing into a framebuffer of kSize pixels.
  bool MakeCurrentContext()
  {
    m_context.setFormat(QSurfaceFormat::defaultFormat());
    if (!m_context.create() || m_context.format().version() < qMakePair(3, 3))
      return false;
    m_surface.setFormat(m_context.format());
    m_surface.create();
    if (!m_context.makeCurrent(&m_surface) || !m_core.initializeOpenGLFunctions())
      return false;
    m_core.glGenFramebuffers(1, &m_fbo);
    m_core.glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    m_core.glGenRenderbuffers(1, &m_colour);
    m_core.glBindRenderbuffer(GL_RENDERBUFFER, m_colour);
    m_core.glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kSize, kSize);
    m_core.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_colour);
    return m_core.glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }

  std::array<int, 3> Pixel(int x, int y)
  {
    unsigned char rgba[4] = {};
    m_core.glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return {rgba[0], rgba[1], rgba[2]};
  }

  OdSmartPtr<services::HostServices> m_host;
  FakeSystemServices m_hub;
  QSurfaceFormat m_format;
  CVyProgramGraphicsDriver m_driver;
  CVyGraphicsDriverScope m_scope{m_driver};
  QOpenGLContext m_context;
  QOffscreenSurface m_surface;
  QOpenGLFunctions_3_3_Core m_core;
  std::unique_ptr<CVyGLPlatformContextCommon> m_platform;
  GLuint m_fbo = 0;
  GLuint m_colour = 0;
};

TEST_F(GLCacheHosts, TheInstalledGateRecordsADrawingAndReplaysIt)
{
  // Before a GL device is installed the framework gets no cache.
  CVyRenderBaseGateImpl plain;
  EXPECT_EQ(plain.CreateGLCache(nullptr), nullptr);

  setCoreProfileRenderer();
  auto* gate = dynamic_cast<CGldeviceGate*>(GetVyRenderBaseGate());
  ASSERT_NE(gate, nullptr);
  if (!MakeCurrentContext())
    GTEST_SKIP() << "the driver offers no 3.3 core context";
  m_platform.reset(gate->CreateVyGLPlatformContext(&m_context));
  ASSERT_TRUE(m_platform);

  // What the framework does for a cached node: ask the process-wide gate for a cache.
  std::unique_ptr<CVyGsCache> cache = GetVyRenderBaseGate()->CreateGLCache(m_platform.get());
  ASSERT_NE(dynamic_cast<CVyGLCacheVBO*>(cache.get()), nullptr);
  auto* vbo = static_cast<CVyGLCacheVBO*>(cache.get());

  // A shaded view: its lights are recorded with the drawing, so the replay lights it alike.
  CVyViewDrawInfo info;
  info.InitializeOutputSize(kSize, kSize);
  info.m_fieldWidth = 2.0;
  info.m_fieldHeight = 2.0;
  info.m_hardware = true;
  info.m_renderMode = CVyGsMetafileContext::kFlatShaded;
  // A red triangle over the lower left half of the view.
  auto drawTriangle = [&](CVyGLRendererWithVBO& renderer) {
    CVyGLImplCommon* gl = renderer.GetGL();
    ASSERT_NE(gl, nullptr);
    const OdGePoint3d points[] = {{-1, -1, 0}, {1, -1, 0}, {-1, 1, 0}};
    gl->SetColor(0x000000FFu);
    gl->SetVertexArray(points, 3);
    gl->DrawArray(GL_TRIANGLES, 3, 0);
    gl->DisableArrays();
  };

  std::array<int, 3> direct{};
  {
    CVyGLRendererWithVBO renderer(m_platform.get(), false);
    renderer.BeginUpdate(info);
    m_platform->GetGLAPI().ClearBackground(0xFF000000u);
    drawTriangle(renderer);
    direct = Pixel(4, 4);
    renderer.EndUpdate();
  }
  ASSERT_GT(direct[0], 0);
  m_platform->GetGLAPI().ClearBackground(0xFF000000u);

  cache->StartWriting(m_platform.get());
  OdGeMatrix3d projection;
  {
    CVyGLRendererWithVBO renderer(m_platform.get(), false, vbo);
    renderer.BeginUpdate(info);
    drawTriangle(renderer);
    projection = renderer.GetProjection();
    renderer.EndUpdate();
  }
  cache->EndWriting();
  EXPECT_EQ(Pixel(4, 4), (std::array<int, 3>{0, 0, 0})) << "recording draws nothing";
  EXPECT_EQ(vbo->CountCommands(CVyGLCacheVBO::kDrawCall), 1u);
  EXPECT_GE(vbo->CountCommands(CVyGLCacheVBO::kLight), 1u);

  cache->Play(kSize, kSize, projection, OdGeMatrix3d::kIdentity);
  const std::array<int, 3> replayed = Pixel(4, 4);
  for (int i = 0; i < 3; ++i)
    EXPECT_NEAR(replayed[i], direct[i], 2) << "channel " << i;
  EXPECT_EQ(Pixel(kSize - 4, kSize - 4), (std::array<int, 3>{0, 0, 0}));
  EXPECT_EQ(m_core.glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  cache.reset();
}
} // namespace
