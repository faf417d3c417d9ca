// The OpenGL names a window's context hands out come back when their owners go: a shader
// program of a context without shaders takes none, one with shaders gives its own back, and a
// platform context released as a window closes leaves no buffer, texture, frame buffer, render
// buffer, program or shader behind. Counted by the driver (glIs…) on an X server.
#include <QOpenGLFunctions_3_3_Core>

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "cvyglplatformcontextimpl.h"
#include "cvyglshaderprogram.h"
#include "gl/gltest.h"

namespace noru::test::render
{
namespace
{
// A core context whose driver offers no shading language, as the blacklist can make it.
class NoShadersContext : public CVyGLPlatformContextImpl
{
public:
  using CVyGLPlatformContextImpl::CVyGLPlatformContextImpl;
  bool IsGLSLSupported() const override { return false; }
};

constexpr std::array<GLObjectKind, 6> kKinds = {GLObjectKind::Buffer,       GLObjectKind::FrameBuffer,
                                                GLObjectKind::RenderBuffer, GLObjectKind::Texture,
                                                GLObjectKind::Program,      GLObjectKind::Shader};

std::array<int, 6> LiveNames()
{
  std::array<int, 6> live{};
  for (size_t i = 0; i < kKinds.size(); ++i)
    live[i] = CountLiveGLNames(kKinds[i]);
  return live;
}

class GLNames : public GLContextTest
{
protected:
  QSurfaceFormat Format() const override
  {
    QSurfaceFormat format;
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setVersion(3, 3);
    return format;
  }
  void SetUp() override
  {
    GLContextTest::SetUp();
    if (IsSkipped() || HasFatalFailure())
      return;
    if (m_context.format().version() < qMakePair(3, 3))
      GTEST_SKIP() << "the driver offers no 3.3 core context";
  }
};

TEST_F(GLNames, AProgramOfAContextWithoutShadersTakesNoName)
{
  NoShadersContext platform(&m_context);
  CVyGL* gl = &platform.GetGLAPI();
  const int before = CountLiveGLNames(GLObjectKind::Program);
  {
    std::vector<std::unique_ptr<CVyGLShaderProgram>> programs;
    for (int i = 0; i < 4; ++i)
      programs.push_back(std::make_unique<CVyGLShaderProgram>(gl));
    EXPECT_EQ(CountLiveGLNames(GLObjectKind::Program), before);
    for (const auto& program : programs) {
      EXPECT_EQ(program->programId(), 0u);
      EXPECT_FALSE(program->link()) << "a program without shaders never links";
      EXPECT_FALSE(program->begin());
    }
    EXPECT_NO_GL_ERROR("programs made, linked and started without shaders");
  }
  EXPECT_EQ(CountLiveGLNames(GLObjectKind::Program), before);
  EXPECT_NO_GL_ERROR("programs without shaders destroyed");
}

TEST_F(GLNames, AProgramWithShadersGivesItsNameBack)
{
  CVyGLPlatformContextImpl platform(&m_context);
  CVyGL* gl = &platform.GetGLAPI();
  const int before = CountLiveGLNames(GLObjectKind::Program);
  {
    CVyGLShaderProgram first(gl);
    CVyGLShaderProgram second(gl);
    EXPECT_NE(first.programId(), 0u);
    EXPECT_NE(first.programId(), second.programId());
    EXPECT_EQ(CountLiveGLNames(GLObjectKind::Program), before + 2);
  }
  EXPECT_EQ(CountLiveGLNames(GLObjectKind::Program), before);
  EXPECT_NO_GL_ERROR("programs with shaders made and destroyed");
}

TEST_F(GLNames, AReleasedPlatformContextLeavesNoNamesInItsWindowsContext)
{
  const std::array<int, 6> before = LiveNames();
  for (bool shaders : {true, false}) {
    std::unique_ptr<CVyGLPlatformContextImpl> platform =
      shaders ? std::make_unique<CVyGLPlatformContextImpl>(&m_context) : std::make_unique<NoShadersContext>(&m_context);
    {
      CVyGLShaderProgram program(&platform->GetGLAPI());
      EXPECT_NO_GL_ERROR(shaders ? "a context with shaders set up" : "a context without shaders set up");
    }
    // As the window closes: the platform context goes with its Qt context still current.
    platform.reset();
    EXPECT_NO_GL_ERROR("the platform context released");
  }
  EXPECT_EQ(LiveNames(), before) << "buffers, frame buffers, render buffers, textures, programs, shaders";
}

} // namespace
} // namespace noru::test::render
