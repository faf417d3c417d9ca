// Temporary vectors typed as LISP at the command line of the program's window: grvecs and
// grdraw show their coloured vectors where they lie over the drawing, grclear answers nil and
// leaves them, the end of the next command takes them away, and grread is answered by a click in
// the drawing and by a key (the point and the key's code written into lines of the saved
// drawing, read back by ezdxf).
#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>

#include "support/program/screenrun.h"
#include "support/program/xscreen.h"

namespace noru::test
{
namespace
{
// A blue frame of 100 by 75 drawing units: where the drawing lies on the screen.
const char* const kMakeDrawing = R"(
import sys, ezdxf
doc = ezdxf.new('R2018')
doc.modelspace().add_lwpolyline([(0, 0), (100, 0), (100, 75), (0, 75)], close=True, dxfattribs={'color': 5})
doc.saveas(sys.argv[1])
print('made')
)";

bool isRed(QRgb p) { return qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60; }
bool isGreen(QRgb p) { return qGreen(p) > 150 && qRed(p) < 60 && qBlue(p) < 60; }
bool isBlue(QRgb p) { return qBlue(p) > 200 && qRed(p) < 60 && qGreen(p) < 60; }

bool near(int a, int b, int slack = 4) { return std::abs(a - b) <= slack; }

// The red diagonal from the frame's lower left corner to its upper right one fills the frame's box.
bool redDiagonal(const QImage& shot, const QRect& frame)
{
  const QRect red = boxOf(shot, isRed);
  if (red.isEmpty() || !near(red.left(), frame.left()) || !near(red.right(), frame.right()) ||
      !near(red.top(), frame.top()) || !near(red.bottom(), frame.bottom()))
    return false;
  // A diagonal, not a box: red a quarter of the way up, none in the frame's upper left corner.
  const QPoint quarter(frame.left() + frame.width() / 4, frame.bottom() - frame.height() / 4);
  return !isRed(shot.pixel(frame.left() + 6, frame.top() + 6)) &&
         !boxOf(shot, isRed, QRect(quarter - QPoint(3, 3), QSize(7, 7))).isEmpty();
}

// The green line across the frame at half its height.
bool greenAcross(const QImage& shot, const QRect& frame)
{
  const QRect green = boxOf(shot, isGreen);
  return !green.isEmpty() && green.height() <= 4 && near(green.left(), frame.left()) &&
         near(green.right(), frame.right()) && near(green.center().y(), frame.center().y());
}

class GrVecsScreenTest : public ScreenRunTest
{
protected:
  void SetUp() override
  {
    if (screenReady())
      makeDrawing(kMakeDrawing, QStringLiteral("frame.dxf"));
  }
};
} // namespace

TEST_F(GrVecsScreenTest, TypedVectorsShowOverTheDrawingUntilTheNextCommandEnds)
{
  if (!screenReady())
    return;
  ASSERT_TRUE(startOnScreen({QStringLiteral("-nologo"), QStringLiteral("frame.dxf")})) << errors().toStdString();
  QImage shot = waitForShot(QStringLiteral("grvecs-frame"), [](const QImage& s) { return !boxOf(s, isBlue).isEmpty(); });
  const QRect frame = boxOf(shot, isBlue);
  ASSERT_FALSE(frame.isEmpty()) << "screenshots/grvecs-frame.png\n" << errors().toStdString();
  ASSERT_GT(frame.width(), 100);

  typeLine(QStringLiteral("(grvecs '(1 (0 0) (100 75)))"));
  typeLine(QStringLiteral("(grdraw '(0 37.5) '(100 37.5) 3)"));
  shot = waitForShot(QStringLiteral("grvecs-drawn"),
                     [&](const QImage& s) { return redDiagonal(s, frame) && greenAcross(s, frame); });
  ASSERT_TRUE(redDiagonal(shot, frame)) << "screenshots/grvecs-drawn.png\n" << errors().toStdString();
  EXPECT_TRUE(greenAcross(shot, frame)) << "screenshots/grvecs-drawn.png";

  // grclear is not supported: it answers nil, and the vectors stay on the screen.
  typeLine(QStringLiteral("(setq cleared (list \"CLEARED\" (grclear)))"));
  xdotool({QStringLiteral("mousemove"), QString::number(frame.left() + 10), QString::number(frame.top() + 10)});
  xdotool({QStringLiteral("mousemove"), QStringLiteral("2"), QStringLiteral("2")});
  m_program.waitForFinished(800);
  shot = waitForShot(QStringLiteral("grvecs-cleared"),
                     [&](const QImage& s) { return redDiagonal(s, frame) && greenAcross(s, frame); });
  EXPECT_TRUE(redDiagonal(shot, frame)) << "screenshots/grvecs-cleared.png";
  EXPECT_TRUE(greenAcross(shot, frame)) << "screenshots/grvecs-cleared.png";

  // A click in the drawing answers grread: a pick of the first kind, at the frame's middle.
  typeLine(QStringLiteral("(setq g (grread))"));
  xdotool({QStringLiteral("mousemove"), QString::number(frame.center().x()), QString::number(frame.center().y())});
  xdotool({QStringLiteral("click"), QStringLiteral("1")});
  m_program.waitForFinished(800);
  xdotool({QStringLiteral("mousemove"), QStringLiteral("2"), QStringLiteral("2")});
  typeLine(QStringLiteral("(if (= (car g) 3) (entmake (list '(0 . \"LINE\") (cons 10 (cadr g)) '(11 0.0 0.0 0.0))))"));

  // A key pressed answers grread with its character's code.
  typeLine(QStringLiteral("(setq k (grread))"));
  xdotool({QStringLiteral("key"), QStringLiteral("x")});
  m_program.waitForFinished(800);
  typeLine(QStringLiteral("(if (= (car k) 2) (entmake (list '(0 . \"LINE\") (list 10 (float (cadr k)) -10.0 0.0) '(11 0.0 -10.0 0.0))))"));

  // The end of the next command takes the vectors away.
  typeLine(QStringLiteral("_SETVAR"));
  typeLine(QStringLiteral("PICKFIRST"));
  typeLine(QStringLiteral("1"));
  shot = waitForShot(QStringLiteral("grvecs-gone"), [](const QImage& s) {
    return boxOf(s, isRed).isEmpty() && boxOf(s, isGreen).isEmpty() && !boxOf(s, isBlue).isEmpty();
  });
  EXPECT_TRUE(boxOf(shot, isRed).isEmpty()) << "screenshots/grvecs-gone.png";
  EXPECT_TRUE(boxOf(shot, isGreen).isEmpty()) << "screenshots/grvecs-gone.png";

  const QString saved = file(QStringLiteral("picked.dxf"));
  for (const QString& line : {QStringLiteral("(setvar \"FILEDIA\" 0)"), QStringLiteral("_SAVEAS"),
                              QStringLiteral("DXF"), QStringLiteral("2018"), saved})
    typeLine(line);
  for (int waited = 0; waited < 15000 && !QFileInfo::exists(saved); waited += 250)
    m_program.waitForFinished(250);
  ASSERT_TRUE(QFileInfo::exists(saved)) << errors().toStdString();
  m_program.waitForFinished(500);
  const QStringList rows = runEzdxf("import sys, ezdxf\n"
                                    "for e in ezdxf.readfile(sys.argv[1]).modelspace().query('LINE'):\n"
                                    "    print('%.2f %.2f' % (e.dxf.start.x, e.dxf.start.y))\n",
                                    {saved});
  ASSERT_EQ(rows.size(), 2) << rows.join('\n').toStdString() << errors().toStdString();
  EXPECT_EQ(rows[1], QStringLiteral("120.00 -10.00")) << "the code of x";
  // The click's point, within a few pixels of the frame's middle (50, 37.5).
  const QStringList xy = rows[0].split(' ');
  ASSERT_EQ(xy.size(), 2);
  EXPECT_NEAR(xy[0].toDouble(), 50.0, 3.0) << rows[0].toStdString();
  EXPECT_NEAR(xy[1].toDouble(), 37.5, 3.0) << rows[0].toStdString();
}
} // namespace noru::test
