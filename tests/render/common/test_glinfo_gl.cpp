// On an X server with Mesa's software OpenGL: a harness makes a current context; the kernel's
// driver facts come from temporary contexts of both profiles and give the core-profile version
// that glxinfo reports; GL errors are reported only while checks are on; and the graphics
// information file holds both profile blocks of the real driver and the uname section.
#include <QFile>
#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

#include "cvygldriverinfo.h"
#include "gldriverblacklist.h"
#include "gpudeviceinfo.h"
#include "qtpatch/vyglcheck.h"

namespace noru::test::render
{
namespace
{
// A context made current on an offscreen surface for the life of the harness.
class GLContextHarness
{
public:
  // Any failed step leaves m_current false, so a test has to assert IsCurrent() before it calls
  // gl() or Renderer().
  GLContextHarness()
  {
    m_context.setFormat(QSurfaceFormat::defaultFormat());
    if (!m_context.create())
      return;
    // The surface takes the format the context really got, which can differ from the one
    // requested; makeCurrent needs the two to be compatible.
    m_surface.setFormat(m_context.format());
    m_surface.create();
    m_current = m_surface.isValid() && m_context.makeCurrent(&m_surface);
  }
  // The context is released while both members still exist. After this body the surface is
  // destroyed first and the context last, the reverse of their declaration.
  ~GLContextHarness()
  {
    if (m_current)
      m_context.doneCurrent();
  }
  // Asks for the thread's current context as well, since other code may have made a different one
  // current after construction.
  bool IsCurrent() const { return m_current && QOpenGLContext::currentContext() == &m_context; }
  QOpenGLFunctions* gl() { return m_context.functions(); }
  QString Renderer()
  {
    return QString::fromLatin1(reinterpret_cast<const char*>(gl()->glGetString(GL_RENDERER)));
  }

private:
  QOpenGLContext m_context;
  QOffscreenSurface m_surface;
  bool m_current = false;
};

class GLTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // A skip in SetUp keeps the test body from running too.
    if (qEnvironmentVariableIsEmpty("DISPLAY") || QGuiApplication::platformName() != QLatin1String("xcb"))
      GTEST_SKIP() << "no X server: run under xvfb-run";
    // Facts left by SetTestFacts would stand in for the driver's own, which these tests want to
    // see.
    CVyGLDriverInfo::ClearTestFacts();
  }
};

TEST_F(GLTest, TheHarnessMakesACurrentContext)
{
  GLContextHarness harness;
  ASSERT_TRUE(harness.IsCurrent());
  EXPECT_FALSE(harness.Renderer().isEmpty());
  // The renderer's name is known only when software rendering is forced; otherwise any non-empty
  // name will do.
  if (qgetenv("LIBGL_ALWAYS_SOFTWARE") == "1")
    EXPECT_TRUE(harness.Renderer().contains(QStringLiteral("llvmpipe"))) << harness.Renderer().toStdString();
}

TEST_F(GLTest, ErrorsAreReportedOnlyWhileChecksAreOn)
{
  GLContextHarness harness;
  ASSERT_TRUE(harness.IsCurrent());
  // The bad enable leaves one error pending in the context. With checks off the macro returns
  // false and does not consume it, so the first check after switching on finds that same error;
  // reading it clears it, and the next check is false again.
  SetDbgGlCheck(false);
  harness.gl()->glEnable(0xFFFF); // GL_INVALID_ENUM
  EXPECT_FALSE(VY_CHECK_GL_ERROR());
  SetDbgGlCheck(true);
  EXPECT_TRUE(VY_CHECK_GL_ERROR());
  EXPECT_FALSE(VY_CHECK_GL_ERROR());
  SetDbgGlCheck(false);
}

TEST_F(GLTest, TheCoreProfileVersionIsTheOneGlxinfoReports)
{
  const QString glxinfo = QStandardPaths::findExecutable(QStringLiteral("glxinfo"));
  if (glxinfo.isEmpty())
    GTEST_SKIP() << "glxinfo is not installed";
  QProcess process;
  process.start(glxinfo, {QStringLiteral("-B")});
  // False also when the program cannot start or runs longer than 20 seconds.
  ASSERT_TRUE(process.waitForFinished(20000));
  const QString report = QString::fromLocal8Bit(process.readAllStandardOutput());
  const QRegularExpressionMatch core =
    QRegularExpression(QStringLiteral("OpenGL core profile version string: ([^\\n]+)")).match(report);
  if (!core.hasMatch())
    GTEST_SKIP() << "the driver has no core profile";

  ASSERT_TRUE(CVyGLDriverInfo::CheckOpenGL());
  EXPECT_EQ(CVyGLDriverInfo::glVersion(OPENGL_PROFILE_CORE), core.captured(1).trimmed());
  // For "4.5 (Core Profile) Mesa 22.3.6" the part before the first space is "4.5", split into "4"
  // and "5". value() gives an empty string for a missing part, which toInt() turns into 0.
  const QStringList number = core.captured(1).section(QLatin1Char(' '), 0, 0).split(QLatin1Char('.'));
  EXPECT_EQ(CVyGLDriverInfo::glMajorVersion(OPENGL_PROFILE_CORE), number.value(0).toInt());
  EXPECT_EQ(CVyGLDriverInfo::glMinorVersion(OPENGL_PROFILE_CORE), number.value(1).toInt());
  const CVyGLProfileInfo info = CVyGLDriverInfo::GetProfileInfo(OPENGL_PROFILE_CORE);
  EXPECT_TRUE(info.bAvailable);
  EXPECT_EQ(info.nMajorVersion, number.value(0).toInt());
  EXPECT_GT(CVyGLDriverInfo::glMaxTextureSize(OPENGL_PROFILE_CORE), 0);
  EXPECT_TRUE(CVyGLDriverInfo::isGLSLSupported(OPENGL_PROFILE_CORE));
  // The compatibility profile is probed separately.
  EXPECT_TRUE(
    CVyGLDriverInfo::glVersion(OPENGL_PROFILE_COMPATIBILITY).contains(QStringLiteral("Compatibility")) ||
    !report.contains(QStringLiteral("compatibility profile")));
  // A probe leaves no context of its own current.
  EXPECT_EQ(QOpenGLContext::currentContext(), nullptr);
}

// Does nothing, but passing a callback makes WriteGLInfoFile go on to the system and extension
// sections; with a null one the file ends after the quick part.
void noteFinished(const CVyString&, const CVyString&) {}

TEST_F(GLTest, TheInformationFileHoldsBothProfilesOfTheDriver)
{
  // An earlier write in this process would otherwise turn the call below into a no-op.
  GLDriver::Blacklist::ResetGLInfoFileForTesting();
  QTemporaryDir dir;
  const GLDriver::Blacklist blacklist(GLDriver::DriverInfo::get(), QJsonArray());
  GLDriver::Blacklist::FinishedCallback callback;
  callback.function = &noteFinished;
  blacklist.WriteGLInfoFile(CVyString(dir.path()), &callback);
  ASSERT_TRUE(GLDriver::Blacklist::WaitForGLInfoFileReady(30000, false));
  QFile file(dir.filePath(QStringLiteral("gl_info.txt")));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
  const QString text = QString::fromUtf8(file.readAll());
  // The leading newline in these patterns ties each label to the start of a line.
  EXPECT_TRUE(text.contains(QStringLiteral("\nProfile - Compatibility"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("\nProfile - Core"))) << text.toStdString();
  EXPECT_EQ(text.count(QStringLiteral("\nRenderer - ")), 2) << text.toStdString();
  if (qgetenv("LIBGL_ALWAYS_SOFTWARE") == "1")
    EXPECT_EQ(text.count(QStringLiteral("\nRenderer - llvmpipe")), 2) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("\nOS Details: Linux "))) << text.toStdString();
  // The header must be followed at once by a GL_ name, so an empty extension list fails here.
  EXPECT_TRUE(text.contains(QStringLiteral("\nOpenGL extensions:\nGL_"))) << text.toStdString();
  EXPECT_FALSE(text.contains(QStringLiteral("Not available"))) << text.toStdString();
  GLDriver::Blacklist::ResetGLInfoFileForTesting();
}
} // namespace
} // namespace noru::test::render
