#pragma once

#include <QWebEngineUrlRequestInterceptor>

#include "webview/View/webview_export.h"

// Every request of the views' profile passes here: navigations of every kind, redirects, the
// images, scripts and styles of a page set as HTML, and scripts' own requests. While the program
// may not go online a request for a network address is refused and the log names it; local
// schemes (file, data, qrc, about, blob) are never held back.
class WEBVIEW_EXPORT CVyWebEngineRequestGuard : public QWebEngineUrlRequestInterceptor
{
  Q_OBJECT

public:
  using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

  void interceptRequest(QWebEngineUrlRequestInfo& info) override;

  // Whether the address needs the network.
  static bool IsNetworkAddress(const QUrl& url);
  // The guard of the views' profile, installed once on it.
  static void InstallOn(class QWebEngineProfile* profile);
};
