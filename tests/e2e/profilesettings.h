#pragma once

// The current profile's settings as a run of the program left them in its user-data folder.
#include <QDirIterator>
#include <QFile>
#include <QSettings>
#include <QString>

#include "preferences/cvysettingsimpl.h"

namespace noru::test
{
// The profile file below the user-data folder; empty when there is none yet.
inline QString profileFileIn(const QString& appData)
{
  QDirIterator files(appData, {QStringLiteral("profile.xml")}, QDir::Files, QDirIterator::Subdirectories);
  while (files.hasNext()) {
    const QString path = files.next();
    if (path.contains(QLatin1String("/Profiles/")))
      return path;
  }
  return QString();
}

// The stored value of the key (compared without case), as text; empty when missing.
inline QString storedIn(const QString& appData, const QString& key)
{
  const QString path = profileFileIn(appData);
  QFile file(path);
  QSettings::SettingsMap map;
  if (path.isEmpty() || !file.open(QIODevice::ReadOnly) || !CVySettingsImpl::ReadXmlFile(file, map))
    return QString();
  for (auto it = map.cbegin(); it != map.cend(); ++it)
    if (it.key().compare(key, Qt::CaseInsensitive) == 0)
      return it.value().toString();
  return QString();
}
} // namespace noru::test
