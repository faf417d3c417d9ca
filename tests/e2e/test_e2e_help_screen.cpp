// HELP as a user reaches it on an X server: F1 shows the page of the commands loaded now in a web
// view window (screenshots/help-page.png); without the web view module no window shows and HELP
// says why.
#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

#include <unistd.h>

#include "sessionendscreen.h"
#include "support/program/screenrun.h"
#include "support/program/xscreen.h"

namespace
{
using namespace noru::test;

class HelpScreenTest : public ScreenRunTest
{
protected:
  void SetUp() override
  {
    if (!screenReady())
      return;
    // Qt WebEngine as root runs only without its sandbox, and on Xvfb only with software drawing.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu --disable-gpu-compositing");
    write(QStringLiteral("make.scr"), "_LINE\n0,0\n200,0\n\n_SAVEAS\nDXF\n2018\nplan.dxf\n_EXIT\n");
    RunOptions options;
    options.timeoutMs = 30000;
    const RunResult made =
      run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("make.scr")}, options);
    ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
  }
  void key(const QString& name)
  {
    xdotool({QStringLiteral("key"), name});
    m_program.waitForFinished(700);
  }
  // The window whose title begins so, waited for (at most 30 s); empty when none showed.
  QString windowTitled(const QString& title)
  {
    for (int waited = 0; waited <= 30000; waited += 250) {
      const QString found = xscreen::windowNamed(title);
      if (!found.isEmpty())
        return found;
      m_program.waitForFinished(250);
    }
    return QString();
  }
  QString endRun()
  {
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), m_main});
    typeLine(QStringLiteral("_EXIT"));
    typeLine(QStringLiteral("N"));
    if (!m_program.waitForFinished(kBoundMs))
      m_program.kill();
    QString said = QString::fromLocal8Bit(m_program.readAllStandardOutput()) +
                   QString::fromLocal8Bit(m_program.readAllStandardError());
    // The session's log and command history.
    QDirIterator history(folder(), {QStringLiteral("history.txt"), QStringLiteral("log.txt")}, QDir::Files,
                         QDirIterator::Subdirectories);
    while (history.hasNext())
      said += read(history.next());
    return said;
  }
};

TEST_F(HelpScreenTest, F1ShowsThePageOfTheLoadedCommandsInAWebView)
{
  if (!screenReady())
    return;
  ASSERT_TRUE(startOnScreen({QStringLiteral("-nologo"), QStringLiteral("plan.dxf")}))
    << errors().toStdString();
  key(QStringLiteral("F1"));
  // The page's title, once it is loaded, counts what it lists.
  const QString help = windowTitled(QStringLiteral("^noru Help: [0-9]+ commands$"));
  waitForShot(QStringLiteral("help-page"), [](const QImage&) { return true; });
  EXPECT_FALSE(help.isEmpty()) << "no help window (screenshots/help-page.png)\n" << errors().toStdString();
  const QString said = endRun();
  EXPECT_FALSE(said.contains(QStringLiteral("cannot be shown"))) << said.toStdString();
  // The help window and its web view go before the web engine does: no crash at the end.
  EXPECT_EQ(m_program.exitStatus(), QProcess::NormalExit) << said.toStdString();
  EXPECT_EQ(m_program.exitCode(), 0) << said.toStdString();
}

TEST_F(HelpScreenTest, WithoutTheWebViewModuleHelpSaysSoAndListsTheCommands)
{
  if (!screenReady())
    return;
  const QString copy = installCopy(QStringLiteral("install"), {QStringLiteral("Webview")});
  ASSERT_FALSE(QFile::exists(file(QStringLiteral("install/lib/noru/modules/Webview.so"))));
  ASSERT_TRUE(startOnScreen({QStringLiteral("-nologo"), file(QStringLiteral("plan.dxf"))}, copy))
    << errors().toStdString();
  key(QStringLiteral("F1"));
  // No window: the list went to the command line (its text as test_e2e_helplist reads it in a
  // batch run), and the log says why.
  m_program.waitForFinished(3000);
  EXPECT_TRUE(xscreen::windowNamed(QStringLiteral("^noru Help")).isEmpty());
  const QString said = endRun();
  EXPECT_TRUE(said.contains(QStringLiteral("HELP"))) << said.toStdString();
  EXPECT_TRUE(said.contains(QStringLiteral("The help page cannot be shown: the web view is not available.")))
    << said.toStdString();
  EXPECT_EQ(m_program.exitCode(), 0) << said.toStdString();
}
// HELP as a user starts the program: none of the tests' web engine switches. As root the engine
// runs only with its sandbox switch, which such a user sets; without it HELP says why.
class HelpAsUserScreenTest : public PlainScreenTest
{
protected:
  void SetUp() override
  {
    if (!screenReady())
      return;
    for (const char* name : {"QTWEBENGINE_DISABLE_SANDBOX", "QTWEBENGINE_CHROMIUM_FLAGS"})
      qunsetenv(name);
    write(QStringLiteral("make.scr"), "_LINE\n0,0\n200,0\n\n_SAVEAS\nDXF\n2018\nplan.dxf\n_EXIT\n");
    RunOptions options;
    options.timeoutMs = 30000;
    const RunResult made =
      run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("make.scr")}, options);
    ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
  }
  // QUIT, answering No: the program ends within the bound; what it said and logged.
  QString quit()
  {
    xdo({QStringLiteral("windowfocus"), QStringLiteral("--sync"), m_main});
    type(QStringLiteral("_QUIT"));
    type(QStringLiteral("N"));
    if (!m_program.waitForFinished(kBoundMs))
      m_program.kill();
    QString said = errors();
    QDirIterator logs(folder(), {QStringLiteral("history.txt"), QStringLiteral("log.txt")}, QDir::Files,
                      QDirIterator::Subdirectories);
    while (logs.hasNext())
      said += read(logs.next());
    return said;
  }
};

TEST_F(HelpAsUserScreenTest, F1ThenQuitEndsWithStatusZero)
{
  if (!screenReady())
    return;
  if (::geteuid() == 0)
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  ASSERT_TRUE(startPlain({QStringLiteral("-nologo"), file(QStringLiteral("plan.dxf"))}))
    << errors().toStdString();
  xdo({QStringLiteral("key"), QStringLiteral("F1")});
  const QString help = waitForWindow(QStringLiteral("^noru Help: [0-9]+ commands$"));
  waitForShot(QStringLiteral("help-as-user"), [](const QImage&) { return true; });
  EXPECT_FALSE(help.isEmpty()) << "no help window (screenshots/help-as-user.png)\n" << errors().toStdString();
  const QString said = quit();
  qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
  EXPECT_EQ(m_program.exitStatus(), QProcess::NormalExit) << said.toStdString();
  EXPECT_EQ(m_program.exitCode(), 0) << said.toStdString();
}

TEST_F(HelpAsUserScreenTest, AsRootWithoutTheSandboxSwitchHelpSaysWhyAndTheProgramGoesOn)
{
  if (!screenReady())
    return;
  if (::geteuid() != 0)
    GTEST_SKIP() << "runs as root only";
  ASSERT_TRUE(startPlain({QStringLiteral("-nologo"), file(QStringLiteral("plan.dxf"))}))
    << errors().toStdString();
  xdo({QStringLiteral("key"), QStringLiteral("F1")});
  m_program.waitForFinished(3000);
  ASSERT_EQ(m_program.state(), QProcess::Running) << errors().toStdString();
  EXPECT_TRUE(firstWindow({QStringLiteral("--name"), QStringLiteral("^noru Help")}).isEmpty());
  // Still at work: a second HELP, by name, says the same.
  type(QStringLiteral("_HELP"));
  m_program.waitForFinished(1000);
  ASSERT_EQ(m_program.state(), QProcess::Running) << errors().toStdString();
  const QString said = quit();
  EXPECT_TRUE(said.contains(QStringLiteral("The help page cannot be shown: the web view is not available.")))
    << said.toStdString();
  EXPECT_TRUE(said.contains(QStringLiteral("The web view cannot start: the web engine does not run as root "
                                           "without its sandbox switch")))
    << said.toStdString();
  EXPECT_FALSE(said.contains(QStringLiteral("Running as root without --no-sandbox"))) << said.toStdString();
  EXPECT_EQ(m_program.exitStatus(), QProcess::NormalExit) << said.toStdString();
  EXPECT_EQ(m_program.exitCode(), 0) << said.toStdString();
}
} // namespace
