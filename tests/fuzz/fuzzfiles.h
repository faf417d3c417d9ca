#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace noru::fuzz
{
// A private folder for the whole run; readers that take a path get the input as a file there.
inline QTemporaryDir& scratch()
{
  static QTemporaryDir folder;
  return folder;
}

// The input as the file name in the scratch folder; an empty string when it cannot be written.
inline QString writeInput(const QString& name, const std::uint8_t* data, std::size_t size)
{
  const QString path = scratch().filePath(name);
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
    return QString();
  if (file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) != static_cast<qint64>(size))
    return QString();
  return path;
}
} // namespace noru::fuzz
