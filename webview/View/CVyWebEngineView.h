#pragma once

#include <QPointer>
#include <QWebEngineView>

#include "cvywebview.h"
#include "webview/View/webview_export.h"

// The kernel's web view over one QWebEngineView. Every load of an address first asks the kernel's
// resources whether the program may go online; content handed in as HTML or data is shown
// without asking. All views share Qt WebEngine's default profile, whose storage folders are kept
// private to the user.
class WEBVIEW_EXPORT CVyWebEngineView : public CVyWebView
{
public:
  explicit CVyWebEngineView(CWebviewManager* manager);
  ~CVyWebEngineView() override;

  QWidget* GetWidget() override;
  const QWidget* GetWidget() const override;
  void Load(const CVyString& url) override;
  void SetURL(const CVyString& url) override;
  void Load(const QString& url) override;
  void Load(const QUrl& url) override;
  void Load(const QNetworkRequest& request, QNetworkAccessManager::Operation operation,
            const QByteArray& body) override;
  void SetHtml(const QString& html, const QUrl& baseUrl) override;
  void SetContent(const QByteArray& data, const QString& mimeType, const QUrl& baseUrl) override;
  QString GetTitle() const override;
  void SetURL(const QUrl& url) override;
  void SetURL(const QString& url) override;
  QUrl GetURL() const override;
  QIcon GetIcon() const override;
  bool HasSelection() const override;
  QString GetSelectedText() const override;
  QString GetSelectedHtml() const override;
  QAction* GetPageAction(VyWebAction action) const override;
  void TriggerPageAction(VyWebAction action, bool checked) override;
  bool IsModified() const override;
  double GetZoomFactor() const override;
  void SetZoomFactor(double factor) override;
  void SetTextSizeMultiplier(double factor) override;
  double GetTextSizeMultiplier() const override;
  QSize GetPreferredContentsSize() override;
  QFlags<QPainter::RenderHint> GetRenderHints() const override;
  void SetRenderHints(QFlags<QPainter::RenderHint> hints) override;
  void SetRenderHint(QPainter::RenderHint hint, bool enabled) override;
  bool FindText(const QString& text, VyFindFlag flags) override;
  void SetDefaultUserAgentString(const QString& agent) override;
  void SetUserAgentString(const QUrl& url, const QString& agent) override;
  QString GetDefaultUserAgentString() override;
  std::map<QString, QString> GetUserAgentStrings() override;
  void ClearDefaultUserAgentString() override;
  void ClearUserAgentString(const QUrl& url) override;
  void ClearUserAgentStrings() override;
  void SetCacheEnabled(bool enabled) override;
  void DoStop() override;
  void DoBack() override;
  void DoForward() override;
  void DoReload() override;
  void DoPrint(QPrinter* printer) const override;
  bool CanGoBack() const override;
  bool CanGoForward() const override;
  void SetLinkDelegationPolicy(VyLinkDelegationPolicy policy) override;
  int GetLinkDelegationPolicy() override;
  void SetSettingsAttribute(VyWebAttribute attribute, bool on) override;
  void SetPersistentCookiesPolicyForDefaultProfile(VyPersistentCookiesPolicy policy) override;
  void SetPersistCookies(bool persist) override;
  QWebEngineCookieStore* GetCookieStoreForDefaultProfile() override;
  void SetCookieForDefaultProfile(QNetworkCookie* cookie) override;
  void SetNetworkAccessManager(QNetworkAccessManager* manager) override;
  void EvaluateJavascript(const QString& script) override;
  void OpenExternalLinksInBrowser(LinkPredicate predicate) override;
  void AlsoOpenLinksInBrowser() override;
  void ClearCookies() override;
  QMetaObject::Connection ConnectToLinkClickedSignal(std::function<void(const QUrl&)> callback) override;
  QMetaObject::Connection ConnectToContentChangedSignal(std::function<void()> callback) override;
  QMetaObject::Connection
  ConnectToGeometryChangeRequestedSignal(std::function<void(const QRect&)> callback) override;
  QMetaObject::Connection
  ConnectToRepaintRequestedSignal(std::function<void(const QRect&)> callback) override;
  QMetaObject::Connection ConnectToLoadFinishedSignal(std::function<void(bool)> callback) override;
  QMetaObject::Connection ConnectToLoadStartedSignal(std::function<void()> callback) override;
  QMetaObject::Connection ConnectToLoadProgressSignal(std::function<void(int)> callback) override;
  QMetaObject::Connection
  ConnectToHttpResponseFinished(std::function<void(QNetworkReply*)> callback) override;
  QMetaObject::Connection
  ConnectToRepaintRequestedSignalWebEngine(std::function<void(bool)> callback) override;
  QMetaObject::Connection
  ConnectToContentsSizeChangedSignal(std::function<void(const QSizeF&)> callback) override;
  QMetaObject::Connection ConnectToUrlChangedSignal(std::function<void(const QUrl&)> callback) override;

  // Whether the kernel's resources let the program go online (no resources: no).
  static bool MayGoOnline();
  // Makes the default profile's storage and cache folders and keeps them to the user (0700).
  static void KeepProfileFoldersPrivate();

private:
  // The Qt view goes with this object; a caller's widget tree may delete it first.
  QPointer<QWebEngineView> m_view;
};
