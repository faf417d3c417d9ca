#pragma once

#include <QDir>
#include <QFileInfo>
#include <QStringList>

// The first plain file of the folder (hidden ones included; no folder, no symbolic link) whose
// name is one of the names, compared as names and without case; its absolute path, or empty.
inline QString VyFindPlainFile(const QDir& folder, const QStringList& names)
{
  if (names.isEmpty())
    return QString();
  const QFileInfoList entries = folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::Unsorted);
  for (const QFileInfo& entry : entries) {
    if (entry.isSymLink() || !entry.isFile())
      continue;
    for (const QString& name : names) {
      if (entry.fileName().compare(name, Qt::CaseInsensitive) == 0)
        return entry.absoluteFilePath();
    }
  }
  return QString();
}
