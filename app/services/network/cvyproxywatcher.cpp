#include "services/cvyproxywatcher.h"

#include <QAuthenticator>
#include <QNetworkProxy>
#include <QNetworkReply>

#include "cvydlgproxydetail.h"
#include "services/cvynetworkaccessmanagerimpl.h"

CVyProxyWatcher* CVyProxyWatcher::get()
{
  static CVyProxyWatcher watcher;
  return &watcher;
}

void CVyProxyWatcher::onAuthenticationRequired(QNetworkReply* reply, QAuthenticator* authenticator)
{
  QWidget* parent = CVyNetworkAccessManagerImpl::getParent();
  CVyDlgProxyDetail dialog(parent != nullptr, parent);
  const QString url = reply ? reply->url().toString().toHtmlEscaped() : QString();
  dialog.setTitle(tr("Authentication Required"));
  dialog.setDescription(tr("Enter username and password for \"%1\" at %2").arg(url, url));
  if (dialog.exec() == 1 && authenticator) {
    authenticator->setUser(dialog.getUsername());
    authenticator->setPassword(dialog.getPassword());
  }
}

void CVyProxyWatcher::onProxyAuthenticationRequired(const QNetworkProxy& proxy, QAuthenticator* authenticator)
{
  QWidget* parent = CVyNetworkAccessManagerImpl::getParent();
  CVyDlgProxyDetail dialog(parent != nullptr, parent);
  dialog.setTitle(tr("Proxy Authentication Required"));
  dialog.setDescription(tr("Connect to proxy \"%1\" using:").arg(proxy.hostName().toHtmlEscaped()));
  dialog.setUsername(proxy.user());
  if (dialog.exec() == 1 && authenticator) {
    authenticator->setUser(dialog.getUsername());
    authenticator->setPassword(dialog.getPassword());
  }
}
