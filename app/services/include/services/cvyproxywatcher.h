#pragma once

#include <QObject>

class QAuthenticator;
class QNetworkProxy;
class QNetworkReply;

// Login prompts for any Qt network client that connects its authenticationRequired and
// proxyAuthenticationRequired signals to these slots. It remembers nothing and changes no proxy.
class CVyProxyWatcher : public QObject
{
  Q_OBJECT

public:
  // The one watcher, made on first use.
  static CVyProxyWatcher* get();

public slots:
  void onAuthenticationRequired(QNetworkReply* reply, QAuthenticator* authenticator);
  void onProxyAuthenticationRequired(const QNetworkProxy& proxy, QAuthenticator* authenticator);

private:
  CVyProxyWatcher() = default;
};
