// The tool matrix as a user meets it on an X server: the "Tool Matrix" panel docked on the right
// of the window with a drawing open, tabbed with the properties, where it keeps the expanded view
// that fills its dock (the view is kept in the profile when the program ends).
#include <QDirIterator>
#include <QImage>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include "support/program/programrun.h"
#include "support/program/xscreen.h"

namespace noru::test
{
namespace
{
constexpr int kBoundMs = 60000;

// The height of the row the shipped toolbars take under the menu bar.
constexpr int kToolbarRow = 35;

class ToolMatrixScreenTest : public ProgramRunTest
{
protected:
  void SetUp() override
  {
    const QString missing = xscreen::missing();
    if (!missing.isEmpty())
      GTEST_SKIP() << missing.toStdString();
    write(QStringLiteral("make.scr"), "LINE\n0,0\n200,0\n\n_SAVEAS\nDXF\n2018\na.dxf\n_EXIT\n");
    const RunResult made = run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("make.scr")},
                               RunOptions{QString(), false, kBoundMs});
    ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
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
    options.timeoutMs = kBoundMs;
    start(m_program, {QStringLiteral("-nologo"), QStringLiteral("a.dxf")}, options);
    ASSERT_TRUE(m_program.waitForStarted(10000));
    for (int waited = 0; waited < 30000 && m_window.isEmpty(); waited += 250) {
      m_window = xscreen::windowOfProcess(m_program.processId());
      ASSERT_NE(m_program.state(), QProcess::NotRunning) << m_program.readAllStandardError().toStdString();
      if (m_window.isEmpty())
        QThread::msleep(250);
    }
    ASSERT_FALSE(m_window.isEmpty());
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), m_window});
    settle();
  }
  void settle() { m_program.waitForFinished(1500); }
  static void xdotool(const QStringList& arguments)
  {
    ASSERT_TRUE(xscreen::xdotool(arguments)) << arguments.join(' ').toStdString();
  }
  void click(const QPoint& at)
  {
    xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
    xdotool({QStringLiteral("click"), QStringLiteral("1")});
    // The pointer leaves, so that no hover look stays in the next picture.
    xdotool({QStringLiteral("mousemove"), QStringLiteral("2"), QStringLiteral("2")});
    settle();
  }
  void exitProgram()
  {
    xdotool({QStringLiteral("mousemove"), QStringLiteral("2"), QStringLiteral("2")});
    xdotool(
      {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), QStringLiteral("_EXIT")});
    xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    ASSERT_TRUE(m_program.waitForFinished(kBoundMs));
  }
  // The stored view of the matrix: 1 expanded, 0 small; empty when the profile has none.
  QString storedExtendedView()
  {
    QDirIterator files(file(QStringLiteral("appdata")), {QStringLiteral("profile.xml")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
      const QString text = read(files.next());
      const int group = text.indexOf(QStringLiteral("\"preferences_matrixtoolbar\""));
      const int key = group < 0 ? -1 : text.indexOf(QStringLiteral("\"extendedview\""), group);
      // The setting's attributes come in any order.
      const int begin = key < 0 ? -1 : text.lastIndexOf(QLatin1Char('<'), key);
      const int end = key < 0 ? -1 : text.indexOf(QLatin1Char('>'), key);
      const int value = begin < 0 ? -1 : text.indexOf(QStringLiteral("value=\""), begin);
      if (value >= 0 && value < end)
        return text.mid(value + 7, 1);
    }
    return QString();
  }

  QProcess m_program;
  QString m_window;
};
} // namespace

// The longest run of one colour on a row between two columns: a panel drawn by the matrix shades
// its background, the main window's blank behind a too narrow panel is flat.
static int longestFlatRun(const QImage& image, int y, int fromX, int toX)
{
  int longest = 0;
  int run = 0;
  for (int x = fromX + 1; x < toX; ++x) {
    run = image.pixel(x, y) == image.pixel(x - 1, y) ? run + 1 : 0;
    longest = qMax(longest, run + 1);
  }
  return longest;
}

TEST_F(ToolMatrixScreenTest, TheTabbedPanelKeepsTheExpandedViewThatFillsItsDock)
{
  // The shipped layout tabs the matrix with the properties on the right. A tab group is as wide as
  // its widest palette needs, so the small view's columns would leave a blank strip in the dock.
  startProgram();
  const QImage before = xscreen::grab(file(QString()), QStringLiteral("before"));
  ASSERT_FALSE(before.isNull());
  // Docked right: the panel's gradient fills the right part of the window, not the left.
  const QColor panel = before.pixelColor(1150, 400);
  EXPECT_GE(panel.red(), 190);
  EXPECT_EQ(panel.red(), panel.green());
  // The switch sits in the strip below the line that closes the panel's column; a tabbed panel
  // shows neither, and a click where the switch would be changes nothing.
  int line = -1;
  for (int y = 400; y < before.height() && line < 0; ++y)
    if (qGray(before.pixel(1019, y - 1)) >= 250 && qGray(before.pixel(1019, y)) <= 170)
      line = y;
  EXPECT_LT(line, 0) << "a switch line at y " << line;
  click(QPoint(1019, line > 0 ? line + 12 : 854));
  const QImage after = xscreen::grab(file(QString()), QStringLiteral("after"));
  // The matrix is as wide as its dock: from the title bar to the tab bar no blank strip.
  const int blank = longestFlatRun(after, 400, 1000, 1245);
  EXPECT_LT(blank, 40) << "a blank strip of " << blank << " pixels beside the matrix";
  EXPECT_EQ(after.copy(990, 100, 260, 600), before.copy(990, 100, 260, 600));
  exitProgram();
  EXPECT_EQ(m_program.exitCode(), 0) << m_program.readAllStandardError().toStdString();
  EXPECT_EQ(storedExtendedView(), QStringLiteral("1"));
  const QString err = m_program.readAllStandardError();
  EXPECT_FALSE(err.contains(QStringLiteral("matrixtoolbar"))) << err.toStdString();
}

// The row's pixels of the drawing's black background.
static int blackOnRow(const QImage& image, int y)
{
  int count = 0;
  for (int x = 0; x < image.width(); ++x)
    count += qGray(image.pixel(x, y)) == 0 ? 1 : 0;
  return count;
}

// The first row of the window on the screen: the screen around it is black.
static int topOfWindow(const QImage& image)
{
  int y = 0;
  while (y + 1 < image.height() && qGray(image.pixel(600, y)) == 0)
    ++y;
  return y;
}

// The switch button below the line that closes the panel's column, searched rightwards from x;
// a null point when there is none.
static QPoint switchOfPanel(const QImage& image, int fromX)
{
  for (int x = fromX; x < image.width() - 4; ++x)
    for (int y = 400; y < image.height(); ++y)
      if (qGray(image.pixel(x, y - 1)) >= 250 && qGray(image.pixel(x, y)) <= 170)
        return QPoint(x, y + 12);
  return QPoint();
}

TEST_F(ToolMatrixScreenTest, AloneOnItsSideThePanelNarrowsToTheSmallViewAndKeepsIt)
{
  startProgram();
  // The properties leave the tab group: their side tab, then the close button on their title bar
  // (both below the row of the shipped toolbars).
  click(QPoint(1262, 65 + kToolbarRow));
  click(QPoint(979, 32 + kToolbarRow));
  const QImage expanded = xscreen::grab(file(QString()), QStringLiteral("expanded"));
  const QPoint switchButton = switchOfPanel(expanded, 1019);
  ASSERT_FALSE(switchButton.isNull()) << "no switch below the panel alone on its side";
  click(switchButton);
  const QImage small = xscreen::grab(file(QString()), QStringLiteral("small"));
  // The dock narrows with the matrix: the drawing takes the width the panel gave up, and the
  // matrix reaches from the title bar to the window's edge with no blank strip.
  EXPECT_GT(blackOnRow(small, 300), blackOnRow(expanded, 300) + 150);
  int drawingEnd = small.width() - 2;
  while (drawingEnd > 0 && qGray(small.pixel(drawingEnd, 400)) != 0)
    --drawingEnd;
  const int blank = longestFlatRun(small, 400, drawingEnd + 1, small.width() - 2);
  EXPECT_LT(blank, 40) << "a blank strip of " << blank << " pixels beside the matrix";
  exitProgram();
  EXPECT_EQ(m_program.exitCode(), 0) << m_program.readAllStandardError().toStdString();
  EXPECT_EQ(storedExtendedView(), QStringLiteral("0"));

  // The next start opens in the small view; a click brings the expanded view back.
  m_window.clear();
  startProgram();
  const QImage again = xscreen::grab(file(QString()), QStringLiteral("again"));
  // The window may come back lower on a screen without a window manager; the panel is compared
  // from the window's top.
  const int top = topOfWindow(again);
  EXPECT_EQ(again.copy(900, top + 100, 370, 500), small.copy(900, 100, 370, 500));
  // Searched right of the panel's title bar, beside the drawing's end.
  int againDrawingEnd = again.width() - 2;
  while (againDrawingEnd > 0 && qGray(again.pixel(againDrawingEnd, top + 400)) != 0)
    --againDrawingEnd;
  const QPoint smallSwitch = switchOfPanel(again, againDrawingEnd + 30);
  ASSERT_FALSE(smallSwitch.isNull()) << "no switch below the small panel";
  click(smallSwitch);
  const QImage back = xscreen::grab(file(QString()), QStringLiteral("back"));
  // The expanded panel takes its width back from the drawing.
  EXPECT_LT(blackOnRow(back, top + 300), blackOnRow(again, top + 300) - 50);
  exitProgram();
  EXPECT_EQ(storedExtendedView(), QStringLiteral("1"));
  const QString err = m_program.readAllStandardError();
  EXPECT_FALSE(err.contains(QStringLiteral("matrixtoolbar"))) << err.toStdString();
}
} // namespace noru::test
