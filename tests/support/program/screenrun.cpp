#include "support/program/screenrun.h"

#include <QDir>

#include <map>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "support/paths.h"
#include "support/program/xscreen.h"

namespace noru::test
{
namespace
{
void skip(const QString& why) { GTEST_SKIP() << why.toStdString(); }
} // namespace

QRect boxOf(const QImage& shot, const std::function<bool(QRgb)>& wanted, const QRect& within)
{
  QRect box;
  const QRect area = within.isNull() ? shot.rect() : within.intersected(shot.rect());
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (wanted(shot.pixel(x, y)))
        box |= QRect(x, y, 1, 1);
  return box;
}

QRect drawingArea(const QImage& shot, const std::function<bool(QRgb)>& ofView)
{
  std::map<std::pair<int, int>, std::vector<int>> rowsBySpan;
  for (int y = 0; y < shot.height(); ++y) {
    int bestFrom = -1, bestTo = -1;
    for (int x = 0; x < shot.width();) {
      if (!ofView(shot.pixel(x, y))) {
        ++x;
        continue;
      }
      const int from = x;
      while (x < shot.width() && ofView(shot.pixel(x, y)))
        ++x;
      if (x - from > bestTo - bestFrom) {
        bestFrom = from;
        bestTo = x - 1;
      }
    }
    if (bestFrom >= 0 && bestTo - bestFrom >= shot.width() / 3)
      rowsBySpan[{bestFrom, bestTo}].push_back(y);
  }
  const std::vector<int>* best = nullptr;
  std::pair<int, int> span;
  for (const auto& entry : rowsBySpan)
    if (!best || entry.second.size() > best->size()) {
      best = &entry.second;
      span = entry.first;
    }
  if (!best || best->size() < 50)
    return QRect();
  return QRect(QPoint(span.first, best->front()), QPoint(span.second, best->back()));
}

bool ScreenRunTest::screenReady()
{
  const QString missing = xscreen::missing();
  if (!missing.isEmpty()) {
    skip(missing);
    return false;
  }
  if (!haveEzdxf()) {
    skip(QStringLiteral("needs ezdxf for /usr/bin/python3"));
    return false;
  }
  m_shots = binDir() + QStringLiteral("/../screenshots");
  QDir().mkpath(m_shots);
  return true;
}

void ScreenRunTest::makeDrawing(const char* script, const QString& name)
{
  const QStringList made = runEzdxf(script, {file(name)});
  ASSERT_EQ(made, QStringList{QStringLiteral("made")}) << made.join('\n').toStdString();
}

void ScreenRunTest::TearDown()
{
  if (m_program.state() != QProcess::NotRunning) {
    m_program.kill();
    m_program.waitForFinished(5000);
  }
  ProgramRunTest::TearDown();
}

void ScreenRunTest::xdotool(const QStringList& arguments)
{
  ASSERT_TRUE(xscreen::xdotool(arguments)) << arguments.join(' ').toStdString();
}

void ScreenRunTest::typeLine(const QString& text)
{
  // "--" ends xdotool's options: a negative coordinate is typed, not taken for one.
  if (!text.isEmpty())
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), QStringLiteral("--"), text});
  xdotool({QStringLiteral("key"), QStringLiteral("Return")});
  m_program.waitForFinished(400);
}

bool ScreenRunTest::startOnScreen(const QStringList& arguments, const QString& program)
{
  RunOptions options;
  options.program = program;
  options.platform = QStringLiteral("xcb");
  options.keepDisplay = true;
  options.timeoutMs = kBoundMs;
  options.extra.insert(QStringLiteral("NORU_RENDER_TRACE"), QStringLiteral("1"));
  options.extra.insert(QStringLiteral("LIBGL_ALWAYS_SOFTWARE"), QStringLiteral("1"));
  start(m_program, arguments, options);
  if (!m_program.waitForStarted(10000))
    return false;
  for (int waited = 0; waited < 30000 && m_main.isEmpty(); waited += 250) {
    m_main = xscreen::windowOfProcess(m_program.processId());
    if (m_program.state() == QProcess::NotRunning)
      return false;
    m_program.waitForFinished(250);
  }
  if (m_main.isEmpty())
    return false;
  xscreen::xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), m_main});
  xscreen::xdotool({QStringLiteral("mousemove"), QStringLiteral("2"), QStringLiteral("2")});
  return true;
}

QImage ScreenRunTest::waitForShot(const QString& name, const std::function<bool(const QImage&)>& good)
{
  // Only the shot returned is saved: a PNG of the whole screen at every look costs more than the look.
  QImage shot;
  for (int waited = 0; waited <= 15000; waited += 250) {
    shot = xscreen::grab(QString(), name);
    if (good(shot))
      break;
    m_program.waitForFinished(250);
  }
  if (!m_shots.isEmpty())
    shot.save(m_shots + QLatin1Char('/') + name + QStringLiteral(".png"));
  return shot;
}

QString ScreenRunTest::errors()
{
  m_err += QString::fromLocal8Bit(m_program.readAllStandardError());
  return m_err;
}
} // namespace noru::test
