#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include "cvyaccessors.h"
#include "cvysecurity.h"

namespace
{
bool othersCanChange(const QString& path)
{
  struct stat info
  {};
  if (::stat(QFile::encodeName(path).constData(), &info) != 0)
    return false;
  if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
    return true;
  return info.st_uid != ::getuid() && info.st_uid != 0;
}
} // namespace

QString VyCodeFilePath(const QString& name)
{
  if (name.isEmpty())
    return QString();
  const QFileInfo info(name);
  if (!info.exists() || info.isDir())
    return QString();
  return info.canonicalFilePath();
}

bool VyWritableByOthers(const QString& file)
{
  const QFileInfo info(file);
  return othersCanChange(info.filePath()) || othersCanChange(info.absolutePath());
}

QString VyCodeFileRefusal(const QString& name, QString* file)
{
  const QString path = VyCodeFilePath(name);
  if (file)
    *file = path;
  if (path.isEmpty())
    return QCoreApplication::translate("CVySecurity", "no such file");
  if (::access(QFile::encodeName(path).constData(), R_OK) != 0)
    return QCoreApplication::translate("CVySecurity", "the file cannot be read");
  CVySecurity* security = GetVySecurity();
  if (security && security->IsPathTrusted(CVyString(path)))
    return QString();
  if (VyWritableByOthers(path))
    return QCoreApplication::translate("CVySecurity", "others can write to it or to its folder");
  return QCoreApplication::translate("CVySecurity", "it is not in a trusted folder");
}
