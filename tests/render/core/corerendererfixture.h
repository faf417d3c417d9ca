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
#include "gl/gltest.h"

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

class CoreRendererFixture : public GLCoreContextTest
{
protected:
  void SetUpContext() override
  {
    VyGLProgramBinaryCache::Clear();
    CVyGLImplCoreProfile::SetShaderManagerFactory(&CVyGLShaderManagerCoreProfile::Create);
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
    VyGLProgramBinaryCache::Clear();
    GLContextTest::TearDown();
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

  std::unique_ptr<CVyGLPlatformContextImpl> m_platform;
  CVyViewDrawInfo m_info;
};
} // namespace noru::test::render
