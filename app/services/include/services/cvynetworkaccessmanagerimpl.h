#pragma once

#include <map>
#include <utility>

#include <QDomDocument>
#include <QList>
#include <QNetworkCookie>
#include <QNetworkProxy>
#include <QString>

#include "cvynetworkaccessmanager.h"

class QAuthenticator;
class QNetworkAccessManager;
class QNetworkReply;
class QUrl;
class QWidget;
class CVyNetworkReplyTimer;

// The program's HTTP client around one QNetworkAccessManager: per-request options, synchronous
// or asynchronous sending, a reply timeout (20 s), one retry through the operating system's proxy
// when a request fails on the network, completion and progress forwarded to a receiver, login
// prompts, the proxy kept in "ProxyServerConfig.xml" (owner-only) and a log of requested URLs.
//
// Replies: an asynchronous reply is deleted (later) once its receiver has heard of it; a
// synchronous reply stays a child of the Qt client and the caller may delete it. Timers are
// deleted when their reply ends. Synchronous calls wait in a nested event loop (no busy wait), so
// other requests, timeouts and prompts run meanwhile. Main thread only.
class CVyNetworkAccessManagerImpl : public CVyNetworkAccessManager
{
  Q_OBJECT

public:
  CVyNetworkAccessManagerImpl();
  ~CVyNetworkAccessManagerImpl() override;

  QNetworkReply* post(const AccessData& data) override;
  QNetworkReply* get(const AccessData& data) override;
  QNetworkProxy proxy() override;
  void setProxy(const QNetworkProxy& proxy) override;
  // force: applies the proxy even while the system configuration is in use and switches it off.
  void setProxy(const QNetworkProxy& proxy, bool force);
  bool findProxyServer() override;
  int showDialog() override;
  void setUseSystemProxyConfiguration(bool use) override;
  bool usesSystemProxyConfiguration() override;
  QMetaObject::Connection connectToProxyUpdated(std::function<void(const QNetworkProxy&)> slot) override;

  QNetworkAccessManager* GetNetworkAccessManager() const { return m_pManager; }
  QList<QNetworkCookie> GetCookies() const;
  // The main window, parent of the prompts; null without hub or main window.
  static QWidget* getParent();
  // Appends "date: Requested access to URL" to "net_access.txt" in the session folder; the URL
  // without user name, password and query. Nothing without a session.
  static void RecordUrl(const QUrl& url);

  // ---- The proxy settings file ----
  // Reads the file, applies its proxy (or the system's), installs disk cache and cookie store.
  void loadSettings();
  // Writes the file (owner-only, replaced in one step) and saves the cookie store.
  void saveSettings();
  // "<user data>/<version>/ProxyServerConfig.xml"; empty when the folder cannot be made.
  QString getConfigFilename() const;
  static bool readItem(const QDomDocument& document, const QString& tag, QString& value);
  // The file's proxy and whether it asks for the system configuration; false (the proxy of type
  // none) when it names no type, or the system's proxy is asked for and has another type.
  static bool readSettings(const QByteArray& text, QNetworkProxy& proxy, bool& useSystem);
  // The legacy credential form: bytes and a checksum byte, all inverted.
  static bool encrypt(const QByteArray& in, QByteArray& out);
  static bool decrypt(const QByteArray& in, QByteArray& out);
  // Opens the permissions of a file with "chmod a+…"; refuses the proxy settings file.
  void setAccessibleForAll(const QString& path, bool read, bool write, bool execute) const;

  // The reply timeout in milliseconds (20000); tests shorten it.
  static int replyTimeout();
  static void setReplyTimeout(int milliseconds);

  // Set while a login prompt of the manager is open: reply timers wait instead of aborting.
  static bool s_bIgnoreAborts;
  // Set after stored credentials answered a proxy login silently: the next one asks the user.
  static bool s_bBlocked;

public slots:
  void authenticationRequired(QNetworkReply* reply, QAuthenticator* authenticator);
  void proxyAuthenticationRequired(const QNetworkProxy& proxy, QAuthenticator* authenticator);
  void finished(QNetworkReply* pReply);
  void downloadProgress(qint64 iBytesReceived, qint64 iTotalBytes);

private:
  using Entry = std::pair<AccessData, bool>; // record, retried

  QNetworkReply* request(const AccessData& data, bool isGet);
  QNetworkReply* send(const AccessData& data);
  QNetworkReply* getInternal(const AccessData& data);
  QNetworkReply* postInternal(const AccessData& data);
  bool setUpProxy(const AccessData& data);
  void registerReply(QNetworkReply* reply, const AccessData& data, bool retried);
  void waitFor(QNetworkReply* reply);
  // Forgets the reply's entry and deletes its timer.
  void release(QNetworkReply* reply);
  void showNetworkWarning();

  QNetworkAccessManager* m_pManager;
  QNetworkProxy m_previousProxy;
  QNetworkReply* m_pSyncReply = nullptr;
  std::map<QNetworkReply*, Entry> m_replies;
  std::map<QNetworkReply*, CVyNetworkReplyTimer*> m_timers;
  bool m_bProxyLoginDeclined = false;
};
