// Action macros in the program: a macro file in ACTPATH is a command from the start, ACTRECORD
// and ACTSTOP record typed commands into a new file there, and playing draws again what was
// recorded; a playback error asks its question (in a batch run it takes its default and goes on).
// Drawings are read back by ezdxf.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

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
// A recorded erase with a window selection: the selection is kept once, as the answers given at
// its prompts, and nothing in the file sends an empty line that would repeat the macro. Played
// on new lines it erases them and the script goes on to its save.
TEST_F(ActionMacroRunTest, ARecordedWindowSelectionPlaysOnceOnNewLines)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const RunResult result = runScript("_LINE\n1,1\n2,2\n\n"
                                     "_ACTRECORD\n_DELETE\n_W\n0,0\n10,10\n\n_ACTSTOP\nDELW\n"
                                     "_LINE\n3,3\n4,4\n\n_LINE\n5,5\n6,6\n\n"
                                     "DELW\n"
                                     "_LINE\n20,20\n30,30\n\n"
                                     "_SAVEAS\nDXF\n2018\nout.dxf\n_EXIT\n");
  ASSERT_FALSE(result.timedOut) << result.out.toStdString();
  EXPECT_EQ(result.exitCode, 0) << result.out.toStdString() << result.err.toStdString();
  EXPECT_EQ(result.out.count(QStringLiteral("** Play of \"DELW\" macro completed. **")), 1) << result.out.toStdString();
  EXPECT_TRUE(result.out.contains(QStringLiteral("2 found"))) << result.out.toStdString();
  EXPECT_FALSE((result.out + result.err).contains(QStringLiteral("maximum command stack depth")))
    << result.err.toStdString();
  // The window's keyword and corners once, as answers; the selection record sends nothing.
  QFile in(actions() + QStringLiteral("/DELW.am"));
  ASSERT_TRUE(in.open(QIODevice::ReadOnly));
  const QString xml = QString::fromUtf8(in.readAll());
  EXPECT_EQ(xml.count(QStringLiteral("type=\"input\"")), 4) << xml.toStdString();
  EXPECT_FALSE(xml.contains(QStringLiteral("<interaction"))) << xml.toStdString();
  ASSERT_TRUE(QFileInfo::exists(file(QStringLiteral("out.dxf")))) << result.out.toStdString();
  EXPECT_EQ(lines(file(QStringLiteral("out.dxf"))), QStringList{QStringLiteral("20,20 30,30")});
}

// Macro files whose commands nest deeper than a reader takes are refused with a message at the
// start, left as they are, and neither start nor exit crashes; a file within the bound loads.
TEST_F(ActionMacroRunTest, AMacroFileNestedTooDeepIsRefused)
{
  struct Case
  {
    int levels;
    bool loaded;
  };
  for (const Case c : {Case{150, true}, Case{20000, false}, Case{100000, false}}) {
    SCOPED_TRACE(c.levels);
    QDir(actions()).removeRecursively();
    QDir().mkpath(actions());
    QByteArray xml = "<macro name=\"DEEP\">";
    for (int i = 0; i < c.levels; ++i)
      xml += "<action type=\"command\" name=\"_REDRAW\">";
    for (int i = 0; i < c.levels; ++i)
      xml += "</action>";
    xml += "</macro>\n";
    write(QStringLiteral("appdata/Actions/deep.am"), xml);
    const QString saved = QStringLiteral("out%1.dxf").arg(c.levels);
    const RunResult result =
      runScript("_LINE\n0,0\n1,1\n\n_SAVEAS\nDXF\n2018\n" + saved.toUtf8() + "\n_EXIT\n");
    ASSERT_FALSE(result.timedOut) << result.out.toStdString();
    EXPECT_EQ(result.exitStatus, QProcess::NormalExit);
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QString refusal = QStringLiteral("deep.am is not loaded: it nests deeper than 200 levels.");
    EXPECT_EQ((result.out + result.err).contains(refusal), !c.loaded) << result.out.left(3000).toStdString();
    EXPECT_TRUE(QFileInfo::exists(file(saved)));
    // A refused file is never written over.
    if (!c.loaded)
      EXPECT_EQ(read(actions() + QStringLiteral("/deep.am")).toUtf8(), xml);
  }
}

// A damaged macro file in ACTPATH is named at the start with the reason, left as it is, and the
// start and the run go on; a sound file beside it loads.
TEST_F(ActionMacroRunTest, ADamagedMacroFileIsNamedWithItsReason)
{
  struct Case
  {
    const char* file;
    QByteArray bytes;
    const char* reason;
  };
  const Case cases[] = {
    {"cut.am", "<macro name=\"CUT\">\n    <action type=\"command\" name=\"_LINE\">\n        <action ty",
     "it is no well-formed macro file ("},
    {"empty.am", "", "it is no well-formed macro file ("},
    {"binary.am", QByteArray("\x00\x01\xff\xfe<macro", 10), "it is no well-formed macro file ("},
    {"unclosed.am", "<macro name=\"OPEN\"><action type=\"command\" name=\"_REDRAW\"></macro>\n",
     "it is no well-formed macro file ("},
    {"noname.am", "<macro>\n</macro>\n", "it names no macro."},
  };
  QDir().mkpath(actions());
  for (const Case& c : cases)
    write(QStringLiteral("appdata/Actions/") + QString::fromLatin1(c.file), c.bytes);
  writeMacro(QStringLiteral("sound.am"), QStringLiteral("SOUND"));
  const RunResult result = runScript("SOUND\n_SAVEAS\nDXF\n2018\nout.dxf\n_EXIT\n");
  ASSERT_FALSE(result.timedOut) << result.out.toStdString();
  EXPECT_EQ(result.exitStatus, QProcess::NormalExit);
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
  const QString all = result.out + result.err;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const QString path = QFileInfo(actions() + QLatin1Char('/') + QString::fromLatin1(c.file)).absoluteFilePath();
    const QString said = QStringLiteral("The action macro file %1 is not loaded: %2").arg(path, QLatin1String(c.reason));
    EXPECT_TRUE(all.contains(said)) << said.toStdString() << "\n" << all.left(4000).toStdString();
    // A refused file is never written over.
    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), c.bytes);
  }
  // The reason says where the text breaks off.
  EXPECT_TRUE(all.contains(QRegularExpression(QStringLiteral("cut\\.am is not loaded: it is no well-formed macro "
                                                             "file \\(.+ at line 3, column \\d+\\)\\."))))
    << all.left(4000).toStdString();
  EXPECT_TRUE(result.out.contains(QStringLiteral("** Play of \"SOUND\" macro completed. **"))) << result.out.toStdString();
  EXPECT_TRUE(QFileInfo::exists(file(QStringLiteral("out.dxf"))));
}

// A macro may not take the name of a command or an alias, nor a second file the name of a loaded
// macro in other letter case: refused at the start with a message, and at ACTSTOP, which keeps
// the recording under the proposed name. The command stays the command.
TEST_F(ActionMacroRunTest, AMacroNamedLikeACommandOrAliasIsRefused)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  struct Case
  {
    const char* file;
    const char* name;
    const char* said;
  };
  const Case cases[] = {
    {"line.am", "LINE", "The action macro LINE of %1 is not loaded: LINE is the name of a command."},
    {"erase.am", "erase", "The action macro erase of %1 is not loaded: erase is the name of a command."},
    {"alias.am", "L", "The action macro L of %1 is not loaded: L is an alias of LINE."},
    {"first.am", "ONELINE", nullptr},
    {"second.am", "oneline", "The action macro file %1 is not loaded: its macro oneline is the macro ONELINE of"},
  };
  // Names in a fixed order: the first file of the two in other case is the one the system lists
  // first, so both files are tried as the second.
  for (const Case& c : cases)
    writeMacro(QString::fromLatin1(c.file), QString::fromLatin1(c.name));
  const RunResult result = runScript("_LINE\n0,0\n5,0\n\n"
                                     "_ACTRECORD\n_LINE\n0,1\n5,1\n\n_ACTSTOP\nline\n"
                                     "_SAVEAS\nDXF\n2018\nout.dxf\n_EXIT\n");
  ASSERT_FALSE(result.timedOut) << result.out.toStdString();
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
  const QString all = result.out + result.err;
  for (const Case& c : cases) {
    if (!c.said)
      continue;
    const QString path = QFileInfo(actions() + QLatin1Char('/') + QString::fromLatin1(c.file)).absoluteFilePath();
    QString said = QString::fromLatin1(c.said).arg(path);
    if (QString::fromLatin1(c.file) == QLatin1String("second.am") && !all.contains(said)) {
      // The system listed second.am first: then first.am is the one refused.
      said = QStringLiteral("The action macro file %1 is not loaded: its macro ONELINE is the macro oneline of")
               .arg(QFileInfo(actions() + QStringLiteral("/first.am")).absoluteFilePath());
    }
    EXPECT_TRUE(all.contains(said)) << said.toStdString() << "\n" << all.toStdString();
  }
  EXPECT_TRUE(all.contains(QStringLiteral("line cannot name an action macro: line is the name of a command. "
                                          "The recording is kept as ActionMacro001.")))
    << all.toStdString();
  EXPECT_TRUE(QFileInfo::exists(actions() + QStringLiteral("/ActionMacro001.am")));
  EXPECT_FALSE(QFileInfo::exists(actions() + QStringLiteral("/line.am.tmp")));
  // LINE drew lines, the recorded one included; no macro played.
  EXPECT_FALSE(all.contains(QStringLiteral("macro completed"))) << all.toStdString();
  ASSERT_TRUE(QFileInfo::exists(file(QStringLiteral("out.dxf")))) << all.toStdString();
  EXPECT_EQ(lines(file(QStringLiteral("out.dxf"))), (QStringList{QStringLiteral("0,0 5,0"), QStringLiteral("0,1 5,1")}));
}
} // namespace

// A macro with an answer that does not read stops there and says so: its command is cancelled
// where that answer was due, and nothing after it answers the wrong prompt.
TEST_F(ActionMacroRunTest, AMacroWithADamagedAnswerStopsAndSaysSo)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  QDir().mkpath(actions());
  QString macro = QString::fromLatin1(kLineMacro).arg(QStringLiteral("BADMAC"), QString());
  macro.replace(QStringLiteral("AAATkUAkAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=="), QStringLiteral("!damaged!"));
  write(QStringLiteral("appdata/Actions/bad.am"), macro.toUtf8());
  const RunResult result = runScript("BADMAC\nCIRCLE\n5,5\n1\n_SAVEAS\nDXF\n2018\nout.dxf\n_EXIT\n");
  ASSERT_FALSE(result.timedOut) << result.out.toStdString();
  EXPECT_EQ(result.exitCode, 0) << result.out.toStdString() << result.err.toStdString();
  EXPECT_TRUE(result.out.contains(QStringLiteral("** Play of \"BADMAC\" macro stopped: action 1 is damaged and was not played. **")))
    << result.out.toStdString();
  EXPECT_FALSE(result.out.contains(QStringLiteral("macro completed"))) << result.out.toStdString();
  // The script's own lines are commands again: the circle is drawn, the half line is not.
  ASSERT_TRUE(QFileInfo::exists(file(QStringLiteral("out.dxf")))) << result.out.toStdString();
  EXPECT_EQ(lines(file(QStringLiteral("out.dxf"))), QStringList{QStringLiteral("CIRCLE")});
}

// ACTSTOP keeps what was recorded: a name prompt cancelled keeps it under the proposed name, and a
// recording of nothing is no macro.
TEST_F(ActionMacroRunTest, ActstopKeepsARecordingAndSavesNoEmptyOne)
{
  const RunResult result = runScript("_ACTRECORD\n_ACTSTOP\n"
                                     "_ACTRECORD\n_LINE\n1,1\n4,5\n\n_ACTSTOP\n^C\n"
                                     "_EXIT\nN\n");
  ASSERT_FALSE(result.timedOut) << result.out.toStdString();
  EXPECT_TRUE(inOrder(noru::test::lines(result.out),
                      {QStringLiteral("Nothing was recorded."), QStringLiteral("The recording is kept as ActionMacro001."),
                       QStringLiteral("Action macro ActionMacro001 saved.")}))
    << result.out.toStdString();
  const QStringList saved = QDir(actions()).entryList({QStringLiteral("*.am")}, QDir::Files);
  EXPECT_EQ(saved, QStringList{QStringLiteral("ActionMacro001.am")});
}
