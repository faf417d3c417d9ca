// The developer API in the running program: an add-in named with -ld registers a LISP function
// and a command through it, the command draws through qpx_commandW at the drawing's elevation,
// and the add-in's mouse hook hears "_MOUSEHOOK".
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "support/paths.h"
#include "support/program/programrun.h"

namespace
{
using namespace noru::test;

// Prints one row for each LINE with its z values, since the elevation shows nowhere else. %g drops
// trailing zeros, so a start of 1.0, 2.0, 5.0 reads "1,2,5".
const char* kLinesWithZ = "import sys, ezdxf\n"
                          "for e in ezdxf.readfile(sys.argv[1]).modelspace():\n"
                          "    if e.dxftype() == 'LINE':\n"
                          "        s, t = e.dxf.start, e.dxf.end\n"
                          "        print('LINE %g,%g,%g %g,%g,%g' % (s.x, s.y, s.z, t.x, t.y, t.z))\n";

// Gives the tests a fresh copy of the add-in, whose path they pass to -ld.
class DevApiRunTest : public ProgramRunTest
{
protected:
  // The add-in, copied into the user-data folder, which the program trusts for code.
  QString addIn()
  {
    // QFile::copy makes no folders, so the target folder has to be there first; mkpath also
    // succeeds when it already exists.
    QDir().mkpath(file(QStringLiteral("appdata")));
    const QString target = file(QStringLiteral("appdata/NoruTestApiAddIn.so"));
    // QFile::copy refuses to overwrite, so a copy already there has to go first.
    QFile::remove(target);
    // EXPECT, not ASSERT: a function that returns a value cannot use ASSERT. A failed copy is
    // reported and the run goes on with the path.
    EXPECT_TRUE(QFile::copy(testAddInDir() + QStringLiteral("/NoruTestApiAddIn.so"), target));
    return target;
  }
};

TEST_F(DevApiRunTest, AnAddInsCommandDrawsAtTheElevationInAScript)
{
  const QString module = addIn();
  // ELEVATION is set before anything is drawn. APILINE goes in as a command, APIADDIN-DRAW as a
  // LISP function whose integer answer itoa turns into the "1" of "drawn:1".
  write(QStringLiteral("run.scr"), "(setvar \"ELEVATION\" 5.0)\n"
                                   "APILINE\n"
                                   "(princ (strcat \"drawn:\" (itoa (APIADDIN-DRAW))))\n"
                                   "_SAVEAS\nDXF\n2018\napi.dxf\n_EXIT\n");
  const RunResult result = run({QStringLiteral("-nologo"), QStringLiteral("-ld"), module, QStringLiteral("-b"),
                                QStringLiteral("run.scr")});
  ASSERT_EQ(result.exitStatus, QProcess::NormalExit);
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString() << result.out.toStdString();
  EXPECT_FALSE(result.out.contains(QStringLiteral("Unrecognized command APILINE"))) << result.out.toStdString();
  EXPECT_TRUE(result.out.contains(QStringLiteral("drawn:1"))) << result.out.toStdString();
  ASSERT_TRUE(QFileInfo::exists(file(QStringLiteral("api.dxf"))));
  // The exit code, the output and the saved file are checked by now; without ezdxf only the
  // geometry goes unread.
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const QStringList lines = runEzdxf(kLinesWithZ, {file(QStringLiteral("api.dxf"))});
  // Two equal rows, one for the command and one for the function, both with z 5 at each end. A run
  // where only one of them drew would give a single row.
  EXPECT_EQ(lines, (QStringList{QStringLiteral("LINE 1,2,5 6,8,5"), QStringLiteral("LINE 1,2,5 6,8,5")}));
}

TEST_F(DevApiRunTest, TheMouseHookHearsTheButtonAndPoints)
{
  const QString module = addIn();
  // The first call gives button 2 and the points 3,4 and 7,9; HOOKED then holds the button,
  // SHORTCUTMENU as the hook read it, and the first point. Setting 11 beforehand makes the 32 seen
  // inside the hook and the value restored later easy to tell apart.
  write(QStringLiteral("run.scr"), "(setvar \"SHORTCUTMENU\" 11)\n"
                                   "._MOUSEHOOK\n2\n3,4\n7,9\n"
                                   "(princ (list \"hooked\" HOOKED (getvar \"SHORTCUTMENU\")))\n"
                                   "._MOUSEHOOK\n8\n0,0\n0,0\n"
                                   "(princ (list \"after\" HOOKED))\n"
                                   "_EXIT\n");
  const RunResult result = run({QStringLiteral("-nologo"), QStringLiteral("-ld"), module, QStringLiteral("-b"),
                                QStringLiteral("run.scr")});
  ASSERT_EQ(result.exitStatus, QProcess::NormalExit);
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString() << result.out.toStdString();
  // SHORTCUTMENU reads 32 while the hook runs and is back afterwards; button 8 is no button.
  EXPECT_TRUE(result.out.contains(QStringLiteral("(\"hooked\" (2 32 3.0 4.0) 11)"))) << result.out.toStdString();
  // The same list as before: the call with button 8 and 0,0 has not changed HOOKED.
  EXPECT_TRUE(result.out.contains(QStringLiteral("(\"after\" (2 32 3.0 4.0))"))) << result.out.toStdString();
}

TEST_F(DevApiRunTest, TextAnAddInPrintsIsShownAsWrittenNotAsMarkup)
{
  const QString module = addIn();
  write(QStringLiteral("run.scr"), "(princ (list \"printed\" (APIADDIN-SAY)))\n_EXIT\n");
  const RunResult result = run({QStringLiteral("-nologo"), QStringLiteral("-ld"), module, QStringLiteral("-b"),
                                QStringLiteral("run.scr")});
  ASSERT_FALSE(result.timedOut);
  ASSERT_EQ(result.exitStatus, QProcess::NormalExit);
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString() << result.out.toStdString();
  EXPECT_TRUE(result.out.contains(QStringLiteral("(\"printed\" 1)"))) << result.out.toStdString();
  // The tags and the bare ampersand must come out letter for letter; output treated as rich text
  // would lose the <b> pair.
  EXPECT_TRUE(result.out.contains(QStringLiteral("said:<b>as written</b> & 7"))) << result.out.toStdString();
}
} // namespace
