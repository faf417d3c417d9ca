// The user's settings file as the registry and configuration functions of the developer API
// read it back: any bytes as that file, then reads, listings, a write and a delete of the keys
// it names. A value or none, never a crash, a hang or a sanitizer finding.
#include <cstdint>
#include <string>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include "devapi/cvyapiimpl.h"

namespace
{
QTemporaryDir& folder()
{
  static QTemporaryDir dir;
  return dir;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  static int argc = 1;
  static char name[] = "fuzz_api_settings";
  static char* argv[] = {name, nullptr};
  static QCoreApplication* app = [] {
    auto* made = new QCoreApplication(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("fuzz"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder().path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder().path());
    return made;
  }();
  (void)app;
  // Qt's own settings reader turns an "@Variant(" value into an object through its binary stream,
  // and a forged one makes it ask for 2^64 bytes inside Qt: that path is Qt's, not ours.
  if (std::string(reinterpret_cast<const char*>(data), size).find("@Variant(") != std::string::npos)
    return 0;
  // A file name of its own per input: the settings layer keeps what it read of a file by name.
  static unsigned counter = 0;
  const QString application = QStringLiteral("run%1").arg(++counter);
  QCoreApplication::setApplicationName(application);
  const QString path = folder().path() + QStringLiteral("/fuzz/") + application + QStringLiteral(".conf");
  QDir().mkpath(folder().path() + QStringLiteral("/fuzz"));
  {
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly))
      return 0;
    out.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
  }
  CQPXWrapper api;
  // The keys the file names, read back as the API reads them.
  QStringList keys;
  {
    QSettings store;
    keys = store.allKeys();
  }
  int seen = 0;
  for (const QString& key : keys) {
    if (++seen > 64)
      break;
    const int slash = key.lastIndexOf(QLatin1Char('/'));
    const std::wstring section = key.left(slash < 0 ? 0 : slash).toStdWString();
    const std::wstring last = key.mid(slash + 1).toStdWString();
    if (key.startsWith(QLatin1String("qpx/"))) {
      const std::wstring registryKey = key.mid(4, slash - 4).toStdWString();
      api.qpx_relrbW(api.qpx_registry_readW(registryKey.c_str(), last.c_str()));
      api.qpx_relrbW(api.qpx_registry_descendentsW(registryKey.c_str(), 0));
    }
    wchar_t buffer[300];
    api.qpx_getconfstringW(section.c_str(), last.c_str(), L"d", buffer, 300);
    api.qpx_getconfintW(section.c_str(), last.c_str(), 3);
    const std::wstring cfg = L"APPDATA/" + key.toStdWString();
    api.qpx_getcfgW(cfg.c_str(), buffer, 300);
  }
  api.qpx_registry_writeW(L"Software/Fuzz", L"value", L"<INT>7");
  api.qpx_relrbW(api.qpx_registry_descendentsW(L"", 0));
  api.qpx_registry_deleteW(L"Software", nullptr);
  QFile::remove(path);
  return 0;
}
