#include "cvymachinesettings.h"

#include <QCoreApplication>
#include <QSettings>

#include "cvyaccessors.h"
#include "cvylogging.h"
#include "cvyresources.h"

QString CVyMachineSettings::OrganizationName()
{
  if (CVyResources* resources = GetVyResources())
    return resources->GetCompanyName().toQString();
  return QCoreApplication::organizationName();
}

QString CVyMachineSettings::ApplicationName()
{
  if (CVyResources* resources = GetVyResources())
    return resources->GetProductName().toQString();
  return QCoreApplication::applicationName();
}

QVariant CVyMachineSettings::Read(const QString& key, const QVariant& fallback)
{
  QSettings store(QSettings::NativeFormat, QSettings::SystemScope, OrganizationName(), ApplicationName());
  return store.contains(key) ? store.value(key) : fallback;
}

bool CVyMachineSettings::Write(const QString& key, const QVariant& value)
{
  QSettings store(QSettings::NativeFormat, QSettings::SystemScope, OrganizationName(), ApplicationName());
  store.setValue(key, value);
  store.sync();
  const bool written = store.status() == QSettings::NoError;
  if (!written) {
    VyLogging::CVyLogging::instance()->WriteToLog(
      QStringLiteral("Machine-wide setting \"%1\" could not be written to %2").arg(key, store.fileName()));
  }
  return written;
}
