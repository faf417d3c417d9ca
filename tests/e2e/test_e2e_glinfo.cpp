// The program on an X server with Mesa's OpenGL: start-up writes the graphics information file
// with both profile blocks of the driver and keeps it with the session; a driver blacklist beside
// the program that names the renderer makes the program draw with the painter (RENDERENGINE 1)
// and the file tells which workarounds the entry asked for; a broken blacklist is named and
// ignored. Without a display the file says that there is no OpenGL.
#include <QDir>
#include <QFile>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>


#include "support/paths.h"
#include "support/program/programrun.h"

namespace
{
using namespace noru::test;

class GLInfoRunTest : public ProgramRunTest
{
protected:
  void SetUp() override
  {
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
      GTEST_SKIP() << "no display: run under xvfb-run";
  }

  // The run's copy of the information file, from its ended session.
  QString sessionInfo()
  {
    const QString session = goodSession();
    return session.isEmpty() ? QString() : read(session + QStringLiteral("/gl_info.txt"));
  }

  // An install of the built program of its own, so that a blacklist can sit beside the program.
  QString install(const QByteArray& blacklist)
  {
    const QString program = installCopy(QStringLiteral("install"));
    write(QStringLiteral("install/bin/driver_black_list.json"), blacklist);
    return program;
  }

  // On the display, but on the offscreen platform, so that the batch run echoes its prompts.
  static RunOptions echoing(const QString& program = QString())
  {
    RunOptions options;
    options.keepDisplay = true;
    options.platform = QStringLiteral("offscreen");
    options.program = program;
    options.timeoutMs = 30000;
    return options;
  }
};

TEST_F(GLInfoRunTest, TheSessionKeepsTheInformationOfBothProfiles)
{
  write(QStringLiteral("run.scr"), "_SAVEAS\nDXF\n2018\nout.dxf\n_EXIT\n");
  RunOptions options;
  options.keepDisplay = true;
  options.platform = QStringLiteral("xcb");
  const RunResult result =
    run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("run.scr")}, options);
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();

  const QString info = sessionInfo();
  ASSERT_TRUE(info.startsWith(QStringLiteral("OpenGL Information:\nProfile - Compatibility\n")))
    << info.toStdString();
  EXPECT_TRUE(info.contains(QStringLiteral("\nProfile - Core(Active)\n"))) << info.toStdString();
  EXPECT_EQ(info.count(QStringLiteral("\nVendor - ")), 2) << info.toStdString();
  if (qgetenv("LIBGL_ALWAYS_SOFTWARE") == "1")
    EXPECT_EQ(info.count(QStringLiteral("\nRenderer - llvmpipe")), 2) << info.toStdString();
  EXPECT_TRUE(info.contains(QStringLiteral("\nDisplay monitors count - 1\n"))) << info.toStdString();
  // No blacklist beside the built program.
  EXPECT_TRUE(info.contains(QStringLiteral("\n\n\nDriver doesn't have known issues/workarounds.\n")))
    << info.toStdString();
  EXPECT_TRUE(info.contains(QStringLiteral("\nOS Details: Linux "))) << info.toStdString();
  EXPECT_TRUE(info.contains(QStringLiteral("\nOpenGL extensions:\nGL_"))) << info.toStdString();
}

TEST_F(GLInfoRunTest, ABlacklistedRendererIsDrawnWithThePainter)
{
  const QString program = install(R"({"version":"e2e-1","entries":[
  {"id":1,"gl_renderer":"llvmpipe|softpipe|Mesa","features":["disable_desktopgl","disable_angle"],
   "display_options":["use_fbo"]},
  {"id":2,"vendor_id":"0xffff","features":["disable_rotation"]}]})");
  write(QStringLiteral("run.scr"), "SETVAR\nRENDERENGINE\n\nSETVAR\nDISPLAYOPTIONS\n\n");
  const RunResult result =
    run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("run.scr")}, echoing(program));
  ASSERT_FALSE(result.timedOut);
  EXPECT_TRUE(result.out.contains(QStringLiteral("Enter new value for RENDERENGINE <1>:")))
    << result.out.toStdString();
  // No usable desktop OpenGL (0x10000) and the entry's display option (0x2).
  EXPECT_TRUE(result.out.contains(QStringLiteral("Enter new value for DISPLAYOPTIONS <65538>:")))
    << result.out.toStdString();

  const QString info = sessionInfo();
  EXPECT_TRUE(info.contains(QStringLiteral("\nJSON issue checker version e2e-1\n"
                                           "Driver has known issues/workarounds:\n"
                                           "  Features: disable_core_profile, disable_comaptibility_profile, "
                                           "disable_d3d11, disable_d3d9, disable_gles_native\n"
                                           "  DisplayOptions: use_fbo\n")))
    << info.toStdString();
}

TEST_F(GLInfoRunTest, WithoutAMatchingEntryOpenGLDraws)
{
  const QString program =
    install(R"({"version":"e2e-2","entries":[{"vendor_id":"0xffff","features":["disable_desktopgl"]}]})");
  write(QStringLiteral("run.scr"), "SETVAR\nRENDERENGINE\n\n");
  const RunResult result =
    run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("run.scr")}, echoing(program));
  ASSERT_FALSE(result.timedOut);
  const QString info = sessionInfo();
  // The offscreen platform has no OpenGL of its own where the X server's cannot be reached.
  if (info.contains(QStringLiteral("OpenGL context creation failed.")))
    GTEST_SKIP() << "no OpenGL on the offscreen platform here";
  EXPECT_TRUE(result.out.contains(QStringLiteral("Enter new value for RENDERENGINE <2>:")))
    << result.out.toStdString();
  EXPECT_TRUE(info.contains(
    QStringLiteral("\nJSON issue checker version e2e-2\nDriver doesn't have known issues/workarounds.\n")))
    << info.toStdString();
}

// Without a display there is no OpenGL: the file says so and the painter draws.
TEST_F(ProgramRunTest, WithoutADisplayTheFileSaysThereIsNoOpenGL)
{
  write(QStringLiteral("run.scr"), "SETVAR\nRENDERENGINE\n\n");
  const RunResult result = run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("run.scr")});
  ASSERT_FALSE(result.timedOut);
  EXPECT_TRUE(result.out.contains(QStringLiteral("Enter new value for RENDERENGINE <1>:")))
    << result.out.toStdString();
  const QString session = goodSession();
  ASSERT_FALSE(session.isEmpty());
  const QString info = read(session + QStringLiteral("/gl_info.txt"));
  EXPECT_TRUE(info.startsWith(QStringLiteral("OpenGL Information:\nOpenGL context creation failed.\n\n")))
    << info.toStdString();
  EXPECT_TRUE(info.contains(QStringLiteral("\nOS Details: Linux "))) << info.toStdString();
  EXPECT_TRUE(info.endsWith(QStringLiteral("\nOpenGL extensions:\nNot available\n\n"))) << info.toStdString();
}

// Runs of one user share a temporary folder: each writes the file under a name of its own
// process, so that the copy it keeps with its session holds its own facts; another run's file and
// a file of the shared name are left alone, the files of runs that have ended are removed.
TEST_F(ProgramRunTest, EachRunWritesTheFileUnderANameOfItsOwn)
{
  RunOptions options;
  options.extra.insert(QStringLiteral("TMPDIR"), file(QStringLiteral("tmp")));
  ASSERT_TRUE(QDir().mkpath(file(QStringLiteral("tmp"))));
  write(QStringLiteral("run.scr"), "SETVAR\nRENDERENGINE\n\n");
  const auto written = [&] {
    QStringList found;
    for (QDirIterator it(file(QStringLiteral("tmp")), {QStringLiteral("gl_info*.txt")}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();)
      found << it.next();
    return found;
  };
  ASSERT_FALSE(run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("run.scr")}, options).timedOut);
  const QStringList first = written();
  ASSERT_EQ(first.size(), 1) << first.join(' ').toStdString();
  EXPECT_TRUE(QFileInfo(first[0]).fileName().contains(QRegularExpression(QStringLiteral("^gl_info-\\d+\\.txt$"))))
    << first[0].toStdString();
  const QDir folder = QFileInfo(first[0]).dir();
  // Another run's file of the shared name, and one of a process that cannot be running.
  QFile shared(folder.filePath(QStringLiteral("gl_info.txt")));
  ASSERT_TRUE(shared.open(QIODevice::WriteOnly));
  shared.write("another run\n");
  shared.close();
  QFile ended(folder.filePath(QStringLiteral("gl_info-99999999.txt")));
  ASSERT_TRUE(ended.open(QIODevice::WriteOnly));
  ended.close();
  ASSERT_FALSE(run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("run.scr")}, options).timedOut);
  EXPECT_EQ(read(folder.filePath(QStringLiteral("gl_info.txt"))), QStringLiteral("another run\n"));
  EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("gl_info-99999999.txt"))));
  EXPECT_FALSE(QFileInfo::exists(first[0])) << "the first run's file stayed";
  // Both runs' sessions keep their own facts.
  const QDir good(sessions() + QStringLiteral("/good"));
  const QStringList runs = good.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  EXPECT_EQ(runs.size(), 2);
  for (const QString& run : runs) {
    const QString info = read(good.filePath(run) + QStringLiteral("/gl_info.txt"));
    EXPECT_TRUE(info.startsWith(QStringLiteral("OpenGL Information:\n"))) << info.toStdString();
    EXPECT_FALSE(info.contains(QStringLiteral("another run"))) << info.toStdString();
  }
}

// A broken blacklist changes nothing but is named in the file.
TEST_F(GLInfoRunTest, ABrokenBlacklistIsReportedAndIgnored)
{
  const QString program = install("{\n\"entries\": [\n  {\"features\": [\"disable_desktopgl\"]\n]\n}\n");
  write(QStringLiteral("run.scr"), "SETVAR\nRENDERENGINE\n\n");
  const RunResult result =
    run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("run.scr")}, echoing(program));
  ASSERT_FALSE(result.timedOut);
  const QString info = sessionInfo();
  // As above: the blacklist is consulted only once the driver's facts are known.
  if (info.contains(QStringLiteral("OpenGL context creation failed.")))
    GTEST_SKIP() << "no OpenGL on the offscreen platform here";
  EXPECT_TRUE(info.contains(QStringLiteral("\nJSON failed to parse data: \""))) << info.toStdString();
  EXPECT_TRUE(info.contains(QStringLiteral("\" at line 4 (offset: "))) << info.toStdString();
  EXPECT_TRUE(info.contains(QStringLiteral("\nDriver doesn't have known issues/workarounds.\n")))
    << info.toStdString();
}
} // namespace
