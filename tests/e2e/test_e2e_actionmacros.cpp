// Action macros in the program: a macro file in ACTPATH is a command from the start, ACTRECORD
// and ACTSTOP record typed commands into a new file there, and playing draws again what was
// recorded; a playback error asks its question (in a batch run it takes its default and goes on).
// Drawings are read back by ezdxf.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include "support/program/programrun.h"

namespace
{
using namespace noru::test;

// The LINE of the examples from 0,0 to 10,0, ended by Enter, as ACTSTOP writes it.
const char* const kLineMacro =
  "<macro name=\"%1\">\n"
  "    <action type=\"command\" name=\"_LINE\">\n"
  "        <action type=\"input\" mode=\"0\" return_status=\"5100\" raw_input=\"0,0\" "
  "result=\"AAATkQAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA==\"/>\n"
  "        <action type=\"input\" mode=\"0\" return_status=\"5100\" raw_input=\"10,0\" "
  "result=\"AAATkUAkAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA==\"/>\n"
  "        <action type=\"input\" mode=\"7\" return_status=\"-5005\" result=\"AAATjQAAAAA=\"/>\n"
  "    </action>\n"
  "%2"
  "</macro>\n";

class ActionMacroRunTest : public ProgramRunTest
{
protected:
  // The default ACTPATH of a first start: the user-data folder's Actions.
  QString actions() const { return file(QStringLiteral("appdata/Actions")); }

  void writeMacro(const QString& fileName, const QString& name, const QString& more = QString())
  {
    QDir().mkpath(actions());
    QFile out(actions() + QLatin1Char('/') + fileName);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(QString::fromLatin1(kLineMacro).arg(name, more).toUtf8());
  }

  RunResult runScript(const QByteArray& script)
  {
    write(QStringLiteral("run.scr"), script);
    RunOptions options;
    options.timeoutMs = 30000;
    return run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("run.scr")}, options);
  }

  QStringList lines(const QString& drawing)
  {
    return runEzdxf("import sys, ezdxf\n"
                    "d = ezdxf.readfile(sys.argv[1])\n"
                    "for e in d.modelspace():\n"
                    "    if e.dxftype() == 'LINE':\n"
                    "        print('%g,%g %g,%g' % (e.dxf.start.x, e.dxf.start.y, e.dxf.end.x, e.dxf.end.y))\n"
                    "    else:\n"
                    "        print(e.dxftype())\n",
                    {drawing});
  }
};

TEST_F(ActionMacroRunTest, AMacroFileOfActPathIsACommandFromTheStart)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  // The file's name is not the macro's: the command is the name inside.
  writeMacro(QStringLiteral("drawn.am"), QStringLiteral("ONELINE"));
  const RunResult result = runScript("ONELINE\n_SAVEAS\nDXF\n2018\nout.dxf\n_EXIT\n");
  ASSERT_FALSE(result.timedOut) << result.out.toStdString();
  EXPECT_EQ(result.exitCode, 0) << result.out.toStdString() << result.err.toStdString();
  EXPECT_TRUE(result.out.contains(QStringLiteral("** Play of \"ONELINE\" macro completed. **"))) << result.out.toStdString();
  ASSERT_TRUE(QFileInfo::exists(file(QStringLiteral("out.dxf")))) << result.out.toStdString();
  EXPECT_EQ(lines(file(QStringLiteral("out.dxf"))), QStringList{QStringLiteral("0,0 10,0")});
  // Written back to its own file at shut-down, under its own name.
  EXPECT_TRUE(QFileInfo::exists(actions() + QStringLiteral("/drawn.am")));
  EXPECT_FALSE(QFileInfo::exists(actions() + QStringLiteral("/ONELINE.am")));
}

TEST_F(ActionMacroRunTest, ARecordingBecomesAFileAndPlaysBack)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const RunResult result = runScript("_ACTRECORD\n"
                                     "_LINE\n1,1\n4,5\n\n"
                                     "_ACTSTOP\nTRIANGLE\n"
                                     "TRIANGLE\n"
                                     "_SAVEAS\nDXF\n2018\nout.dxf\n_EXIT\n");
  ASSERT_FALSE(result.timedOut) << result.out.toStdString();
  EXPECT_EQ(result.exitCode, 0) << result.out.toStdString() << result.err.toStdString();
  EXPECT_TRUE(result.out.contains(QStringLiteral("Action macro TRIANGLE saved."))) << result.out.toStdString();

  const QString saved = actions() + QStringLiteral("/TRIANGLE.am");
  ASSERT_TRUE(QFileInfo::exists(saved)) << result.out.toStdString();
  QFile in(saved);
  ASSERT_TRUE(in.open(QIODevice::ReadOnly));
  const QString xml = QString::fromUtf8(in.readAll());
  EXPECT_TRUE(xml.startsWith(QStringLiteral("<macro name=\"TRIANGLE\">"))) << xml.toStdString();
  EXPECT_TRUE(xml.contains(QStringLiteral("type=\"command\""))) << xml.toStdString();
  EXPECT_EQ(xml.count(QStringLiteral("type=\"input\"")), 3) << xml.toStdString();
  EXPECT_FALSE(xml.contains(QStringLiteral("ACTSTOP"))) << "the stop is no part of the macro";

  // The recorded line and the played one.
  ASSERT_TRUE(QFileInfo::exists(file(QStringLiteral("out.dxf")))) << result.out.toStdString();
  EXPECT_EQ(lines(file(QStringLiteral("out.dxf"))), (QStringList{QStringLiteral("1,1 4,5"), QStringLiteral("1,1 4,5")}));
}

TEST_F(ActionMacroRunTest, APlaybackErrorAsksItsQuestion)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  // A failed answer between the line and a circle.
  writeMacro(QStringLiteral("err.am"), QStringLiteral("ERRMAC"),
             QStringLiteral("    <action type=\"input\" mode=\"0\" return_status=\"-5001\"/>\n"
                            "    <action type=\"command\" name=\"_CIRCLE\">\n"
                            "        <action type=\"input\" mode=\"0\" return_status=\"5100\" "
                            "result=\"AAATkQAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA==\"/>\n"
                            "        <action type=\"input\" mode=\"6\" return_status=\"5100\" "
                            "result=\"AAATjQAAAAIANQ==\"/>\n"
                            "    </action>\n"));
  const RunResult result = runScript("ERRMAC\n_SAVEAS\nDXF\n2018\nout.dxf\n_EXIT\n");
  ASSERT_FALSE(result.timedOut) << result.out.toStdString();
  const QString all = result.out + result.err;
  EXPECT_TRUE(all.contains(QStringLiteral("En error occured with 'ERRMAC' action during playing."))) << all.toStdString();
  // Without a user the question takes its default, Yes: the circle is drawn too.
  ASSERT_TRUE(QFileInfo::exists(file(QStringLiteral("out.dxf")))) << all.toStdString();
  EXPECT_EQ(lines(file(QStringLiteral("out.dxf"))), (QStringList{QStringLiteral("0,0 10,0"), QStringLiteral("CIRCLE")}));
}

// A name that would leave ACTPATH is refused and the recording kept under the proposed name.
TEST_F(ActionMacroRunTest, AMacroNameStaysInsideActPath)
{
  const RunResult result = runScript("_ACTRECORD\n_LINE\n0,0\n1,1\n\n_ACTSTOP\n../escape\n_QUIT\n_N\n");
  ASSERT_FALSE(result.timedOut) << result.out.toStdString();
  EXPECT_TRUE(result.out.contains(QStringLiteral("../escape cannot name an action macro; it is kept as ActionMacro001.")))
    << result.out.toStdString();
  EXPECT_TRUE(QFileInfo::exists(actions() + QStringLiteral("/ActionMacro001.am")));
  EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("appdata/escape.am"))));
}
} // namespace
