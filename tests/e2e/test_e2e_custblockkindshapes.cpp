// Under Xvfb, a block-editing session opened with _BEDIT in the running program draws every
// parameter kind's authoring entity: the test module's block holds one parameter of each of the
// ten kinds in a cell of its own, and each cell shows the parameter colour (its symbol, line or
// label) and, for the kinds with a grip, the grip colour at the parameter's first point.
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

// A frame around the block's cells, so that the view shows all of them.
const char* const kFrame = R"(
import sys, ezdxf
doc = ezdxf.new('R2018')
msp = doc.modelspace()
for a, b in (((-15, -20), (215, -20)), ((215, -20), (215, 70)), ((215, 70), (-15, 70)), ((-15, 70), (-15, -20))):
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

class CustBlockKindShapesScreenTest : public ScreenRunTest
{};

TEST_F(CustBlockKindShapesScreenTest, ASessionDrawsEveryParameterKindInItsCell)
{
  if (!screenReady())
    return;
  makeDrawing(kFrame, QStringLiteral("frame.dxf"));
  ASSERT_TRUE(startOnScreen({QStringLiteral("-nologo"), QStringLiteral("-ld"),
                             QStringLiteral("NoruTestCustBlocks.tx"), QStringLiteral("frame.dxf")}))
    << errors().toStdString();
  typeLine(QStringLiteral("BPARAMETERCOLOR"));
  typeLine(QStringLiteral("6"));
  typeLine(QStringLiteral("BGRIPOBJCOLOR"));
  typeLine(QStringLiteral("4"));
  typeLine(QStringLiteral("NORUTESTKINDSBLOCK"));
  typeLine(QStringLiteral("Kinds"));
  const QImage before = waitForShot(QStringLiteral("custblockkinds"),
                                    [](const QImage& s) { return boxOf(s, isGreen).width() > 100; });
  ASSERT_GT(boxOf(before, isGreen).width(), 100) << "the frame is not shown (screenshots/custblockkinds.png)";
  EXPECT_EQ(countIn(before, before.rect(), isMagenta), 0) << "no authoring entity before the session";

  typeLine(QStringLiteral("_BEDIT"));
  typeLine(QStringLiteral("Kinds"));
  const QImage shot =
    waitForBlockEditorShot(QStringLiteral("custblockkinds-session"), before, [](const QImage& s) {
      return boxOf(s, isMagenta).width() > 100 && boxOf(s, isCyan).width() > 100 &&
             boxOf(s, isGreen).width() > 100;
    });
  // The frame from (-15,-20) to (215,70), as the session's view shows it, places the block's
  // points on the screen.
  const QRect frame = boxOf(shot, isGreen);
  ASSERT_GT(frame.width(), 100) << "the frame is not shown (screenshots/custblockkinds-session.png)";
  const double unitsPerPixel = 230.0 / (frame.width() - 1);
  const auto at = [&](double x, double y) {
    return QPoint(frame.left() + int((x + 15) / unitsPerPixel + 0.5),
                  frame.top() + int((70 - y) / unitsPerPixel + 0.5));
  };
  const char* const kinds[] = {"point", "linear",     "polar",  "XY",         "rotation",
                               "flip",  "visibility", "lookup", "base point", "alignment"};
  for (int i = 0; i < 10; ++i) {
    const double x = 40.0 * (i % 5), y = 35.0 * (i / 5);
    // The cell from just left of its first point to just right of its last, over its labels.
    const QRect cell(at(x - 4, y + 18), at(x + 24, y - 8));
    EXPECT_GT(countIn(shot, cell, isMagenta), 8)
      << "the " << kinds[i] << " parameter is drawn in its cell (screenshots/custblockkinds-session.png)";
    if (i == 8)
      continue;
    // Its grip at its first point, not at the origin.
    const QPoint first = i == 0 || i == 4 || i == 5 || i == 6 || i == 7 ? at(x + 10, y) : at(x, y);
    const QRect grip(first - QPoint(12, 12), first + QPoint(12, 12));
    EXPECT_GT(countIn(shot, grip, isCyan), 3) << "the " << kinds[i] << " parameter's grip at its first point";
  }

  typeLine(QStringLiteral("_BCLOSE"));
  const QImage closed = waitForShot(QStringLiteral("custblockkinds-closed"),
                                    [](const QImage& s) { return boxOf(s, isMagenta).isEmpty(); });
  EXPECT_TRUE(boxOf(closed, isMagenta).isEmpty()) << "the session's entities go with it";
}
} // namespace
