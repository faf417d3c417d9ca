// Failures a batch run meets, each ended with its reason on standard error and a failed status:
// a user-data folder the start-up check refuses, writes the system refuses.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <unistd.h>

#include <gtest/gtest.h>

#include "support/program/programrun.h"

namespace
{
using namespace noru::test;

class FailureReasonTest : public ProgramRunTest
{
protected:
  RunResult runScript(const QByteArray& script, const QStringList& more = {}, RunOptions options = {})
  {
    write(QStringLiteral("run.scr"), script);
    return run(QStringList{QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("run.scr")} + more,
               options);
  }
};

// A plain file where the user-data folder belongs (refused even for root): the script never runs,
// so the run fails, and says which folder it checked.
TEST_F(FailureReasonTest, ABatchRunWhoseUserDataFolderIsRefusedFailsNamingTheFolder)
{
  const QString blocked = file(QStringLiteral("blocked"));
  write(QStringLiteral("blocked"), "not a folder");
  RunOptions options;
  options.extra.insert(QStringLiteral("VY_VELKRANE_APPDATA_DIR"), blocked);
  const RunResult result = runScript("(princ \"script ran\")\n_EXIT\n", {}, options);
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitStatus, QProcess::NormalExit);
  EXPECT_EQ(result.exitCode, 1) << result.err.toStdString();
  EXPECT_TRUE(result.err.contains(QStringLiteral("Make following folder write enabled:\n") + blocked))
    << result.err.toStdString();
  EXPECT_TRUE(result.err.contains(QStringLiteral("user-data folder checked: ") + blocked)) << result.err.toStdString();
  EXPECT_FALSE(result.out.contains(QStringLiteral("script ran")));
}
} // namespace

namespace
{
// Code refused in a batch run: the reason is the true one, and no question is put that nobody
// answers. Names from a start list that hold control characters are refused by line.
TEST_F(FailureReasonTest, RefusedCodeSaysTheTrueReasonAndPutsNoQuestion)
{
  // A LISP file in the trusted user folder, owned by another user (root may give it away).
  const QString shared = file(QStringLiteral("appdata/shared"));
  QDir().mkpath(shared);
  write(QStringLiteral("appdata/shared/theirs.lsp"), "(princ \"THEIRS-RAN\")\n");
  const bool givenAway = ::chown(QFile::encodeName(shared + QStringLiteral("/theirs.lsp")).constData(), 65534, 65534) == 0;
  // A start list whose names hold a NUL and another control character.
  QDir().mkpath(file(QStringLiteral("appdata/Support")));
  write(QStringLiteral("appdata/Support/startup.rx"), QByteArray("foo\0bar.tx\ngood\x01one.tx\n", 24));

  const QByteArray script = givenAway ? "(load \"" + shared.toUtf8() + "/theirs.lsp\")\n_EXIT\n" : "_EXIT\n";
  RunResult result = runScript(script);
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, givenAway ? 1 : 0) << result.err.toStdString();
  if (givenAway) {
    EXPECT_TRUE(result.err.contains(QStringLiteral("theirs.lsp\": another user, ")) &&
                result.err.contains(QStringLiteral(", owns it")))
      << result.err.toStdString();
    EXPECT_FALSE(result.out.contains(QStringLiteral("THEIRS-RAN")));
  }
  for (int line : {1, 2})
    EXPECT_EQ(result.err.count(QStringLiteral("startup.rx, line %1: the name holds a control character; it is not "
                                              "loaded.")
                                 .arg(line)),
              1)
      << result.err.toStdString();

  // The start-up suite names a LISP file of the start folder: outside the trusted folders, and
  // refused without the window's question.
  QFile::remove(file(QStringLiteral("appdata/Support/startup.rx")));
  QDir().mkpath(file(QStringLiteral("config/Velkrane")));
  write(QStringLiteral("config/Velkrane/noru.ini"),
        QStringLiteral("[Applications]\nTools\\LOADER=%1/tools.lsp\nTools\\LOADCTRLS=2\n").arg(folder()).toUtf8());
  write(QStringLiteral("tools.lsp"), "(princ \"TOOLS-RAN\")\n");
  result = runScript("_EXIT\n");
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 1) << result.err.toStdString();
  EXPECT_TRUE(result.err.contains(QStringLiteral("tools.lsp: it is not in a trusted folder."))) << result.err.toStdString();
  for (const QString& text : {result.out, result.err})
    EXPECT_FALSE(text.contains(QStringLiteral("Load the executable file anyway?"))) << text.toStdString();
  EXPECT_FALSE(result.out.contains(QStringLiteral("TOOLS-RAN")));
  if (!givenAway)
    GTEST_SKIP() << "cannot give a file to another user here (needs root); the owner's reason is untested";
}
} // namespace
