/*
 * Gives each test a fresh platform context over the base fixture's GL context, and lets it read
 * back single pixels.
 */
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
  GLContextTest::SetUp();
  if (!HasContext())
    return;
  ResetPlatform(true);
}

void GLFunctionLayerTest::TearDown()
{
  // The platform context releases its GL objects as it is destroyed, so it goes first, while the
  // base fixture has not yet torn down.
  m_platform.reset();
  GLContextTest::TearDown();
}

void GLFunctionLayerTest::ResetPlatform(bool packedDepthStencil)
{
  m_platform = std::make_unique<TestPlatformContext>(&m_context, packedDepthStencil);
}

std::array<int, 4> GLFunctionLayerTest::ReadPixel(int x, int y)
{
  // Unequal start bytes keep a read that wrote nothing from passing as black.
  unsigned char rgba[4] = {1, 2, 3, 4};
  gl().glPixelStorei(GL_PACK_ALIGNMENT, 1);
  gl().glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  return {rgba[0], rgba[1], rgba[2], rgba[3]};
}

} // namespace noru::test::render
