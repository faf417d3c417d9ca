#include "preferences/cvymigrationsettings.h"

#include <QStringList>

namespace VyVersion
{
bool Split(const CVyString& version, int& major, int& minor, int& build)
{
  const QStringList parts = version.toQString().split(QLatin1Char('.'));
  if (parts.size() != 3 && parts.size() != 4)
    return false;
  bool okMajor = false;
  bool okMinor = false;
  bool okBuild = false;
  major = parts[0].toInt(&okMajor);
  minor = parts[1].toInt(&okMinor);
  build = parts.back().toInt(&okBuild);
  return okMajor && okMinor && okBuild;
}

long long AbsoluteValue(int major, int minor, int build)
{
  return static_cast<long long>(major) * 1000000LL + static_cast<long long>(minor) * 10000LL +
         static_cast<long long>(build);
}
} // namespace VyVersion
