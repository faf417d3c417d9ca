#pragma once

#include <QNetworkProxy>

// The proxy types as the login dialog lists them: 0 none, 1 SOCKS5, 2 HTTP, 3 HTTP caching,
// 4 FTP caching. The default (application) proxy is shown as none.
inline int VyProxyDialogType(QNetworkProxy::ProxyType type)
{
  switch (type) {
  case QNetworkProxy::Socks5Proxy: return 1;
  case QNetworkProxy::HttpProxy: return 2;
  case QNetworkProxy::HttpCachingProxy: return 3;
  case QNetworkProxy::FtpCachingProxy: return 4;
  default: return 0;
  }
}

// Another dialog type leaves the proxy's type as it was.
inline void VyApplyProxyDialogType(QNetworkProxy& proxy, int dialogType)
{
  static const QNetworkProxy::ProxyType types[] = {QNetworkProxy::NoProxy, QNetworkProxy::Socks5Proxy,
                                                   QNetworkProxy::HttpProxy, QNetworkProxy::HttpCachingProxy,
                                                   QNetworkProxy::FtpCachingProxy};
  if (dialogType >= 0 && dialogType < 5)
    proxy.setType(types[dialogType]);
}
