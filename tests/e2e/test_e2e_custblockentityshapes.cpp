// Under Xvfb, a block-editing session opened with _BEDIT in the running program shows the
// authoring entities of the test module's block in the block-editor colours: the flip
// parameter's dotted line, the point parameter's label dimension and the grips' markers.
#include <QImage>
#include <gtest/gtest.h>

#include "support/program/screenrun.h"

namespace
{
using namespace noru::test;

bool isRed(QRgb p) { return qRed(p) > 200 && qRed(p) - qGreen(p) > 80 && qRed(p) - qBlue(p) > 80; }
bool isMagenta(QRgb p) { return qRed(p) > 180 && qBlue(p) > 180 && qGreen(p) < 90; }
bool isCyan(QRgb p) { return qGreen(p) > 180 && qBlue(p) > 180 && qRed(p) < 90; }
bool isGreen(QRgb p) { return qGreen(p) > 180 && qRed(p) < 90 && qBlue(p) < 90; }

const char* const kFrame = R"(
import sys, ezdxf
doc = ezdxf.new('R2018')
msp = doc.modelspace()
for a, b in (((-10, -15), (30, -15)), ((30, -15), (30, 25)), ((30, 25), (-10, 25)), ((-10, 25), (-10, -15))):
    msp.add_line(a, b, dxfattribs={'color': 3})
doc.saveas(sys.argv[1])
print('made')
)";

int countIn(const QImage& shot, const QRect& area, bool (*wanted)(QRgb))
{
  int n = 0;
  const QRect r = area.intersected(shot.rect());
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      n += wanted(shot.pixel(x, y)) ? 1 : 0;
  return n;
}

class CustBlockEntityShapesScreenTest : public ScreenRunTest
{};

TEST_F(CustBlockEntityShapesScreenTest, ASessionDrawsEachParameterWithItsShapeLabelAndGrip)
{
  if (!screenReady())
    return;
  makeDrawing(kFrame, QStringLiteral("frame.dxf"));
  ASSERT_TRUE(startOnScreen({QStringLiteral("-nologo"), QStringLiteral("-ld"), QStringLiteral("NoruTestCustBlocks.tx"),
                             QStringLiteral("frame.dxf")}))
    << errors().toStdString();
  typeLine(QStringLiteral("BPARAMETERCOLOR"));
  typeLine(QStringLiteral("6"));
  typeLine(QStringLiteral("BGRIPOBJCOLOR"));
  typeLine(QStringLiteral("4"));
  typeLine(QStringLiteral("NORUTESTGRIPBLOCK"));
  typeLine(QStringLiteral("Window"));
  const QImage before =
    waitForShot(QStringLiteral("custblockshapes"), [](const QImage& s) { return boxOf(s, isRed).width() > 40; });
  ASSERT_GT(boxOf(before, isRed).width(), 40)
    << "the reference is not shown (screenshots/custblockshapes.png)";
  EXPECT_EQ(countIn(before, before.rect(), isMagenta), 0) << "no authoring entity before the session";

  typeLine(QStringLiteral("_BEDIT"));
  typeLine(QStringLiteral("Window"));
  const QImage shot =
    waitForBlockEditorShot(QStringLiteral("custblockshapes-session"), before, [](const QImage& s) {
      return boxOf(s, isMagenta).width() > 20 && boxOf(s, isCyan).width() > 4 &&
             boxOf(s, isGreen).width() > 40;
    });
  // The frame from (-10,-15) to (30,25), as the session's view shows it, places the block
  // (inserted at the origin) on the screen.
  const QRect frame = boxOf(shot, isGreen);
  ASSERT_GT(frame.width(), 40) << "the frame is not shown (screenshots/custblockshapes-session.png)";
  const double unitsPerPixel = 40.0 / (frame.width() - 1);
  const auto at = [&](double x, double y) {
    return QPoint(frame.left() + int((x + 10) / unitsPerPixel + 0.5),
                  frame.top() + int((25 - y) / unitsPerPixel + 0.5));
  };
  // The flip line, dotted from (0,5) to (20,5): dashes along it, gaps between.
  const QPoint left = at(0, 5), right = at(20, 5);
  const QRect flipLine(QPoint(left.x() + 8, left.y() - 2), QPoint(right.x() - 8, right.y() + 2));
  const int dashes = countIn(shot, flipLine, isMagenta);
  EXPECT_GT(dashes, flipLine.width() / 6) << "the flip line is drawn (screenshots/custblockshapes-session.png)";
  EXPECT_LT(dashes, flipLine.width() * 5 / 2) << "and dotted, not solid";
  // The point parameter's ordinate label, from its point at (20,0) to its label at the origin,
  // with the measured value as its text.
  const QRect labelRun(QPoint(at(2, 0).x(), at(0, 0).y() - 14), QPoint(at(18, 0).x(), at(0, 0).y() + 14));
  EXPECT_GT(countIn(shot, labelRun, isMagenta), 10) << "the point parameter's label";
  // The grip markers, drawn filled in BGRIPOBJCOLOR where their grips are (the point's at the
  // line's end, the flip's at (10,5)), each sized in pixels, not in drawing units.
  const QRect grips = boxOf(shot, isCyan);
  EXPECT_FALSE(grips.isEmpty()) << "the grips' markers";
  for (const QPoint& grip : {at(20, 0), at(10, 5)}) {
    const QRect around(grip - QPoint(30, 30), grip + QPoint(30, 30));
    const int inside = countIn(shot, around, isCyan);
    EXPECT_GT(inside, 8) << "a grip's marker at " << grip.x() << "," << grip.y();
    EXPECT_LT(inside, 60 * 60 / 2) << "sized in pixels";
  }

  typeLine(QStringLiteral("_BCLOSE"));
  const QImage closed = waitForShot(QStringLiteral("custblockshapes-closed"),
                                    [](const QImage& s) { return boxOf(s, isMagenta).isEmpty(); });
  EXPECT_TRUE(boxOf(closed, isMagenta).isEmpty()) << "the session's entities go with it";
}
} // namespace
