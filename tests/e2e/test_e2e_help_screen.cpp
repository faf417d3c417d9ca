// HELP as a user reaches it on an X server: F1 shows the page of the commands loaded now in a web
// view window (screenshots/help-page.png); without the web view module no window shows and HELP
// says why.
#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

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
    const RunResult made = run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("make.scr")}, options);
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
  ASSERT_TRUE(startOnScreen({QStringLiteral("-nologo"), QStringLiteral("plan.dxf")})) << errors().toStdString();
  key(QStringLiteral("F1"));
  // The page's title, once it is loaded, counts what it lists.
  const QString help = windowTitled(QStringLiteral("^noru Help: [0-9]+ commands$"));
  waitForShot(QStringLiteral("help-page"), [](const QImage&) { return true; });
  EXPECT_FALSE(help.isEmpty()) << "no help window (screenshots/help-page.png)\n" << errors().toStdString();
  const QString said = endRun();
  EXPECT_FALSE(said.contains(QStringLiteral("cannot be shown"))) << said.toStdString();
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
} // namespace
