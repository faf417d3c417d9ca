// The kernel's web views in the running program, reached as an add-in reaches them: the add-in
// loaded with "-ld" asks the web widget manager for a view, which the "Webview" module makes, and
// drives it against a loopback server of this test. Online, the view loads a page, posts a form
// with its headers and body, and a real click on an http link goes to the add-in's handler while
// the view stays on its page; with the shipped resources nothing reaches the server and HTML
// still shows, and HTML holding a remote image and a redirect loads neither (the log names both).
// At exit the hub unloads the module and the program ends normally.
#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include "support/network/loopbackhttpserver.h"
#include "support/paths.h"
#include "support/program/programrun.h"
#include "support/program/xscreen.h"

namespace
{
using namespace noru::test;
using noru::test::network::HttpRequest;
using noru::test::network::HttpResponse;
using noru::test::network::LoopbackHttpServer;

class WebViewRunTest : public ProgramRunTest
{
protected:
  void SetUp() override
  {
    m_server.route("/page",
                   HttpResponse{200,
                                {{"Content-Type", "text/html"}},
                                "<html><head><title>served page</title></head><body>x</body></html>"});
    m_server.route("/form",
                   HttpResponse{200,
                                {{"Content-Type", "text/html"}},
                                "<html><head><title>posted form</title></head><body>y</body></html>"});
  }

  RunOptions options(bool online, bool click, bool remote = false)
  {
    RunOptions run;
    if (remote)
      run.extra.insert(QStringLiteral("NORU_TEST_WEB_REMOTE"), QStringLiteral("1"));
    run.platform = QStringLiteral("xcb");
    run.keepDisplay = true;
    run.timeoutMs = 90000;
    // Qt WebEngine runs as root only without its sandbox, and on Xvfb with software drawing.
    run.extra.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    run.extra.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"),
                     QStringLiteral("--no-sandbox --disable-gpu --disable-gpu-compositing"));
    run.extra.insert(QStringLiteral("LIBGL_ALWAYS_SOFTWARE"), QStringLiteral("1"));
    run.extra.insert(QStringLiteral("no_proxy"), QStringLiteral("127.0.0.1,localhost"));
    run.extra.insert(QStringLiteral("NO_PROXY"), QStringLiteral("127.0.0.1,localhost"));
    run.extra.insert(QStringLiteral("NORU_TEST_WEB_BASE"), m_server.url(QString()).toString());
    run.extra.insert(QStringLiteral("NORU_TEST_WEB_REPORT"), file(QStringLiteral("report.txt")));
    if (click)
      run.extra.insert(QStringLiteral("NORU_TEST_WEB_CLICK"), QStringLiteral("1"));
    if (online) {
      QFile shipped(sourceDir() + QStringLiteral("/Default Files/resources.json"));
      EXPECT_TRUE(shipped.open(QIODevice::ReadOnly));
      QByteArray resources = shipped.readAll();
      EXPECT_TRUE(resources.contains("\"mayGoOnline\": false"));
      write(QStringLiteral("online.json"),
            resources.replace("\"mayGoOnline\": false", "\"mayGoOnline\": true"));
      run.extra.insert(QStringLiteral("NORU_RESOURCES_FILE"), file(QStringLiteral("online.json")));
    }
    return run;
  }

  QStringList report() const
  {
    return read(file(QStringLiteral("report.txt"))).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  }

  // Runs the add-in's command in a batch run; the server answers while the program runs, and
  // onReady is called once the add-in's page with the link shows.
  RunResult runAddIn(const RunOptions& run, const std::function<void()>& onReady = {})
  {
    write(QStringLiteral("web.scr"), "NORUTESTWEB\n_EXIT\n");
    QProcess process;
    start(process,
          {QStringLiteral("-nologo"), QStringLiteral("-ld"), QStringLiteral("NoruTestWebView.tx"),
           QStringLiteral("-b"), QStringLiteral("web.scr")},
          run);
    QElapsedTimer clock;
    clock.start();
    bool ready = false;
    while (process.state() != QProcess::NotRunning && clock.elapsed() < run.timeoutMs) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
      process.waitForFinished(20);
      if (!ready && onReady && report().join(QLatin1Char('\n')).contains(QStringLiteral("ready "))) {
        ready = true;
        onReady();
      }
    }
    if (process.state() != QProcess::NotRunning)
      return finish(process, 1000);
    // Ended already: what finish would read, without waiting.
    RunResult result;
    result.exitCode = process.exitCode();
    result.exitStatus = process.exitStatus();
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
  }

  int requestsFor(const QByteArray& target) const
  {
    int count = 0;
    for (const HttpRequest& request : m_server.requests)
      count += request.target == target;
    return count;
  }

  LoopbackHttpServer m_server;
};

TEST_F(WebViewRunTest, OnlineTheViewLoadsPostsAndHandsAClickedLinkToTheAddIn)
{
  const QString missing = xscreen::missing();
  if (!missing.isEmpty())
    GTEST_SKIP() << missing.toStdString();
  const RunResult result = runAddIn(options(true, true), [] {
    // The view's window lies at the screen's top left; its one link fills it.
    xscreen::xdotool({QStringLiteral("mousemove"), QStringLiteral("200"), QStringLiteral("150")});
    xscreen::xdotool({QStringLiteral("click"), QStringLiteral("1")});
  });
  const QStringList lines = report();
  const QString said = lines.join(QLatin1Char('\n')) + QStringLiteral("\n") + result.err;
  ASSERT_FALSE(result.timedOut) << said.toStdString();
  EXPECT_EQ(result.exitStatus, QProcess::NormalExit);
  EXPECT_EQ(result.exitCode, 0) << said.toStdString();
  const QString base = m_server.url(QString()).toString();
  EXPECT_EQ(lines, (QStringList{QStringLiteral("html 1 local html"), QStringLiteral("page served page"),
                                QStringLiteral("form posted form"), QStringLiteral("ready links"),
                                QStringLiteral("clicked ") + base + QStringLiteral("/clicked"),
                                QStringLiteral("stays links ") + base + QStringLiteral("/"),
                                QStringLiteral("done 0")}))
    << said.toStdString();
  EXPECT_EQ(requestsFor("/page"), 1);
  ASSERT_EQ(requestsFor("/form"), 1);
  for (const HttpRequest& request : m_server.requests)
    if (request.target == "/form") {
      EXPECT_EQ(request.method, QByteArray("POST"));
      EXPECT_EQ(request.body, QByteArray("name=plan&n=2"));
      EXPECT_EQ(request.headers.value("x-noru-test"), QByteArray("from the add-in"));
    }
  // The link went to the handler, not to the server.
  EXPECT_EQ(requestsFor("/clicked"), 0);

  // The web profile's folders are the user's alone.
  int profiles = 0;
  for (QDirIterator it(folder(), QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                       QDirIterator::Subdirectories);
       it.hasNext();) {
    const QString path = it.next();
    if (QFileInfo(path).fileName() == QLatin1String("Default") &&
        path.contains(QLatin1String("QtWebEngine"))) {
      ++profiles;
      EXPECT_EQ(QFileInfo(path).permissions() & 0x0077, 0) << path.toStdString();
    }
  }
  EXPECT_GE(profiles, 1);

  // At exit the hub's step unloaded the module.
  const QString session = goodSession();
  ASSERT_FALSE(session.isEmpty());
  const QString log = read(session + QStringLiteral("/log.txt"));
  EXPECT_TRUE(log.contains(QStringLiteral("Seam hub step UnloadWebView: CVyWebWidgetManager::UnloadModule")))
    << log.toStdString();
  EXPECT_FALSE(log.contains(QStringLiteral("stays loaded"))) << log.toStdString();
}

TEST_F(WebViewRunTest, WithTheShippedResourcesNothingGoesOnlineButHtmlShows)
{
  const QString missing = xscreen::missing();
  if (!missing.isEmpty())
    GTEST_SKIP() << missing.toStdString();
  const RunResult result = runAddIn(options(false, false));
  const QStringList lines = report();
  const QString said = lines.join(QLatin1Char('\n')) + QStringLiteral("\n") + result.err;
  ASSERT_FALSE(result.timedOut) << said.toStdString();
  EXPECT_EQ(result.exitStatus, QProcess::NormalExit);
  EXPECT_EQ(result.exitCode, 0) << said.toStdString();
  EXPECT_EQ(lines, (QStringList{QStringLiteral("html 1 local html"), QStringLiteral("page local html"),
                                QStringLiteral("form local html"), QStringLiteral("done 0")}))
    << said.toStdString();
  EXPECT_TRUE(m_server.requests.isEmpty());
}

// Offline, HTML that holds a remote image and redirects loads neither: the views' request guard
// refuses both, and the session's log names each address.
TEST_F(WebViewRunTest, OfflineARemoteImageAndARedirectOfAPageAreRefusedAndLogged)
{
  const QString missing = xscreen::missing();
  if (!missing.isEmpty())
    GTEST_SKIP() << missing.toStdString();
  const RunResult result = runAddIn(options(false, false, true));
  const QStringList lines = report();
  QString log;
  QDirIterator logs(folder(), {QStringLiteral("log.txt")}, QDir::Files, QDirIterator::Subdirectories);
  while (logs.hasNext())
    log += read(logs.next());
  const QString said = lines.join(QLatin1Char('\n')) + QStringLiteral("\n") + result.err + log;
  ASSERT_FALSE(result.timedOut) << said.toStdString();
  EXPECT_EQ(result.exitCode, 0) << said.toStdString();
  EXPECT_TRUE(lines.contains(QStringLiteral("done 0"))) << said.toStdString();
  EXPECT_TRUE(m_server.requests.isEmpty()) << m_server.requests.first().target.toStdString();
  for (const char* target : {"/remote.png", "/redirected"})
    EXPECT_TRUE(log.contains(QStringLiteral("the request for %1%2 was refused")
                               .arg(m_server.url(QString()).toString(), QString::fromLatin1(target))))
      << target << "\n" << said.toStdString();
}
} // namespace
