#pragma once

// The kernel's web views: the view interface a web module implements, the factory it hands the
// manager and the manager that everyone asks for a view. The manager loads the "Webview" module
// by name the first time a view is wanted and no factory is set; going online is not its
// question, every view asks before it loads an address.
#include <functional>
#include <map>

#include <QByteArray>
#include <QFlags>
#include <QMetaObject>
#include <QNetworkAccessManager>
#include <QPainter>
#include <QRect>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QUrl>

#include "corekernel_export.h"
#include "cvystring.h"

class QAction;
class QIcon;
class QNetworkCookie;
class QNetworkReply;
class QNetworkRequest;
class QPrinter;
class QWebEngineCookieStore;
class QWidget;

class CWebviewManager;

// The web view interface. Its three passed-on enumerations are numbered as Qt WebEngine numbers
// QWebEnginePage::WebAction, QWebEngineSettings::WebAttribute and
// QWebEngineProfile::PersistentCookiesPolicy (a module checks that at build time).
class COREKERNEL_EXPORT CVyWebView
{
public:
  enum VyWebAction : int
  {
    NoWebAction = -1,
    Back = 0,
    Forward = 1,
    Stop = 2,
    Reload = 3,
    Cut = 4,
    Copy = 5,
    Paste = 6,
    Undo = 7,
    Redo = 8,
    SelectAll = 9,
    ReloadAndBypassCache = 10
  };
  enum VyWebAttribute : int
  {
    AutoLoadImages = 0,
    JavascriptEnabled = 1,
    JavascriptCanOpenWindows = 2,
    JavascriptCanAccessClipboard = 3,
    LinksIncludedInFocusChain = 4,
    LocalStorageEnabled = 5,
    LocalContentCanAccessRemoteUrls = 6,
    XSSAuditingEnabled = 7,
    SpatialNavigationEnabled = 8,
    LocalContentCanAccessFileUrls = 9,
    HyperlinkAuditingEnabled = 10,
    ScrollAnimatorEnabled = 11,
    ErrorPageEnabled = 12,
    PluginsEnabled = 13
  };
  enum VyPersistentCookiesPolicy : int
  {
    NoPersistentCookies = 0,
    AllowPersistentCookies = 1,
    ForcePersistentCookies = 2
  };
  // Accepted and not used by a Qt WebEngine view.
  enum VyFindFlag : int
  {
    FindBackward = 1,
    FindCaseSensitively = 2
  };
  enum VyLinkDelegationPolicy : int
  {
    DontDelegateLinks = 0,
    DelegateExternalLinks = 1,
    DelegateAllLinks = 2
  };

  using LinkPredicate = std::function<bool(const QUrl&)>;

  // The view belongs to the manager that made it; the manager counts the views alive, so that
  // the module's code is not unloaded under one.
  explicit CVyWebView(CWebviewManager* manager);
  virtual ~CVyWebView();
  CWebviewManager* GetManager() const { return m_manager; }

  virtual QWidget* GetWidget() = 0;
  virtual const QWidget* GetWidget() const = 0;
  virtual void Load(const CVyString& url) = 0;
  virtual void SetURL(const CVyString& url) = 0;
  virtual void Load(const QString& url) = 0;
  virtual void Load(const QUrl& url) = 0;
  virtual void Load(const QNetworkRequest& request, QNetworkAccessManager::Operation operation,
                    const QByteArray& body) = 0;
  virtual void SetHtml(const QString& html, const QUrl& baseUrl) = 0;
  virtual void SetContent(const QByteArray& data, const QString& mimeType, const QUrl& baseUrl) = 0;
  virtual QString GetTitle() const = 0;
  virtual void SetURL(const QUrl& url) = 0;
  virtual void SetURL(const QString& url) = 0;
  virtual QUrl GetURL() const = 0;
  virtual QIcon GetIcon() const = 0;
  virtual bool HasSelection() const = 0;
  virtual QString GetSelectedText() const = 0;
  virtual QString GetSelectedHtml() const = 0;
  virtual QAction* GetPageAction(VyWebAction action) const = 0;
  virtual void TriggerPageAction(VyWebAction action, bool checked) = 0;
  virtual bool IsModified() const = 0;
  virtual double GetZoomFactor() const = 0;
  virtual void SetZoomFactor(double factor) = 0;
  virtual void SetTextSizeMultiplier(double factor) = 0;
  virtual double GetTextSizeMultiplier() const = 0;
  virtual QSize GetPreferredContentsSize() = 0;
  virtual QFlags<QPainter::RenderHint> GetRenderHints() const = 0;
  virtual void SetRenderHints(QFlags<QPainter::RenderHint> hints) = 0;
  virtual void SetRenderHint(QPainter::RenderHint hint, bool enabled) = 0;
  virtual bool FindText(const QString& text, VyFindFlag flags) = 0;
  virtual void SetDefaultUserAgentString(const QString& agent) = 0;
  virtual void SetUserAgentString(const QUrl& url, const QString& agent) = 0;
  virtual QString GetDefaultUserAgentString() = 0;
  virtual std::map<QString, QString> GetUserAgentStrings() = 0;
  virtual void ClearDefaultUserAgentString() = 0;
  virtual void ClearUserAgentString(const QUrl& url) = 0;
  virtual void ClearUserAgentStrings() = 0;
  virtual void SetCacheEnabled(bool enabled) = 0;
  virtual void DoStop() = 0;
  virtual void DoBack() = 0;
  virtual void DoForward() = 0;
  virtual void DoReload() = 0;
  virtual void DoPrint(QPrinter* printer) const = 0;
  virtual bool CanGoBack() const = 0;
  virtual bool CanGoForward() const = 0;
  virtual void SetLinkDelegationPolicy(VyLinkDelegationPolicy policy) = 0;
  virtual int GetLinkDelegationPolicy() = 0;
  virtual void SetSettingsAttribute(VyWebAttribute attribute, bool on) = 0;
  virtual void SetPersistentCookiesPolicyForDefaultProfile(VyPersistentCookiesPolicy policy) = 0;
  virtual void SetPersistCookies(bool persist) = 0;
  virtual QWebEngineCookieStore* GetCookieStoreForDefaultProfile() = 0;
  virtual void SetCookieForDefaultProfile(QNetworkCookie* cookie) = 0;
  virtual void SetNetworkAccessManager(QNetworkAccessManager* manager) = 0;
  virtual void EvaluateJavascript(const QString& script) = 0;
  // Clicked links for which the predicate answers true open in the system's browser.
  virtual void OpenExternalLinksInBrowser(LinkPredicate predicate) = 0;
  // Every clicked link opens in the system's browser.
  virtual void AlsoOpenLinksInBrowser() = 0;
  virtual void ClearCookies() = 0;
  virtual QMetaObject::Connection ConnectToLinkClickedSignal(std::function<void(const QUrl&)> callback) = 0;
  virtual QMetaObject::Connection ConnectToContentChangedSignal(std::function<void()> callback) = 0;
  virtual QMetaObject::Connection
  ConnectToGeometryChangeRequestedSignal(std::function<void(const QRect&)> callback) = 0;
  virtual QMetaObject::Connection
  ConnectToRepaintRequestedSignal(std::function<void(const QRect&)> callback) = 0;
  virtual QMetaObject::Connection ConnectToLoadFinishedSignal(std::function<void(bool)> callback) = 0;
  virtual QMetaObject::Connection ConnectToLoadStartedSignal(std::function<void()> callback) = 0;
  virtual QMetaObject::Connection ConnectToLoadProgressSignal(std::function<void(int)> callback) = 0;
  virtual QMetaObject::Connection
  ConnectToHttpResponseFinished(std::function<void(QNetworkReply*)> callback) = 0;
  virtual QMetaObject::Connection
  ConnectToRepaintRequestedSignalWebEngine(std::function<void(bool)> callback) = 0;
  virtual QMetaObject::Connection
  ConnectToContentsSizeChangedSignal(std::function<void(const QSizeF&)> callback) = 0;
  virtual QMetaObject::Connection ConnectToUrlChangedSignal(std::function<void(const QUrl&)> callback) = 0;

private:
  CWebviewManager* m_manager;
};

// What a web module hands the manager: it makes the views.
class COREKERNEL_EXPORT CWebviewFactory
{
public:
  virtual ~CWebviewFactory();
  // A new view made with the manager; the caller owns it.
  virtual CVyWebView* CreateView(CWebviewManager* manager) = 0;
  // Why the last CreateView made no view, in words; empty when it made one.
  virtual QString WhyNoView() const { return QString(); }
};

// The kernel's web widget manager, one per process.
class COREKERNEL_EXPORT CWebviewManager
{
public:
  // The module name the manager loads when a view is wanted and no factory is set.
  static const wchar_t* const kModuleName;

  // The manager (the kernel always has one).
  static CWebviewManager* GetManager();

  // Replaces the factory; null clears it. Views made earlier stay with their owners.
  void SetFactory(CWebviewFactory* factory);
  CWebviewFactory* GetFactory() const { return m_factory; }

  // A new view, owned by the caller; without a factory the "Webview" module is loaded first.
  // Null when no module gives a factory (the reason is logged).
  CVyWebView* CreateView();

  // Unloads the "Webview" module when it is loaded; its uninitApp clears the factory. While a
  // view made through the manager is still alive the module stays loaded with its factory
  // (logged): deleting that view later must still find its code.
  void UnloadModule();

  // Views made through this manager and not deleted yet.
  int LiveViews() const { return m_liveViews; }
  // Why the last CreateView gave no view, in words for the user; empty after one was made.
  const QString& LastFailure() const { return m_lastFailure; }

private:
  friend class CVyWebView;
  CWebviewManager() = default;

  CWebviewFactory* m_factory = nullptr;
  int m_liveViews = 0;
  QString m_lastFailure;
};

// The name the system services know the manager by.
using CVyWebWidgetManager = CWebviewManager;
