// The program's window as a user sees it on an X server: a drawing named on the command line
// shows its lines, a line typed on the command line appears, and a click on a line followed by
// ERASE takes that line off the screen. The screen is read back as pixels (the drawing's lines
// are white on the black drawing area), the keys and clicks come from xdotool.
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <vector>

#include "support/paths.h"
#include "support/program/programrun.h"

namespace
{
using namespace noru::test;

bool isInk(QRgb p) { return (p & 0xffffff) == 0xffffff; }
bool isPaper(QRgb p) { return (p & 0xffffff) == 0; }

// A straight run of ink: the row (or column) it lies in and where it starts and ends.
struct Stroke
{
  int at = 0;
  int from = 0;
  int to = 0;
  int length() const { return to - from + 1; }
};

// The drawing area: the rows that hold nothing but its black background and white strokes,
// mostly background, over the same span of columns.
QRect drawingArea(const QImage& shot)
{
  std::map<std::pair<int, int>, std::vector<int>> rowsBySpan;
  for (int y = 0; y < shot.height(); ++y) {
    int bestFrom = -1, bestTo = -1;
    for (int x = 0; x < shot.width();) {
      if (!isPaper(shot.pixel(x, y)) && !isInk(shot.pixel(x, y))) {
        ++x;
        continue;
      }
      const int from = x;
      int paper = 0;
      while (x < shot.width() && (isPaper(shot.pixel(x, y)) || isInk(shot.pixel(x, y))))
        paper += isPaper(shot.pixel(x++, y)) ? 1 : 0;
      if (x - from > bestTo - bestFrom && paper * 10 >= (x - from) * 7) {
        bestFrom = from;
        bestTo = x - 1;
      }
    }
    if (bestFrom >= 0 && bestTo - bestFrom >= shot.width() / 4)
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

std::vector<Stroke> strokes(const QImage& shot, const QRect& area, bool horizontal, int least)
{
  std::vector<Stroke> found;
  const int lines = horizontal ? area.height() : area.width();
  const int length = horizontal ? area.width() : area.height();
  for (int i = 0; i < lines; ++i) {
    for (int j = 0; j < length;) {
      auto ink = [&](int k) {
        return horizontal ? isInk(shot.pixel(area.left() + k, area.top() + i))
                          : isInk(shot.pixel(area.left() + i, area.top() + k));
      };
      if (!ink(j)) {
        ++j;
        continue;
      }
      const int from = j;
      while (j < length && ink(j))
        ++j;
      if (j - from >= least)
        found.push_back({(horizontal ? area.top() : area.left()) + i,
                         (horizontal ? area.left() : area.top()) + from,
                         (horizontal ? area.left() : area.top()) + j - 1});
    }
  }
  return found;
}

int inkBetween(const QImage& shot, int row, int from, int to)
{
  int count = 0;
  for (int x = from; x <= to; ++x)
    count += isInk(shot.pixel(x, row)) ? 1 : 0;
  return count;
}

bool near(int a, int b, int tolerance) { return std::abs(a - b) <= tolerance; }

// The plan: a rectangle of 200 by 100 with a line across it at half height, from 20 to 180.
struct Plan
{
  QRect frame;   // the rectangle on screen
  Stroke middle; // the line across
  bool found = false;
};

// The rectangle's four sides and the line across, where the drawing puts them; with erased the
// line across must be gone and its row empty of ink.
Plan findPlan(const QImage& shot, const QRect& area, bool middleErased, QString* why)
{
  Plan plan;
  std::vector<Stroke> across = strokes(shot, area, true, 30);
  std::vector<Stroke> down = strokes(shot, area, false, 30);
  if (down.size() != 2) {
    *why = QStringLiteral("%1 vertical strokes").arg(down.size());
    return plan;
  }
  const std::size_t expectedAcross = middleErased ? 2 : 3;
  // A stroke drawn on the rectangle's diagonal gives short pieces only; these are long.
  if (across.size() < 2 || across.size() > 3) {
    *why = QStringLiteral("%1 horizontal strokes").arg(across.size());
    return plan;
  }
  const Stroke top = across.front();
  const Stroke bottom = across.back();
  plan.frame = QRect(QPoint(top.from, top.at), QPoint(top.to, bottom.at));
  if (!near(top.from, bottom.from, 2) || !near(top.to, bottom.to, 2) || !near(down[0].at, top.from, 2) ||
      !near(down[1].at, top.to, 2) || !near(down[0].from, top.at, 2) || !near(down[0].to, bottom.at, 2)) {
    *why = QStringLiteral("the sides do not meet");
    return plan;
  }
  const double ratio = double(plan.frame.width()) / plan.frame.height();
  if (std::fabs(ratio - 2.0) > 0.06) {
    *why = QStringLiteral("width to height %1").arg(ratio);
    return plan;
  }
  const int w = plan.frame.width();
  const int middleRow = (top.at + bottom.at) / 2;
  if (middleErased) {
    // The diagonal drawn meanwhile crosses the row in the middle.
    const int centre = plan.frame.center().x();
    const int left = inkBetween(shot, middleRow, plan.frame.left() + 3, centre - 5);
    const int right = inkBetween(shot, middleRow, centre + 5, plan.frame.right() - 3);
    if (across.size() != expectedAcross || left + right != 0) {
      *why = QStringLiteral("the line across is still there");
      return plan;
    }
  } else {
    if (across.size() != expectedAcross) {
      *why = QStringLiteral("no line across");
      return plan;
    }
    plan.middle = across[1];
    if (!near(plan.middle.at, middleRow, 2) || !near(plan.middle.from, plan.frame.left() + w / 10, 3) ||
        !near(plan.middle.to, plan.frame.left() + w * 9 / 10, 3)) {
      *why = QStringLiteral("the line across is out of place");
      return plan;
    }
  }
  plan.found = true;
  return plan;
}

// A lone rectangle of the given width to height on screen (two long strokes each way that
// meet at its corners); false with the reason otherwise.
bool findRectangle(const QImage& shot, const QRect& area, double ratio, QString* why)
{
  const std::vector<Stroke> across = strokes(shot, area, true, 30);
  const std::vector<Stroke> down = strokes(shot, area, false, 30);
  if (across.size() != 2 || down.size() != 2) {
    *why = QStringLiteral("%1 horizontal and %2 vertical strokes").arg(across.size()).arg(down.size());
    return false;
  }
  const QRect frame(QPoint(across[0].from, across[0].at), QPoint(across[0].to, across[1].at));
  if (!near(down[0].at, frame.left(), 2) || !near(down[1].at, frame.right(), 2) ||
      !near(down[0].from, frame.top(), 2) || !near(down[0].to, frame.bottom(), 2)) {
    *why = QStringLiteral("the sides do not meet");
    return false;
  }
  const double shown = double(frame.width()) / frame.height();
  if (std::fabs(shown - ratio) > ratio * 0.03) {
    *why = QStringLiteral("width to height %1").arg(shown);
    return false;
  }
  return true;
}

class ScreenTest : public ProgramRunTest
{
protected:
  void SetUp() override
  {
    if (QGuiApplication::platformName() != QLatin1String("xcb") || qEnvironmentVariableIsEmpty("DISPLAY"))
      GTEST_SKIP() << "needs an X server (run under xvfb-run with QT_QPA_PLATFORM=xcb)";
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
      GTEST_SKIP() << "needs xdotool (scripts/setup installs it)";
    // The fixture drawing, made by the program itself in a batch run.
    write(
      QStringLiteral("make.scr"),
      "LINE\n0,0\n200,0\n200,100\n0,100\nC\nLINE\n20,50\n180,50\n\n_SAVEAS\nDXF\n2018\nplan.dxf\n_EXIT\n");
    const RunResult made = run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("make.scr")});
    ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
    // Two more to open from the running program: a square and a strip four times as wide.
    for (const auto& [name, script] :
         {std::pair<const char*, const char*>{"square.scr",
                                              "LINE\n0,0\n100,0\n100,100\n0,100\nC\n_SAVEAS\nDXF\n2018\n"
                                              "square.dxf\n_EXIT\n"},
          {"strip.scr", "LINE\n0,0\n400,0\n400,100\n0,100\nC\n_SAVEAS\nDXF\n2018\nstrip.dxf\n_EXIT\n"}}) {
      write(QString::fromLatin1(name), script);
      const RunResult more =
        run({QStringLiteral("-nologo"), QStringLiteral("-b"), QString::fromLatin1(name)});
      ASSERT_EQ(more.exitCode, 0) << more.err.toStdString();
    }
    ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
    m_shots = binDir() + QStringLiteral("/../screenshots");
    QDir().mkpath(m_shots);
  }

  void TearDown() override
  {
    if (m_program.state() != QProcess::NotRunning) {
      m_program.kill();
      m_program.waitForFinished(5000);
    }
  }

  void startProgram()
  {
    RunOptions options;
    options.platform = QStringLiteral("xcb");
    options.keepDisplay = true;
    start(m_program, {QStringLiteral("-nologo"), QStringLiteral("plan.dxf")}, options);
    ASSERT_TRUE(m_program.waitForStarted(10000));
  }

  QImage grab(const QString& name)
  {
    QScreen* screen = QGuiApplication::primaryScreen();
    const QImage shot =
      screen ? screen->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32) : QImage();
    // Kept for a look at what the user saw.
    shot.save(m_shots + QStringLiteral("/") + name + QStringLiteral(".png"));
    return shot;
  }

  // Grabs the screen until the test holds (at most the bound), the program still running.
  bool waitFor(const QString& name, int timeoutMs, const std::function<bool(const QImage&)>& test)
  {
    for (int waited = 0; waited <= timeoutMs; waited += 250) {
      if (m_program.state() == QProcess::NotRunning)
        return false;
      if (test(grab(name)))
        return true;
      m_program.waitForFinished(250);
    }
    return false;
  }

  // Waits (at most the bound) until the window of that title has the keyboard: until then the
  // keys go to the window under the pointer. m_why holds the title that had it last.
  bool waitForFocus(const QString& title, int timeoutMs)
  {
    for (int waited = 0; waited <= timeoutMs; waited += 250) {
      if (m_program.state() == QProcess::NotRunning)
        return false;
      QProcess focus;
      focus.start(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus"), QStringLiteral("getwindowname")});
      focus.waitForFinished(5000);
      m_why = QString::fromUtf8(focus.readAllStandardOutput()).trimmed();
      if (m_why == title)
        return true;
      m_program.waitForFinished(250);
    }
    return false;
  }

  static void xdotool(const QStringList& arguments)
  {
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), arguments), 0)
      << arguments.join(' ').toStdString();
  }
  // Typed as at the keyboard, ended with Enter; the pointer rests over the window, outside the
  // drawing, so that the keys reach the program and no cross-hair lies over the drawing.
  static void typeLine(const QString& text)
  {
    xdotool({QStringLiteral("mousemove"), QStringLiteral("2"), QStringLiteral("2")});
    if (!text.isEmpty())
      xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), text});
    xdotool({QStringLiteral("key"), QStringLiteral("Return")});
  }

  QProcess m_program;
  QString m_shots;
  QString m_why;
};

TEST_F(ScreenTest, AnOpenedDrawingShowsItsLinesATypedLineAppearsAndAClickedLineIsErased)
{
  startProgram();
  QRect area;
  Plan plan;
  const bool shown = waitFor(QStringLiteral("opened"), 30000, [&](const QImage& shot) {
    area = drawingArea(shot);
    if (area.isNull()) {
      m_why = QStringLiteral("no drawing area");
      return false;
    }
    plan = findPlan(shot, area, false, &m_why);
    return plan.found;
  });
  ASSERT_TRUE(shown) << m_why.toStdString() << " (see screenshots/opened.png)";
  // The drawing fills most of a maximized window.
  const QSize screen = QGuiApplication::primaryScreen()->size();
  EXPECT_GT(area.width(), screen.width() / 2);
  EXPECT_GT(area.height(), screen.height() / 3);

  // A line typed on the command line: the rectangle's diagonal.
  for (const char* line : {"LINE", "0,0", "200,100", ""})
    typeLine(QString::fromLatin1(line));
  const QRect frame = plan.frame;
  const bool drawn = waitFor(QStringLiteral("typed"), 10000, [&](const QImage& shot) {
    for (int i = 1; i < 10; ++i) {
      const int x = frame.left() + frame.width() * i / 10;
      const int y = frame.bottom() - frame.height() * i / 10;
      bool ink = false;
      for (int dy = -2; dy <= 2 && !ink; ++dy)
        ink = isInk(shot.pixel(x, y + dy));
      if (!ink) {
        m_why = QStringLiteral("no diagonal at %1,%2").arg(x).arg(y);
        return false;
      }
    }
    return true;
  });
  ASSERT_TRUE(drawn) << m_why.toStdString() << " (see screenshots/typed.png)";

  // A click on the line across selects it (drawn dashed), and ERASE takes it away.
  const int clickX = (plan.middle.from + plan.middle.to) / 2 + plan.middle.length() / 4;
  xdotool({QStringLiteral("mousemove"), QString::number(clickX), QString::number(plan.middle.at)});
  xdotool({QStringLiteral("click"), QStringLiteral("1")});
  xdotool({QStringLiteral("mousemove"), QStringLiteral("2"), QStringLiteral("2")});
  const bool selected = waitFor(QStringLiteral("selected"), 10000, [&](const QImage& shot) {
    const int ink = inkBetween(shot, plan.middle.at, plan.middle.from, plan.middle.to);
    const std::vector<Stroke> row = strokes(
      shot, QRect(plan.middle.from, plan.middle.at, plan.middle.length(), 1), true, plan.middle.length() / 2);
    m_why = QStringLiteral("%1 ink pixels, %2 long strokes").arg(ink).arg(row.size());
    return ink > plan.middle.length() / 5 && row.empty();
  });
  ASSERT_TRUE(selected) << m_why.toStdString() << " (see screenshots/selected.png)";
  // Escape empties the selection: the line is solid again. A second click selects it again.
  xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
  ASSERT_TRUE(waitFor(QStringLiteral("deselected"), 10000,
                      [&](const QImage& shot) {
                        return !strokes(shot,
                                        QRect(plan.middle.from, plan.middle.at, plan.middle.length(), 1),
                                        true, plan.middle.length() / 2)
                                  .empty();
                      }))
    << "still dashed (see screenshots/deselected.png)";
  xdotool({QStringLiteral("mousemove"), QString::number(clickX), QString::number(plan.middle.at)});
  xdotool({QStringLiteral("click"), QStringLiteral("1")});
  xdotool({QStringLiteral("mousemove"), QStringLiteral("2"), QStringLiteral("2")});
  ASSERT_TRUE(waitFor(QStringLiteral("selected-again"), 10000,
                      [&](const QImage& shot) {
                        return strokes(shot, QRect(plan.middle.from, plan.middle.at, plan.middle.length(), 1),
                                       true, plan.middle.length() / 2)
                          .empty();
                      }))
    << "not selected again (see screenshots/selected-again.png)";
  typeLine(QStringLiteral("ERASE"));
  const bool erased = waitFor(QStringLiteral("erased"), 10000,
                              [&](const QImage& shot) { return findPlan(shot, area, true, &m_why).found; });
  EXPECT_TRUE(erased) << m_why.toStdString() << " (see screenshots/erased.png)";
}
} // namespace

namespace
{
// OPEN asks through the file-name request: with FILEDIA 0 the name is typed on the command line;
// "~" there opens the file dialog all the same, where the name is typed into the dialog.
TEST_F(ScreenTest, OpenTakesATypedNameWithFiledia0AndOpensTheDialogForATilde)
{
  startProgram();
  QRect area;
  ASSERT_TRUE(waitFor(QStringLiteral("open-start"), 30000,
                      [&](const QImage& shot) {
                        area = drawingArea(shot);
                        return !area.isNull() && findPlan(shot, area, false, &m_why).found;
                      }))
    << m_why.toStdString() << " (see screenshots/open-start.png)";

  for (const char* line : {"FILEDIA", "0", "OPEN", "square.dxf"})
    typeLine(QString::fromLatin1(line));
  ASSERT_TRUE(waitFor(QStringLiteral("open-typed"), 10000,
                      [&](const QImage& shot) {
                        const QRect now = drawingArea(shot);
                        return !now.isNull() && findRectangle(shot, now, 1.0, &m_why);
                      }))
    << m_why.toStdString() << " (see screenshots/open-typed.png)";

  typeLine(QStringLiteral("OPEN"));
  // "~" as a user types it, Shift held a moment before the key: xdotool's type presses both at
  // once, and on a loaded machine the key then arrives as the bare "`".
  xdotool({QStringLiteral("mousemove"), QStringLiteral("2"), QStringLiteral("2")});
  xdotool({QStringLiteral("keydown"), QStringLiteral("shift"), QStringLiteral("sleep"), QStringLiteral("0.3"),
           QStringLiteral("key"), QStringLiteral("grave"), QStringLiteral("sleep"), QStringLiteral("0.3"),
           QStringLiteral("keyup"), QStringLiteral("shift")});
  typeLine(QString());
  // The dialog takes the keys once it is up: its file name field has the focus.
  const bool dialogUp = waitForFocus(QStringLiteral("Select File"), 10000);
  grab(QStringLiteral("open-dialog"));
  ASSERT_TRUE(dialogUp) << "the keyboard is with \"" << m_why.toStdString() << "\" (see screenshots/open-dialog.png)";
  xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"),
           file(QStringLiteral("strip.dxf"))});
  xdotool({QStringLiteral("key"), QStringLiteral("Return")});
  xdotool({QStringLiteral("mousemove"), QStringLiteral("2"), QStringLiteral("2")});
  EXPECT_TRUE(waitFor(QStringLiteral("open-dialog-opened"), 10000,
                      [&](const QImage& shot) {
                        const QRect now = drawingArea(shot);
                        return !now.isNull() && findRectangle(shot, now, 4.0, &m_why);
                      }))
    << m_why.toStdString() << " (see screenshots/open-dialog.png and open-dialog-opened.png)";
}
} // namespace

namespace
{
int whitePixels(const QImage& shot)
{
  int count = 0;
  for (int y = 0; y < shot.height(); y += 2)
    for (int x = 0; x < shot.width(); x += 2)
      count += isInk(shot.pixel(x, y)) ? 1 : 0;
  return count;
}

// ZOOM reads its scale through the input engine's zoom-scale request, TEXTSCR and GRAPHSCR show
// and hide the second command window, and closing a changed drawing asks with a message box.
TEST_F(ScreenTest, ZoomScalesTheViewTheTextWindowComesAndGoesAndCloseAsksInAMessageBox)
{
  startProgram();
  QRect area;
  Plan plan;
  ASSERT_TRUE(waitFor(QStringLiteral("view-start"), 30000,
                      [&](const QImage& shot) {
                        area = drawingArea(shot);
                        plan = area.isNull() ? Plan() : findPlan(shot, area, false, &m_why);
                        return plan.found;
                      }))
    << m_why.toStdString() << " (see screenshots/view-start.png)";

  typeLine(QStringLiteral("ZOOM"));
  typeLine(QStringLiteral("0.5X"));
  ASSERT_TRUE(waitFor(QStringLiteral("view-zoomed"), 10000,
                      [&](const QImage& shot) {
                        const Plan half = findPlan(shot, area, false, &m_why);
                        if (!half.found)
                          return false;
                        // About the centre, at half the size.
                        m_why =
                          QStringLiteral("%1 wide, was %2").arg(half.frame.width()).arg(plan.frame.width());
                        return std::abs(half.frame.width() * 2 - plan.frame.width()) <= 4 &&
                               (half.frame.center() - plan.frame.center()).manhattanLength() <= 4;
                      }))
    << m_why.toStdString() << " (see screenshots/view-zoomed.png)";

  // The wheel zooms in about the pointer, and the picture follows at once.
  const QPoint centre = area.center();
  xdotool({QStringLiteral("mousemove"), QString::number(centre.x()), QString::number(centre.y())});
  xdotool({QStringLiteral("click"), QStringLiteral("4")});
  xdotool({QStringLiteral("mousemove"), QStringLiteral("2"), QStringLiteral("2")});
  ASSERT_TRUE(waitFor(QStringLiteral("view-wheel"), 10000,
                      [&](const QImage& shot) {
                        const Plan nearer = findPlan(shot, area, false, &m_why);
                        if (!nearer.found)
                          return false;
                        m_why = QStringLiteral("%1 wide, was %2 before the wheel")
                                  .arg(nearer.frame.width())
                                  .arg(plan.frame.width() / 2);
                        return nearer.frame.width() > plan.frame.width() / 2 * 11 / 10;
                      }))
    << m_why.toStdString() << " (see screenshots/view-wheel.png)";

  const int whiteBefore = whitePixels(grab(QStringLiteral("view-before-text")));
  typeLine(QStringLiteral("TEXTSCR"));
  EXPECT_TRUE(waitFor(QStringLiteral("view-text-window"), 10000,
                      [&](const QImage& shot) {
                        // The text window's white page lies over the drawing.
                        return whitePixels(shot) > whiteBefore + shot.width() * shot.height() / 4 / 50;
                      }))
    << "no text window (see screenshots/view-text-window.png)";
  typeLine(QStringLiteral("GRAPHSCR"));
  EXPECT_TRUE(waitFor(QStringLiteral("view-text-window-gone"), 10000,
                      [&](const QImage& shot) { return findPlan(shot, area, false, &m_why).found; }))
    << m_why.toStdString() << " (see screenshots/view-text-window-gone.png)";

  // A change, then CLOSE: the question comes as a message box, which No answers.
  for (const char* line : {"LINE", "0,0", "50,50", ""})
    typeLine(QString::fromLatin1(line));
  typeLine(QStringLiteral("CLOSE"));
  const bool questionUp = waitForFocus(QStringLiteral("Close"), 10000);
  grab(QStringLiteral("view-close-question"));
  ASSERT_TRUE(questionUp) << "the keyboard is with \"" << m_why.toStdString()
                          << "\" (see screenshots/view-close-question.png)";
  xdotool({QStringLiteral("key"), QStringLiteral("alt+n")});
  EXPECT_TRUE(waitFor(QStringLiteral("view-closed"), 10000,
                      [&](const QImage& shot) { return drawingArea(shot).isNull(); }))
    << "the drawing stayed open (see screenshots/view-close-question.png and view-closed.png)";
}
} // namespace
