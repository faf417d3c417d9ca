// The context check with the system's driver: the made format of each profile, and the caller's
// own context current again afterwards.
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QSurfaceFormat>

#include <gtest/gtest.h>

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
} // namespace
} // namespace noru::test::corekernel
