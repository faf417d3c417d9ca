#include "startup/cvystartupchecks.h"

#include <cstdio>
#include <stdexcept>

#include <QCoreApplication>
#include <QFileInfo>

#include "cvyaccessors.h"
#include "cvyresources.h"
#include "services/cvyuserdatafolder.h"

namespace
{
constexpr const char* kProductVersion = "2021.2.1.3523 (rHEAD)";
constexpr const char* kFileVersion = "21.2.1.HEAD";
constexpr const char* kDate = " 2022-02-18 11:05:06 +0100 (Fri, 18 Feb 2022)";

bool isDotEntry(const QString& name) { return name == QLatin1String(".") || name == QLatin1String(".."); }
} // namespace

void printfVersionInformation()
{
  // The texts are ASCII, so they read the same in every local encoding.
  std::printf("Product version: %s\n", kProductVersion);
  std::printf("File version: %s\n", kFileVersion);
  std::printf("Date: %s\n", kDate);
  std::fflush(stdout);
}

bool checkConfigPathIsAccessable(QString& offendingPath)
{
  const QString folder = CVyUserDataFolder::Unversioned();
  // No user-data folder means nothing to check; an empty path would test the working folder.
  if (folder.isEmpty())
    return true;

  QStringList paths;
  const int lastSeparator = folder.lastIndexOf(QDir::separator());
  if (lastSeparator > 0)
    paths << folder.left(lastSeparator);
  paths << folder;
  for (const QString& path : paths) {
    const QFileInfo info(path);
    if (info.exists() && (!info.isDir() || !info.isWritable())) {
      offendingPath = info.absoluteFilePath();
      return false;
    }
  }

  const QString protectedPath = WriteProtected(QDir(folder), 0);
  if (protectedPath.isEmpty())
    return true;
  offendingPath = protectedPath;
  return false;
}

QString WriteProtected(QDir folder, int depth)
{
  if (depth == 10)
    return QString();

  // "." is listed too, so the folder itself is part of the test.
  const QStringList entries = folder.entryList(QDir::Dirs | QDir::Files | QDir::Drives, QDir::Unsorted);
  for (const QString& name : entries) {
    const QString path = folder.path() + QDir::separator() + name;
    const QFileInfo info(path);
    // An entry gone since the listing (another instance's temporary file, renamed into place)
    // or a link to nothing is no folder to make writable.
    if (!info.isWritable() && QFileInfo::exists(path))
      return path;
    // Linked folders are not entered: the link target lies outside the tree and may loop.
    if (!isDotEntry(name) && info.isDir() && !info.isSymLink()) {
      const QString below = WriteProtected(QDir(path), depth + 1);
      if (!below.isEmpty())
        return below;
    }
  }
  return QString();
}

void SetAppNames()
{
  const CVyResources* resources = GetVyResources();
  if (!resources)
    return;
  QCoreApplication::setOrganizationName(
    CVyUtilsResources::resourceStringSimplified(resources->GetCompanyName()));
  QCoreApplication::setOrganizationDomain(
    CVyUtilsResources::resourceStringUrl4PList(resources->GetDomainName()));
  QCoreApplication::setApplicationName(
    CVyUtilsResources::resourceStringSimplified(resources->GetApplicationName()));
}

namespace
{
void (*g_displayLost)() = nullptr;
} // namespace

void SetDisplayLostHandler(void (*handler)()) { g_displayLost = handler; }

void vyQtMesssageHandler(QtMsgType type, const QMessageLogContext&, const QString& message)
{
  if (type == QtFatalMsg)
    throw std::runtime_error(message.toLocal8Bit().toStdString());
  // The offscreen platform's notes on every window it cannot size or raise (a workspace's
  // toolbar shown in a batch run): noise on a batch run's errors.
  if (message == QLatin1String("This plugin does not support propagateSizeHints()") ||
      message == QLatin1String("This plugin does not support raise()"))
    return;
  // UTF-8 on the narrow stream: a wide write would fix stderr's orientation and silence every
  // later narrow writer, and fails outright on non-ASCII text in the C locale.
  const QByteArray text = message.toLocal8Bit();
  // A batch run's buffered echo comes before the message, in the order it was written.
  std::fflush(stdout);
  std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()), stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
  // Qt's platform ends the process with exit() right after this note, under live threads; the
  // handler saves the work and ends it without static destructors.
  if (g_displayLost && (message.startsWith(QLatin1String("The X11 connection broke")) ||
                        message.startsWith(QLatin1String("The Wayland connection broke"))))
    g_displayLost();
}

void StartQuickLookPlugin() {}
