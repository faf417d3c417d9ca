/*
 * Answers system questions and does small file and window services with Qt, uname and
 * /proc/cpuinfo. Hiding and showing the process share one mutex-guarded record of the widgets that
 * were hidden, so a show brings back just those. The bundle paths all hang from the parent of the
 * executable's folder. The system report joins the uname and processor texts and leaves out a part
 * that could not be read.
 */
#include "cvyutilsmacnative.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTextStream>
#include <QUrl>
#include <QWidget>

#include <chrono>
#include <mutex>
#include <vector>

#include <sys/utsname.h>

namespace
{
// The mutex guards both other fields. The hidden widgets are held as QPointer because they may be
// deleted before the next show, and then read as null.
struct ProcessVisibility
{
  std::mutex mutex;
  bool visible = true;
  std::vector<QPointer<QWidget>> hidden;
};

ProcessVisibility& visibility()
{
  static ProcessVisibility s_visibility;
  return s_visibility;
}

// An executable in /opt/app/bin gives /opt/app, since cleanPath resolves the "..".
QString installRoot()
{
  return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/.."));
}

QString unameText()
{
  utsname name{};
  if (::uname(&name) != 0)
    return QString();
  return QStringLiteral("%1 %2 %3 %4 %5")
    .arg(QString::fromLocal8Bit(name.sysname), QString::fromLocal8Bit(name.nodename),
         QString::fromLocal8Bit(name.release), QString::fromLocal8Bit(name.version),
         QString::fromLocal8Bit(name.machine));
}

// The processor lines a report needs: model names and the count, not the flags of every core.
QString cpuText()
{
  QFile file(QStringLiteral("/proc/cpuinfo"));
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
    return QString();
  QStringList models;
  int processors = 0;
  QTextStream in(&file);
  // At the end readLine gives a null string; a blank line is empty but not null, so the blank
  // lines between processors do not end the loop.
  for (QString line = in.readLine(); !line.isNull(); line = in.readLine()) {
    const int colon = line.indexOf(QLatin1Char(':'));
    if (colon < 0)
      continue;
    const QString key = line.left(colon).trimmed();
    if (key == QLatin1String("processor"))
      ++processors;
    else if (key == QLatin1String("model name") && !models.contains(line.mid(colon + 1).trimmed()))
      models << line.mid(colon + 1).trimmed();
  }
  if (processors == 0 && models.isEmpty())
    return QString();
  // Eight processors of one model give "8 x " and that name; different models are joined by
  // commas.
  return QStringLiteral("%1 x %2").arg(processors).arg(models.join(QStringLiteral(", ")));
}
} // namespace

void CVyUtilsMacNative::SetWindowLevel(QWidget*, int) {}

int CVyUtilsMacNative::GetWindowLevel(QWidget*) { return 0; }

// Repeating the current state returns at once, so a second hide cannot replace the list of hidden
// widgets with an empty one.
void CVyUtilsMacNative::ShowHideThisProcess(bool show)
{
  ProcessVisibility& v = visibility();
  std::vector<QPointer<QWidget>> toShow;
  {
    std::lock_guard<std::mutex> lock(v.mutex);
    if (show == v.visible)
      return;
    // The state changes even without a QApplication; only the widget work below needs one.
    v.visible = show;
    if (show)
      toShow.swap(v.hidden);
  }
  if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
    return;
  if (show) {
    for (const QPointer<QWidget>& widget : toShow)
      if (widget)
        widget->show();
    return;
  }
  // Gathered in a local list with the mutex released, because hide() can run event handlers that
  // ask IsApplicationVisible, and std::mutex cannot be locked twice by one thread.
  std::vector<QPointer<QWidget>> hidden;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (widget->isVisible()) {
      // Only widgets visible at this moment are noted; one hidden earlier by other means stays
      // hidden on the next show.
      hidden.emplace_back(widget);
      widget->hide();
    }
  std::lock_guard<std::mutex> lock(v.mutex);
  v.hidden = std::move(hidden);
}

bool CVyUtilsMacNative::IsApplicationVisible()
{
  ProcessVisibility& v = visibility();
  std::lock_guard<std::mutex> lock(v.mutex);
  return v.visible;
}

bool CVyUtilsMacNative::IsDockMenuQuitItemEnabled() { return true; }

void CVyUtilsMacNative::UpdateMainWindow(QWidget*) {}

bool CVyUtilsMacNative::IsBigSurOrHigherVersion() { return false; }

bool CVyUtilsMacNative::IsMacOSVersionAtLeast(int, int) { return false; }

QString CVyUtilsMacNative::homePath() { return QDir::homePath(); }

// Opens the folder itself, or the folder that holds a file. The file need not exist, but its
// folder must; the result tells whether Qt could pass on the request.
bool CVyUtilsMacNative::RevealInFileManager(const QString& path)
{
  if (path.isEmpty())
    return false;
  const QFileInfo info(path);
  const QString folder = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
  if (!QFileInfo(folder).isDir())
    return false;
  return QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

int CVyUtilsMacNative::GetOSType() { return 2; }

QString CVyUtilsMacNative::GetOSVersion()
{
  utsname name{};
  return ::uname(&name) == 0 ? QString::fromLocal8Bit(name.release) : QString();
}

QString CVyUtilsMacNative::GetSystemReport()
{
  QString report;
  const QString os = unameText();
  if (!os.isEmpty())
    report += QStringLiteral("OS Details: ") + os + QStringLiteral("\n\n");
  const QString cpu = cpuText();
  if (!cpu.isEmpty())
    report += QStringLiteral("CPU(s):") + cpu + QStringLiteral("\n\n");
  return report;
}

// Milliseconds cut to 32 bits, so the value wraps to zero after about 49.7 days. Unsigned
// subtraction of two ticks still gives the right span across one wrap.
std::uint32_t CVyUtilsMacNative::GetTickCount()
{
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

// Only adds rights: a false argument leaves the present bits as they are, and three false ones
// succeed without touching the file. With read alone, mode 0600 becomes 0644.
bool CVyUtilsMacNative::SetAccessibleForAll(const QString& path, bool read, bool write, bool execute)
{
  if (!read && !write && !execute)
    return true;
  // The "user" bits describe the caller's access, not the file's mode; leave them out.
  QFileDevice::Permissions permissions =
    QFile::permissions(path) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
  if (read)
    permissions |= QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
  if (write)
    permissions |= QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
  if (execute)
    permissions |= QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
  return QFile::setPermissions(path, permissions);
}

QString CVyUtilsMacNative::BundleExecutablePath() { return installRoot() + QStringLiteral("/bin/"); }

QString CVyUtilsMacNative::BundleFrameworksPath() { return installRoot() + QStringLiteral("/lib/noru/"); }

QString CVyUtilsMacNative::BundleResourcesPath() { return installRoot() + QStringLiteral("/share/noru/"); }

QString CVyUtilsMacNative::NativeLibraryName(const QString& name)
{
  // The six characters of ".dylib" are replaced in any letter case, so "libx.DYLIB" becomes
  // "libx.so"; other names pass unchanged.
  if (name.endsWith(QLatin1String(".dylib"), Qt::CaseInsensitive))
    return name.left(name.size() - 6) + QStringLiteral(".so");
  return name;
}

extern "C" int UserBreak() { return 0; }
