// The context check with the system's driver: the made format of each profile, and the caller's
// own context current again afterwards. The driver facts probed ahead on a thread of their own are
// those the GUI thread probes.
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QSurfaceFormat>

#include <gtest/gtest.h>

#include <thread>

#include "cvygldriverinfo.h"

namespace noru::test::corekernel
{
namespace
{
TEST(GLContextCheckDriverTest, EachProfileIsMadeAsAskedAndTheCallersContextStaysCurrent)
{
  ASSERT_FALSE(CVyGLContextCheck::IsHeadless()) << "run on a window system";
  QOpenGLContext own;
  ASSERT_TRUE(own.create());
  QOffscreenSurface surface;
  surface.setFormat(own.format());
  surface.create();
  ASSERT_TRUE(own.makeCurrent(&surface));

  QSurfaceFormat core;
  core.setProfile(QSurfaceFormat::CoreProfile);
  core.setVersion(3, 3);
  const struct
  {
    QSurfaceFormat format;
    bool core;
  } cases[] = {{core, true}, {QSurfaceFormat(), false}};
  for (const auto& c : cases) {
    const CVyGLContextCheck::Answer answer = CVyGLContextCheck::Of(c.format);
    EXPECT_TRUE(answer.created) << c.core;
    ASSERT_TRUE(answer.current) << c.core;
    EXPECT_EQ(answer.made.profile() == QSurfaceFormat::CoreProfile, c.core);
    if (c.core)
      EXPECT_GE(answer.made.version(), qMakePair(3, 3));
    EXPECT_EQ(QOpenGLContext::currentContext(), &own) << c.core;
    EXPECT_EQ(own.surface(), &surface) << c.core;
  }
  own.doneCurrent();
}

void ExpectSameFacts(const CVyGLDriverInfo::Facts& a, const CVyGLDriverInfo::Facts& b, const char* profile)
{
  EXPECT_EQ(a.valid, b.valid) << profile;
  EXPECT_EQ(a.vendor, b.vendor) << profile;
  EXPECT_EQ(a.renderer, b.renderer) << profile;
  EXPECT_EQ(a.version, b.version) << profile;
  EXPECT_EQ(a.extensions, b.extensions) << profile;
  EXPECT_EQ(a.majorVersion, b.majorVersion) << profile;
  EXPECT_EQ(a.minorVersion, b.minorVersion) << profile;
  EXPECT_EQ(a.glslVersion, b.glslVersion) << profile;
  EXPECT_EQ(a.maxTextureSize, b.maxTextureSize) << profile;
  EXPECT_EQ(a.maxViewWidth, b.maxViewWidth) << profile;
  EXPECT_EQ(a.maxViewHeight, b.maxViewHeight) << profile;
  EXPECT_EQ(a.maxElemVertices, b.maxElemVertices) << profile;
  EXPECT_EQ(a.maxElemIndices, b.maxElemIndices) << profile;
  EXPECT_EQ(a.maxLineWidth, b.maxLineWidth) << profile;
  EXPECT_EQ(a.maxPointSize, b.maxPointSize) << profile;
  EXPECT_EQ(a.geometryShader, b.geometryShader) << profile;
  EXPECT_EQ(a.packedDepthStencil, b.packedDepthStencil) << profile;
}

TEST(GLDriverInfoDriverTest, FactsProbedAheadAreTheGUIThreadsOwn)
{
  ASSERT_FALSE(CVyGLContextCheck::IsHeadless()) << "run on a window system";
  CVyGLDriverInfo::ClearTestFacts();
  const CVyGLDriverInfo::Facts compatibility = CVyGLDriverInfo::GetFacts(OPENGL_PROFILE_COMPATIBILITY);
  const CVyGLDriverInfo::Facts core = CVyGLDriverInfo::GetFacts(OPENGL_PROFILE_CORE);
  ASSERT_TRUE(compatibility.valid || core.valid);

  CVyGLDriverInfo::ClearTestFacts();
  CVyGLDriverInfo::ProbeAhead();
  // Another thread asking meanwhile waits for the probe, and is told nothing before the GUI
  // thread has taken its facts, as without the probe ahead.
  CVyGLDriverInfo::Facts early;
  std::thread([&early] { early = CVyGLDriverInfo::GetFacts(OPENGL_PROFILE_CORE); }).join();
  EXPECT_FALSE(early.valid);
  ExpectSameFacts(CVyGLDriverInfo::GetFacts(OPENGL_PROFILE_COMPATIBILITY), compatibility, "compatibility");
  ExpectSameFacts(CVyGLDriverInfo::GetFacts(OPENGL_PROFILE_CORE), core, "core");
  CVyGLDriverInfo::FinishProbeAhead();

  // Test facts stand for the driver over a probe ahead still running.
  CVyGLDriverInfo::ClearTestFacts();
  CVyGLDriverInfo::ProbeAhead();
  CVyGLDriverInfo::Facts given;
  given.valid = true;
  given.majorVersion = 9;
  CVyGLDriverInfo::SetTestFacts(given, given);
  EXPECT_EQ(CVyGLDriverInfo::GetFacts(OPENGL_PROFILE_CORE).majorVersion, 9);
  CVyGLDriverInfo::ClearTestFacts();
  ExpectSameFacts(CVyGLDriverInfo::GetFacts(OPENGL_PROFILE_CORE), core, "core after the test facts");
  CVyGLDriverInfo::ClearTestFacts();
}
} // namespace
} // namespace noru::test::corekernel
