/*
 * Carries the kernel's web view calls over to a QWebEngineView and the page inside it. Addresses
 * given as text are parsed first and end in the QUrl overloads, which drop the call while the
 * program is offline; what a page then asks for by itself is held back by the request guard on the
 * profile. Cookies, cache and guard belong to Qt's default profile and so are shared by the views,
 * while settings, history and signal connections belong to the current page. Choosing a link mode
 * replaces that page, so it comes before connecting callbacks or changing settings.
 */
#include "webview/View/CVyWebEngineView.h"

#include <QDir>
#include <QFile>
#include <QIcon>
#include <QNetworkCookie>
#include <QNetworkRequest>
#include <QWebEngineCookieStore>
#include <QWebEngineHistory>
#include <QWebEngineHttpRequest>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

#include "cvyaccessors.h"
#include "cvylogging.h"
#include "cvyresources.h"
#include "webview/View/CVyWebEnginePage.h"
#include "webview/View/CVyWebEngineRequestGuard.h"

// The kernel numbers these as Qt does; the values are handed on as they are.
static_assert(CVyWebView::Back == static_cast<int>(QWebEnginePage::Back));
// The casts further down rely on equal numbers: a mismatch has to stop the build here, or a call
// would quietly pick another action or setting.
static_assert(CVyWebView::ReloadAndBypassCache == static_cast<int>(QWebEnginePage::ReloadAndBypassCache));
static_assert(CVyWebView::SelectAll == static_cast<int>(QWebEnginePage::SelectAll));
static_assert(CVyWebView::JavascriptEnabled == static_cast<int>(QWebEngineSettings::JavascriptEnabled));
static_assert(CVyWebView::LocalContentCanAccessFileUrls ==
              static_cast<int>(QWebEngineSettings::LocalContentCanAccessFileUrls));
static_assert(CVyWebView::PluginsEnabled == static_cast<int>(QWebEngineSettings::PluginsEnabled));
static_assert(CVyWebView::ForcePersistentCookies ==
              static_cast<int>(QWebEngineProfile::ForcePersistentCookies));
static_assert(CVyWebView::NoPersistentCookies == static_cast<int>(QWebEngineProfile::NoPersistentCookies));

namespace
{
QUrl tolerant(const QString& text) { return QUrl(text, QUrl::TolerantMode); }

// Leaves the folder open to its owner alone. An existing folder counts as made, so its permissions
// are set again on each call; a failure is logged and does not stop the view.
void makePrivate(const QString& path)
{
  if (path.isEmpty())
    return;
  if (!QDir().mkpath(path)) {
    vyLog(QStringLiteral("Web view: the profile folder %1 could not be made").arg(path));
    return;
  }
  if (!QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
    vyLog(QStringLiteral("Web view: the profile folder %1 could not be kept private").arg(path));
}
} // namespace

CVyWebEngineView::CVyWebEngineView(CWebviewManager* manager) : CVyWebView(manager)
{
  // Before the first page opens its stores: cookies and the cache are the user's alone.
  KeepProfileFoldersPrivate();
  // Before the first page asks for anything: offline, no request of it reaches the network.
  CVyWebEngineRequestGuard::InstallOn(QWebEngineProfile::defaultProfile());
  // Made without a parent, so this object has to delete the widget unless a parent it is given
  // later does so first.
  m_view = new QWebEngineView();
}

// If a parent widget has already deleted it the pointer is null, and deleting null does nothing.
CVyWebEngineView::~CVyWebEngineView() { delete m_view.data(); }

// Without a resources object the answer is no. The guard asks again for each network request, so a
// changed answer counts from the next request on.
bool CVyWebEngineView::MayGoOnline()
{
  CVyResources* resources = GetVyResources();
  return resources && resources->MayGoOnline();
}

void CVyWebEngineView::KeepProfileFoldersPrivate()
{
  QWebEngineProfile* profile = QWebEngineProfile::defaultProfile();
  if (!profile)
    return;
  makePrivate(profile->persistentStoragePath());
  makePrivate(profile->cachePath());
}

// The widget stays this object's to delete, and the result is null once the widget is gone; the
// other methods test the pointer for the same reason.
QWidget* CVyWebEngineView::GetWidget() { return m_view; }
const QWidget* CVyWebEngineView::GetWidget() const { return m_view; }

void CVyWebEngineView::Load(const CVyString& url) { Load(tolerant(url.toQString())); }
void CVyWebEngineView::SetURL(const CVyString& url) { SetURL(tolerant(url.toQString())); }
void CVyWebEngineView::Load(const QString& url) { Load(tolerant(url)); }

// The scheme is not looked at, so offline even a file address is not loaded here. A dropped call
// starts no load, and a caller waiting for the finished signal hears nothing.
void CVyWebEngineView::Load(const QUrl& url)
{
  if (!MayGoOnline() || !m_view)
    return;
  m_view->load(url);
}

// Only the address, the raw headers, the method and the body are carried over; other attributes of
// the network request are left behind.
void CVyWebEngineView::Load(const QNetworkRequest& request, QNetworkAccessManager::Operation operation,
                            const QByteArray& body)
{
  if (!MayGoOnline() || !m_view)
    return;
  QWebEngineHttpRequest web(request.url(), QWebEngineHttpRequest::Get);
  for (const QByteArray& name : request.rawHeaderList())
    web.setHeader(name, request.rawHeader(name));
  // The web engine's request knows GET and POST only, so a PUT, DELETE or HEAD ends here with
  // nothing loaded.
  if (operation == QNetworkAccessManager::PostOperation)
    web.setMethod(QWebEngineHttpRequest::Post);
  else if (operation != QNetworkAccessManager::GetOperation)
    return;
  web.setPostData(body);
  m_view->load(web);
}

void CVyWebEngineView::SetHtml(const QString& html, const QUrl& baseUrl)
{
  if (m_view)
    m_view->setHtml(html, baseUrl);
}

// Has the same size limit as SetHtml. With an empty type Qt takes the data for plain US-ASCII
// text, so HTML needs its type named.
void CVyWebEngineView::SetContent(const QByteArray& data, const QString& mimeType, const QUrl& baseUrl)
{
  if (m_view)
    m_view->setContent(data, mimeType, baseUrl);
}

QString CVyWebEngineView::GetTitle() const { return m_view ? m_view->title() : QString(); }

// Same offline rule as Load, but Qt clears the view at once here, while load keeps the old page
// until enough of the new one has arrived.
void CVyWebEngineView::SetURL(const QUrl& url)
{
  if (!MayGoOnline() || !m_view)
    return;
  m_view->setUrl(url);
}

void CVyWebEngineView::SetURL(const QString& url) { SetURL(tolerant(url)); }
QUrl CVyWebEngineView::GetURL() const { return m_view ? m_view->url() : QUrl(); }
QIcon CVyWebEngineView::GetIcon() const { return m_view ? m_view->icon() : QIcon(); }
bool CVyWebEngineView::HasSelection() const { return m_view && m_view->hasSelection(); }
QString CVyWebEngineView::GetSelectedText() const { return m_view ? m_view->selectedText() : QString(); }
// Qt WebEngine offers the selection as plain text only, see GetSelectedText.
QString CVyWebEngineView::GetSelectedHtml() const { return QString(); }

// The action belongs to the page. Ask for it again after a link mode is chosen, since the page
// that owned it is then gone.
QAction* CVyWebEngineView::GetPageAction(VyWebAction action) const
{
  return m_view ? m_view->page()->action(static_cast<QWebEnginePage::WebAction>(action)) : nullptr;
}

void CVyWebEngineView::TriggerPageAction(VyWebAction, bool) {}
bool CVyWebEngineView::IsModified() const { return false; }
// 1.0 is the natural size, which is also the answer without a widget.
double CVyWebEngineView::GetZoomFactor() const { return m_view ? m_view->zoomFactor() : 1.0; }

// Qt takes factors from 0.25 to 5.0.
void CVyWebEngineView::SetZoomFactor(double factor)
{
  if (m_view)
    m_view->setZoomFactor(factor);
}

void CVyWebEngineView::SetTextSizeMultiplier(double) {}
double CVyWebEngineView::GetTextSizeMultiplier() const { return 0.0; }
QSize CVyWebEngineView::GetPreferredContentsSize() { return QSize(50, 200); }
QFlags<QPainter::RenderHint> CVyWebEngineView::GetRenderHints() const { return {}; }
void CVyWebEngineView::SetRenderHints(QFlags<QPainter::RenderHint>) {}
void CVyWebEngineView::SetRenderHint(QPainter::RenderHint, bool) {}
bool CVyWebEngineView::FindText(const QString&, VyFindFlag) { return false; }
void CVyWebEngineView::SetDefaultUserAgentString(const QString&) {}
void CVyWebEngineView::SetUserAgentString(const QUrl&, const QString&) {}
QString CVyWebEngineView::GetDefaultUserAgentString() { return QString(); }
std::map<QString, QString> CVyWebEngineView::GetUserAgentStrings() { return {}; }
void CVyWebEngineView::ClearDefaultUserAgentString() {}
void CVyWebEngineView::ClearUserAgentString(const QUrl&) {}
void CVyWebEngineView::ClearUserAgentStrings() {}
void CVyWebEngineView::SetCacheEnabled(bool) {}

void CVyWebEngineView::DoStop()
{
  if (m_view)
    m_view->stop();
}

void CVyWebEngineView::DoBack()
{
  if (m_view)
    m_view->back();
}

void CVyWebEngineView::DoForward()
{
  if (m_view)
    m_view->forward();
}

void CVyWebEngineView::DoReload()
{
  if (m_view)
    m_view->reload();
}

void CVyWebEngineView::DoPrint(QPrinter*) const {}
// The history is that of the current page, so after a page is replaced there is nothing to go back
// to until the new one has navigated.
bool CVyWebEngineView::CanGoBack() const { return m_view && m_view->page()->history()->canGoBack(); }
bool CVyWebEngineView::CanGoForward() const { return m_view && m_view->page()->history()->canGoForward(); }
void CVyWebEngineView::SetLinkDelegationPolicy(VyLinkDelegationPolicy) {}
int CVyWebEngineView::GetLinkDelegationPolicy() { return 0; }

// Reaches the current page's settings only; a page set later starts from the profile's values, so
// attributes have to be set again on it.
void CVyWebEngineView::SetSettingsAttribute(VyWebAttribute attribute, bool on)
{
  if (m_view)
    m_view->settings()->setAttribute(static_cast<QWebEngineSettings::WebAttribute>(attribute), on);
}

// The profile is shared, so the policy holds for the other views on it as well. The folders are
// closed to others first, as the new policy may send cookies to disk.
void CVyWebEngineView::SetPersistentCookiesPolicyForDefaultProfile(VyPersistentCookiesPolicy policy)
{
  KeepProfileFoldersPrivate();
  QWebEngineProfile::defaultProfile()->setPersistentCookiesPolicy(
    static_cast<QWebEngineProfile::PersistentCookiesPolicy>(policy));
}

// False leaves the policy as it stands; it does not undo an earlier true.
void CVyWebEngineView::SetPersistCookies(bool persist)
{
  if (!persist)
    return;
  // Session cookies go to disk too, so the folder they go to is the user's alone.
  KeepProfileFoldersPrivate();
  QWebEngineProfile::defaultProfile()->setPersistentCookiesPolicy(QWebEngineProfile::ForcePersistentCookies);
}

// The store belongs to the profile and must not be deleted by the caller.
QWebEngineCookieStore* CVyWebEngineView::GetCookieStoreForDefaultProfile()
{
  return QWebEngineProfile::defaultProfile()->cookieStore();
}

void CVyWebEngineView::SetCookieForDefaultProfile(QNetworkCookie* cookie)
{
  // No origin address is given, so the cookie's own domain has to say which site it is for. The
  // caller keeps the cookie object.
  if (cookie)
    QWebEngineProfile::defaultProfile()->cookieStore()->setCookie(*cookie, QUrl());
}

void CVyWebEngineView::SetNetworkAccessManager(QNetworkAccessManager*) {}

// Returns before the script has run, and the script's result is dropped; a script that needs the
// document's content has to wait for the load to finish.
void CVyWebEngineView::EvaluateJavascript(const QString& script)
{
  if (m_view)
    m_view->page()->runJavaScript(script);
}

// Where the predicate answers true for a clicked web or mail link, the system's browser gets it
// and the view stays where it is; with an empty predicate links are followed in the view. The
// widget is the new page's parent, so Qt deletes that page with the widget or when another is set.
// The old page's content, history and connections do not carry over.
void CVyWebEngineView::OpenExternalLinksInBrowser(LinkPredicate predicate)
{
  if (m_view)
    m_view->setPage(new CVyWebEnginePage(std::move(predicate), true, m_view.data()));
}

// Replaces the page just as OpenExternalLinksInBrowser does, so the later of the two calls decides
// the mode and an earlier predicate is gone.
void CVyWebEngineView::AlsoOpenLinksInBrowser()
{
  if (m_view)
    m_view->setPage(new CVyWebEnginePage(m_view.data()));
}

void CVyWebEngineView::ClearCookies() {}

QMetaObject::Connection CVyWebEngineView::ConnectToLinkClickedSignal(std::function<void(const QUrl&)>)
{
  return {};
}

QMetaObject::Connection CVyWebEngineView::ConnectToContentChangedSignal(std::function<void()>) { return {}; }

QMetaObject::Connection
CVyWebEngineView::ConnectToGeometryChangeRequestedSignal(std::function<void(const QRect&)> callback)
{
  // An empty connection tests as false, which tells the caller that nothing was connected.
  if (!m_view)
    return {};
  QWebEnginePage* page = m_view->page();
  // With the page as context, the connection ends when the page is deleted and does not move to
  // its successor. The direct call runs the callback before the signal returns, so what it
  // captures must live as long as the connection. The callback must not be empty, as calling an
  // empty std::function throws.
  return QObject::connect(page, &QWebEnginePage::geometryChangeRequested, page, std::move(callback),
                          Qt::DirectConnection);
}

QMetaObject::Connection
CVyWebEngineView::ConnectToRepaintRequestedSignal(std::function<void(const QRect&)> callback)
{
  // Qt WebEngine has no repaint request; the page's geometry request stands in for it.
  return ConnectToGeometryChangeRequestedSignal(std::move(callback));
}

// The callback gets false when the load failed, so it has to look at the value before using the
// page.
QMetaObject::Connection CVyWebEngineView::ConnectToLoadFinishedSignal(std::function<void(bool)> callback)
{
  if (!m_view)
    return {};
  QWebEnginePage* page = m_view->page();
  return QObject::connect(page, &QWebEnginePage::loadFinished, page, std::move(callback),
                          Qt::DirectConnection);
}

// Past signals are not repeated: connect before calling Load, or the start of that load may be
// missed.
QMetaObject::Connection CVyWebEngineView::ConnectToLoadStartedSignal(std::function<void()> callback)
{
  if (!m_view)
    return {};
  QWebEnginePage* page = m_view->page();
  return QObject::connect(page, &QWebEnginePage::loadStarted, page, std::move(callback),
                          Qt::DirectConnection);
}

// The callback gets a percentage from 0 to 100.
QMetaObject::Connection CVyWebEngineView::ConnectToLoadProgressSignal(std::function<void(int)> callback)
{
  if (!m_view)
    return {};
  QWebEnginePage* page = m_view->page();
  return QObject::connect(page, &QWebEnginePage::loadProgress, page, std::move(callback),
                          Qt::DirectConnection);
}

QMetaObject::Connection CVyWebEngineView::ConnectToHttpResponseFinished(std::function<void(QNetworkReply*)>)
{
  return {};
}

// The end of a load serves as the moment to repaint, so the callback's value is the load's
// success.
QMetaObject::Connection
CVyWebEngineView::ConnectToRepaintRequestedSignalWebEngine(std::function<void(bool)> callback)
{
  return ConnectToLoadFinishedSignal(std::move(callback));
}

// The size is that of the page's whole content, not of the widget, and can change while a page is
// still loading.
QMetaObject::Connection
CVyWebEngineView::ConnectToContentsSizeChangedSignal(std::function<void(const QSizeF&)> callback)
{
  if (!m_view)
    return {};
  QWebEnginePage* page = m_view->page();
  return QObject::connect(page, &QWebEnginePage::contentsSizeChanged, page, std::move(callback),
                          Qt::DirectConnection);
}

// Reports the page's own moves, such as a redirect or a followed link, as well as addresses set by
// the program.
QMetaObject::Connection CVyWebEngineView::ConnectToUrlChangedSignal(std::function<void(const QUrl&)> callback)
{
  if (!m_view)
    return {};
  QWebEnginePage* page = m_view->page();
  return QObject::connect(page, &QWebEnginePage::urlChanged, page, std::move(callback), Qt::DirectConnection);
}
