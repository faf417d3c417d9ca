#pragma once

#include <QDataStream>
#include <QList>
#include <QNetworkCookie>
#include <QStringList>

#include "services/cvynetworkcookiestore.h"

// The cookie store of the program's HTTP access. Persistent cookies live between runs in
// "cookies.ini" in the application-data folder (owner-only: they are login tokens); the session-id
// cookie of the web service is dropped on every load and save. The exception lists and policies
// are kept and written back; Qt's own rules decide which cookies are taken and sent.
// Main thread only.
class CVyCookieJar : public CVyNetworkCookieStore
{
  Q_OBJECT

public:
  enum AcceptPolicy
  {
    AcceptAlways = 0,
    AcceptNever = 1,
    AcceptOnlyFromSitesNavigatedTo = 2
  };
  Q_ENUM(AcceptPolicy)

  enum KeepPolicy
  {
    KeepUntilExpire = 0,
    KeepUntilExit = 1,
    KeepUntilTimeLimit = 2
  };
  Q_ENUM(KeepPolicy)

  explicit CVyCookieJar(QObject* parent = nullptr);
  ~CVyCookieJar() override;

  // The factory the program installs for the access manager (CVyNetworkCookieStoreScope).
  static CVyNetworkCookieStore* Create(QObject* parent);

  // Once: cookies and exception lists from the file, then the policies.
  void load() override;
  // Nothing before load.
  void save() override;
  void loadSettings();
  void DeleteSessionIdCookies();
  QList<QNetworkCookie> Cookies() const override;

  int acceptPolicy() const { return m_acceptPolicy; }
  int keepPolicy() const { return m_keepPolicy; }
  QStringList blockList() const { return m_block; }
  QStringList allowList() const { return m_allow; }
  QStringList allowForSessionList() const { return m_allowForSession; }

  // "cookies.ini" where it is read, and where it is written (made when missing).
  static QString readFileName();
  static QString writeFileName();

private:
  bool m_loaded = false;
  int m_acceptPolicy = AcceptOnlyFromSitesNavigatedTo;
  int m_keepPolicy = KeepUntilExpire;
  QStringList m_block;
  QStringList m_allow;
  QStringList m_allowForSession;
};

// The cookie list as a settings value: version 11, the count, each cookie's full Set-Cookie form.
QDataStream& operator<<(QDataStream& stream, const QList<QNetworkCookie>& cookies);
// Another version or a cut stream gives what was read so far (nothing for another version).
QDataStream& operator>>(QDataStream& stream, QList<QNetworkCookie>& cookies);
