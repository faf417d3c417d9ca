// The GL check hook on a current context: a logged error names the file, line and function of
// the call that raised it (never "?:0"), nothing is logged while checks are off, and a set-up
// that fails with opengl_error logs that error's own text before passing it on.
#include <QOpenGLFunctions>

#include <gtest/gtest.h>

#include <memory>

#include "cvyglplatformcontextcommon.h"
#include "gl/gltest.h"
#include "qtpatch/vyglcheck.h"
#include "vyglcall.h"

namespace noru::test::render
{
namespace
{
class FailingSetUp : public CVyGLPlatformContextCommon
{
public:
  bool IsActive() const override { return true; }
  bool IsSharing() const override { return false; }
  const CVyGLProfileInfo& GetProfileInfo() const override { return m_info; }

protected:
  std::shared_ptr<CVyGL> CreateGLAPI() override { throw opengl_error("the context offers no functions"); }

private:
  CVyGLProfileInfo m_info;
};

class GLChecks : public GLContextTest
{
protected:
  void TearDown() override
  {
    SetDbgGlCheck(false);
    GLContextTest::TearDown();
  }
  // A call the driver refuses with GL_INVALID_ENUM, through the layer's wrapper.
  void RefusedCall()
  {
    m_refusedLine = __LINE__ + 1;
    VY_GL(m_context.functions()->glEnable(0xFFFF));
  }
  int m_refusedLine = 0;
};

TEST_F(GLChecks, ALoggedErrorNamesTheFileLineAndFunctionOfItsCall)
{
  SetDbgGlCheck(true);
  LoggedMessages log;
  RefusedCall();
  ASSERT_EQ(log.Lines().size(), 1) << log.Lines().join(QLatin1Char('\n')).toStdString();
  const QString text = log.Lines().first();
  EXPECT_TRUE(text.contains(QStringLiteral("0x0500"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("test_glchecks_gl.cpp:%1").arg(m_refusedLine))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("RefusedCall"))) << text.toStdString();
  EXPECT_FALSE(text.contains(QStringLiteral("?:0"))) << text.toStdString();
  EXPECT_NO_GL_ERROR("the hook drains what it logs");
}

TEST_F(GLChecks, NothingIsLoggedOrDrainedWhileChecksAreOff)
{
  SetDbgGlCheck(false);
  LoggedMessages log;
  RefusedCall();
  EXPECT_TRUE(log.Lines().isEmpty()) << log.Lines().join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(TakeGLErrors(), std::vector<GLenum>{GL_INVALID_ENUM}) << "the error stays for the caller";
}

TEST_F(GLChecks, AFailedSetUpLogsItsErrorsTextAndPassesItOn)
{
  SetDbgGlCheck(true);
  LoggedMessages log;
  FailingSetUp failing;
  EXPECT_THROW(failing.GetGLAPIptr(), opengl_error);
  EXPECT_TRUE(log.Contains(QStringLiteral("the context offers no functions")))
    << log.Lines().join(QLatin1Char('\n')).toStdString();
  EXPECT_FALSE(failing.IsInitialised());
}

} // namespace
} // namespace noru::test::render
