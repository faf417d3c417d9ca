// Batch runs of the program as a user starts them (noru -nologo -b SCRIPT [DRAWING]) without a
// display: every row runs twice, once with the platform left to the program and once with the
// caller's QT_QPA_PLATFORM=offscreen, each in folders of its own and within a bound of seconds,
// so that a run that waits fails instead of hanging the suite.
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QRegularExpression>

#include <functional>
#include <tuple>

#include <gtest/gtest.h>
#include <unistd.h>

#include "support/program/programrun.h"

namespace
{
using namespace noru::test;

constexpr int kBoundMs = 20000;

class BatchRunTest : public ProgramRunTest, public ::testing::WithParamInterface<std::tuple<int, QString>>
{
public:
  // The fixture's own helpers, for the rows' set-up and checks.
  void writeFile(const QString& name, const QByteArray& text) { write(name, text); }
  static QString readFile(const QString& path) { return read(path); }
  QString path(const QString& name) const { return file(name); }
  QString sessionsFolder() const { return sessions(); }
  using ProgramRunTest::goodSession;
  using ProgramRunTest::run;
};

const QByteArray kSaveTail = "_SAVEAS\nDXF\n2018\nout.dxf\n";

struct Row
{
  const char* name;
  // The script; empty: no script file is written.
  QByteArray script;
  // The arguments after "-nologo"; "%s" is the script's path, "%f/" the run's folder.
  QStringList arguments;
  int exitCode;
  // A line of standard error, exactly; empty: standard error holds no "noru:" line.
  QString errorLine;
  // Lines standard output shows in this order, each exactly (others may come between).
  QStringList echoed;
  // Lines standard output never shows.
  QStringList neverEchoed;
  // What ezdxf reads of out.dxf; empty: no out.dxf is written.
  QStringList saved;
  // Prepares the folder before the run.
  std::function<void(BatchRunTest&)> before;
  // Checks after the run.
  std::function<void(BatchRunTest&, const RunResult&)> after;
  // The splash screen is left on (no "-nologo").
  bool logo = false;
};

const QStringList kLineSaved{QStringLiteral("AC1032"), QStringLiteral("LINE 0,0 10,0"),
                             QStringLiteral("unknown 0")};

std::vector<Row> rows()
{
  std::vector<Row> table;
  // Ends with its script, status 0; the command line echoed line by line, each answer after its
  // prompt, the standard prompt before each command, the drawing saved.
  table.push_back({"ScriptEndsTheRun",
                   "LINE\n0,0\n10,0\n\n" + kSaveTail,
                   {"-b", "%s"},
                   0,
                   QString(),
                   {"Command: _LOADSCRIPT", "Command: LINE", "Specify first point: 0,0",
                    "Specify next point or [Undo]: 10,0", "Specify next point or [Close/Undo]:",
                    "Command: _SAVEAS", "Enter file format [DXF/DWG/DWF] <DXF>: DXF",
                    "Enter DXF version [2000/2004/2007/2010/2013/2018] <2018>: 2018",
                    "Save drawing as <Drawing1.dxf>: out.dxf"},
                   {"Command:"},
                   kLineSaved});
  // The same with _EXIT at the end.
  table.push_back({"ExitEndsTheRun",
                   "LINE\n0,0\n10,0\n\n" + kSaveTail + "_EXIT\n",
                   {"-b", "%s"},
                   0,
                   QString(),
                   {"Save drawing as <Drawing1.dxf>: out.dxf", "Command: _EXIT"},
                   {},
                   kLineSaved});
  // The script's lines run out while LINE waits: cancelled, status 1, nothing saved.
  table.push_back({"ScriptEndsWhileACommandWaits",
                   "LINE\n0,0\n",
                   {"-b", "%s"},
                   1,
                   "noru: LINE: The script ended at \"Specify next point or [Undo]:\".",
                   {"Specify first point: 0,0", "*Cancel*"},
                   {},
                   {}});
  // A refused answer ends the run instead of swallowing the rest of the script (_EXIT included).
  table.push_back(
    {"RefusedKeyword",
     "_SAVEAS\nDXG\n2018\nout.dxf\n_EXIT\n",
     {"-b", "%s"},
     1,
     "noru: SAVEAS: The answer \"DXG\" to \"Enter file format [DXF/DWG/DWF] <DXF>:\" was refused: Invalid "
     "option keyword.",
     {"Enter file format [DXF/DWG/DWF] <DXF>: DXG", "Invalid option keyword."},
     {"Command: _EXIT"},
     {}});
  table.push_back({"UnparseablePoint",
                   "LINE\nabc\n1,1\n\n" + kSaveTail,
                   {"-b", "%s"},
                   1,
                   "noru: LINE: The answer \"abc\" to \"Specify first point:\" was refused: Invalid point.",
                   {"Specify first point: abc", "Invalid point."},
                   {"Command: _SAVEAS"},
                   {}});
  // A question the script did not expect takes the next line as its answer and refuses it; the
  // drawing on disk stays as it was.
  table.push_back(
    {"UnexpectedQuestion",
     "LINE\n0,0\n10,0\n\n" + kSaveTail + "_EXIT\n",
     {"-b", "%s"},
     1,
     "noru: SAVEAS: The answer \"_EXIT\" to \"A drawing with this name already exists. Replace it? "
     "[Yes/No] <No>:\" was refused: Invalid option keyword.",
     {"Save drawing as <Drawing1.dxf>: out.dxf"},
     {"Command: _EXIT"},
     {},
     [](BatchRunTest& t) { t.writeFile(QStringLiteral("out.dxf"), "kept as it was"); },
     [](BatchRunTest& t, const RunResult&) {
       EXPECT_EQ(BatchRunTest::readFile(t.path(QStringLiteral("out.dxf"))), QStringLiteral("kept as it was"));
     }});
  // A misspelt command stops the script: the lines after it are not run as commands.
  table.push_back({"UnknownCommand",
                   "LINEX\nLINE\n0,0\n10,0\n\n" + kSaveTail + "_EXIT\n",
                   {"-b", "%s"},
                   1,
                   "noru: Unrecognized command LINEX. Press F1 for help.",
                   {"Command: LINEX"},
                   {"Specify first point: 0,0", "Command: _SAVEAS"},
                   {}});
  table.push_back({"MissingScript",
                   QByteArray(),
                   {"-b", "nosuch.scr"},
                   1,
                   "noru: Cannot find script nosuch.scr",
                   {},
                   {},
                   {}});
  table.push_back({"ScriptSwitchWithoutValue",
                   QByteArray(),
                   {"-b"},
                   1,
                   "noru: -b needs the name of a script file: noru -b SCRIPT [DRAWING]",
                   {},
                   {},
                   {}});
  // A drawing argument that is no drawing: the run ends naming it, the script never runs.
  table.push_back({"DrawingThatCannotBeOpened",
                   "LINE\n0,0\n10,0\n\n" + kSaveTail,
                   {"-b", "%s", "%f/bad.dxf"},
                   1,
                   "noru: Cannot open the drawing \"%f/bad.dxf\": DXF line 1: the group code \"this is no "
                   "drawing\" is not a number",
                   {},
                   {"Command: LINE"},
                   {},
                   [](BatchRunTest& t) { t.writeFile(QStringLiteral("bad.dxf"), "this is no drawing"); }});
  table.push_back({"DrawingThatIsMissing",
                   "LINE\n0,0\n10,0\n\n" + kSaveTail,
                   {"-b", "%s", "%f/none.dxf"},
                   1,
                   "noru: Cannot find drawing %f/none.dxf.",
                   {},
                   {"Command: LINE"},
                   {}});
  // Without a display and without a script nothing could be shown: said at once.
  table.push_back(
    {"NoScriptNoDisplay",
     QByteArray(),
     {},
     1,
     "noru: there is no display to show the program on; run it with a display, or give it a script "
     "to run without one: noru -b SCRIPT [DRAWING] (noru --help lists the switches)",
     {},
     {},
     {}});
  table.push_back(
    {"Help",
     QByteArray(),
     {"--help"},
     0,
     QString(),
     {"Usage: noru [switches] [drawing ...]"},
     {},
     {},
     {},
     [](BatchRunTest&, const RunResult& result) {
       const QStringList out = lines(result.out);
       EXPECT_TRUE(out.filter(QRegularExpression(QStringLiteral("^  -b SCRIPT +run the script"))).size() == 1)
         << result.out.toStdString();
       EXPECT_EQ(out.filter(QRegularExpression(QStringLiteral("^  --help "))).size(), 1);
       EXPECT_EQ(out.filter(QRegularExpression(QStringLiteral("^  -h +hidden"))).size(), 1);
     }});
  // An empty line at "Command:" repeats the last command; each command is in the history.
  table.push_back(
    {"EnterRepeatsTheLastCommand",
     "LINE\n0,0\n10,0\n\n\n5,5\n6,6\n\n" + kSaveTail,
     {"-b", "%s"},
     0,
     QString(),
     {"Command: LINE", "Specify next point or [Close/Undo]:", "Command: LINE", "Specify first point: 5,5"},
     {"Command: _HELP"},
     {"AC1032", "LINE 0,0 10,0", "LINE 5,5 6,6", "unknown 0"},
     {},
     [](BatchRunTest& t, const RunResult&) {
       const QString session = t.goodSession();
       const QStringList history = lines(BatchRunTest::readFile(session + QStringLiteral("/history.txt")));
       EXPECT_EQ(history.filter(QRegularExpression(QStringLiteral("^LINE$"))).size(), 2)
         << history.join(QLatin1Char('|')).toStdString();
     }});
  // The drawing named on the command line opens through DOCINIT, whose arguments show nowhere.
  table.push_back(
    {"DocInitLeavesNoTrace",
     "LINE\n0,0\n10,0\n\n" + kSaveTail,
     {"-b", "%s", "%f/plan.dxf"},
     0,
     QString(),
     {"Command: LINE"},
     {},
     {"AC1032", "LINE 1,1 2,2", "LINE 0,0 10,0", "unknown 0"},
     [](BatchRunTest& t) {
       t.writeFile(QStringLiteral("plan.scr"), "LINE\n1,1\n2,2\n\n_SAVEAS\nDXF\n2018\nplan.dxf\n");
       const RunResult made =
         t.run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("plan.scr")},
               RunOptions{QString(), false, kBoundMs});
       ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
       QDir(t.sessionsFolder()).removeRecursively();
     },
     [](BatchRunTest& t, const RunResult& result) {
       EXPECT_FALSE(result.out.contains(QStringLiteral("DOCINIT"))) << result.out.toStdString();
       const QString history = BatchRunTest::readFile(t.goodSession() + QStringLiteral("/history.txt"));
       EXPECT_FALSE(history.contains(QStringLiteral("plan.dxf"))) << history.toStdString();
     }});
  // A damaged splash counter in the settings (a count no rotation stores) does not hold the
  // start up: the round starts again.
  table.push_back({"DamagedSplashCounter",
                   "LINE\n0,0\n10,0\n\n" + kSaveTail,
                   {"-b", "%s"},
                   0,
                   QString(),
                   {},
                   {},
                   kLineSaved,
                   [](BatchRunTest& t) {
                     t.writeFile(QStringLiteral("config/Velkrane/noru.conf"),
                                 "[SplashScreen]\ncalls=4294967295\nseed=0\n");
                   },
                   [](BatchRunTest& t, const RunResult&) {
                     EXPECT_TRUE(BatchRunTest::readFile(t.path(QStringLiteral("config/Velkrane/noru.conf")))
                                   .contains(QStringLiteral("calls=1\n")));
                   },
                   true});
  // "-resetprofile" removes the user data of this version before the profiles start.
  table.push_back(
    {"ResetProfile",
     "LINE\n0,0\n10,0\n\n" + kSaveTail,
     {"-resetprofile", "-b", "%s"},
     0,
     QString(),
     {},
     {},
     kLineSaved,
     [](BatchRunTest& t) {
       t.writeFile(QStringLiteral("first.scr"), "LINE\n1,1\n2,2\n\n");
       const RunResult first =
         t.run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("first.scr")},
               RunOptions{QString(), false, kBoundMs});
       ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
       const QStringList versions =
         QDir(t.path(QStringLiteral("appdata"))).entryList({QStringLiteral("[0-9]*.[0-9]*")}, QDir::Dirs);
       ASSERT_EQ(versions.size(), 1);
       t.writeFile(QStringLiteral("appdata/") + versions.first() + QStringLiteral("/left-over"), "x");
       QDir(t.sessionsFolder()).removeRecursively();
     },
     [](BatchRunTest& t, const RunResult&) {
       const QStringList versions =
         QDir(t.path(QStringLiteral("appdata"))).entryList({QStringLiteral("[0-9]*.[0-9]*")}, QDir::Dirs);
       ASSERT_EQ(versions.size(), 1);
       EXPECT_FALSE(QFileInfo::exists(
         t.path(QStringLiteral("appdata/") + versions.first() + QStringLiteral("/left-over"))));
       EXPECT_TRUE(BatchRunTest::readFile(t.goodSession() + QStringLiteral("/log.txt"))
                     .contains(QStringLiteral("User data of version ") + versions.first() +
                               QStringLiteral(" removed")));
     }});
  // "-migration" leaves the marker on which the profiles' start migrates.
  table.push_back({"Migration",
                   "LINE\n0,0\n10,0\n\n" + kSaveTail,
                   {"-migration", "-b", "%s"},
                   0,
                   QString(),
                   {},
                   {},
                   kLineSaved,
                   {},
                   [](BatchRunTest& t, const RunResult&) {
                     EXPECT_TRUE(BatchRunTest::readFile(t.goodSession() + QStringLiteral("/log.txt"))
                                   .contains(QStringLiteral("Migration marker made: ") +
                                             t.path(QStringLiteral("appdata/.migration"))));
                   }});
  // A line of the script answers as the same line typed would: its blanks belong to a text that
  // the request takes with blanks (a variable's text), and end a point.
  table.push_back({"BlanksInScriptedAnswers",
                   "_SETVAR\nUSERS1\nhello world\n_SETVAR\nUSERS1\n\nLINE\n0,0 10,0\n\n" + kSaveTail,
                   {"-b", "%s"},
                   0,
                   QString(),
                   {"Enter new value for USERS1 <>: hello world", "Enter new value for USERS1 <hello world>:",
                    "Specify first point: 0,0", "Specify next point or [Undo]: 10,0"},
                   {"Command: world"},
                   kLineSaved});
  return table;
}

const std::vector<Row>& table()
{
  static const std::vector<Row> all = rows();
  return all;
}

TEST_P(BatchRunTest, EndsAsTheRowSays)
{
  const Row& row = table()[static_cast<size_t>(std::get<0>(GetParam()))];
  const QString platform = std::get<1>(GetParam());
  SCOPED_TRACE(row.name);
  if (!row.saved.isEmpty() && !haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  if (row.before)
    row.before(*this);
  const auto expand = [this](QString text) {
    return text.replace(QStringLiteral("%s"), file(QStringLiteral("run.scr")))
      .replace(QStringLiteral("%f"), folder());
  };
  if (!row.script.isNull())
    write(QStringLiteral("run.scr"), row.script);
  QStringList arguments;
  if (!row.logo)
    arguments << QStringLiteral("-nologo");
  for (const QString& argument : row.arguments)
    arguments << expand(argument);
  RunOptions options;
  options.platform = platform;
  options.timeoutMs = kBoundMs;
  QElapsedTimer clock;
  clock.start();
  const RunResult result = run(arguments, options);
  ASSERT_FALSE(result.timedOut) << "the run waited; its output:\n" << result.out.toStdString();
  ASSERT_EQ(result.exitStatus, QProcess::NormalExit);
  EXPECT_EQ(result.exitCode, row.exitCode) << result.err.toStdString();

  const QStringList errors = lines(result.err).filter(QRegularExpression(QStringLiteral("^noru: ")));
  if (row.errorLine.isEmpty())
    EXPECT_TRUE(errors.isEmpty()) << result.err.toStdString();
  else
    EXPECT_EQ(errors, QStringList{expand(row.errorLine)}) << result.err.toStdString();

  const QStringList out = lines(result.out);
  EXPECT_TRUE(inOrder(out, row.echoed)) << result.out.toStdString();
  for (const QString& never : row.neverEchoed)
    EXPECT_FALSE(out.contains(never)) << never.toStdString() << " in\n" << result.out.toStdString();

  if (row.saved.isEmpty())
    EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("out.dxf"))) && !row.before);
  else
    EXPECT_EQ(ezdxfFacts(file(QStringLiteral("out.dxf"))), row.saved);
  if (row.after)
    row.after(*this, result);
}

std::string rowName(const ::testing::TestParamInfo<std::tuple<int, QString>>& info)
{
  const Row& row = table()[static_cast<size_t>(std::get<0>(info.param))];
  return std::string(row.name) +
         (std::get<1>(info.param).isEmpty() ? "_ProgramChoosesThePlatform" : "_CallerSetOffscreen");
}

INSTANTIATE_TEST_SUITE_P(Rows, BatchRunTest,
                         ::testing::Combine(::testing::Range(0, static_cast<int>(table().size())),
                                            ::testing::Values(QString(), QStringLiteral("offscreen"))),
                         rowName);
} // namespace

namespace
{
// A stand-in for a running instance: listens where a start with the given user-data folder
// looks for one, takes one list of arguments and confirms it as the program does.
class FakeInstance
{
public:
  FakeInstance(const QString& runtime, const QString& userData)
  {
    const QString canonical = QFileInfo(userData).canonicalFilePath();
    const QString key = QString::fromLatin1(
      QCryptographicHash::hash(QFile::encodeName(canonical), QCryptographicHash::Sha256).toHex().left(16));
    m_name =
      runtime + QStringLiteral("/CAD_Application-") + key + QLatin1Char('-') + QString::number(getuid());
    QLocalServer::removeServer(m_name);
    QObject::connect(&m_server, &QLocalServer::newConnection, [this] {
      QLocalSocket* socket = m_server.nextPendingConnection();
      ++connections;
      QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket] {
        if (socket->bytesAvailable() >= 8)
          socket->write("\x01", 1);
      });
    });
  }
  bool listen() { return m_server.listen(m_name); }

  int connections = 0;

private:
  QString m_name;
  QLocalServer m_server;
};
} // namespace

namespace
{
class ChannelTest : public ProgramRunTest
{
protected:
  // Runs the program while this process serves the fake instance.
  RunResult runServing(const QStringList& arguments, const RunOptions& options = {})
  {
    QProcess process;
    start(process, arguments, options);
    QElapsedTimer clock;
    clock.start();
    while (process.state() != QProcess::NotRunning && clock.elapsed() < kBoundMs)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    const bool waited = process.state() != QProcess::NotRunning;
    RunResult result = finish(process, 1000);
    result.timedOut = waited;
    return result;
  }
  QString runtime() { return file(QStringLiteral("runtime")); }
  QString userData() { return file(QStringLiteral("appdata")); }
};

// A run with a script works on its own drawing even while an instance of the same user runs:
// it hands nothing over (and does not listen itself).
TEST_F(ChannelTest, ABatchRunNeverHandsOver)
{
  for (const QString platform : {QString(), QStringLiteral("offscreen")}) {
    SCOPED_TRACE(platform.toStdString());
    environment(); // makes the folders
    FakeInstance instance(runtime(), userData());
    ASSERT_TRUE(instance.listen());
    write(QStringLiteral("run.scr"), "LINE\n0,0\n10,0\n\n_SAVEAS\nDXF\n2018\nout.dxf\n");
    RunOptions options;
    options.platform = platform;
    const RunResult result = runServing({QStringLiteral("-nologo"), QStringLiteral("-b"),
                                         QStringLiteral("run.scr"), file(QStringLiteral("none.dxf"))},
                                        options);
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(instance.connections, 0);
    // It ran itself: the drawing it was given is missing, and it says so.
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.contains(QStringLiteral("noru: Cannot find drawing ")))
      << result.err.toStdString();
  }
}

// A running batch run takes no hand-offs: a start with a drawing finds nobody to hand it to.
TEST_F(ChannelTest, ABatchRunTakesNoHandOffs)
{
  QByteArray script;
  for (int i = 0; i < 12000; ++i)
    script += "LINE\n" + QByteArray::number(i) + ",0\n" + QByteArray::number(i) + ",1\n\n";
  write(QStringLiteral("long.scr"), script);
  QProcess batch;
  start(batch, {QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("long.scr")});
  QElapsedTimer clock;
  clock.start();
  QByteArray seen;
  while (!seen.contains("Command: LINE") && batch.state() != QProcess::NotRunning &&
         clock.elapsed() < kBoundMs) {
    batch.waitForReadyRead(100);
    seen += batch.readAllStandardOutput();
  }
  ASSERT_TRUE(seen.contains("Command: LINE"));
  ASSERT_EQ(batch.state(), QProcess::Running) << "the script ran too fast to try a hand-off";
  const RunResult second = run({file(QStringLiteral("plan.dxf"))}, RunOptions{QString(), false, kBoundMs});
  EXPECT_EQ(second.exitCode, 1);
  EXPECT_TRUE(second.err.contains(QStringLiteral("noru: there is no display"))) << second.err.toStdString();
  const RunResult first = finish(batch, kBoundMs * 3);
  EXPECT_FALSE(first.timedOut);
  EXPECT_EQ(first.exitCode, 0) << first.err.toStdString();
}

// The channel is the user-data folder's: a start finds the instance of its own folder and hands
// over to it, never to one of another folder in the same runtime folder.
TEST_F(ChannelTest, TheChannelIsPrivateToTheUserDataFolder)
{
  for (const QString platform : {QString(), QStringLiteral("offscreen")}) {
    SCOPED_TRACE(platform.toStdString());
    environment();
    const QString other = file(QStringLiteral("other user/appdata"));
    QDir().mkpath(other);
    RunOptions options;
    options.platform = platform;
    {
      FakeInstance foreign(runtime(), other);
      ASSERT_TRUE(foreign.listen());
      const RunResult result = runServing({file(QStringLiteral("plan.dxf"))}, options);
      EXPECT_FALSE(result.timedOut);
      EXPECT_EQ(foreign.connections, 0);
      // Nothing took the drawing and there is no display to open it on.
      EXPECT_EQ(result.exitCode, 1);
      EXPECT_TRUE(result.err.contains(QStringLiteral("noru: there is no display")))
        << result.err.toStdString();
    }
    FakeInstance own(runtime(), userData());
    ASSERT_TRUE(own.listen());
    const RunResult result = runServing({file(QStringLiteral("plan.dxf"))}, options);
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(own.connections, 1);
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
  }
}
} // namespace
