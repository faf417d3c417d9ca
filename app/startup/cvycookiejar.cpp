/*
 * Keeps network cookies and the policies for accepting and keeping them from one run to the next.
 * The cookies and the site exception lists live in a private cookies.ini, while the two policies
 * go through the program's default QSettings. load fills the jar and sets the flag without which
 * save does nothing; save builds a draft in a scratch folder, checks it and only then replaces the
 * real file. Both drop the web service's sessionId cookie. The cookie list travels through
 * QSettings as a QVariant, by way of the two stream operators defined here.
 */
#include "startup/cvycookiejar.h"

#include <cerrno>
#include <cstring>
#include <sys/statvfs.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaEnum>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include "cvyaccessors.h"
#include "cvylogging.h"
#include "cvyresources.h"
#include "vysafefileqt.h"

namespace
{
// The system's reason a write into folder failed: the error the failed call left, else a full
// disk or a folder that cannot be written; empty when none shows.
QString writeFailureReason(const QString& folder, int failedErrno)
{
  if (failedErrno)
    return QString::fromLocal8Bit(std::strerror(failedErrno));
  const QByteArray name = QFile::encodeName(folder);
  struct statvfs disk
  {};
  // f_bavail counts the blocks left to ordinary users, so a disk with nothing but root's reserve
  // left counts as full.
  if (::statvfs(name.constData(), &disk) == 0 && disk.f_bavail == 0)
    return QString::fromLocal8Bit(std::strerror(ENOSPC));
  if (::access(name.constData(), W_OK) != 0)
    return QString::fromLocal8Bit(std::strerror(errno));
  return QString();
}
const int kListVersion = 11;
const char* const kDefaultServiceUrl = "https://api.velkrane.example/api/v1";
const char* const kDefaultCookieDomain = ".velkrane.example";

QString cookieFolderForReading()
{
  return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

template <typename Enum>
int enumValue(const QString& name, int fallback)
{
  bool ok = false;
  // keyToValue gives -1 for an unknown name, so ok, not the number, decides whether the fallback
  // is taken.
  const int value = QMetaEnum::fromType<Enum>().keyToValue(name.toLatin1().constData(), &ok);
  return ok ? value : fallback;
}

template <typename Enum>
QString enumName(int value)
{
  return QString::fromLatin1(QMetaEnum::fromType<Enum>().valueToKey(value));
}

// Must run before QSettings reads or writes the cookie list: without the registered stream
// operators a QVariant holding it cannot be turned into stored bytes or back. The static's
// initialiser runs once, so later calls cost nothing.
void registerCookieList()
{
  static const bool registered = [] {
    qRegisterMetaType<QList<QNetworkCookie>>("QList<QNetworkCookie>");
    qRegisterMetaTypeStreamOperators<QList<QNetworkCookie>>("QList<QNetworkCookie>");
    return true;
  }();
  (void)registered;
}
} // namespace

QDataStream& operator<<(QDataStream& stream, const QList<QNetworkCookie>& cookies)
{
  // The version goes first because the reader gives back an empty list for any other number;
  // raising kListVersion therefore drops the cookies stored so far.
  stream << qint32(kListVersion) << qint32(cookies.size());
  for (const QNetworkCookie& cookie : cookies)
    stream << cookie.toRawForm(QNetworkCookie::Full);
  return stream;
}

QDataStream& operator>>(QDataStream& stream, QList<QNetworkCookie>& cookies)
{
  cookies.clear();
  qint32 version = 0;
  stream >> version;
  if (version != kListVersion)
    return stream;
  quint32 count = 0;
  stream >> count;
  // The atEnd test bounds the loop when a damaged count promises more cookies than the data holds;
  // the cookies read up to then are kept.
  for (quint32 i = 0; i < count && !stream.atEnd(); ++i) {
    QByteArray raw;
    stream >> raw;
    if (stream.status() != QDataStream::Ok)
      break;
    const QList<QNetworkCookie> parsed = QNetworkCookie::parseCookies(raw);
    if (parsed.isEmpty() && !raw.isEmpty())
      VyLogging::CVyLogging::instance()->WriteToLog(
        QStringLiteral("CookieJar: Unable to parse saved cookie: %1").arg(QString::fromLatin1(raw)));
    cookies += parsed;
  }
  return stream;
}

CVyCookieJar::CVyCookieJar(QObject* parent) : CVyNetworkCookieStore(parent) {}

CVyCookieJar::~CVyCookieJar() = default;

CVyNetworkCookieStore* CVyCookieJar::Create(QObject* parent) { return new CVyCookieJar(parent); }

QString CVyCookieJar::readFileName() { return cookieFolderForReading() + QStringLiteral("/cookies.ini"); }

QString CVyCookieJar::writeFileName()
{
  QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  // Without a data folder from Qt, a dot folder in the home folder serves: an application named
  // "demo" would get ~/.demo/cookies.ini.
  if (folder.isEmpty())
    folder = QDir::homePath() + QStringLiteral("/.") + QCoreApplication::applicationName();
  QDir().mkpath(folder);
  return folder + QStringLiteral("/cookies.ini");
}

void CVyCookieJar::load()
{
  if (m_loaded)
    return;
  registerCookieList();

  QSettings file(readFileName(), QSettings::IniFormat);
  setAllCookies(file.value(QStringLiteral("cookies")).value<QList<QNetworkCookie>>());
  file.beginGroup(QStringLiteral("Exceptions"));
  m_block = file.value(QStringLiteral("block")).toStringList();
  m_allow = file.value(QStringLiteral("allow")).toStringList();
  m_allowForSession = file.value(QStringLiteral("allowForSession")).toStringList();
  file.endGroup();
  m_block.sort();
  m_allow.sort();
  m_allowForSession.sort();

  DeleteSessionIdCookies();
  loadSettings();
}

void CVyCookieJar::loadSettings()
{
  QSettings settings;
  settings.beginGroup(QStringLiteral("cookies"));
  // A missing key or a name the enum does not know gives the default policy, here and for the keep
  // policy below.
  m_acceptPolicy = enumValue<AcceptPolicy>(
    settings.value(QStringLiteral("acceptCookies"), QStringLiteral("AcceptOnlyFromSitesNavigatedTo")).toString(),
    AcceptOnlyFromSitesNavigatedTo);
  m_keepPolicy = enumValue<KeepPolicy>(
    settings.value(QStringLiteral("keepCookiesUntil"), QStringLiteral("KeepUntilExpire")).toString(),
    KeepUntilExpire);
  // Under KeepUntilExit the cookies load has just read are thrown away again, so none of an
  // earlier run is used; the exception lists stay.
  if (m_keepPolicy == KeepUntilExit)
    setAllCookies(QList<QNetworkCookie>());
  m_loaded = true;
}

void CVyCookieJar::save()
{
  // A jar that was never loaded is empty, and saving it would replace the stored cookies with
  // nothing.
  if (!m_loaded)
    return;
  registerCookieList();
  // Runs before the list is copied, so the cookie leaves the running jar as well as the saved
  // file.
  DeleteSessionIdCookies();

  const QString path = writeFileName();
  QList<QNetworkCookie> cookies = allCookies();
  // Cookies without an expiry date are not stored. Going backwards keeps the indexes still to be
  // visited valid after a removal.
  for (int i = cookies.size() - 1; i >= 0; --i) {
    if (cookies.at(i).isSessionCookie())
      cookies.removeAt(i);
  }

  // Qt's settings make the text in a private folder beside the file, from a copy of the file (its
  // other keys stay); the file itself is only replaced whole, owner-only, by the safe writer.
  QString why;
  QTemporaryDir scratch(QFileInfo(path).absolutePath() + QStringLiteral("/.cookies-XXXXXX"));
  if (!scratch.isValid()) {
    why = scratch.errorString();
  } else {
    const QString draft = scratch.filePath(QStringLiteral("cookies.ini"));
    std::string copyError;
    // When no file exists yet there is nothing to copy and the draft starts empty.
    if (QFileInfo(path).isFile() &&
        !VySafeFile::copyInto(QFile::encodeName(path).toStdString(), QFile::encodeName(draft).toStdString(), &copyError))
      why = QString::fromLocal8Bit(copyError.c_str());
    QByteArray text;
    if (why.isEmpty()) {
      QSettings file(draft, QSettings::IniFormat);
      file.setValue(QStringLiteral("cookies"), QVariant::fromValue(cookies));
      file.beginGroup(QStringLiteral("Exceptions"));
      file.setValue(QStringLiteral("block"), m_block);
      file.setValue(QStringLiteral("allow"), m_allow);
      file.setValue(QStringLiteral("allowForSession"), m_allowForSession);
      file.endGroup();
      // Qt's settings keep no reason of their own: the system's is what the failed call left.
      errno = 0;
      file.sync();
      // Taken at once, because the calls that follow may change errno.
      const int syncErrno = errno;
      // Qt's settings can take a write that failed for a whole file: the draft must read back as
      // what was written before it replaces anything.
      const QSettings back(draft, QSettings::IniFormat);
      QFile made(draft);
      if (file.status() != QSettings::NoError || back.status() != QSettings::NoError ||
          back.value(QStringLiteral("cookies")).value<QList<QNetworkCookie>>() != cookies ||
          back.value(QStringLiteral("Exceptions/block")).toStringList() != m_block ||
          back.value(QStringLiteral("Exceptions/allow")).toStringList() != m_allow ||
          back.value(QStringLiteral("Exceptions/allowForSession")).toStringList() != m_allowForSession ||
          !made.open(QIODevice::ReadOnly)) {
        // The saved errno counts only when sync itself reported an error; otherwise 0 makes
        // writeFailureReason examine the folder instead.
        const QString reason = writeFailureReason(scratch.path(), file.status() != QSettings::NoError ? syncErrno : 0);
        why = reason.isEmpty() ? QStringLiteral("it could not be written")
                               : QStringLiteral("it could not be written: %1").arg(reason);
      } else {
        text = made.readAll();
      }
    }
    // A store that holds the text already (most runs change no cookie) is left as it is.
    QFile current(path);
    // The rights are compared too: a file with the same text but mode 0644 is written again as
    // 0600. Qt reports the current user's rights next to the owner's, hence four flags.
    const bool same = current.open(QIODevice::ReadOnly) && current.readAll() == text &&
                      current.permissions() == (QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ReadUser | QFileDevice::WriteUser);
    if (why.isEmpty() && !same)
      VySafeFile::writeFile(path, text, &why, 0600);
  }
  // A failure is reported but does not end the method, so the policies below are still stored.
  if (!why.isEmpty())
    VySafeFile::reportFailure(QStringLiteral("%1 was not saved: %2").arg(path, why).toLocal8Bit().toStdString());

  // Only the policies go into the shared default settings; the cookies stay in the private file.
  QSettings settings;
  settings.beginGroup(QStringLiteral("cookies"));
  settings.setValue(QStringLiteral("acceptCookies"), enumName<AcceptPolicy>(m_acceptPolicy));
  settings.setValue(QStringLiteral("keepCookiesUntil"), enumName<KeepPolicy>(m_keepPolicy));
}

void CVyCookieJar::DeleteSessionIdCookies()
{
  const CVyResources* resources = GetVyResources();
  QString address = resources ? resources->GetWebServiceUrl().toQString() : QString();
  if (address.isEmpty())
    address = QString::fromLatin1(kDefaultServiceUrl);

  const QUrl url(address, QUrl::TolerantMode);
  const QString host = url.host(QUrl::FullyDecoded);
  QString domain;
  if (!host.isEmpty() && host.contains(QLatin1Char('.'))) {
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    const int suffixDots = url.topLevelDomain(QUrl::FullyDecoded).count(QLatin1Char('.'));
    QT_WARNING_POP
    const QStringList labels = host.split(QLatin1Char('.'), Qt::KeepEmptyParts);
    for (int i = qMax(0, labels.size() - (suffixDots + 1)); i < labels.size(); ++i)
      domain += QLatin1Char('.') + labels.at(i);
  }
  if (domain.isEmpty())
    domain = QString::fromLatin1(kDefaultCookieDomain);

  // A Qt cookie is identified by name, domain and path, so the value can stay empty.
  QNetworkCookie cookie(QByteArrayLiteral("sessionId"), QByteArray());
  cookie.setDomain(domain);
  cookie.setPath(QStringLiteral("/"));
  deleteCookie(cookie);
}

QList<QNetworkCookie> CVyCookieJar::Cookies() const { return allCookies(); }
