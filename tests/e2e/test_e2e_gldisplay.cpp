// The OpenGL drawing window through the program on an X server: the drawing a user opens is
// drawn by the OpenGL display device (its compositions are traced), a typed LINE shows its
// strokes, the wheel zooms about the pointer and a middle-button drag pans the drawing. Keys and
// buttons come from xdotool.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "support/paths.h"
#include "support/program/screenrun.h"
#include "support/program/xscreen.h"

namespace noru::test
{
namespace
{
// A red line across model space.
const char* const kMakeDrawing = R"(
import sys, ezdxf
doc = ezdxf.new('R2018')
msp = doc.modelspace()
msp.add_line((0, 0), (100, 50), dxfattribs={'color': 1})
doc.saveas(sys.argv[1])
print('made')
)";

bool isRed(QRgb p) { return qRed(p) > 200 && qRed(p) - qGreen(p) > 80 && qRed(p) - qBlue(p) > 80; }
bool isGreen(QRgb p) { return qGreen(p) > 200 && qGreen(p) - qRed(p) > 80 && qGreen(p) - qBlue(p) > 80; }
bool isBlue(QRgb p) { return qBlue(p) > 200 && qBlue(p) - qRed(p) > 80 && qBlue(p) - qGreen(p) > 80; }
bool isWhite(QRgb p) { return qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) > 200; }

class GLDisplayScreenTest : public ScreenRunTest
{
protected:
  void SetUp() override
  {
    if (screenReady())
      makeDrawing(kMakeDrawing, QStringLiteral("plan.dxf"));
  }
  // Starts the program on the drawing with the profile and waits for its main window and the
  // drawing's red line; the line's box on the screen.
  QRect open(const QString& profile, const QString& drawing = QStringLiteral("plan.dxf"))
  {
    if (!startOnScreen({QStringLiteral("-nologo"), QStringLiteral("-glprofile"), profile, drawing}))
      return QRect();
    return waitFor(QStringLiteral("gldisplay-open"), isRed, [](const QRect& b) { return b.width() > 20; });
  }
  QRect waitFor(const QString& name, const std::function<bool(QRgb)>& wanted,
                const std::function<bool(const QRect&)>& good, const QRect& within = QRect())
  {
    QRect box;
    for (int waited = 0; waited <= 15000; waited += 250) {
      box = boxOf(xscreen::grab(m_shots, name), wanted, within);
      if (good(box))
        return box;
      m_program.waitForFinished(250);
    }
    return box;
  }
};
} // namespace

TEST_F(GLDisplayScreenTest, TheOpenedDrawingAndATypedLineShowThroughTheCoreProfile)
{
  const QRect red = open(QStringLiteral("core"));
  ASSERT_GT(red.width(), 20) << "no red line (see screenshots/gldisplay-open.png)\n"
                             << errors().toStdString();
  EXPECT_TRUE(errors().contains(QStringLiteral("noru: GL composition"))) << m_err.toStdString();

  // A white line from the top-left to the bottom-right corner of the red line's box.
  typeLine(QStringLiteral("_LINE"));
  typeLine(QStringLiteral("0,50"));
  typeLine(QStringLiteral("100,0"));
  typeLine(QString());
  const QRect quarter(red.left() + red.width() / 4 - 6, red.top() + red.height() / 4 - 6, 12, 12);
  const QRect white = waitFor(
    QStringLiteral("gldisplay-line"), isWhite, [](const QRect& b) { return !b.isEmpty(); }, quarter);
  EXPECT_FALSE(white.isEmpty())
    << "no white stroke near the line's first quarter (screenshots/gldisplay-line.png)";
  const int passes = errors().count(QStringLiteral("noru: render pass"));
  EXPECT_GT(passes, 0) << m_err.toStdString();
  EXPECT_EQ(m_err.count(QStringLiteral(" renderer CVyGLCoreRenderer\n")), passes) << m_err.toStdString();
}

// The drawing's window opens maximized: its view draws at that size from the first, never at the
// size of a window that is not there yet. The geometry of that first picture was made while the
// window and its OpenGL context were made.
TEST_F(GLDisplayScreenTest, TheOpenedDrawingIsDrawnAtItsWindowsSizeFromTheFirst)
{
  const QRect red = open(QStringLiteral("core"));
  ASSERT_GT(red.width(), 20) << "no red line (see screenshots/gldisplay-open.png)\n"
                             << errors().toStdString();
  const QRegularExpression composition(QStringLiteral("noru: GL composition \\d+: (\\d+x\\d+)"));
  QStringList sizes;
  for (QRegularExpressionMatchIterator it = composition.globalMatch(errors()); it.hasNext();)
    sizes << it.next().captured(1);
  ASSERT_FALSE(sizes.isEmpty()) << m_err.toStdString();
  EXPECT_EQ(sizes.count(sizes.first()), sizes.size()) << sizes.join(QLatin1Char(' ')).toStdString();
  EXPECT_EQ(errors().count(
              QStringLiteral("noru: model space geometry taken from the window's first show (1 entities)")),
            1)
    << m_err.toStdString();
  EXPECT_EQ(errors().count(QStringLiteral("noru: model space geometry made: 1 entities")), 1)
    << m_err.toStdString();
}

TEST_F(GLDisplayScreenTest, TheOpenedDrawingAndATypedLineShowThroughTheCompatibilityProfile)
{
  const QRect red = open(QStringLiteral("comp"));
  ASSERT_GT(red.width(), 20) << "no red line (see screenshots/gldisplay-open.png)\n"
                             << errors().toStdString();
  typeLine(QStringLiteral("_LINE"));
  typeLine(QStringLiteral("0,50"));
  typeLine(QStringLiteral("100,0"));
  typeLine(QString());
  const QRect quarter(red.left() + red.width() / 4 - 6, red.top() + red.height() / 4 - 6, 12, 12);
  const QRect white = waitFor(
    QStringLiteral("gldisplay-compline"), isWhite, [](const QRect& b) { return !b.isEmpty(); }, quarter);
  EXPECT_FALSE(white.isEmpty())
    << "no white stroke near the line's first quarter (screenshots/gldisplay-compline.png)";
  // The compatibility gate's renderer drew every pass, the typed line's among them.
  const int passes = errors().count(QStringLiteral("noru: render pass"));
  EXPECT_GT(passes, 0) << m_err.toStdString();
  EXPECT_EQ(m_err.count(QStringLiteral(" renderer CVyGLRendererCompatibility\n")), passes)
    << m_err.toStdString();
  EXPECT_TRUE(m_err.contains(QStringLiteral("2 segments, 0 highlighted"))) << m_err.toStdString();
  // The running session's log (its folder moves to "good" only when the run ends).
  QString log;
  for (QDirIterator it(sessions(), {QStringLiteral("log.txt")}, QDir::Files, QDirIterator::Subdirectories);
       it.hasNext();)
    log += read(it.next());
  EXPECT_TRUE(log.contains(QStringLiteral("Render gate: CGllegacyGate (compatibility profile)")))
    << log.toStdString();
}

TEST_F(GLDisplayScreenTest, WheelZoomsAboutThePointerMiddleDragPansAndDoubleClickFits)
{
  const QRect red = open(QStringLiteral("core"));
  ASSERT_GT(red.width(), 20) << "no red line (see screenshots/gldisplay-open.png)\n"
                             << errors().toStdString();
  // The line runs from the box's bottom-left corner to its top-right one.
  const QPoint start(red.left() + red.width() / 4, red.bottom() - red.height() / 4);
  const auto near = [](const QPoint& a, const QPoint& b, int d) {
    return std::abs(a.x() - b.x()) <= d && std::abs(a.y() - b.y()) <= d;
  };
  xdotool({QStringLiteral("mousemove"), QString::number(start.x()), QString::number(start.y())});
  m_program.waitForFinished(300);
  for (int i = 0; i < 3; ++i)
    xdotool({QStringLiteral("click"), QStringLiteral("5")});
  const QRect zoomed = waitFor(QStringLiteral("gldisplay-zoomed"), isRed,
                               [&](const QRect& b) { return b.width() < red.width() * 0.85; });
  ASSERT_LT(zoomed.width(), red.width() * 0.85)
    << "the wheel did not zoom out (screenshots/gldisplay-zoomed.png)";
  // The point under the pointer stays there: the line still passes through it.
  const QImage shot = xscreen::grab(m_shots, QStringLiteral("gldisplay-zoomed"));
  EXPECT_FALSE(boxOf(shot, isRed, QRect(start - QPoint(4, 4), QSize(9, 9))).isEmpty())
    << "the zoom moved the drawing away from the pointer";

  // A middle double click fits the whole drawing again.
  xdotool({QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
           QStringLiteral("--delay"), QStringLiteral("80"), QStringLiteral("2")});
  const QRect fitted = waitFor(QStringLiteral("gldisplay-fitted"), isRed, [&](const QRect& b) {
    return near(b.topLeft(), red.topLeft(), 3) && near(b.bottomRight(), red.bottomRight(), 3);
  });
  EXPECT_TRUE(near(fitted.topLeft(), red.topLeft(), 3) && near(fitted.bottomRight(), red.bottomRight(), 3))
    << "a middle double click did not fit the drawing (screenshots/gldisplay-fitted.png)";

  // A middle-button drag takes the drawing along.
  const QPoint from = red.center();
  xdotool({QStringLiteral("mousemove"), QString::number(from.x()), QString::number(from.y())});
  xdotool({QStringLiteral("mousedown"), QStringLiteral("2")});
  m_program.waitForFinished(300);
  for (int step = 1; step <= 6; ++step) {
    xdotool({QStringLiteral("mousemove"), QString::number(from.x() + 10 * step),
             QString::number(from.y() + 5 * step)});
    m_program.waitForFinished(100);
  }
  xdotool({QStringLiteral("mouseup"), QStringLiteral("2")});
  // The line's lower-left end stays in the window (its other end may leave it).
  const QRect panned = waitFor(QStringLiteral("gldisplay-panned"), isRed, [&](const QRect& b) {
    return near(b.bottomLeft(), red.bottomLeft() + QPoint(60, 30), 6);
  });
  EXPECT_TRUE(near(panned.bottomLeft(), red.bottomLeft() + QPoint(60, 30), 6))
    << "the middle drag did not pan by (60, 30): " << panned.left() - red.left() << ", "
    << panned.bottom() - red.bottom() << " (screenshots/gldisplay-panned.png)";

  // A typed zoom, then Previous back to where the pan left the view.
  typeLine(QStringLiteral("_ZOOM"));
  typeLine(QStringLiteral("0.5X"));
  const QRect halved = waitFor(QStringLiteral("gldisplay-halved"), isRed,
                               [&](const QRect& b) { return b.width() < panned.width() * 0.7; });
  EXPECT_LT(halved.width(), panned.width() * 0.7);
  typeLine(QStringLiteral("_ZOOM"));
  typeLine(QStringLiteral("_P"));
  const QRect back = waitFor(QStringLiteral("gldisplay-previous"), isRed,
                             [&](const QRect& b) { return near(b.bottomLeft(), panned.bottomLeft(), 3); });
  EXPECT_TRUE(near(back.bottomLeft(), panned.bottomLeft(), 3))
    << "ZOOM Previous (screenshots/gldisplay-previous.png)";

  // ZOOMWHEEL 1 turns the wheel round: a notch up now zooms out.
  typeLine(QStringLiteral("_SETVAR"));
  typeLine(QStringLiteral("ZOOMWHEEL"));
  typeLine(QStringLiteral("1"));
  const QPoint end(back.left() + 2, back.bottom() - 1);
  xdotool({QStringLiteral("mousemove"), QString::number(end.x()), QString::number(end.y())});
  m_program.waitForFinished(300);
  for (int i = 0; i < 2; ++i)
    xdotool({QStringLiteral("click"), QStringLiteral("4")});
  xdotool({QStringLiteral("mousemove"), QStringLiteral("2"), QStringLiteral("2")});
  const QRect reversed = waitFor(QStringLiteral("gldisplay-reversed"), isRed,
                                 [&](const QRect& b) { return b.width() < back.width() * 0.9; });
  EXPECT_LT(reversed.width(), back.width() * 0.9) << "screenshots/gldisplay-reversed.png";
}

TEST_F(GLDisplayScreenTest, TheShippedPlanShowsItsLayersColours)
{
  // A copy: the program keeps a lock file beside the drawing it opens.
  const QString plan = file(QStringLiteral("shipped.dxf"));
  ASSERT_TRUE(QFile::copy(QStringLiteral(NORU_SOURCE_DIR "/examples/plan.dxf"), plan));
  // The columns are red, the door swings green, the grid blue.
  const QRect columns = open(QStringLiteral("core"), plan);
  ASSERT_GT(columns.width(), 100) << "no red columns (screenshots/gldisplay-open.png)\n"
                                  << errors().toStdString();
  const QImage shot = xscreen::grab(m_shots, QStringLiteral("gldisplay-plan"));
  const QRect doors = boxOf(shot, isGreen);
  const QRect grid = boxOf(shot, isBlue);
  EXPECT_TRUE(columns.contains(doors)) << "the doors lie among the columns";
  EXPECT_TRUE(grid.contains(columns)) << "the grid reaches past the columns";
  EXPECT_TRUE(errors().contains(QStringLiteral("noru: GL composition"))) << m_err.toStdString();
}

TEST_F(GLDisplayScreenTest, AClickedLineShowsDashedAndEscapeShowsItWholeAgain)
{
  const QRect red = open(QStringLiteral("core"));
  ASSERT_GT(red.width(), 20) << "no red line (see screenshots/gldisplay-open.png)\n"
                             << errors().toStdString();
  // The share of points along the line with a red pixel within a pixel of them: about all of a
  // whole line, clearly fewer of a dashed one.
  const auto redShare = [&](const QString& name) {
    const QImage shot = xscreen::grab(m_shots, name);
    int hits = 0, samples = 0;
    for (double t = 0.1; t <= 0.9; t += 0.002, ++samples) {
      const int x = static_cast<int>(std::lround(red.left() + t * red.width()));
      const int y = static_cast<int>(std::lround(red.bottom() - t * red.height()));
      bool hit = false;
      for (int dy = -1; dy <= 1 && !hit; ++dy)
        hit = isRed(shot.pixel(x, y + dy));
      hits += hit ? 1 : 0;
    }
    return static_cast<double>(hits) / samples;
  };
  const double whole = redShare(QStringLiteral("gldisplay-whole"));
  ASSERT_GT(whole, 0.95);
  // A pick takes the line out of the stored geometry without making model space again.
  const int made = errors().count(QStringLiteral("noru: model space geometry made"));
  xdotool(
    {QStringLiteral("mousemove"), QString::number(red.center().x()), QString::number(red.center().y())});
  xdotool({QStringLiteral("click"), QStringLiteral("1")});
  m_program.waitForFinished(300);
  xdotool({QStringLiteral("mousemove"), QStringLiteral("2"), QStringLiteral("2")});
  double dashed = whole;
  for (int waited = 0; waited < 10000 && dashed > 0.9; waited += 250) {
    m_program.waitForFinished(250);
    dashed = redShare(QStringLiteral("gldisplay-selected"));
  }
  EXPECT_LT(dashed, 0.9) << "the selected line is not dashed (screenshots/gldisplay-selected.png)";
  EXPECT_GT(dashed, 0.3) << "the selected line went away";
  EXPECT_TRUE(errors().contains(QStringLiteral("1 segments, 1 highlighted"))) << m_err.toStdString();
  EXPECT_TRUE(errors().contains(QStringLiteral("noru: highlight changed: 1 highlighted, 1 of 1 nodes rewritten")))
    << m_err.toStdString();
  EXPECT_EQ(errors().count(QStringLiteral("noru: model space geometry made")), made)
    << "the pick made model space again\n" << m_err.toStdString();

  xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), m_main});
  xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
  double again = dashed;
  for (int waited = 0; waited < 10000 && again < 0.95; waited += 250) {
    m_program.waitForFinished(250);
    again = redShare(QStringLiteral("gldisplay-unselected"));
  }
  EXPECT_GE(again, 0.95) << "Escape left the line dashed (screenshots/gldisplay-unselected.png)";
  EXPECT_EQ(errors().count(QStringLiteral("noru: model space geometry made")), made)
    << "Escape made model space again\n" << m_err.toStdString();
}
} // namespace noru::test
