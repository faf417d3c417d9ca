// The program in a batch run without a display: the script types its commands into the first
// drawing, the drawing is saved as DXF and checked by ezdxf, the session is logged and ended.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "support/paths.h"
#include "support/program/programrun.h"

namespace
{
using namespace noru::test;

const QByteArray kLineScript = "LINE\n0,0\n10,0\n\n_SAVEAS\nDXF\n2018\nout.dxf\n_EXIT\n";

TEST_F(ProgramRunTest, TheTypicalRequestDrawsALineAndSavesItAsDxf2018)
{
  write(QStringLiteral("line.scr"), kLineScript);
  const RunResult result = run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("line.scr")});
  ASSERT_EQ(result.exitStatus, QProcess::NormalExit);
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
  // The command line's prompts went to standard output.
  EXPECT_TRUE(result.out.contains(QStringLiteral("Specify first point: "))) << result.out.toStdString();
  EXPECT_TRUE(result.out.contains(QStringLiteral("Enter DXF version [2000/2004/2007/2010/2013/2018] <2018>: ")));
  // The document manager's own input (which may carry an open's password) is not shown.
  EXPECT_FALSE(result.out.contains(QStringLiteral("DOCINIT"))) << result.out.toStdString();

  ASSERT_TRUE(QFileInfo::exists(file(QStringLiteral("out.dxf"))));
  if (haveEzdxf()) {
    EXPECT_EQ(ezdxfFacts(file(QStringLiteral("out.dxf"))),
              (QStringList{QStringLiteral("AC1032"), QStringLiteral("LINE 0,0 10,0"), QStringLiteral("unknown 0")}));
  }

  const QString session = goodSession();
  ASSERT_FALSE(session.isEmpty());
  // One line for each command the script ran at the top, none for the answers or nested steps.
  const QString history = read(session + QStringLiteral("/history.txt"));
  QStringList scriptCommands;
  for (const QString& line : history.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
    if (line == QLatin1String("LINE") || line == QLatin1String("SAVEAS") || line == QLatin1String("EXIT") ||
        line.startsWith(QLatin1String("0,0")) || line.startsWith(QLatin1String("DXF")))
      scriptCommands << line;
  EXPECT_EQ(scriptCommands, (QStringList{QStringLiteral("LINE"), QStringLiteral("SAVEAS"), QStringLiteral("EXIT")}))
    << history.toStdString();
  EXPECT_EQ(history.count(QStringLiteral("LOADSCRIPT")), 1) << history.toStdString();
  // The graphics information of the run is kept with the session.
  EXPECT_TRUE(QFileInfo::exists(session + QStringLiteral("/gl_info.txt")));
  // Nothing but a failure belongs on standard error of a batch run.
  EXPECT_FALSE(result.err.contains(QStringLiteral("out-dated"))) << result.err.toStdString();

  // The start-up and shut-down steps, in their order.
  const QString log = read(session + QStringLiteral("/log.txt"));
  int at = -1;
  for (const char* step :
       {"Start application", "HDPI Scaling enabled", "Initialize DWGDirect", "Create Main Window",
        "Initialize MFCUI", "Main Frame Initialized", "Execute Application Initiation", "Execute Application",
        "Exit Application Initiation", "Uninitialize VRX", "Destroy Main Window", "Uninitialize DWGDirect",
        "Shut down Crash Reporter"}) {
    const int next = log.indexOf(QStringLiteral("] ") + QString::fromLatin1(step) + QStringLiteral("\r\n"), at + 1);
    EXPECT_GT(next, at) << step;
    if (next > at)
      at = next;
  }
}

TEST_F(ProgramRunTest, AScriptPathWithABlankIsOneAnswer)
{
  QDir().mkpath(file(QStringLiteral("my scripts")));
  write(QStringLiteral("my scripts/draw line.scr"), kLineScript);
  const RunResult result = run({QStringLiteral("-nologo"), QStringLiteral("-b"), file(QStringLiteral("my scripts/draw line.scr"))});
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
  EXPECT_TRUE(QFileInfo::exists(file(QStringLiteral("out.dxf"))));
}

// A batch run that cannot go on ends with a failure status and says why on standard error; what
// it saved before stays.
TEST_F(ProgramRunTest, AFailingBatchRunEndsWithAFailureAndItsMessage)
{
  struct Case
  {
    const char* name;
    QByteArray script;
    const char* message;
  };
  const Case cases[] = {
    {"unknown command", "LINE\n0,0\n10,0\n\n_SAVEAS\nDXF\n2018\nfirst.dxf\nNOSUCHCOMMAND\n_EXIT\n",
     "Unrecognized command NOSUCHCOMMAND"},
    {"unwritable file", "LINE\n0,0\n10,0\n\n_SAVEAS\nDXF\n2018\nfirst.dxf\n_SAVEAS\nDXF\n2018\nmissing/folder/x.dxf\n_EXIT\n",
     "_SAVEAS failed: The drawing could not be saved to"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QFile::remove(file(QStringLiteral("first.dxf")));
    write(QStringLiteral("bad.scr"), c.script);
    const RunResult result = run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("bad.scr")});
    EXPECT_EQ(result.exitStatus, QProcess::NormalExit);
    EXPECT_NE(result.exitCode, 0);
    EXPECT_TRUE(result.err.contains(QString::fromLatin1(c.message))) << result.err.toStdString();
    EXPECT_TRUE(QFileInfo::exists(file(QStringLiteral("first.dxf"))));
  }
}

// An existing drawing, made by ezdxf with entities this program keeps without knowing them:
// a line is added and undone, another added, and the drawing saved under a new name.
TEST_F(ProgramRunTest, AnOpenedDrawingKeepsItsContentThroughUndoAndSaveAs)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  QProcess python;
  python.start(QStringLiteral("/usr/bin/python3"),
               {QStringLiteral("-c"),
                QStringLiteral("import sys, ezdxf\n"
                               "d = ezdxf.new('R2018')\n"
                               "m = d.modelspace()\n"
                               "m.add_line((0, 0), (0, 7))\n"
                               "m.add_mtext('kept as it is')\n"
                               "m.add_spline([(0, 0), (1, 2), (3, 1), (4, 4)])\n"
                               "d.saveas(sys.argv[1])\n"),
                file(QStringLiteral("plan.dxf"))});
  ASSERT_TRUE(python.waitForFinished(60000));
  ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
  write(QStringLiteral("edit.scr"),
        "LINE\n5,5\n9,9\n\n_U\nLINE\n1,1\n2,2\n\n_SAVEAS\nDXF\n2018\nplan2.dxf\n_EXIT\n");
  const RunResult result = run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("edit.scr"),
                          file(QStringLiteral("plan.dxf"))});
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString() << result.out.toStdString();
  const QStringList facts = ezdxfFacts(file(QStringLiteral("plan2.dxf")));
  EXPECT_TRUE(facts.contains(QStringLiteral("LINE 0,0 0,7"))) << facts.join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(facts.contains(QStringLiteral("MTEXT")));
  EXPECT_TRUE(facts.contains(QStringLiteral("SPLINE")));
  EXPECT_TRUE(facts.contains(QStringLiteral("LINE 1,1 2,2")));
  EXPECT_FALSE(facts.contains(QStringLiteral("LINE 5,5 9,9")));
  // The original is untouched.
  EXPECT_FALSE(ezdxfFacts(file(QStringLiteral("plan.dxf"))).contains(QStringLiteral("LINE 1,1 2,2")));
}

// The example that scripts/run shows without a display.
TEST_F(ProgramRunTest, TheShippedExampleDrawsTheHouse)
{
  const RunResult result = run({QStringLiteral("-nologo"), QStringLiteral("-b"),
                                noru::test::sourceDir() + QStringLiteral("/examples/house.scr")});
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
  ASSERT_TRUE(QFileInfo::exists(file(QStringLiteral("house.dxf"))));
  if (!haveEzdxf())
    return;
  const QStringList facts = ezdxfFacts(file(QStringLiteral("house.dxf")));
  EXPECT_EQ(facts.filter(QStringLiteral("LINE ")).size(), 9) << facts.join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(facts.contains(QStringLiteral("LINE 0,8 0,0")));
  EXPECT_TRUE(facts.contains(QStringLiteral("LINE 6,12 12,8")));
}

TEST_F(ProgramRunTest, VersionIsPrintedWithoutAWindow)
{
  const RunResult result = run({QStringLiteral("--version")});
  EXPECT_EQ(result.exitCode, 0);
  const QStringList lines = result.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 4);
  EXPECT_EQ(lines.first(), QStringLiteral("Version Information:"));
}
} // namespace
