#include "services/cvyuserdatafolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "cvyaccessors.h"
#include "cvyresources.h"
#include "cvyutilsbase.h"
#include "services/cvypathshost.h"

namespace
{
const char* const kOverrideVariable = "VY_VELKRANE_APPDATA_DIR";

QString overrideNow() { return CVyUtilsBase::getenv(QString::fromLatin1(kOverrideVariable)); }

CVyString* readOverride()
{
  const QString value = overrideNow();
  return value.isEmpty() ? nullptr : new CVyString(value);
}

// Built at program load; a second object would keep the first value.
UserAppDataOverride s_userAppDataOverride;
} // namespace

// ---- The override read at program load ----

CVyString* UserAppDataOverride::pPath = nullptr;

UserAppDataOverride::UserAppDataOverride()
{
  if (!pPath)
    pPath = readOverride();
}

UserAppDataOverride::~UserAppDataOverride()
{
  delete pPath;
  pPath = nullptr;
}

void UserAppDataOverride::Refresh()
{
  delete pPath;
  pPath = readOverride();
}

// ---- The folder ----

QString CVyUserDataFolder::Resolve(const QString& override, const QString& product)
{
  if (!override.isEmpty())
    return override;
  const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  if (base.isEmpty() || product.isEmpty())
    return QString();
  return QDir::toNativeSeparators(base + QDir::separator() + product);
}

QString CVyUserDataFolder::Unversioned()
{
  const CVyResources* resources = GetVyResources();
  return Resolve(overrideNow(), resources ? resources->GetProductName().toQString() : QString());
}

CVyString CVyUserDataFolder::Path(bool withVersion, bool create, bool previousVersion)
{
  if (UserAppDataOverride::pPath)
    return *UserAppDataOverride::pPath;

  const QString productPath = Resolve(QString(), ProductName());
  if (productPath.isEmpty())
    return CVyString();
  // A fresh account may not have the XDG data folder yet, so the parents are made as well.
  if (create && !QFileInfo::exists(productPath))
    QDir().mkpath(productPath);
  if (!withVersion)
    return productPath;

  CVyPathsHost* host = GetVyPathsHost();
  QString version = host->GetUserVersion();
  if (previousVersion) {
    const QString previous = host->GetPreviousUserVersion();
    if (!previous.isEmpty())
      version = previous;
  }
  if (version.isEmpty())
    return CVyString();
  QDir productDir(productPath);
  if (productDir.exists(version) || (create && productDir.mkdir(version)))
    return QDir::toNativeSeparators(productPath + QDir::separator() + version);
  return CVyString();
}

QString CVyUserDataFolder::ProductName()
{
  const CVyResources* resources = GetVyResources();
  return resources ? resources->GetProductName().toQString() : QCoreApplication::applicationName();
}
