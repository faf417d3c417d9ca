// The cookie jar's file ("cookies.ini" in the application-data folder) on any bytes, and the
// stored cookie list on its own: cookies, lists and policies or nothing, never a crash, a hang or
// a sanitizer finding.
#include <QCoreApplication>
#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cstdint>

#include "fuzzfiles.h"
#include "startup/cvycookiejar.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
  const QString root = noru::fuzz::scratch().path();
  qputenv("XDG_DATA_HOME", QFile::encodeName(root + QStringLiteral("/data")));
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(root + QStringLiteral("/config")));
  QCoreApplication::setOrganizationName(QStringLiteral("Velkrane"));
  QCoreApplication::setApplicationName(QStringLiteral("noru-fuzz"));
  QDir().mkpath(QFileInfo(CVyCookieJar::readFileName()).path());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
  {
    QDataStream in(bytes);
    QList<QNetworkCookie> cookies;
    in >> cookies;
  }
  const QString path = CVyCookieJar::readFileName();
  {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
      return 0;
    // The settings cache reads a file again only when its time or size changed.
    static qint64 tick = 0;
    file.setFileTime(QDateTime::fromSecsSinceEpoch(1000000000 + ++tick), QFileDevice::FileModificationTime);
  }
  CVyCookieJar jar;
  jar.load();
  (void)jar.Cookies();
  return 0;
}
