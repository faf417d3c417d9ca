// Code runs only from where it is trusted, LISP can be stopped and is bounded, and a script ends
// where it says: each row a batch run of the program from an untrusted start folder, with its exit
// status, a piece of its standard error and a bound of seconds.
#include <csignal>
#include <functional>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <gtest/gtest.h>

#include "support/program/programrun.h"

namespace
{
using namespace noru::test;

class TrustAndBoundsTest : public ProgramRunTest
{
protected:
  void SetUp() override
  {
    // The start folder: the user's own, but not a trusted one.
    QDir().mkpath(work());
    QFile::copy(QStringLiteral(NORU_MARKER_LIBRARY), work(QStringLiteral("mark.so")));
    write(QStringLiteral("work/tools.lsp"), "(princ \"TOOLS-RAN\")\n");
    write(QStringLiteral("work/other.scr"), "(princ \"OTHER-RAN\")\n");
  }
  QString work(const QString& name = QString()) const
  {
    return file(QStringLiteral("work")) + (name.isEmpty() ? QString() : QLatin1Char('/') + name);
  }
  QString marker() const { return file(QStringLiteral("marker")); }
};

struct Row
{
  const char* what;
  // Switches before -b; "%work%" stands for the start folder.
  QStringList switches;
  QByteArray script;
  int status;
  // A piece of standard error ("" when nothing may be there).
  QString err;
  // Pieces that standard output must and must not hold.
  QString out;
  QString notOut;
  int seconds;
  // The run is stopped with this signal once its echo shows the text in out.
  int signal = 0;
  // Called with the fixture's folder before the run.
  std::function<void(const QString&)> setup = nullptr;
  // The run ends by a crash of its own making.
  bool crash = false;
};

TEST_F(TrustAndBoundsTest, EachRowEndsAsItShouldWithinItsBound)
{
  const QByteArray bigLine(2 * 1024 * 1024, 'x');
  const Row rows[] = {
    // Code only from trusted folders: by absolute path, by bare name, by (load), by -ld.
    {"-ld library by absolute path",
     {"-ld", "%work%/mark.so"},
     "_EXIT\n",
     1,
     "not in a trusted folder",
     "",
     "",
     30},
    {"-ld library by bare name", {"-ld", "mark.so"}, "_EXIT\n", 1, "mark.so", "", "", 30},
    {"-ld of a name that stands for no file",
     {"-ld", "nosuchmark"},
     "_EXIT\n",
     1,
     "nosuchmark: no such file",
     "",
     "",
     30},
    {"-ld LISP file by bare name",
     {"-ld", "tools.lsp"},
     "_EXIT\n",
     1,
     "not in a trusted folder",
     "",
     "TOOLS-RAN",
     30},
    {"(load) by bare name",
     {},
     "(load \"tools.lsp\")\n_EXIT\n",
     1,
     "tools.lsp\": it is not in a trusted folder",
     "",
     "TOOLS-RAN",
     30},
    {"(load) by absolute path",
     {},
     "(load \"%work%/tools.lsp\")\n_EXIT\n",
     1,
     "not in a trusted folder",
     "",
     "TOOLS-RAN",
     30},
    {"(load) of a missing file",
     {},
     "(load \"nosuch.lsp\")\n_EXIT\n",
     1,
     "LOAD failed: \"nosuch.lsp\": no such file",
     "",
     "",
     30},
    {"(load) of a file others can write, in the trusted user folder",
     {},
     "(load \"%appdata%/shared/open.lsp\")\n_EXIT\n",
     1,
     "others can write to it",
     "",
     "OPEN-RAN",
     30,
     0,
     [](const QString& root) {
       const QString shared = root + QStringLiteral("/appdata/shared");
       QDir().mkpath(shared);
       QFile out(shared + QStringLiteral("/open.lsp"));
       ASSERT_TRUE(out.open(QIODevice::WriteOnly));
       out.write("(princ \"OPEN-RAN\")\n");
       out.close();
       QFile::setPermissions(shared, QFileDevice::Permissions(0x7777));
       QFile::setPermissions(out.fileName(), QFileDevice::Permissions(0x6666));
     }},
    {"(load) of a file in a closed folder inside one others can write, in the trusted user folder",
     {},
     "(load \"%appdata%/open/closed/deep.lsp\")\n_EXIT\n",
     1,
     "others can write to the folder ",
     "",
     "DEEP-RAN",
     30,
     0,
     [](const QString& root) {
       const QString open = root + QStringLiteral("/appdata/open");
       const QString closed = open + QStringLiteral("/closed");
       QDir().mkpath(closed);
       QFile out(closed + QStringLiteral("/deep.lsp"));
       ASSERT_TRUE(out.open(QIODevice::WriteOnly));
       out.write("(princ \"DEEP-RAN\")\n");
       out.close();
       QFile::setPermissions(out.fileName(), QFileDevice::Permissions(0x6444));
       QFile::setPermissions(closed, QFileDevice::Permissions(0x7555));
       QFile::setPermissions(open, QFileDevice::Permissions(0x7777));
     }},
    {"a script from the start folder",
     {},
     "_LOADSCRIPT\nother.scr\n",
     1,
     "it is not in a trusted folder",
     "",
     "OTHER-RAN",
     30},
    // LISP can be stopped: a signal ends a run stuck in a loop, its echo kept.
    {"SIGTERM in (while T ...)",
     {},
     "(while T (setq i 1))\n",
     1,
     "SIGTERM",
     "(while T (setq i 1))",
     "",
     20,
     SIGTERM},
    {"SIGINT in (while T ...)",
     {},
     "(while T (setq i 1))\n",
     1,
     "SIGINT",
     "(while T (setq i 1))",
     "",
     20,
     SIGINT},
    // LISP is bounded.
    {"a doubling string",
     {},
     "(setq s \"ab\")\n(repeat 40 (setq s (strcat s s)))\n_EXIT\n",
     1,
     "LISP memory cap reached",
     "",
     "",
     60},
    {"a list that grows for ever",
     {},
     "(setq l nil)\n(while T (setq l (cons 1 l)))\n_EXIT\n",
     1,
     "LISP memory cap reached",
     "",
     "",
     60},
    // A handler that ends its error lets the run go on, as for any other error.
    {"the cap reaches *error*",
     {},
     "(defun *error* (m) (princ (strcat \"handled: \" m)))\n(setq s \"ab\")\n(repeat 40 (setq s (strcat s "
     "s)))\n_EXIT\n",
     0,
     "",
     "handled: LISP memory cap reached",
     "",
     60},
    // nil reads as nil everywhere; an error of *error* is the one reported.
    {"nil in quoted lists and pairs",
     {},
     "(princ (if (car '(nil)) (strcat \"wr\" \"ong\") \"right\"))\n(princ (cdr '(1 . nil)))\n_EXIT\n",
     0,
     "",
     "\"right\"",
     "\"wrong\"",
     30},
    {"an error inside *error*",
     {},
     "(defun *error* (m) (car 5))\n(car \"x\")\n_EXIT\n",
     1,
     "consp: 5 in CAR",
     "",
     "",
     30},
    // A script ends at _EXIT and _QUIT.
    {"_EXIT ends the script",
     {},
     "_EXIT\nLINE\n0,0\n1,1\n\n_SAVEAS\nDXF\n2018\nafter.dxf\n",
     0,
     "",
     "",
     "after.dxf",
     30},
    {"_QUIT with nothing to ask", {}, "_QUIT\nN\n", 0, "", "", "Unrecognized command", 30},
    // An empty Enter in a fresh drawing asks for help, which is there.
    {"an empty line after _NEW", {}, "_NEW\n\n\n_EXIT\n", 0, "", "Help:", "Unrecognized command HELP", 30},
    // Messages name what they quote safely.
    {"_OPEN of a folder", {}, "_OPEN\n%work%\n_EXIT\n", 1, "is a folder", "", "", 30},
    // A scripted _OPEN reports its recovery, and what it quotes of the file is escaped. The run
    // asks for recovery (DEBUGMODE bit 23): a batch run that did not ask fails on such a drawing.
    {"a scripted _OPEN of a damaged drawing",
     {},
     "_SETVAR\nDEBUGMODE\n8388608\n_OPEN\ndamaged.dxf\n_EXIT\n",
     0,
     "opened only through recovery, which left out",
     "Skipped: DXF line",
     "\x1b",
     60,
     0,
     [](const QString& root) {
       QFile in(QStringLiteral(NORU_DXF_FIXTURE));
       ASSERT_TRUE(in.open(QIODevice::ReadOnly));
       QByteArray bytes = in.readAll();
       const QByteArray end = " 11\n10.0\n 21\n5.0\n";
       ASSERT_GE(bytes.indexOf(end), 0);
       bytes.replace(bytes.indexOf(end), end.size(), " 11\n\x1b[2Jten\xff\n 21\n5.0\n");
       bytes.truncate(bytes.indexOf("AcDbPoint") + 4);
       QFile out(root + QStringLiteral("/work/damaged.dxf"));
       ASSERT_TRUE(out.open(QIODevice::WriteOnly));
       out.write(bytes);
     }},
    // A crash saves its copies without a question and ends the run.
    {"a crash at the end of a batch run",
     {"-crashonexit"},
     "LINE\n0,0\n3,3\n\n_EXIT\nN\n",
     -1,
     "saved as emergency copies: ",
     "",
     "",
     60,
     0,
     nullptr,
     true},
    // A very long answer is refused before it costs gigabytes, and not echoed whole.
    {"a value of a million characters",
     {},
     "(setq s \"ab\")\n(repeat 19 (setq s (strcat s s)))\n_EXIT\n",
     0,
     "",
     // The echo passes the first 1M characters of the line with its note; the run shows the start.
     "... (1048620 characters)",
     "",
     30},
    {"a 2 MB answer line", {}, "SETVAR\nUSERS1\n%big%\n_EXIT\n", 1, "longer than", "", "", 30},
    // Last: the suite stays registered for the runs after.
    {"the start-up suite names a LISP file of the start folder",
     {},
     "_EXIT\n",
     1,
     "tools.lsp: it is not in a trusted folder.",
     "",
     "TOOLS-RAN",
     30,
     0,
     [](const QString& root) {
       QDir().mkpath(root + QStringLiteral("/config/Velkrane"));
       QFile ini(root + QStringLiteral("/config/Velkrane/noru.ini"));
       ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
       ini.write(QStringLiteral("[Applications]\nTools\\LOADER=%1/work/tools.lsp\nTools\\LOADCTRLS=2\n")
                   .arg(root)
                   .toUtf8());
     }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    QFile::remove(marker());
    // A row that ends abnormally leaves emergency copies, which the next start names on standard
    // error: each row starts without those of the rows before it.
    QDir(file(QStringLiteral("appdata/Recovered"))).removeRecursively();
    if (row.setup)
      row.setup(folder());
    QByteArray script = row.script;
    script.replace("%work%", work().toUtf8());
    script.replace("%appdata%", file(QStringLiteral("appdata")).toUtf8());
    script.replace("%big%", bigLine);
    write(QStringLiteral("work/run.scr"), script);
    QStringList arguments{QStringLiteral("-nologo")};
    for (QString s : row.switches)
      arguments << s.replace(QStringLiteral("%work%"), work());
    arguments << QStringLiteral("-b") << QStringLiteral("run.scr");

    RunOptions options;
    options.workingDirectory = work();
    options.timeoutMs = row.seconds * 1000;
    options.extra.insert(QStringLiteral("NORU_TEST_MARKER"), marker());
    QElapsedTimer clock;
    clock.start();
    RunResult result;
    if (row.signal) {
      QProcess process;
      start(process, arguments, options);
      ASSERT_TRUE(process.waitForStarted(10000));
      QByteArray seen;
      while (!seen.contains(row.out.toUtf8()) && clock.elapsed() < row.seconds * 500 &&
             process.state() != QProcess::NotRunning) {
        process.waitForReadyRead(200);
        seen += process.readAllStandardOutput();
      }
      // Well inside the loop.
      QThread::msleep(500);
      ::kill(static_cast<pid_t>(process.processId()), row.signal);
      result = finish(process, row.seconds * 1000);
      result.out.prepend(QString::fromUtf8(seen));
    } else {
      result = run(arguments, options);
    }
    const QString shownOut = result.out.left(4000);
    EXPECT_FALSE(result.timedOut) << "not done in " << row.seconds << " s";
    if (row.crash) {
      EXPECT_TRUE(result.exitStatus == QProcess::CrashExit || result.exitCode != 0)
        << result.err.toStdString();
    } else {
      EXPECT_EQ(result.exitStatus, QProcess::NormalExit) << result.err.toStdString();
      EXPECT_EQ(result.exitCode, row.status) << result.err.toStdString() << shownOut.toStdString();
    }
    if (!row.err.isEmpty())
      EXPECT_TRUE(result.err.contains(row.err)) << result.err.toStdString() << shownOut.toStdString();
    else if (row.status == 0)
      EXPECT_FALSE(result.err.contains(QStringLiteral("noru: "))) << result.err.toStdString();
    if (!row.out.isEmpty())
      EXPECT_TRUE(result.out.contains(row.out)) << shownOut.toStdString();
    if (!row.notOut.isEmpty())
      EXPECT_FALSE(result.out.contains(row.notOut) || result.err.contains(row.notOut))
        << shownOut.toStdString();
    // No library constructor ran, and nothing after _EXIT was saved.
    EXPECT_FALSE(QFileInfo::exists(marker())) << "the library in the start folder ran";
    EXPECT_FALSE(QFileInfo::exists(work(QStringLiteral("after.dxf"))));
    // The echo shortens what it shows.
    EXPECT_LT(result.out.size(), 200000);
  }
}
// A drawing never saved is kept by a crash in the user's own data folder (the install's drawings
// folder does not exist), and the message names the copy, which holds what was drawn.
TEST_F(TrustAndBoundsTest, ACrashKeepsANeverSavedDrawingWhereItSays)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  write(QStringLiteral("work/run.scr"), "LINE\n0,0\n3,3\n\n_EXIT\nN\n");
  RunOptions options;
  options.workingDirectory = work();
  options.timeoutMs = 60000;
  const RunResult result =
    run({QStringLiteral("-nologo"), QStringLiteral("-crashonexit"), QStringLiteral("-b"), QStringLiteral("run.scr")},
        options);
  EXPECT_FALSE(result.timedOut);
  const QString said = QStringLiteral("saved as emergency copies: ");
  const int at = result.err.indexOf(said);
  ASSERT_GE(at, 0) << result.err.toStdString();
  const QString copy = result.err.mid(at + said.size()).section(QLatin1Char('\n'), 0, 0).trimmed();
  EXPECT_TRUE(copy.startsWith(file(QStringLiteral("appdata")))) << copy.toStdString();
  ASSERT_TRUE(QFileInfo::exists(copy)) << copy.toStdString();
  EXPECT_TRUE(ezdxfFacts(copy).contains(QStringLiteral("LINE 0,0 3,3"))) << ezdxfFacts(copy).join(QLatin1Char('|')).toStdString();
}
} // namespace
