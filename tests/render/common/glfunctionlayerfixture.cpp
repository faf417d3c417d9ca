#include "glfunctionlayerfixture.h"

#include <array>

namespace noru::test::render
{
TestGL::TestGL(CVyGLPlatformContextCommon* context)
  : CVyGL(context), m_manager(std::make_unique<TestShaderManager>(this))
{}

TestGL::~TestGL() = default;

CVyGLShaderManager* TestGL::GetShaderManager() { return m_manager.get(); }

void GLFunctionLayerTest::SetUp()
{
  if (qEnvironmentVariableIsEmpty("DISPLAY") || QGuiApplication::platformName() != QLatin1String("xcb"))
    GTEST_SKIP() << "no X server: run under xvfb-run";
  m_context.setFormat(QSurfaceFormat::defaultFormat());
  ASSERT_TRUE(m_context.create());
  m_surface.setFormat(m_context.format());
  m_surface.create();
  ASSERT_TRUE(m_context.makeCurrent(&m_surface));
  ResetPlatform(true);
}

void GLFunctionLayerTest::TearDown()
{
  m_platform.reset();
  if (QOpenGLContext::currentContext() == &m_context)
    m_context.doneCurrent();
}

void GLFunctionLayerTest::ResetPlatform(bool packedDepthStencil)
{
  m_platform = std::make_unique<TestPlatformContext>(&m_context, packedDepthStencil);
}

std::array<int, 4> GLFunctionLayerTest::ReadPixel(int x, int y)
{
  unsigned char rgba[4] = {1, 2, 3, 4};
  gl().glPixelStorei(GL_PACK_ALIGNMENT, 1);
  gl().glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  return {rgba[0], rgba[1], rgba[2], rgba[3]};
}

} // namespace noru::test::render
