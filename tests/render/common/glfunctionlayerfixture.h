#pragma once

// A current OpenGL context on an offscreen surface (an X server with Mesa's software driver)
// and the smallest profile over the common function layer: a platform context, a function
// object with no-op drawing steps, a shader manager that starts nothing by name and a program
// that counts its parameter calls.
#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>

#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "cvygl.h"
#include "cvyglplatformcontextcommon.h"
#include "cvyglshadermanager.h"
#include "cvyglshaderprogram.h"
#include "gl/gltest.h"

namespace noru::test::render
{
class TestShaderManager;

class TestGL : public CVyGL
{
public:
  explicit TestGL(CVyGLPlatformContextCommon* context);
  ~TestGL() override;

  void OnViewDrawInfoUpdated(const CVyViewDrawInfo*) override {}
  void ResetTraits() override {}
  void BeginSimplePaint(VyGLPaintingMode) override {}
  void EndSimplePaint(VyGLPaintingMode) override {}
  void ClearStencil() override {}
  void EnableArray(VY_ARRAY_TYPE) override {}
  void DisableArray(VY_ARRAY_TYPE) override {}
  void SetClipPlane(size_t, const double*) override {}
  void DisableClipPlane(size_t) override { ++disabledClipPlanes; }
  void SetColor(uint32_t color) override { m_currentColor = color; }
  void SetProjectionMatrix(const double*) override {}
  void SetModelViewMatrix(const double*) override {}
  void SetPointSize(float) override {}
  void SetLineWidth(float) override {}
  void DrawArray(GLenum, size_t, size_t) override {}
  void EnableLighting() override
  {
    ++lightingSwitches;
    m_traits.m_lightingOn = true;
  }
  void DisableLighting() override
  {
    ++lightingSwitches;
    m_traits.m_lightingOn = false;
  }
  CVyGLShaderManager* GetShaderManager() override;
  void ClearCachedData() override {}
  const float* GetProjectionMatrix() const override { return projection.data(); }
  uint64_t GetProjMatId() const override { return projectionId; }

  TestShaderManager& Manager() { return *m_manager; }

  int disabledClipPlanes = 0;
  int lightingSwitches = 0;
  std::array<float, 16> projection{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  uint64_t projectionId = 0;

private:
  std::unique_ptr<TestShaderManager> m_manager;
};

class TestShaderManager : public CVyGLShaderManagerCommon
{
public:
  using CVyGLShaderManagerCommon::CVyGLShaderManagerCommon;
  void Initialize() override {}
  bool StartMonochromeImageOptionsShader(CVyGLCommonRenderer*) override { return false; }
  bool StartImageOptionsShader(CVyGLCommonRenderer*) override { return false; }
  bool StartWidthFilterProgram(CVyGL*, double, double, unsigned) override { return false; }
  bool StartAlphaBlitProgram(CVyGL*) override { return false; }
  void setAlphaBlitOpacityAndOriginCoeff(float, float) override {}
  bool StartGouraudModeProgram(CVyGL*) override { return false; }
  bool StartPhongShaderProgram(CVyGL*) override { return false; }
  bool StartFlatModeProgram(CVyGL*) override { return false; }
  bool Start2DOptimizedProgram(CVyGL*) override { return false; }
  bool Start3DSimpleProgram(CVyGL*) override { return false; }
  bool StartBufferCopyProgram(CVyGL*) override { return false; }
};

// A program of the common conventions that counts its parameter calls.
class CountingProgram : public CVyGLShaderProgramCommon
{
public:
  explicit CountingProgram(const CVyGLShaderManager* manager, uint32_t drawModes = 0, bool normals = false)
    : CVyGLShaderProgramCommon(manager), m_drawModes(drawModes), m_normals(normals)
  {}
  bool SetParams(CVyGL*) override
  {
    ++setParams;
    return true;
  }
  bool UnsetParams(CVyGL*) override
  {
    ++unsetParams;
    return true;
  }
  bool NeedNormalMatrix() const override { return m_normals; }
  uint32_t GetPossibleDrawModes() const override { return m_drawModes; }

  int setParams = 0;
  int unsetParams = 0;

private:
  uint32_t m_drawModes;
  bool m_normals;
};

class TestPlatformContext : public CVyGLPlatformContextCommon
{
public:
  TestPlatformContext(QOpenGLContext* context, bool packedDepthStencil) : m_context(context)
  {
    m_info.bAvailable = true;
    m_info.bPackedDepthStencil = packedDepthStencil;
    m_info.nGLSLVersion = 120;
  }
  ~TestPlatformContext() override { ReleaseGLObjects(); }

  bool IsActive() const override { return QOpenGLContext::currentContext() == m_context; }
  bool IsSharing() const override { return false; }
  const CVyGLProfileInfo& GetProfileInfo() const override { return m_info; }

  CVyGLProfileInfo m_info;

protected:
  std::shared_ptr<CVyGL> CreateGLAPI() override { return std::make_shared<TestGL>(this); }

private:
  QOpenGLContext* m_context;
};

// The GL fixture's current context (skipped without an X server) with a platform context over it.
class GLFunctionLayerTest : public GLContextTest
{
protected:
  void SetUp() override;
  void TearDown() override;

  // A fresh platform context (for the other depth-and-stencil layout).
  void ResetPlatform(bool packedDepthStencil);
  TestGL& gl() { return static_cast<TestGL&>(m_platform->GetGLAPI()); }
  TestPlatformContext& platform() { return *m_platform; }
  TestShaderManager& manager() { return gl().Manager(); }
  // Red, green, blue and alpha bytes of the pixel at (x, y) of the bound read buffer.
  std::array<int, 4> ReadPixel(int x, int y);

  std::unique_ptr<TestPlatformContext> m_platform;
};

} // namespace noru::test::render
