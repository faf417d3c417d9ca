#pragma once

#include <functional>

#include <QList>
#include <QNetworkCookie>
#include <QNetworkCookieJar>

// The cookie store that keeps cookies between runs. The network access manager makes one through
// the installed factory when it loads its settings, loads it, installs it on its Qt client and
// saves it with its settings. Start-up's cookie jar is the store of the program; without a
// factory the manager keeps a plain in-memory jar.
class CVyNetworkCookieStore : public QNetworkCookieJar
{
public:
  explicit CVyNetworkCookieStore(QObject* parent = nullptr) : QNetworkCookieJar(parent) {}

  virtual void load() = 0;
  virtual void save() = 0;
  // Every cookie of the store.
  virtual QList<QNetworkCookie> Cookies() const = 0;

  using Factory = std::function<CVyNetworkCookieStore*(QObject* parent)>;
  // The installed factory, or an empty one.
  static Factory factory();
};

// Installs a cookie-store factory for its lifetime and puts the previous one back.
class CVyNetworkCookieStoreScope
{
public:
  explicit CVyNetworkCookieStoreScope(CVyNetworkCookieStore::Factory factory);
  ~CVyNetworkCookieStoreScope();
  CVyNetworkCookieStoreScope(const CVyNetworkCookieStoreScope&) = delete;
  CVyNetworkCookieStoreScope& operator=(const CVyNetworkCookieStoreScope&) = delete;

private:
  CVyNetworkCookieStore::Factory m_previous;
};
