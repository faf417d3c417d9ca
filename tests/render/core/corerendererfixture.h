#pragma once

// A 3.3 core context of Mesa's software driver with the core programs and a framebuffer object
// of 64 x 64 pixels to draw into and read back, for the tests of the core-profile renderer.
#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "cvyglimplcoreprofile.h"
#include "cvyglplatformcontextimpl.h"
#include "cvyglrenderercoreprofile.h"
#include "cvyglshadermanagercoreprofile.h"
#include "cvyindexedvertexdata.h"
#include "cvyviewdrawinfo.h"
#include "vyglprogrambinarycache.h"

namespace noru::test::render
{
constexpr int kSize = 64;
using Rgb = std::array<int, 3>;
inline const Rgb kBlack{0, 0, 0};
inline const Rgb kRed{255, 0, 0};

// Normalised coordinate of the centre of pixel column (or row) p.
inline double Ndc(int p) { return (p + 0.5) / 32.0 - 1.0; }

template <typename T>
CVyIndexedVertexData::Array<T> Shared(std::vector<T> v)
{
  return std::make_shared<const std::vector<T>>(std::move(v));
}

inline CVyIndexedVertexData Data(CVyIndexedVertexData::Kind kind, std::vector<OdGePoint3d> points,
                                 std::vector<OdUInt32> indices)
{
  CVyIndexedVertexData data(kind);
  const size_t n = points.size();
  data.SetPoints(Shared(std::move(points)));
  data.SetIndices(Shared(std::move(indices)));
  data.SetDrawOrders(Shared(std::vector<float>(n, 0.0f)));
  return data;
}

class CoreRendererFixture : public ::testing::Test
{
protected:
  void SetUp() override
  {
    if (qEnvironmentVariableIsEmpty("DISPLAY") || QGuiApplication::platformName() != QLatin1String("xcb"))
      GTEST_SKIP() << "no X server: run under xvfb-run";
    QSurfaceFormat format;
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setVersion(3, 3);
    m_context.setFormat(format);
    ASSERT_TRUE(m_context.create());
    if (m_context.format().version() < qMakePair(3, 3))
      GTEST_SKIP() << "the driver offers no 3.3 core context";
    m_surface.setFormat(m_context.format());
    m_surface.create();
    ASSERT_TRUE(m_context.makeCurrent(&m_surface));
    VyGLProgramBinaryCache::Clear();
    CVyGLImplCoreProfile::SetShaderManagerFactory(&CVyGLShaderManagerCoreProfile::Create);
    m_platform = std::make_unique<CVyGLPlatformContextImpl>(&m_context);
    ASSERT_TRUE(m_platform->GetGLAPIptr());
    auto* core = m_platform->GetCoreFunctions();
    core->glGenFramebuffers(1, &m_fbo);
    core->glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    core->glGenRenderbuffers(2, m_renderbuffers);
    core->glBindRenderbuffer(GL_RENDERBUFFER, m_renderbuffers[0]);
    core->glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kSize, kSize);
    core->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                    m_renderbuffers[0]);
    core->glBindRenderbuffer(GL_RENDERBUFFER, m_renderbuffers[1]);
    core->glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, kSize, kSize);
    core->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                    m_renderbuffers[1]);
    ASSERT_EQ(core->glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    m_info.InitializeOutputSize(kSize, kSize);
    m_info.m_fieldWidth = 2.0;
    m_info.m_fieldHeight = 2.0;
    m_info.m_hardware = true;
    m_info.m_background = 0;
  }

  void TearDown() override
  {
    CVyGLImplCoreProfile::SetShaderManagerFactory(nullptr);
    if (m_platform && QOpenGLContext::currentContext() == &m_context) {
      m_platform->GetCoreFunctions()->glDeleteFramebuffers(1, &m_fbo);
      m_platform->GetCoreFunctions()->glDeleteRenderbuffers(2, m_renderbuffers);
      m_platform.reset();
      m_context.doneCurrent();
    }
    VyGLProgramBinaryCache::Clear();
  }

  std::unique_ptr<CVyGLCoreRenderer> NewRenderer()
  {
    auto* made = m_platform->CreateGLRenderer(false);
    auto* renderer = dynamic_cast<CVyGLCoreRenderer*>(made);
    if (!renderer)
      delete made;
    return std::unique_ptr<CVyGLCoreRenderer>(renderer);
  }

  // A pass on a black picture, drawing in red with the pen width.
  void Begin(CVyGLCoreRenderer& renderer, double width)
  {
    renderer.BeginUpdate(m_info);
    m_platform->GetGLAPI().ClearBackground(0xFF000000u);
    CVyGLCommonRenderer::PenTraits pen;
    pen.color = 0xFF0000FFu;
    pen.width = width;
    renderer.ApplyTraits(pen);
    // A forward-compatible core context refuses line widths above 1 (GL_INVALID_VALUE); wide
    // lines are drawn as bands, so that error says nothing about what is drawn here.
    while (m_platform->GetCoreFunctions()->glGetError() != GL_NO_ERROR) {
    }
  }

  Rgb Pixel(int x, int y)
  {
    unsigned char rgba[4] = {};
    m_platform->GetCoreFunctions()->glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return {rgba[0], rgba[1], rgba[2]};
  }

  QOpenGLContext m_context;
  QOffscreenSurface m_surface;
  std::unique_ptr<CVyGLPlatformContextImpl> m_platform;
  GLuint m_fbo = 0;
  GLuint m_renderbuffers[2] = {};
  CVyViewDrawInfo m_info;
};
} // namespace noru::test::render
