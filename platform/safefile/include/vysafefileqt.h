#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include "vysafefile.h"

// The safe replacement of a file for callers that hold Qt names and bytes.
namespace VySafeFile
{
inline bool writeFile(const QString& path, const QByteArray& data, QString* error = nullptr, int mode = -1)
{
  std::string why;
  const bool ok = writeFile(QFile::encodeName(path).toStdString(), data.constData(),
                            static_cast<std::size_t>(data.size()), &why, mode);
  if (!ok && error)
    *error = QString::fromLocal8Bit(why.c_str());
  return ok;
}

// The same, reporting a failure (reportFailure) with what was being saved.
inline bool writeFileOrReport(const QString& path, const QByteArray& data, int mode = -1)
{
  QString why;
  if (writeFile(path, data, &why, mode))
    return true;
  reportFailure(QStringLiteral("%1 was not saved: %2").arg(path, why).toLocal8Bit().toStdString());
  return false;
}
} // namespace VySafeFile
