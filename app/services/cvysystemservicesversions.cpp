#include "cvysystemservicesversions.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <cstdlib>

#include "ModelerGeometryCreator.h"
#include "RxClass.h"
#include "cvyaccessors.h"
#include "cvyresources.h"
#include "services/cvysettingsxmlreader.h"
#include "cvyutils.h"

#ifndef NORU_BUILD_VERSION
#error "NORU_BUILD_VERSION is set by the build from the project version"
#endif

namespace
{
// The extensions of OPENFILTERINDEX 0 to 4; 5 is the product's own format.
constexpr const wchar_t* kOpenExtensions[] = {L".dwg", L".dxf", L".dwf", L".dws", L".dwt"};
constexpr int kOwnFormatIndex = 5;

QString lastTwo(const QString& part) { return part.size() >= 3 ? part.right(2) : part; }
} // namespace

CVyString CVySystemServicesVersions::GetBuildVersion() { return CVyString(NORU_BUILD_VERSION); }

bool CVySystemServicesVersions::GetVersionImpl(int* major, int* minor, int* patch, int* build,
                                               const CVyString& buildVersion)
{
  const QString text = buildVersion.toQString();
  const int blank = text.indexOf(QLatin1Char(' '));
  const QStringList parts = (blank < 0 ? text : text.left(blank)).split(QLatin1Char('.'));
  int* targets[] = {major, minor, patch, build};
  for (int i = 0; i < 4; ++i) {
    if (!targets[i])
      continue;
    if (parts.size() != 4)
      *targets[i] = 0;
    else
      *targets[i] = std::atoi((i == 0 ? lastTwo(parts.at(0)) : parts.at(i)).toUtf8().constData());
  }
  return true;
}

CVyString CVySystemServicesVersions::GetVersionImpl(const CVyString& buildVersion)
{
  int major = 0;
  int minor = 0;
  int patch = 0;
  int build = 0;
  GetVersionImpl(&major, &minor, &patch, &build, buildVersion);
  return CVyString(QStringLiteral("%1.%2.%3.%4").arg(major).arg(minor).arg(patch).arg(build));
}

CVyString CVySystemServicesVersions::GetAppDataVersion()
{
  const QString folder =
    QDir::cleanPath(CVyUtils::applicationDirPath() + QDir::separator() + QStringLiteral("../Default Files/"));
  QFile file(folder + QDir::separator() + QStringLiteral("version.xml"));
  if (!file.open(QIODevice::ReadOnly))
    return CVyString();
  QSettings::SettingsMap map;
  CVySettingsXmlReader::Read(file, map);
  file.close();
  return CVyString(map.value(QStringLiteral("Product/version")).toString());
}

CVyString CVySystemServicesVersions::GetOpenDefaultExtension(int openFilterIndex)
{
  constexpr int count = static_cast<int>(sizeof kOpenExtensions / sizeof kOpenExtensions[0]);
  if (openFilterIndex >= 0 && openFilterIndex < count)
    return CVyString(kOpenExtensions[openFilterIndex]);
  if (openFilterIndex == kOwnFormatIndex) {
    const CVyResources* resources = GetVyResources();
    if (resources && resources->IsOwnFormatEnabled() && !resources->GetOwnFormatExtension().isEmpty())
      return resources->GetOwnFormatExtension();
  }
  return CVyString(kOpenExtensions[0]);
}

int CVySystemServicesVersions::GetModelerManufacture()
{
  const OdModelerGeometryCreatorPtr service = odrxGetModelerGeometryCreatorService();
  if (service.isNull() || !service->isA())
    return 0;
  const OdString name = service->isA()->name();
  if (name == OdString(L"OdModelerGeometryCreatorABImpl"))
    return 1;
  if (name == OdString(L"OdSpaModelerCreatorImpl"))
    return 2;
  return 3;
}
