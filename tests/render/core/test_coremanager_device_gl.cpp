// The core shader manager inside the core-profile device: installed as the device's manager
// factory, every function object of a core platform context gets the fixed programs, later
// contexts load them from the binary cache, and the programs read the lights the device keeps.
#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>

#include <gtest/gtest.h>

#include <memory>

#include "cvygldriverinfo.h"
#include "cvyglimplcoreprofile.h"
#include "cvyglplatformcontextimpl.h"
#include "cvyglshadermanagercoreprofile.h"
#include "vyglprogrambinarycache.h"
#include "gl/gltest.h"

namespace
{
// Builds platform contexts on the fixture's one GL context and checks the shader manager the
// device gets for them through a static factory. SetUp empties the binary cache and sets the
// factory, which has to happen before the first NewManager call. Cache and factory are shared by
// the whole process, which is why TearDown resets both.
class CoreManagerInDevice : public noru::test::GLContextTest
{
protected:
  QSurfaceFormat Format() const override { return CoreFormat(4, 1); }

  void SetUp() override
  {
    GLContextTest::SetUp();
    if (!HasContext())
      return;
    VyGLProgramBinaryCache::Clear();
    CVyGLImplCoreProfile::SetShaderManagerFactory(&CVyGLShaderManagerCoreProfile::Create);
  }

  void TearDown() override
  {
    // The platform contexts were built on m_context, so they go before the base fixture takes it
    // down.
    m_platforms.clear();
    CVyGLImplCoreProfile::SetShaderManagerFactory(nullptr);
    VyGLProgramBinaryCache::Clear();
    GLContextTest::TearDown();
  }

  // The result belongs to the platform context kept in m_platforms and stays valid until TearDown.
  // It is null when the device's manager has another type.
  CVyGLShaderManagerCoreProfile* NewManager()
  {
    m_platforms.push_back(std::make_unique<CVyGLPlatformContextImpl>(&m_context));
    CVyGL& gl = m_platforms.back()->GetGLAPI();
    return dynamic_cast<CVyGLShaderManagerCoreProfile*>(gl.GetShaderManager());
  }

  std::vector<std::unique_ptr<CVyGLPlatformContextImpl>> m_platforms;
};

TEST_F(CoreManagerInDevice, EveryFunctionObjectGetsTheLinkedPrograms)
{
  CVyGLShaderManagerCoreProfile* first = NewManager();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->Errors().empty());
  for (CVyGLShaderProgramCommon* p : first->Programs())
    EXPECT_TRUE(p->isLinked()) << typeid(*p).name() << ": " << p->getErrorMsg();
  EXPECT_EQ(first->SourceBuilds(), 16);

  CVyGLShaderManagerCoreProfile* second = NewManager();
  ASSERT_NE(second, nullptr);
  GLint formats = 0;
  m_context.functions()->glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
  // Loading needs both the 4.1 functions and a driver with at least one binary format; otherwise
  // the second count is left unchecked.
  if (first->GetGLFunctions4_1() && formats > 0)
    EXPECT_EQ(second->SourceBuilds(), 0);
  for (CVyGLShaderProgramCommon* p : second->Programs())
    EXPECT_TRUE(p->isLinked()) << typeid(*p).name();
}

TEST_F(CoreManagerInDevice, LitProgramsTakeTheDevicesLights)
{
  CVyGLShaderManagerCoreProfile* manager = NewManager();
  ASSERT_NE(manager, nullptr);
  auto* gl = dynamic_cast<CVyGLImplCoreProfile*>(manager->GetGL());
  ASSERT_NE(gl, nullptr);
  const float position[4] = {0, 0, 1, 0};
  const float white[4] = {1, 1, 1, 1};
  gl->SetLight(0, position, white, white, white, nullptr, 180.0f);
  gl->SetLight(1, position, white, white, white, nullptr, 180.0f);
  ASSERT_TRUE(manager->StartPhongShaderProgram(gl));
  CVyGLShaderProgramCommon* phong = manager->GetCurrentProgram();
  // Starts at -1 so that a query that writes nothing can't pass for a count.
  GLint count = -1;
  gl->glGetUniformiv(phong->programId(), phong->getUniformLocation("uDirectionLightCount"), &count);
  EXPECT_EQ(count, 2);
}
} // namespace
