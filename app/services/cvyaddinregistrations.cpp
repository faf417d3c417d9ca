#include "cvyaddinregistrations.h"

#include <QCoreApplication>
#include <QSettings>

#include "cvyaccessors.h"
#include "cvylogging.h"
#include "cvysecurity.h"

namespace
{
// Settings hold text; a value that is no number or no truth value reads as the default.
int readInt(const QSettings& settings, const QString& key, int fallback)
{
  const QVariant value = settings.value(key);
  if (!value.isValid())
    return fallback;
  bool ok = false;
  const int number = value.toString().trimmed().toInt(&ok);
  return ok ? number : fallback;
}

bool readBool(const QSettings& settings, const QString& key, bool fallback)
{
  const QString text = settings.value(key).toString().trimmed();
  if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || text == QLatin1String("1"))
    return true;
  if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || text == QLatin1String("0"))
    return false;
  return fallback;
}
} // namespace

std::vector<CVyAddInRegistration> ReadAddInRegistrations(std::vector<QString>* refusals)
{
  std::vector<CVyAddInRegistration> registrations;
  QSettings settings(QSettings::IniFormat, QSettings::UserScope, QCoreApplication::organizationName(),
                     QCoreApplication::applicationName());
  settings.beginGroup(QStringLiteral("Applications"));
  const QStringList applications = settings.childGroups();
  for (const QString& application : applications) {
    settings.beginGroup(application);
    const QStringList keys = settings.childKeys();
    if (keys.isEmpty()) {
      settings.endGroup();
      continue;
    }
    CVyAddInRegistration registration;
    registration.appName = application;
    registration.loader = settings.value(QStringLiteral("LOADER")).toString();
    registration.loadReasons = readInt(settings, QStringLiteral("LOADCTRLS"), 0);
    registration.description = settings.value(QStringLiteral("DESCRIPTION")).toString();
    registration.managed = readBool(settings, QStringLiteral("MANAGED"), false);

    const QStringList children = settings.childGroups();
    for (const QString& child : children) {
      settings.beginGroup(child);
      const QStringList childKeys = settings.childKeys();
      if (child.compare(QLatin1String("Groups"), Qt::CaseInsensitive) == 0) {
        for (const QString& key : childKeys)
          registration.groupNames.emplace_back(key);
      } else if (child.compare(QLatin1String("Commands"), Qt::CaseInsensitive) == 0) {
        for (const QString& key : childKeys) {
          registration.globalCommandNames.emplace_back(key);
          registration.localCommandNames.emplace_back(settings.value(key).toString());
        }
      }
      settings.endGroup();
    }
    settings.endGroup();

    if (registration.loader.isEmpty())
      continue;
    // A registration names code to run: the same trust test as any module load. Without a
    // security service nothing can vouch for the file, so it is refused.
    CVySecurity* security = GetVySecurity();
    if (!security || !security->IsPathTrusted(registration.loader)) {
      VyLogging::CVyLogging::instance()->WriteToLog(
        QStringLiteral("Add-in application %1 not registered: %2 is not trusted")
          .arg(application, registration.loader.toQString()));
      if (refusals) {
        const QString why = security ? security->WhyUntrusted(registration.loader)
                                     : QCoreApplication::translate("CVySecurity", "it is not in a trusted folder");
        refusals->push_back(QCoreApplication::translate("CVyAddInRegistrations",
                                                        "The add-in application %1 is not loaded: %2: %3.")
                              .arg(application, registration.loader.toQString(), why));
      }
      continue;
    }
    registrations.push_back(std::move(registration));
  }
  return registrations;
}
