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

namespace
{
bool run(const QStringList& arguments)
{
  QProcess process;
  process.setProcessChannelMode(QProcess::ForwardedChannels);
  process.start(QStringLiteral("xdotool"), arguments);
  if (!process.waitForFinished(30000)) {
    process.kill();
    process.waitForFinished(2000);
    return false;
  }
  return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}
} // namespace

bool xdotool(const QStringList& arguments)
{
  // "mousemove --sync" waits for a motion, and there is none when the pointer already lies there
  // (a second click on the same button or row): the pointer goes beside the point first.
  const int move = arguments.indexOf(QStringLiteral("mousemove"));
  if (move >= 0 && arguments.size() > move + 3 && arguments.at(move + 1) == QLatin1String("--sync")) {
    bool xOk = false, yOk = false;
    const int x = arguments.at(move + 2).toInt(&xOk);
    const int y = arguments.at(move + 3).toInt(&yOk);
    if (xOk && yOk && !run({QStringLiteral("mousemove"), QString::number(x + 4), QString::number(y + 4)}))
      return false;
  }
  // Bounded, as every wait of a screen test is: an xdotool that does not end fails its step
  // instead of holding the test until its time-out.
  return run(arguments);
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
