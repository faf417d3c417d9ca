#include "program/cvyprogramstart.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMainWindow>
#include <QRegularExpression>
#include <QScreen>

#include "cvylogging.h"
#include "mainwindow/cvymainwindowlayout.h"
#include "services/cvystartupswitches.h"
#include "services/cvyuserdatafolder.h"

namespace
{
void writeLog(const QString& line)
{
  VyLogging::CVyLogging::instance()->WriteToLog(line, QString::fromLatin1(VyLogging::kSystemLogChannel));
}
} // namespace

bool VyProgramStart::NothingShown()
{
  const QString platform = QGuiApplication::platformName();
  return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

void VyProgramStart::ApplyUserDataSwitches(const CVyStartupSwitches& switches, const QString& version)
{
  if (!switches.IsMigration() && !switches.IsResetProfile())
    return;
  const QString root = CVyUserDataFolder::Unversioned();
  if (root.isEmpty() || !QFileInfo(root).isDir())
    return;
  if (switches.IsMigration()) {
    QFile marker(QDir(root).filePath(QStringLiteral(".migration")));
    if (!marker.exists() && marker.open(QIODevice::WriteOnly))
      writeLog(QStringLiteral("Migration marker made: %1").arg(marker.fileName()));
  }
  if (switches.IsResetProfile()) {
    // Only a version of numbers names a folder to go: "21.2.1.3523", never "..", a path or a link.
    static const QRegularExpression numbers(QStringLiteral("^[0-9]+(\\.[0-9]+)+$"));
    if (!numbers.match(version).hasMatch())
      return;
    const QString folder = QDir(root).filePath(version);
    const QFileInfo info(folder);
    if (info.isSymLink())
      QFile::remove(folder);
    else if (info.isDir() && QDir(folder).removeRecursively())
      writeLog(QStringLiteral("User data of version %1 removed: %2").arg(version, folder));
  }
}

void VyProgramStart::ShowMainWindow(QMainWindow& window, CVyMainWindowLayout* layout)
{
  // Placed before it shows, so that the frames below are sized in the window's final size; a
  // stored geometry the window cannot take counts as none.
  if (layout && !layout->isGeometryEmpty() && CVyMainWindowLayout::restoreWindowGeometry(window, layout->geometry())) {
    window.show();
  } else {
    // Without a window manager to maximize it, the window takes the screen itself.
    if (const QScreen* screen = window.screen())
      window.setGeometry(screen->availableGeometry());
    window.showMaximized();
  }
  // The frames' stored sizes hold only in a window that is shown.
  if (layout)
    layout->applyTo(&window, CVyMainWindowLayout::DockWidgets);
}
