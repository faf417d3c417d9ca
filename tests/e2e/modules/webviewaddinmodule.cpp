// The test support a run loads with "-ld" to reach the kernel's web views as an add-in does:
// NORUTESTWEB asks the web widget manager for a view, shows it at the screen's top left (400 by
// 300) and drives it against the server named by NORU_TEST_WEB_BASE, writing one line per step to
// the file NORU_TEST_WEB_REPORT. With NORU_TEST_WEB_CLICK set it then waits for a click on its
// page's one link, which every clicked link hands to the add-in's own handler of http addresses.
// With NORU_TEST_WEB_REMOTE set it shows HTML of its own holding a remote image and a redirect.
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QNetworkRequest>
#include <QTimer>
#include <QWidget>

#include <memory>

#include "cvywebview.h"
#include "vycommandmodule.h"

namespace
{
class UrlHandler : public QObject
{
  Q_OBJECT

public:
  QList<QUrl> opened;

public slots:
  void open(const QUrl& url) { opened << url; }
};

void report(const QString& line)
{
  QFile file(qEnvironmentVariable("NORU_TEST_WEB_REPORT"));
  if (file.open(QIODevice::Append | QIODevice::Text)) {
    file.write(line.toUtf8() + '\n');
    file.flush();
  }
}

// The loop's timers are objects of this scope: a pending single-shot timer would outlive the
// add-in's code once it is unloaded.
void pause(int ms)
{
  QEventLoop loop;
  QTimer timer;
  timer.setSingleShot(true);
  QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
  timer.start(ms);
  loop.exec();
}

// Runs the event loop until the view's page has loaded or the time is up.
bool waitLoaded(CVyWebView& view, const std::function<void()>& start, int ms)
{
  QEventLoop loop;
  bool finished = false;
  const QMetaObject::Connection connection = view.ConnectToLoadFinishedSignal([&](bool) {
    finished = true;
    loop.quit();
  });
  QTimer timer;
  timer.setSingleShot(true);
  QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
  timer.start(ms);
  start();
  if (!finished)
    loop.exec();
  QObject::disconnect(connection);
  return finished;
}

int web(OdEdCommandContext*)
{
  CVyWebWidgetManager* manager = CVyWebWidgetManager::GetManager();
  std::unique_ptr<CVyWebView> view(manager ? manager->CreateView() : nullptr);
  if (!view) {
    report(QStringLiteral("no view"));
    return RTERROR;
  }
  const QString base = qEnvironmentVariable("NORU_TEST_WEB_BASE");
  QWidget* widget = view->GetWidget();
  widget->setWindowTitle(QStringLiteral("noru web test"));
  widget->move(0, 0);
  widget->resize(400, 300);
  widget->show();

  const bool shown = waitLoaded(
    *view, [&] { view->SetHtml(QStringLiteral("<title>local html</title>"), QUrl()); }, 20000);
  report(QStringLiteral("html %1 %2").arg(shown).arg(view->GetTitle()));

  waitLoaded(
    *view, [&] { view->Load(QUrl(base + QStringLiteral("/page"))); }, 5000);
  report(QStringLiteral("page %1").arg(view->GetTitle()));

  QNetworkRequest request(QUrl(base + QStringLiteral("/form")));
  request.setRawHeader("X-Noru-Test", "from the add-in");
  waitLoaded(
    *view, [&] { view->Load(request, QNetworkAccessManager::PostOperation, "name=plan&n=2"); }, 5000);
  report(QStringLiteral("form %1").arg(view->GetTitle()));

  if (qEnvironmentVariableIsSet("NORU_TEST_WEB_REMOTE")) {
    // A page of its own HTML that holds a remote image and redirects to the server.
    const QString html = QStringLiteral("<html><head><title>remote parts</title>"
                                        "<meta http-equiv='refresh' content='1;url=%1/redirected'></head>"
                                        "<body><img src='%1/remote.png'></body></html>")
                           .arg(base);
    waitLoaded(
      *view, [&] { view->SetHtml(html, QUrl(base + QStringLiteral("/"))); }, 20000);
    pause(2500);
    report(QStringLiteral("remote %1").arg(view->GetTitle()));
  }

  if (qEnvironmentVariableIsSet("NORU_TEST_WEB_CLICK")) {
    UrlHandler handler;
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &handler, "open");
    view->AlsoOpenLinksInBrowser();
    const QString html =
      QStringLiteral("<html><head><title>links</title></head><body style='margin:0'>"
                     "<a href='%1/clicked' style='display:block;width:400px;height:300px'>go</a>"
                     "</body></html>")
        .arg(base);
    waitLoaded(
      *view, [&] { view->SetHtml(html, QUrl(base + QStringLiteral("/"))); }, 20000);
    report(QStringLiteral("ready %1").arg(view->GetTitle()));
    QElapsedTimer clock;
    clock.start();
    while (handler.opened.isEmpty() && clock.elapsed() < 20000)
      pause(100);
    // A moment for a navigation that should not happen.
    pause(500);
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    report(QStringLiteral("clicked %1")
             .arg(handler.opened.isEmpty() ? QString() : handler.opened.first().toString()));
    report(QStringLiteral("stays %1 %2").arg(view->GetTitle(), view->GetURL().toString()));
  }
  view.reset();
  report(QStringLiteral("done %1").arg(manager->LiveViews()));
  return RTNORM;
}

class WebViewAddInModule : public VyCommandModule
{
protected:
  OdString group() const override { return OdString(L"NORUTESTWEB"); }
  std::vector<OdSmartPtr<VyModuleCommand>> commands() override
  {
    return {VyModuleCommand::create(group(), OdString(L"_NORUTESTWEB"), web)};
  }
};
} // namespace

ODRX_DEFINE_DYNAMIC_MODULE(WebViewAddInModule)

#include "webviewaddinmodule.moc"
