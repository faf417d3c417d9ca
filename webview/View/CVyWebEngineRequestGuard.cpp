#include "webview/View/CVyWebEngineRequestGuard.h"

#include <QWebEngineProfile>

#include "cvylogging.h"
#include "webview/View/CVyWebEngineView.h"

bool CVyWebEngineRequestGuard::IsNetworkAddress(const QUrl& url)
{
  const QString scheme = url.scheme().toLower();
  for (const char* network : {"http", "https", "ws", "wss", "ftp", "sftp", "gopher"})
    if (scheme == QLatin1String(network))
      return true;
  // An unknown scheme with a host names another machine as much as http does.
  return !url.host().isEmpty() && scheme != QLatin1String("file") && scheme != QLatin1String("qrc");
}

void CVyWebEngineRequestGuard::interceptRequest(QWebEngineUrlRequestInfo& info)
{
  const QUrl url = info.requestUrl();
  if (!IsNetworkAddress(url) || CVyWebEngineView::MayGoOnline())
    return;
  info.block(true);
  vyLog(QStringLiteral("Web view: offline, the request for %1 was refused")
          .arg(url.toString(QUrl::RemoveUserInfo)));
}

void CVyWebEngineRequestGuard::InstallOn(QWebEngineProfile* profile)
{
  if (!profile)
    return;
  // Never deleted: the profile keeps it for the process's life, and the library stays loaded.
  static auto* guard = new CVyWebEngineRequestGuard();
  profile->setUrlRequestInterceptor(guard);
}
