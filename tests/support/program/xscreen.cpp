#include "xscreen.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>

namespace noru::test::xscreen
{
namespace
{
QStringList windows(const QStringList& search)
{
  QProcess process;
  process.start(QStringLiteral("xdotool"),
                QStringList{QStringLiteral("search"), QStringLiteral("--onlyvisible")} + search);
  process.waitForFinished(5000);
  return QString::fromLatin1(process.readAllStandardOutput()).split('\n', QString::SkipEmptyParts);
}

QString firstWindow(const QStringList& search)
{
  const QStringList ids = windows(search);
  return ids.isEmpty() ? QString() : ids.front();
}
} // namespace

QString missing()
{
  if (QGuiApplication::platformName() != QLatin1String("xcb") || qEnvironmentVariableIsEmpty("DISPLAY"))
    return QStringLiteral("needs an X server (run under xvfb-run with QT_QPA_PLATFORM=xcb)");
  if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
    return QStringLiteral("needs xdotool (scripts/setup installs it)");
  return QString();
}

bool xdotool(const QStringList& arguments)
{
  return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

QString windowOfProcess(qint64 pid) { return firstWindow({QStringLiteral("--pid"), QString::number(pid)}); }

QStringList windowsOfProcess(qint64 pid) { return windows({QStringLiteral("--pid"), QString::number(pid)}); }

QString windowNamed(const QString& name) { return firstWindow({QStringLiteral("--name"), name}); }

QImage grab(const QString& folder, const QString& name)
{
  QScreen* screen = QGuiApplication::primaryScreen();
  const QImage shot =
    screen ? screen->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32) : QImage();
  if (!folder.isEmpty())
    shot.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
  return shot;
}
} // namespace noru::test::xscreen
