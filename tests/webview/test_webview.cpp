// The kernel's web views over Qt WebEngine: the module hands the manager its factory and takes it
// back, every load of an address asks whether the program may go online, network requests carry
// their method, headers and body to a loopback server, clicked links leave the view only as web or
// mail addresses, and the profile's folders are the user's alone.
#include <memory>

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QNetworkRequest>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include "RxDynamicLinker.h"
#include "RxInit.h"
#include "RxSystemServices.h"
#include "StaticRxObject.h"
#include "cvyaccessors.h"
#include "cvylogging.h"
#include "cvywebview.h"
#include "support/network/loopbackhttpserver.h"
#include "webview/Module/CWebviewModule.h"
#include "webview/View/CVyWebEnginePage.h"
#include "webview/View/CVyWebEngineView.h"

// Qt WebEngine runs as root only without its sandbox, and on Xvfb only with software drawing;
// both are set before the application object, which shares its OpenGL contexts as the program's.
std::unique_ptr<QApplication> noruCreateTestApplication(int& argc, char** argv)
{
  qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu --disable-gpu-compositing");
  qputenv("no_proxy", "127.0.0.1,localhost");
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  return std::make_unique<QApplication>(argc, argv);
}

namespace
{
using noru::test::network::HttpRequest;
using noru::test::network::HttpResponse;
using noru::test::network::LoopbackHttpServer;
using noru::test::network::OnlineResources;

// Records what QDesktopServices hands to the handler of a scheme.
class UrlRecorder : public QObject
{
  Q_OBJECT

public:
  QList<QUrl> opened;

public slots:
  void open(const QUrl& url) { opened << url; }
};

// The page's two decisions, reachable from the test.
class ProbePage : public CVyWebEnginePage
{
public:
  using CVyWebEnginePage::acceptNavigationRequest;
  using CVyWebEnginePage::createWindow;
  using CVyWebEnginePage::CVyWebEnginePage;
};

class FakeFactory : public CWebviewFactory
{
public:
  CVyWebView* CreateView(CWebviewManager*) override { return nullptr; }
};

class WebViewTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    m_previous = GetVyResources();
    SetVyResources(&m_resources);
    for (const char* scheme : {"http", "https", "mailto", "file", "noru-test"})
      QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &m_recorder, "open");
    m_server.route("/page", HttpResponse{200,
                                         {{"Content-Type", "text/html"}},
                                         "<html><head><title>served</title></head><body>x</body></html>"});
    m_server.route("/form", HttpResponse{200,
                                         {{"Content-Type", "text/html"}},
                                         "<html><head><title>posted</title></head><body>y</body></html>"});
  }
  void TearDown() override
  {
    for (const char* scheme : {"http", "https", "mailto", "file", "noru-test"})
      QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    SetVyResources(m_previous);
  }

  std::unique_ptr<CVyWebEngineView> newView()
  {
    auto view = std::make_unique<CVyWebEngineView>(CWebviewManager::GetManager());
    view->GetWidget()->resize(400, 300);
    return view;
  }
  // Waits for the view's current page to finish loading.
  static bool loaded(CVyWebEngineView& view, const std::function<void()>& start, int ms = 20000)
  {
    auto* qtView = static_cast<QWebEngineView*>(view.GetWidget());
    QSignalSpy spy(qtView->page(), &QWebEnginePage::loadFinished);
    start();
    return spy.wait(ms) || !spy.isEmpty();
  }
  // The last request for the target (pages also ask for their icon).
  HttpRequest lastFor(const QByteArray& target) const
  {
    HttpRequest found;
    for (const HttpRequest& request : m_server.requests)
      if (request.target == target)
        found = request;
    return found;
  }
  int requestsFor(const QByteArray& target) const
  {
    int count = 0;
    for (const HttpRequest& request : m_server.requests)
      count += request.target == target;
    return count;
  }

  OnlineResources m_resources;
  CVyResources* m_previous = nullptr;
  LoopbackHttpServer m_server;
  UrlRecorder m_recorder;
};

// Offline, no address is loaded whichever way it is handed in; HTML and data still show.
TEST_F(WebViewTest, OfflineNothingIsLoadedButHtmlShows)
{
  m_resources.online = false;
  auto view = newView();
  ASSERT_TRUE(loaded(*view, [&] { view->SetHtml(QStringLiteral("<title>local</title>"), QUrl()); }));
  EXPECT_EQ(view->GetTitle(), QStringLiteral("local"));
  const QUrl page = m_server.url(QStringLiteral("/page"));
  QNetworkRequest request(page);
  view->Load(page);
  view->Load(page.toString());
  view->Load(CVyString(page.toString()));
  view->SetURL(page);
  view->SetURL(page.toString());
  view->SetURL(CVyString(page.toString()));
  view->Load(request, QNetworkAccessManager::PostOperation, QByteArray("a=1"));
  QTest::qWait(1500);
  EXPECT_TRUE(m_server.requests.isEmpty());
  EXPECT_EQ(view->GetTitle(), QStringLiteral("local"));
  ASSERT_TRUE(
    loaded(*view, [&] { view->SetContent("<title>data</title>", QStringLiteral("text/html"), QUrl()); }));
  EXPECT_EQ(view->GetTitle(), QStringLiteral("data"));

  // Without any resources the answer is no as well.
  SetVyResources(nullptr);
  view->Load(page);
  QTest::qWait(500);
  EXPECT_TRUE(m_server.requests.isEmpty());
}

// Offline, nothing a page set as HTML asks for reaches the network: not its images, not a
// redirect by refresh, not a script's navigation or request; the log names each address refused. Online the same page asks the server for all of them.
TEST_F(WebViewTest, OfflineThePagesOwnRequestsAreRefusedAndLogged)
{
  const QUrl image = m_server.url(QStringLiteral("/remote.png"));
  const QUrl redirect = m_server.url(QStringLiteral("/redirected"));
  const QUrl fetched = m_server.url(QStringLiteral("/fetched"));
  const QUrl navigated = m_server.url(QStringLiteral("/navigated"));
  // One page redirects by refresh, the other navigates from a script: the first navigation
  // refused ends a page.
  const QStringList pages = {
    QStringLiteral("<html><head><title>local</title><meta http-equiv=\"refresh\" content=\"1;url=%2\"></head>"
                   "<body><img src=\"%1\"></body></html>")
      .arg(image.toString(), redirect.toString()),
    QStringLiteral("<html><head><title>local</title></head><body><script>fetch('%1').catch(function(){});"
                   "setTimeout(function(){location.href='%2';}, 300);</script></body></html>")
      .arg(fetched.toString(), navigated.toString())};
  VyLogging::CVyLogging::instance()->clearRecentLines();
  m_resources.online = false;
  for (const QString& html : pages) {
    auto view = newView();
    ASSERT_TRUE(loaded(*view, [&] { view->SetHtml(html, m_server.url(QStringLiteral("/"))); }));
    QTest::qWait(2000);
  }
  EXPECT_TRUE(m_server.requests.isEmpty()) << m_server.requests.first().target.toStdString();
  const QString log = VyLogging::CVyLogging::instance()->recentLines().join('\n');
  for (const QUrl& refused : {image, redirect, fetched, navigated})
    EXPECT_TRUE(log.contains(QStringLiteral("the request for %1 was refused").arg(refused.toString())))
      << refused.toString().toStdString() << " in\n" << log.toStdString();

  m_resources.online = true;
  for (const QString& html : pages) {
    auto view = newView();
    ASSERT_TRUE(loaded(*view, [&] { view->SetHtml(html, m_server.url(QStringLiteral("/"))); }));
    QTest::qWait(2000);
  }
  EXPECT_GE(requestsFor("/remote.png"), 1);
  EXPECT_GE(requestsFor("/fetched"), 1);
}

// Online, an address loads; a network request carries its method, headers and body; operations
// other than GET and POST send nothing.
TEST_F(WebViewTest, NetworkRequestsCarryMethodHeadersAndBody)
{
  auto view = newView();
  ASSERT_TRUE(loaded(*view, [&] { view->Load(m_server.url(QStringLiteral("/page"))); }));
  EXPECT_EQ(view->GetTitle(), QStringLiteral("served"));
  ASSERT_EQ(requestsFor("/page"), 1);
  EXPECT_EQ(lastFor("/page").method, QByteArray("GET"));

  QNetworkRequest request(m_server.url(QStringLiteral("/form")));
  request.setRawHeader("X-Noru-Test", "header value");
  request.setRawHeader("Content-Type", "application/x-www-form-urlencoded");
  ASSERT_TRUE(
    loaded(*view, [&] { view->Load(request, QNetworkAccessManager::PostOperation, "name=plan&n=2"); }));
  EXPECT_EQ(view->GetTitle(), QStringLiteral("posted"));
  ASSERT_EQ(requestsFor("/form"), 1);
  const HttpRequest posted = lastFor("/form");
  EXPECT_EQ(posted.method, QByteArray("POST"));
  EXPECT_EQ(posted.body, QByteArray("name=plan&n=2"));
  EXPECT_EQ(posted.headers.value("x-noru-test"), QByteArray("header value"));

  for (auto operation : {QNetworkAccessManager::PutOperation, QNetworkAccessManager::DeleteOperation,
                         QNetworkAccessManager::HeadOperation, QNetworkAccessManager::CustomOperation})
    view->Load(request, operation, "dropped");
  QTest::qWait(1000);
  EXPECT_EQ(requestsFor("/form"), 1);
}

// A real click on an http link in all-links mode goes to the system's handler of http, and the
// view stays on its page; the server never sees the link's address.
TEST_F(WebViewTest, AClickedLinkGoesToTheBrowserAndTheViewStays)
{
  auto view = newView();
  view->AlsoOpenLinksInBrowser();
  const QUrl target = m_server.url(QStringLiteral("/clicked"));
  const QString html = QStringLiteral("<html><head><title>links</title></head><body style='margin:0'>"
                                      "<a href='%1' style='display:block;width:400px;height:300px'>go</a>"
                                      "</body></html>")
                         .arg(target.toString());
  QWidget* widget = view->GetWidget();
  widget->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(widget));
  ASSERT_TRUE(loaded(*view, [&] { view->SetHtml(html, m_server.url(QStringLiteral("/"))); }));
  QTest::qWait(300);
  // Qt WebEngine takes its input through the render widget inside the view.
  QWidget* input = widget->focusProxy() ? widget->focusProxy() : widget;
  const QPoint centre(200, 150);
  QTest::mouseMove(input, centre);
  QTest::mouseClick(input, Qt::LeftButton, Qt::NoModifier, centre);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !m_recorder.opened.isEmpty(); }, 10000));
  ASSERT_EQ(m_recorder.opened.size(), 1);
  EXPECT_EQ(m_recorder.opened.first(), target);
  QTest::qWait(300);
  EXPECT_EQ(view->GetTitle(), QStringLiteral("links"));
  EXPECT_EQ(requestsFor("/clicked"), 0);
}

// The page's decision for each kind of request in each mode: only clicked links leave the view,
// and only as http, https or mailto addresses.
TEST_F(WebViewTest, OnlyWebAndMailLinksAreHandedOn)
{
  const auto click = QWebEnginePage::NavigationTypeLinkClicked;
  const auto typed = QWebEnginePage::NavigationTypeTyped;
  const CVyWebView::LinkPredicate external = [](const QUrl& url) {
    return url.host() != QLatin1String("local");
  };
  struct Case
  {
    const char* name;
    int mode; // 0 all links, 1 predicate, 2 predicate mode without predicate
    const char* url;
    QWebEnginePage::NavigationType type;
    bool follows;
    bool handedOn;
  };
  const Case cases[] = {
    {"http link", 0, "http://example.org/a", click, false, true},
    {"https link", 0, "https://example.org/a", click, false, true},
    {"mail link", 0, "mailto:someone@example.org", click, false, true},
    {"file link", 0, "file:///etc/passwd", click, false, false},
    {"other scheme", 0, "noru-test:run", click, false, false},
    {"typed address", 0, "http://example.org/a", typed, true, false},
    {"external by predicate", 1, "http://example.org/a", click, false, true},
    {"kept by predicate", 1, "http://local/a", click, true, false},
    {"predicate, other scheme", 1, "noru-test:run", click, false, false},
    {"predicate, typed", 1, "http://example.org/a", typed, true, false},
    {"no predicate", 2, "http://example.org/a", click, true, false},
  };
  QWidget parent;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_recorder.opened.clear();
    std::unique_ptr<ProbePage> page;
    if (c.mode == 0)
      page = std::make_unique<ProbePage>(&parent);
    else
      page = std::make_unique<ProbePage>(c.mode == 1 ? external : CVyWebView::LinkPredicate(), true, nullptr);
    const QUrl url(QString::fromLatin1(c.url));
    EXPECT_EQ(page->acceptNavigationRequest(url, c.type, true), c.follows);
    EXPECT_EQ(m_recorder.opened.size(), c.handedOn ? 1 : 0);
    page.reset();
  }
}

// A page made for a new window belongs to the view and goes with it, in predicate mode with the
// opener's predicate.
TEST_F(WebViewTest, APageForANewWindowBelongsToTheView)
{
  auto* qtView = new QWebEngineView();
  auto* opener = new ProbePage(qtView);
  QPointer<QWebEnginePage> made = opener->createWindow(QWebEnginePage::WebBrowserTab);
  ASSERT_FALSE(made.isNull());
  EXPECT_EQ(made->parent(), qtView);
  auto* page = dynamic_cast<CVyWebEnginePage*>(made.data());
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->IsPredicateMode());
  EXPECT_FALSE(page->HasPredicate());
  delete qtView;
  EXPECT_TRUE(made.isNull());
}

// The default profile keeps cookies and cache in folders only the user can enter, also once
// session cookies are forced to disk.
TEST_F(WebViewTest, TheProfileFoldersArePrivate)
{
  QWebEngineProfile* profile = QWebEngineProfile::defaultProfile();
  for (const QString& path : {profile->persistentStoragePath(), profile->cachePath()})
    if (QFileInfo::exists(path))
      QFile::setPermissions(path, QFileDevice::Permissions(0x7755));
  auto view = newView();
  view->SetPersistCookies(true);
  EXPECT_EQ(profile->persistentCookiesPolicy(), QWebEngineProfile::ForcePersistentCookies);
  const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                             QFileDevice::ExeOwner | QFileDevice::ReadUser |
                                             QFileDevice::WriteUser | QFileDevice::ExeUser;
  for (const QString& path : {profile->persistentStoragePath(), profile->cachePath()}) {
    SCOPED_TRACE(path.toStdString());
    ASSERT_TRUE(QFileInfo(path).isDir());
    EXPECT_EQ(QFileInfo(path).permissions(), ownerOnly);
  }
  view->SetPersistentCookiesPolicyForDefaultProfile(CVyWebView::AllowPersistentCookies);
  EXPECT_EQ(profile->persistentCookiesPolicy(), QWebEngineProfile::AllowPersistentCookies);
}

// Callbacks belong to the page they were connected on: a page installed later does not call them.
TEST_F(WebViewTest, ConnectionsGoWithTheirPage)
{
  auto view = newView();
  int finished = 0;
  QUrl changed;
  view->ConnectToLoadFinishedSignal([&](bool) { ++finished; });
  view->ConnectToUrlChangedSignal([&](const QUrl& url) { changed = url; });
  EXPECT_FALSE(static_cast<bool>(view->ConnectToLinkClickedSignal([](const QUrl&) {})));
  ASSERT_TRUE(loaded(*view, [&] { view->SetHtml(QStringLiteral("<title>one</title>"), QUrl()); }));
  EXPECT_EQ(finished, 1);
  view->OpenExternalLinksInBrowser([](const QUrl&) { return true; });
  ASSERT_TRUE(loaded(*view, [&] { view->SetHtml(QStringLiteral("<title>two</title>"), QUrl()); }));
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(view->GetTextSizeMultiplier(), 0.0);
  EXPECT_EQ(view->GetPreferredContentsSize(), QSize(50, 200));
}

// The module through the SDK's loader: the manager loads "Webview" when a view is wanted, each
// view is its own Qt view, and unloading clears the factory; a view still open keeps the code.
class WebviewModuleTest : public WebViewTest
{
protected:
  void SetUp() override
  {
    WebViewTest::SetUp();
    odInitialize(&m_services);
    odrxSetModuleSearchPath({OdString(QStringLiteral(NORU_TEST_MODULE_DIR).toStdWString())});
  }
  void TearDown() override
  {
    CWebviewManager::GetManager()->UnloadModule();
    CWebviewManager::GetManager()->SetFactory(nullptr);
    odrxSetModuleSearchPath({});
    odUninitialize();
    WebViewTest::TearDown();
  }
  OdStaticRxObject<OdRxSystemServices> m_services;
};

TEST_F(WebviewModuleTest, TheManagerLoadsTheModuleAndUnloadingClearsItsFactory)
{
  CWebviewManager* manager = CWebviewManager::GetManager();
  ASSERT_EQ(manager->GetFactory(), nullptr);
  // Offline too: loading is not going online.
  m_resources.online = false;
  std::unique_ptr<CVyWebView> first(manager->CreateView());
  std::unique_ptr<CVyWebView> second(manager->CreateView());
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(dynamic_cast<CVyWebEngineView*>(first.get()), nullptr);
  EXPECT_NE(first->GetWidget(), second->GetWidget());
  EXPECT_EQ(first->GetManager(), manager);
  EXPECT_FALSE(odrxDynamicLinker()->getModule(L"Webview").isNull());
  EXPECT_EQ(manager->LiveViews(), 2);

  // A view still open keeps the module loaded, and with it its factory.
  CWebviewFactory* factory = manager->GetFactory();
  ASSERT_NE(factory, nullptr);
  manager->UnloadModule();
  EXPECT_FALSE(odrxDynamicLinker()->getModule(L"Webview").isNull());
  EXPECT_EQ(manager->GetFactory(), factory);
  first.reset();
  second.reset();
  EXPECT_EQ(manager->LiveViews(), 0);
  manager->UnloadModule();
  EXPECT_TRUE(odrxDynamicLinker()->getModule(L"Webview").isNull());
  EXPECT_EQ(manager->GetFactory(), nullptr);
}

TEST_F(WebviewModuleTest, TheModuleReplacesAnEarlierFactoryAndLeavesNone)
{
  using Module = OdRxModuleImpl<CWebviewModule, OdRxModule>;
  OdRxModule* object = Module::createModule(nullptr, OdString(L"Webview"));
  EXPECT_EQ(Module::createModule(nullptr, OdString(L"Webview")), object);
  auto* module = static_cast<CWebviewModule*>(static_cast<Module*>(object));
  CWebviewManager* manager = CWebviewManager::GetManager();
  FakeFactory earlier;
  manager->SetFactory(&earlier);
  module->initApp();
  EXPECT_EQ(manager->GetFactory(), module->GetFactory());
  EXPECT_TRUE(module->IsInitialised());
  // A second start changes nothing.
  manager->SetFactory(&earlier);
  module->initApp();
  EXPECT_EQ(manager->GetFactory(), &earlier);
  manager->SetFactory(module->GetFactory());
  module->uninitApp();
  EXPECT_EQ(manager->GetFactory(), nullptr);
  EXPECT_FALSE(module->IsInitialised());
  manager->SetFactory(&earlier);
  module->uninitApp();
  EXPECT_EQ(manager->GetFactory(), &earlier);
  manager->SetFactory(nullptr);
  object->deleteModule();
  EXPECT_EQ(Module::instance(), nullptr);
}
} // namespace

#include "test_webview.moc"
