// What a user sees while dragging the instance grips of a customizable block reference, under
// Xvfb with real clicks and moves: half-way through a drag the reference shows evaluated at the
// cursor, with the allowed values of the grip's parameter marked and the dimension it measures;
// the grip under the pointer shows that dimension too; an alignment grip dropped on a slanted line
// moves the reference there and turns it along the line, and the saved drawing says so; in a
// block-editing session a picked element shows its grips and one dragged moves its point.
#include <QFile>
#include <QImage>
#include <QPointF>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "support/program/screenrun.h"

namespace
{
using namespace noru::test;

bool isRed(QRgb p) { return qRed(p) > 200 && qRed(p) - qGreen(p) > 80 && qRed(p) - qBlue(p) > 80; }
// The value marks' grey, RGB (127, 127, 127).
bool isMarkGrey(QRgb p)
{
  return std::abs(qRed(p) - 127) < 24 && std::abs(qGreen(p) - 127) < 24 && std::abs(qBlue(p) - 127) < 24;
}
// The grip dimensions' lines and text (ACI 7 on the dark background).
bool isDimensionWhite(QRgb p) { return qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) > 200; }
bool isGreen(QRgb p) { return qGreen(p) > 180 && qRed(p) < 90 && qBlue(p) < 90; }

// A green frame round where the test module puts its block, and a yellow line at 45 degrees
// through (5,10) for the alignment grip to land on.
const char* const kFrame = R"(
import sys, ezdxf
doc = ezdxf.new('R2018')
msp = doc.modelspace()
for a, b in (((-10, -15), (30, -15)), ((30, -15), (30, 25)), ((30, 25), (-10, 25)), ((-10, 25), (-10, -15))):
    msp.add_line(a, b, dxfattribs={'color': 3})
msp.add_line((-5, 0), (15, 20), dxfattribs={'color': 2})
doc.saveas(sys.argv[1])
print('made')
)";

class CustBlockGripDragTest : public ScreenRunTest
{
protected:
  // Starts the program on the frame with the block the test module's command makes; false when
  // its line does not show.
  bool startWithBlockOf(const QString& command, const QString& shotName)
  {
    makeDrawing(kFrame, QStringLiteral("frame.dxf"));
    if (!startOnScreen({QStringLiteral("-nologo"), QStringLiteral("-ld"), QStringLiteral("NoruTestCustBlocks.tx"),
                        QStringLiteral("frame.dxf")}))
      return false;
    typeLine(command);
    typeLine(QStringLiteral("Drag"));
    const QImage shot = waitForShot(QStringLiteral("custblockgripdrag-") + shotName,
                                    [](const QImage& s) { return boxOf(s, isRed).width() > 40; });
    line = boxOf(shot, isRed);
    if (line.width() <= 40)
      return false;
    unitsPerPixel = 20.0 / (line.width() - 1);
    origin = QPoint(line.left(), line.center().y());
    return true;
  }
  // The green frame from (-10,-15) to (30,25) as the shot shows it places the drawing's points;
  // false when it is not seen.
  bool placeByFrame(const QImage& shot)
  {
    const QRect frame = boxOf(shot, isGreen);
    if (frame.width() <= 40)
      return false;
    unitsPerPixel = 40.0 / (frame.width() - 1);
    origin =
      QPoint(frame.left() + int(10 / unitsPerPixel + 0.5), frame.top() + int(25 / unitsPerPixel + 0.5));
    return true;
  }
  QPoint at(double x, double y) const
  {
    return QPoint(origin.x() + int(x / unitsPerPixel + 0.5), origin.y() - int(y / unitsPerPixel + 0.5));
  }
  void moveTo(const QPoint& p)
  {
    xdotool({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y())});
    m_program.waitForFinished(300);
  }
  void press()
  {
    xdotool({QStringLiteral("click"), QStringLiteral("1")});
    m_program.waitForFinished(500);
  }
  // The pixels of the colour in the band of half-height h over the drawing's x range at height y.
  QRect band(const QImage& shot, const std::function<bool(QRgb)>& wanted, double x0, double x1, double y, int h) const
  {
    const QPoint a = at(x0, y), b = at(x1, y);
    return boxOf(shot, wanted, QRect(QPoint(a.x(), a.y() - h), QPoint(b.x(), b.y() + h)));
  }
  // White pixels above the line between the drawing's x range, where a dimension of it stands.
  int whiteAbove(const QImage& shot, double x0, double x1) const
  {
    int n = 0;
    const QPoint a = at(x0, 0), b = at(x1, 0);
    for (int x = a.x(); x <= b.x(); ++x)
      for (int y = a.y() - 60; y < a.y() - 3; ++y)
        if (x >= 0 && y >= 0 && x < shot.width() && y < shot.height() && isDimensionWhite(shot.pixel(x, y)))
          ++n;
    return n;
  }

  QRect line;
  // The pixel of the drawing's origin.
  QPoint origin;
  double unitsPerPixel = 1.0;
};

// GRIPCOLOR 160, the colour of plain grips.
bool isGripBlue(QRgb p) { return qBlue(p) > 200 && qRed(p) < 60 && qGreen(p) < 120; }

TEST_F(CustBlockGripDragTest, HalfWayThroughADragTheReferenceShowsEvaluatedWithTheAllowedValuesMarked)
{
  if (!screenReady())
    return;
  ASSERT_TRUE(startWithBlockOf(QStringLiteral("NORUTESTMARKBLOCK"), QStringLiteral("mark")))
    << "the reference is not shown (screenshots/custblockgripdrag-mark.png)\n" << errors().toStdString();
  moveTo(at(5, 0));
  press();
  moveTo(QPoint(2, 2));
  // A loaded program may show the pointer's last place for a moment after it left.
  const QImage selected = waitForShot(QStringLiteral("custblockgripdrag-mark-selected"),
                                      [&](const QImage& s) { return whiteAbove(s, 2, 18) == 0; });
  EXPECT_EQ(whiteAbove(selected, 2, 18), 0) << "no dimension before a grip hovers";
  // The linear grip at the line's end, picked and held half-way: value 30 of the steps.
  const QPoint grip = at(20, 0);
  moveTo(grip);
  const QImage hovered = waitForShot(QStringLiteral("custblockgripdrag-mark-hover"),
                                     [&](const QImage& s) { return whiteAbove(s, 2, 18) > 20; });
  EXPECT_GT(whiteAbove(hovered, 2, 18), 20)
    << "the hovered grip's dimension (screenshots/custblockgripdrag-mark-hover.png)";
  press();
  // Off the line, so that the cross-hair does not cover it: the grip keeps to its line.
  moveTo(at(25, 2));
  moveTo(at(30, 3));
  const QImage mid = waitForShot(QStringLiteral("custblockgripdrag-mark-middrag"), [&](const QImage& s) {
    return !band(s, isRed, 26, 29, 0, 2).isEmpty();
  });
  // The line moved with the grip's value, 10 further: it reaches past its old end.
  EXPECT_FALSE(band(mid, isRed, 26, 29, 0, 2).isEmpty())
    << "the reference evaluated at the cursor (screenshots/custblockgripdrag-mark-middrag.png)";
  // Ticks across the line at the allowed values 5, 10, ... (grey, 10 pixels long).
  int ticks = 0;
  for (double v : {5.0, 10.0, 15.0}) {
    const QRect tick = boxOf(mid, isMarkGrey, QRect(at(v, 0) - QPoint(2, 8), QSize(5, 17)));
    ticks += tick.height() >= 6 ? 1 : 0;
  }
  EXPECT_EQ(ticks, 3) << "the value marks (screenshots/custblockgripdrag-mark-middrag.png)";
  EXPECT_GT(whiteAbove(mid, 12, 28), 20) << "the dimension measures the dragged grip";
  press();
  moveTo(QPoint(2, 2));
  // Dropped: the drawing's own reference now shows there.
  const QImage dropped = waitForShot(QStringLiteral("custblockgripdrag-mark-dropped"), [&](const QImage& s) {
    return boxOf(s, isRed, QRect(at(-5, 0) - QPoint(0, 3), at(8, 0) + QPoint(0, 3))).isEmpty();
  });
  EXPECT_TRUE(boxOf(dropped, isRed, QRect(at(-5, 0) - QPoint(0, 3), at(8, 0) + QPoint(0, 3))).isEmpty())
    << "the line left its old start (screenshots/custblockgripdrag-mark-dropped.png)";
}

TEST_F(CustBlockGripDragTest, AnAlignmentGripDroppedOnASlantedLineMovesAndTurnsTheReferenceAlongIt)
{
  if (!screenReady())
    return;
  ASSERT_TRUE(startWithBlockOf(QStringLiteral("NORUTESTALIGNBLOCK"), QStringLiteral("align")))
    << "the reference is not shown (screenshots/custblockgripdrag-align.png)\n" << errors().toStdString();
  moveTo(at(5, 0));
  press();
  moveTo(at(0, 0));
  press();
  // Onto the slanted line, near (5,10): the nearest-point snap takes the drop onto it.
  moveTo(at(4, 8));
  moveTo(at(5, 10));
  waitForShot(QStringLiteral("custblockgripdrag-align-middrag"), [](const QImage&) { return true; });
  press();
  moveTo(QPoint(2, 2));
  typeLine(QStringLiteral("_SAVEAS"));
  typeLine(QStringLiteral("DXF"));
  typeLine(QStringLiteral("2018"));
  typeLine(file(QStringLiteral("aligned.dxf")));
  QStringList lines;
  for (int i = 0; i < 40 && lines.isEmpty(); ++i) {
    m_program.waitForFinished(250);
    if (QFile::exists(file(QStringLiteral("aligned.dxf"))))
      lines = runEzdxf(R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
for ref in doc.modelspace().query('INSERT'):
    print('%.4f %.4f %.4f' % (ref.dxf.insert.x, ref.dxf.insert.y, ref.dxf.rotation))
)",
                       {file(QStringLiteral("aligned.dxf"))});
  }
  ASSERT_EQ(lines.size(), 1) << lines.join('\n').toStdString() << errors().toStdString();
  const QStringList v = lines[0].split(QLatin1Char(' '));
  ASSERT_EQ(v.size(), 3) << lines[0].toStdString();
  const double x = v[0].toDouble(), y = v[1].toDouble(), turn = v[2].toDouble();
  // On the line y = x + 5, near the drop; turned along it (45 degrees, or 225 facing the other way).
  EXPECT_NEAR(y, x + 5.0, 1e-3) << lines[0].toStdString();
  EXPECT_NEAR(x, 5.0, 3 * unitsPerPixel + 0.5) << lines[0].toStdString();
  const double along = std::fmod(turn + 360.0, 180.0);
  EXPECT_NEAR(along, 45.0, 0.5) << lines[0].toStdString();
}
TEST_F(CustBlockGripDragTest, InABlockEditingSessionAnElementShowsItsGripsAndADraggedOneMovesItsPoint)
{
  if (!screenReady())
    return;
  makeDrawing(kFrame, QStringLiteral("frame.dxf"));
  ASSERT_TRUE(startOnScreen({QStringLiteral("-nologo"), QStringLiteral("-ld"), QStringLiteral("NoruTestCustBlocks.tx"),
                             QStringLiteral("frame.dxf")}))
    << errors().toStdString();
  typeLine(QStringLiteral("NORUTESTGRIPBLOCK"));
  typeLine(QStringLiteral("Window"));
  const QImage placed =
    waitForShot(QStringLiteral("custblockgripdrag-session"), [](const QImage& s) { return boxOf(s, isRed).width() > 40; });
  ASSERT_GT(boxOf(placed, isRed).width(), 40) << "screenshots/custblockgripdrag-session.png\n"
                                              << errors().toStdString();
  typeLine(QStringLiteral("_BEDIT"));
  typeLine(QStringLiteral("Window"));
  // The session shows the block where the reference stands, in the editor's own layout: the
  // frame in its picture places the block's points.
  const QImage opened =
    waitForBlockEditorShot(QStringLiteral("custblockgripdrag-session-opened"), placed,
                           [](const QImage& s) { return boxOf(s, isGreen).width() > 40; });
  ASSERT_TRUE(placeByFrame(opened)) << "screenshots/custblockgripdrag-session-opened.png\n"
                                    << errors().toStdString();
  // A linear element from (0,10) to (10,10), its label at (5,13).
  for (const char* answer : {"CBELEMENT", "Linear", "0,10", "10,10", "5,13", "2"})
    typeLine(QString::fromLatin1(answer));
  moveTo(QPoint(2, 2));
  const auto gripAt = [&](const QImage& s, double x, double y) {
    return boxOf(s, isGripBlue, QRect(at(x, y) - QPoint(8, 8), QSize(17, 17))).width();
  };
  const QImage element = waitForShot(QStringLiteral("custblockgripdrag-session-element"), [](const QImage&) { return true; });
  EXPECT_LT(gripAt(element, 0, 10), 5) << "no grips before it is picked";
  // Picked on its dimension line, it shows grips at its two points.
  moveTo(at(3, 10));
  press();
  moveTo(QPoint(2, 2));
  const QImage selected = waitForShot(QStringLiteral("custblockgripdrag-session-selected"), [&](const QImage& s) {
    return gripAt(s, 0, 10) >= 5 && gripAt(s, 10, 10) >= 5;
  });
  for (double x : {0.0, 10.0})
    EXPECT_GE(gripAt(selected, x, 10), 5) << "a grip at (" << x << ",10) (screenshots/custblockgripdrag-session-selected.png)";
  // The first point's grip dropped 6 units higher.
  moveTo(at(0, 10));
  press();
  moveTo(at(0, 13));
  moveTo(at(0, 16));
  press();
  moveTo(QPoint(2, 2));
  // The element's first point, and its grip, stand where it was dropped.
  const QImage dragged = waitForShot(QStringLiteral("custblockgripdrag-session-dragged"), [&](const QImage& s) {
    return gripAt(s, 0, 16) >= 5 && gripAt(s, 0, 10) < 5;
  });
  EXPECT_GE(gripAt(dragged, 0, 16), 5) << "screenshots/custblockgripdrag-session-dragged.png";
  EXPECT_LT(gripAt(dragged, 0, 10), 5) << "screenshots/custblockgripdrag-session-dragged.png";
  EXPECT_GE(gripAt(dragged, 10, 10), 5) << "the other point stays";
}
} // namespace
