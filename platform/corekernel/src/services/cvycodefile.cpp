/*
 * Decides whether a code file may be loaded and words the reason when it may not. A name is first
 * resolved to a real path, then checked for readability, then put to the security service; file
 * and folder permissions supply the explanation for a refusal. Throughout, an empty string means
 * that no objection was found. The last two functions turn a refusal into a message and deliver
 * it.
 */
#include <cstdio>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include "RxDynamicLinker.h"
#include "cvyaccessors.h"
#include "cvysystemservices.h"
#include "cvysecurity.h"

// Never empty: if the permissions explain nothing, the general folder reason is given.
QString CVySecurity::WhyUntrusted(const CVyString& path)
{
  const QString why = VyWhyWritableByOthers(VyCodeFilePath(path.toQString()));
  return why.isEmpty() ? QCoreApplication::translate("CVySecurity", "it is not in a trusted folder") : why;
}

// The second argument is the subject put into the sentence. An empty or unreadable path gives no
// reason, just like one that passes the checks.
QString VyWhyOthersCanChange(const QString& path, const QString& about)
{
  struct stat info
  {};
  if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &info) != 0)
    return QString();
  // Mode 0775 has the group write bit and is reported; 0755 has neither bit and goes on to the
  // owner check.
  if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
    return QCoreApplication::translate("CVySecurity", "others can write to %1").arg(about);
  // The current user and root are the accepted owners.
  if (info.st_uid != ::getuid() && info.st_uid != 0) {
    const struct passwd* owner = ::getpwuid(info.st_uid);
    // An owner without an account entry is shown by number.
    const QString name = owner && owner->pw_name ? QString::fromLocal8Bit(owner->pw_name)
                                                 : QString::number(static_cast<qulonglong>(info.st_uid));
    return QCoreApplication::translate("CVySecurity", "another user, %1, owns %2").arg(name, about);
  }
  return QString();
}

QString VyWhyWritableByOthers(const QString& file)
{
  if (file.isEmpty())
    return QString();
  const QFileInfo info(file);
  const QString own = VyWhyOthersCanChange(info.filePath(), QCoreApplication::translate("CVySecurity", "it"));
  if (!own.isEmpty())
    return own;
  // The folder matters as well, because whoever can write to it can replace the file.
  return VyWhyOthersCanChange(
    info.absolutePath(), QCoreApplication::translate("CVySecurity", "its folder %1").arg(info.absolutePath()));
}

// The same tests as VyWhyOthersCanChange() without the wording; the two have to be changed
// together.
bool VyOthersCanChange(const QString& path)
{
  struct stat info
  {};
  if (::stat(QFile::encodeName(path).constData(), &info) != 0)
    return false;
  if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
    return true;
  return info.st_uid != ::getuid() && info.st_uid != 0;
}

QString VyCodeFilePath(const QString& name)
{
  if (name.isEmpty())
    return QString();
  const QFileInfo info(name);
  if (!info.exists() || info.isDir())
    return QString();
  // Links are resolved, so that later checks look at the real file and its real folder.
  return info.canonicalFilePath();
}

bool VyWritableByOthers(const QString& file)
{
  const QFileInfo info(file);
  return VyOthersCanChange(info.filePath()) || VyOthersCanChange(info.absolutePath());
}

QString VyCodeFileRefusal(const QString& name, QString* file)
{
  const QString path = VyCodeFilePath(name);
  // Set before any refusal, so the caller can name the file in its message.
  if (file)
    *file = path;
  if (path.isEmpty())
    return QCoreApplication::translate("CVySecurity", "no such file");
  if (::access(QFile::encodeName(path).constData(), R_OK) != 0)
    return QCoreApplication::translate("CVySecurity", "the file cannot be read");
  CVySecurity* security = GetVySecurity();
  if (security && security->IsPathTrusted(CVyString(path)))
    return QString();
  if (security)
    return security->WhyUntrusted(CVyString(path));
  // Reached only without a security service. Both outcomes are a reason, so no file is accepted in
  // that case.
  const QString why = VyWhyWritableByOthers(path);
  return why.isEmpty() ? QCoreApplication::translate("CVySecurity", "it is not in a trusted folder") : why;
}

QString VyApplicationLoadFailure(const QString& name, bool* refused)
{
  QString message =
    QCoreApplication::translate("CVySecurity", "The application %1 could not be loaded.").arg(name);
  QString file;
  const QString why = VyCodeFileRefusal(name, &file);
  // Tells whether the name stands for a file. A bare module name that the linker can find, but
  // that is no file in the current folder, would otherwise be reported as "no such file"; for it
  // the message stays general and refused is false.
  const bool named =
    !file.isEmpty() || name.contains(QLatin1Char('/')) || odrxFindModuleFile(CVyString(name).toOdString()).isEmpty();
  if (refused)
    *refused = !why.isEmpty() && named;
  if (!why.isEmpty() && named)
    message += QLatin1Char(' ') +
               QCoreApplication::translate("CVySecurity", "%1: %2.").arg(file.isEmpty() ? name : file, why);
  return message;
}

void VyReportApplicationLoadFailure(const QString& message, bool ending)
{
  CVySystemServices* hub = GetVySystemServices();
  if (hub)
    hub->WriteLine(CVyString(message), nullptr, false);
  if (!ending)
    return;
  // Flushed first, so that earlier output appears before the error text.
  std::fflush(stdout);
  std::fprintf(stderr, "noru: %s\n", message.toLocal8Bit().constData());
  std::fflush(stderr);
  // Without the hub the function returns even when ending is set.
  if (hub)
    hub->ExitApplication(1);
}
