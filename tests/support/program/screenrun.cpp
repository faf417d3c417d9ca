/*
 * Drives the program on an X display with xdotool and judges it by screenshots. The free functions
 * find areas and lines in an image by colour; the fixture starts the program, types and points,
 * and waits for a picture or a file. screenReady() comes first, as it sets the folder for the
 * shots; startOnScreen() or startOnDevice() follows, then input, then quitWithoutSaving(), and
 * TearDown() kills a program that still runs. Pauses are made with waitForFinished() on the
 * program, so they end early when it exits.
 */
#include "support/program/screenrun.h"

#include <QDir>
#include <QFile>

#include <cstdlib>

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
// GTEST_SKIP returns from the function it stands in and needs a void one. This wrapper lets
// functions that return bool use it, but they must then return by themselves.
void skip(const QString& why) { GTEST_SKIP() << why.toStdString(); }
} // namespace

QRect boxOf(const QImage& shot, const std::function<bool(QRgb)>& wanted, const QRect& within)
{
  QRect box;
  // A null area means the whole shot; any other is clipped to it, so no pixel outside the image is
  // read. Without a match the box stays null.
  const QRect area = within.isNull() ? shot.rect() : within.intersected(shot.rect());
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (wanted(shot.pixel(x, y)))
        box |= QRect(x, y, 1, 1);
  return box;
}

// Takes the longest run of view-coloured pixels in each row, groups the rows whose runs have the
// same ends, and picks the largest group. Rows broken by something drawn fall into other groups,
// yet still lie inside the result, which reaches from the group's first row to its last.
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
    // Runs narrower than about a third of the shot are dropped: at a width of 1200 the ends must
    // be at least 400 apart.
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
  // Fewer than 50 matching rows are not taken for a drawing area, and the caller gets a null
  // rectangle.
  if (!best || best->size() < 50)
    return QRect();
  return QRect(QPoint(span.first, best->front()), QPoint(span.second, best->back()));
}

PreviewLines previewLines(const QImage& shot, const QPoint& pointer, const QRect& within,
                          const std::function<bool(QRgb)>& ink)
{
  PreviewLines lines;
  const QRect area = within.intersected(shot.rect());
  if (area.isEmpty())
    return lines;
  // Leaves out a strip 25 pixels wide and one 5 pixels high through the pointer, over the whole
  // area, so what is drawn along the pointer's column and row is not counted as lines.
  const auto nearPointer = [&](int x, int y) {
    return std::abs(x - pointer.x()) <= 12 || std::abs(y - pointer.y()) <= 2;
  };
  // Counts runs and not entries, so a thick line is one: rows 3, 4, 5 and 9 give 2.
  auto counted = [](const std::vector<bool>& on) {
    int n = 0;
    for (size_t i = 0; i < on.size(); ++i)
      if (on[i] && (i == 0 || !on[i - 1]))
        ++n;
    return n;
  };
  std::vector<bool> rows(area.height()), columns(area.width());
  for (int y = area.top(); y <= area.bottom(); ++y) {
    int run = 0;
    for (int x = area.left(); x <= area.right(); ++x)
      if (!nearPointer(x, y) && ink(shot.pixel(x, y))) {
        // A row needs 20 inked pixels without a gap; the strips around the pointer break a run
        // too.
        if (++run >= 20)
          rows[y - area.top()] = true;
      } else {
        run = 0;
      }
  }
  for (int x = area.left(); x <= area.right(); ++x) {
    int inked = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
      if (!nearPointer(x, y) && ink(shot.pixel(x, y)))
        ++inked;
    // A column needs 6 inked pixels in all, gaps allowed. A lone horizontal line up to 5 pixels
    // thick therefore does not mark the columns it crosses.
    columns[x - area.left()] = inked >= 6;
  }
  lines.horizontal = counted(rows);
  lines.vertical = counted(columns);
  for (int y = 0; y < area.height(); ++y)
    for (int x = 0; x < area.width(); ++x)
      if ((rows[y] || columns[x]) && !nearPointer(area.left() + x, area.top() + y) &&
          ink(shot.pixel(area.left() + x, area.top() + y)))
        lines.box |= QRect(area.left() + x, area.top() + y, 1, 1);
  return lines;
}

// False means the test is already marked as skipped, and the caller must return at once.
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
  // The script must print the single line "made" and nothing else on standard output.
  const QStringList made = runEzdxf(script, {file(name)});
  ASSERT_EQ(made, QStringList{QStringLiteral("made")}) << made.join('\n').toStdString();
}

void ScreenRunTest::runBatch(const QString& addIn, const QByteArray& script, const QString& drawing)
{
  write(QStringLiteral("batch.scr"), script);
  RunOptions batch;
  batch.timeoutMs = kBoundMs;
  // The script's relative name works because the run starts in the fixture's folder, where write()
  // put it.
  const RunResult made = run({QStringLiteral("-nologo"), QStringLiteral("-ld"), addIn, QStringLiteral("-b"),
                              QStringLiteral("batch.scr"), file(drawing)},
                             batch);
  ASSERT_EQ(made.exitStatus, QProcess::NormalExit) << made.err.toStdString();
  ASSERT_FALSE(made.timedOut);
  ASSERT_EQ(made.exitCode, 0) << made.err.toStdString() << made.out.toStdString();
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
    xdotool(
      {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), QStringLiteral("--"), text});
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
  // Makes Mesa render in software, so the pixels do not depend on the machine's graphics card.
  options.extra.insert(QStringLiteral("LIBGL_ALWAYS_SOFTWARE"), QStringLiteral("1"));
  start(m_program, arguments, options);
  if (!m_program.waitForStarted(10000))
    return false;
  // The window appears some time after the process starts, so it is looked for every 250 ms for up
  // to 30 seconds, or until the program exits.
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

bool ScreenRunTest::startOnDevice(const ScreenDevice& device, const QStringList& arguments,
                                  const QString& drawing)
{
  // With an empty profile the program starts without -glprofile and without the drawing, which is
  // then opened by typed commands.
  const bool painter = !*device.profile;
  QStringList all = arguments;
  if (!painter)
    all << QStringLiteral("-glprofile") << QString::fromLatin1(device.profile) << drawing;
  if (!startOnScreen(all))
    return false;
  m_program.waitForFinished(1500);
  if (painter) {
    // FILEDIA 0 makes _OPEN ask for the name on the command line, where the drawing's path is
    // typed next, instead of in a dialog.
    for (const char* line : {"SETVAR", "FILEDIA", "0", "SETVAR", "DISPLAYOPTIONS", "8192", "_OPEN"})
      typeLine(QString::fromLatin1(line));
    typeLine(drawing);
    m_program.waitForFinished(1500);
  }
  return m_program.state() == QProcess::Running;
}

void ScreenRunTest::movePointer(const QPoint& to)
{
  // Stops 5 pixels short first, so the second step is a real movement even if the pointer was
  // already there: for (100, 80) it goes to (95, 75) and then to (100, 80).
  xdotool({QStringLiteral("mousemove"), QString::number(to.x() - 5), QString::number(to.y() - 5)});
  m_program.waitForFinished(200);
  xdotool({QStringLiteral("mousemove"), QString::number(to.x()), QString::number(to.y())});
}

void ScreenRunTest::saveAs(const QString& name)
{
  for (const QString& line :
       {QStringLiteral("_SAVEAS"), QStringLiteral("DXF"), QStringLiteral("2018"), file(name)})
    typeLine(line);
  // The name must be new, as an existing file ends this wait at once. The file exists before it is
  // fully written, hence the further pause below.
  for (int waited = 0; waited < 15000 && !QFile::exists(file(name)); waited += 250)
    m_program.waitForFinished(250);
  m_program.waitForFinished(500);
}

bool ScreenRunTest::focusCommandLine()
{
  const QImage shot = xscreen::grab(QString(), QString());
  const auto white = [](QRgb p) { return qRed(p) > 250 && qGreen(p) > 250 && qBlue(p) > 250; };
  int input = shot.height() - 1;
  // Looks upwards from the bottom of the screen, a quarter of the way across, for the first nearly
  // white pixel, and gives up at half height. The click goes 3 pixels above it, inside the input
  // and off its edge.
  while (input > shot.height() / 2 && !white(shot.pixel(shot.width() / 4, input)))
    --input;
  if (input <= shot.height() / 2)
    return false;
  xdotool({QStringLiteral("mousemove"), QString::number(shot.width() / 4), QString::number(input - 3)});
  xdotool({QStringLiteral("click"), QStringLiteral("1")});
  m_program.waitForFinished(500);
  return true;
}

QRect ScreenRunTest::windowGeometry(const QString& window)
{
  QProcess tool;
  tool.start(QStringLiteral("xdotool"),
             {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window});
  if (!tool.waitForFinished(10000) || tool.exitCode() != 0)
    return QRect();
  int x = 0, y = 0, width = 0, height = 0;
  // With --shell the tool prints lines such as X=10 and WIDTH=800; lines with other keys are
  // ignored.
  for (const QString& line : QString::fromLatin1(tool.readAllStandardOutput()).split(QLatin1Char('\n'))) {
    const int value = line.section(QLatin1Char('='), 1).toInt();
    if (line.startsWith(QLatin1String("X=")))
      x = value;
    else if (line.startsWith(QLatin1String("Y=")))
      y = value;
    else if (line.startsWith(QLatin1String("WIDTH=")))
      width = value;
    else if (line.startsWith(QLatin1String("HEIGHT=")))
      height = value;
  }
  return QRect(x, y, width, height);
}

void ScreenRunTest::quitWithoutSaving(const QString& shot)
{
  typeLine(QStringLiteral("_QUIT"));
  typeLine(QStringLiteral("_N"));
  // The state is checked first because waitForFinished() also answers false for a process that has
  // already ended. The shot shows what the program was stuck on before the assertion ends the
  // function.
  if (m_program.state() != QProcess::NotRunning && !m_program.waitForFinished(20000))
    xscreen::grab(m_shots, shot);
  ASSERT_EQ(m_program.state(), QProcess::NotRunning) << errors().toStdString();
  EXPECT_EQ(m_program.exitCode(), 0) << errors().toStdString();
}

// Returns the last shot even when none was good within 15 seconds, so the caller must check it
// again.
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

QImage ScreenRunTest::waitForBlockEditorShot(const QString& name, const QImage& before,
                                             const std::function<bool(const QImage&)>& good)
{
  // The view's dark background, whatever it draws.
  const auto ofView = [](QRgb p) { return qRed(p) < 40 && qGreen(p) < 40 && qBlue(p) < 40; };
  // The view must reach lower than in the earlier shot: from a bottom of 800, a view ending at 801
  // passes. If the earlier shot has no view, the bottom is -1 and any view passes.
  const int bottomBefore = drawingArea(before, ofView).bottom();
  return waitForShot(name, [&](const QImage& shot) {
    const QRect view = drawingArea(shot, ofView);
    return !view.isEmpty() && view.bottom() > bottomBefore && good(shot);
  });
}

QString ScreenRunTest::errors()
{
  // Reading empties the process's buffer, so the text is gathered in m_err and each call returns
  // all of it so far.
  m_err += QString::fromLocal8Bit(m_program.readAllStandardError());
  return m_err;
}
} // namespace noru::test
