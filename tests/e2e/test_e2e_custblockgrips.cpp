// Real clicks and drags, under Xvfb, on the instance grips of a customizable block reference
// that the program's Custblocks module gives it: a click on the flip grip mirrors the reference's
// line and one _U takes it back; a drag of the point parameter's grip moves the line, and the
// saved drawing keeps it there (read back by ezdxf); a rotation grip dragged a quarter turn turns
// the line by 90 degrees and a polar grip dragged straight up moves it straight up.
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include <QPointF>

#include "support/program/screenrun.h"

namespace
{
using namespace noru::test;

bool isRed(QRgb p) { return qRed(p) > 200 && qRed(p) - qGreen(p) > 80 && qRed(p) - qBlue(p) > 80; }
// GRIPDYNCOLOR 140, the colour of a customizable block's own grips.
bool isDynamicBlue(QRgb p) { return qBlue(p) > 200 && qRed(p) < 60 && qGreen(p) > 150 && qGreen(p) < 230; }

// A green frame round where the test module puts its block: x from -10 to 30, y from -15 to 25.
const char* const kFrame = R"(
import sys, ezdxf
doc = ezdxf.new('R2018')
msp = doc.modelspace()
for a, b in (((-10, -15), (30, -15)), ((30, -15), (30, 25)), ((30, 25), (-10, 25)), ((-10, 25), (-10, -15))):
    msp.add_line(a, b, dxfattribs={'color': 3})
doc.saveas(sys.argv[1])
print('made')
)";

class CustBlockGripsScreenTest : public ScreenRunTest
{
protected:
  // Starts the program on the frame and makes the block; false when it does not show.
  bool startWithBlock()
  {
    makeDrawing(kFrame, QStringLiteral("frame.dxf"));
    if (!startOnScreen({QStringLiteral("-nologo"), QStringLiteral("-ld"), QStringLiteral("NoruTestCustBlocks.tx"),
                        QStringLiteral("frame.dxf")}))
      return false;
    typeLine(QStringLiteral("NORUTESTGRIPBLOCK"));
    typeLine(QStringLiteral("Window"));
    const QImage shot =
      waitForShot(QStringLiteral("custblockgrips"), [](const QImage& s) { return boxOf(s, isRed).width() > 40; });
    line = boxOf(shot, isRed);
    if (line.width() <= 40)
      return false;
    unitsPerPixel = 20.0 / (line.width() - 1);
    return true;
  }
  // The pixel of a drawing point of the block (inserted at the origin).
  QPoint at(double x, double y) const
  {
    return QPoint(line.left() + int(x / unitsPerPixel + 0.5), line.center().y() - int(y / unitsPerPixel + 0.5));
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
  // The last state line of that kind the test module reported, after asking it.
  QString lastReport(const QString& prefix)
  {
    const int before = errors().count(QStringLiteral("noru-test: flipped"));
    // A prompt left open by a click that missed would take the command's name as its answer.
    xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
    m_program.waitForFinished(300);
    typeLine(QStringLiteral("NORUTESTGRIPSTATE"));
    for (int i = 0; i < 40 && errors().count(QStringLiteral("noru-test: flipped")) == before; ++i)
      m_program.waitForFinished(250);
    const QStringList lines = errors().split(QLatin1Char('\n'));
    for (int i = lines.size() - 1; i >= 0; --i)
      if (lines[i].startsWith(QStringLiteral("noru-test: ") + prefix))
        return lines[i].mid(11).trimmed();
    return QString();
  }

  // Starts the program on the frame with a block whose grip at (20,0) is a rotation or polar
  // grip (kind "Rotation" or "Polar").
  bool startWithTurnBlock(const QString& kind)
  {
    return startWithBlockOf(kind == QStringLiteral("Polar") ? QStringLiteral("NORUTESTPOLARBLOCK")
                                                            : QStringLiteral("NORUTESTTURNBLOCK"),
                            kind.toLower());
  }
  // Starts the program on the frame with the block that the test module's command makes.
  bool startWithBlockOf(const QString& command, const QString& shotName)
  {
    makeDrawing(kFrame, QStringLiteral("frame.dxf"));
    if (!startOnScreen({QStringLiteral("-nologo"), QStringLiteral("-ld"), QStringLiteral("NoruTestCustBlocks.tx"),
                        QStringLiteral("frame.dxf")}))
      return false;
    typeLine(command);
    typeLine(QStringLiteral("Turn"));
    const QImage shot = waitForShot(QStringLiteral("custblockgrips-") + shotName,
                                    [](const QImage& s) { return boxOf(s, isRed).width() > 40; });
    line = boxOf(shot, isRed);
    if (line.width() <= 40)
      return false;
    unitsPerPixel = 20.0 / (line.width() - 1);
    return true;
  }
  // Saves the drawing and reads the reference's line back: start x, y, end x, y.
  std::vector<double> savedLine(const QString& name)
  {
    typeLine(QStringLiteral("_SAVEAS"));
    typeLine(QStringLiteral("DXF"));
    typeLine(QStringLiteral("2018"));
    typeLine(file(name));
    QStringList lines;
    for (int i = 0; i < 40 && lines.isEmpty(); ++i) {
      m_program.waitForFinished(250);
      if (QFile::exists(file(name)))
        lines = runEzdxf(R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
for ref in doc.modelspace().query('INSERT'):
    for e in doc.blocks[ref.dxf.name]:
        if e.dxftype() == 'LINE':
            s = ref.matrix44().transform(e.dxf.start)
            t = ref.matrix44().transform(e.dxf.end)
            print('%.4f %.4f %.4f %.4f' % (s.x, s.y, t.x, t.y))
)",
                         {file(name)});
    }
    std::vector<double> v;
    if (lines.size() == 1)
      for (const QString& n : lines[0].split(QLatin1Char(' ')))
        v.push_back(n.toDouble());
    return v;
  }
  // Selects the reference by its line, picks the grip at the drawing point and drops it on the
  // other, by way of a point half-way.
  void dragGrip(const QPointF& from, const QPointF& to, QImage* selected = nullptr)
  {
    moveTo(at(5, 0));
    press();
    if (selected) {
      moveTo(QPoint(2, 2));
      const QPoint grip = at(from.x(), from.y());
      *selected = waitForShot(QStringLiteral("custblockgrips-selected"), [&](const QImage& s) {
        return boxOf(s, isDynamicBlue, QRect(grip - QPoint(10, 10), QSize(21, 21))).width() >= 7;
      });
    }
    moveTo(at(from.x(), from.y()));
    press();
    moveTo(at((from.x() + to.x()) / 2, (from.y() + to.y()) / 2));
    moveTo(at(to.x(), to.y()));
    press();
    moveTo(QPoint(2, 2));
  }

  QRect line;
  double unitsPerPixel = 1.0;
};

TEST_F(CustBlockGripsScreenTest, AClickOnTheFlipGripMirrorsTheReferenceAndOneUndoTakesItBack)
{
  if (!screenReady())
    return;
  ASSERT_TRUE(startWithBlock()) << "the reference is not shown (screenshots/custblockgrips.png)\n"
                                << errors().toStdString();
  EXPECT_EQ(lastReport(QStringLiteral("flipped")), QStringLiteral("flipped no")) << errors().toStdString();
  // Select the reference, then click its flip grip in the middle, 5 units above the line.
  moveTo(at(5, 0));
  press();
  moveTo(at(10, 5));
  press();
  moveTo(QPoint(2, 2));
  // The line is mirrored about the flip line (y = 5): it now lies 10 units higher.
  const int before = line.center().y();
  const QImage flipped = waitForShot(QStringLiteral("custblockgrips-flipped"), [&](const QImage& s) {
    const QRect box = boxOf(s, isRed);
    return !box.isEmpty() && box.center().y() < before - 5;
  });
  EXPECT_LT(boxOf(flipped, isRed).center().y(), before - 5)
    << "the shown line is mirrored (screenshots/custblockgrips-flipped.png)";

  xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
  typeLine(QStringLiteral("_U"));
  EXPECT_EQ(lastReport(QStringLiteral("flipped")), QStringLiteral("flipped no")) << errors().toStdString();
}

TEST_F(CustBlockGripsScreenTest, DraggingThePointGripMovesTheLineAndTheSavedDrawingKeepsIt)
{
  if (!screenReady())
    return;
  ASSERT_TRUE(startWithBlock()) << "the reference is not shown (screenshots/custblockgrips.png)\n"
                                << errors().toStdString();
  // Select, pick the point parameter's grip at the line's right end, drop it 40 pixels higher.
  moveTo(at(5, 0));
  press();
  const QPoint grip = at(20, 0);
  moveTo(grip);
  press();
  moveTo(grip + QPoint(0, -20));
  moveTo(grip + QPoint(0, -40));
  press();
  moveTo(QPoint(2, 2));
  const int before = line.center().y();
  const QImage moved = waitForShot(QStringLiteral("custblockgrips-dragged"), [&](const QImage& s) {
    const QRect box = boxOf(s, isRed);
    return !box.isEmpty() && box.center().y() < before - 30;
  });
  EXPECT_LT(boxOf(moved, isRed).center().y(), before - 30)
    << "the shown line follows the grip (screenshots/custblockgrips-dragged.png)";
  const double rise = 40 * unitsPerPixel;
  typeLine(QStringLiteral("_SAVEAS"));
  typeLine(QStringLiteral("DXF"));
  typeLine(QStringLiteral("2018"));
  typeLine(file(QStringLiteral("dragged.dxf")));
  QStringList lines;
  for (int i = 0; i < 40 && lines.isEmpty(); ++i) {
    m_program.waitForFinished(250);
    if (QFile::exists(file(QStringLiteral("dragged.dxf"))))
      lines = runEzdxf(R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
for ref in doc.modelspace().query('INSERT'):
    for e in doc.blocks[ref.dxf.name]:
        if e.dxftype() == 'LINE':
            print('%.4f %.4f %.4f %.4f' % (e.dxf.start.x, e.dxf.start.y, e.dxf.end.x, e.dxf.end.y))
)",
                       {file(QStringLiteral("dragged.dxf"))});
  }
  ASSERT_EQ(lines.size(), 1) << lines.join('\n').toStdString() << errors().toStdString();
  const QStringList v = lines[0].split(QLatin1Char(' '));
  ASSERT_EQ(v.size(), 4) << lines[0].toStdString();
  // The move action carried the whole line up with the grip.
  EXPECT_NEAR(v[1].toDouble(), rise, 2 * unitsPerPixel) << lines[0].toStdString();
  EXPECT_NEAR(v[3].toDouble(), rise, 2 * unitsPerPixel) << lines[0].toStdString();
  EXPECT_NEAR(v[2].toDouble() - v[0].toDouble(), 20.0, 1e-6) << lines[0].toStdString();
}

TEST_F(CustBlockGripsScreenTest, AQuarterTurnOfTheRotationGripTurnsTheLineByNinetyDegrees)
{
  if (!screenReady())
    return;
  ASSERT_TRUE(startWithTurnBlock(QStringLiteral("Rotation")))
    << "the reference is not shown (screenshots/custblockgrips-rotation.png)\n" << errors().toStdString();
  // The grip at the line's end goes round the origin to straight above it.
  QImage selected;
  dragGrip(QPointF(20, 0), QPointF(0, 20), &selected);
  // The rotation grip shows as a ring in GRIPDYNCOLOR round its point, drawn by its own callback.
  const QRect ring = boxOf(selected, isDynamicBlue, QRect(at(20, 0) - QPoint(10, 10), QSize(21, 21)));
  EXPECT_GE(ring.width(), 7) << "screenshots/custblockgrips-selected.png";
  EXPECT_LE(std::abs(ring.center().x() - at(20, 0).x()), 2);
  EXPECT_FALSE(isDynamicBlue(selected.pixel(at(20, 0)))) << "a ring, not a filled square";
  const std::vector<double> v = savedLine(QStringLiteral("turned.dxf"));
  ASSERT_EQ(v.size(), 4u) << errors().toStdString();
  const double turn = std::atan2(v[3] - v[1], v[2] - v[0]) * 180.0 / M_PI;
  EXPECT_NEAR(turn, 90.0, 2.0) << v[0] << "," << v[1] << " " << v[2] << "," << v[3];
  EXPECT_NEAR(v[0], 0.0, 1e-3);
  EXPECT_NEAR(v[1], 0.0, 1e-3);
  EXPECT_NEAR(std::hypot(v[2] - v[0], v[3] - v[1]), 20.0, 1e-3);
}

TEST_F(CustBlockGripsScreenTest, APolarGripDraggedStraightUpMovesTheLineStraightUp)
{
  if (!screenReady())
    return;
  ASSERT_TRUE(startWithTurnBlock(QStringLiteral("Polar")))
    << "the reference is not shown (screenshots/custblockgrips-polar.png)\n" << errors().toStdString();
  dragGrip(QPointF(20, 0), QPointF(20, 5));
  const std::vector<double> v = savedLine(QStringLiteral("polar.dxf"));
  ASSERT_EQ(v.size(), 4u) << errors().toStdString();
  const double rise = std::round(5.0 / unitsPerPixel) * unitsPerPixel;
  // Up by the drag, not along it: x stays.
  EXPECT_NEAR(v[0], 0.0, 2 * unitsPerPixel) << v[0] << "," << v[1] << " " << v[2] << "," << v[3];
  EXPECT_NEAR(v[1], rise, 2 * unitsPerPixel);
  EXPECT_NEAR(v[2], 20.0, 2 * unitsPerPixel);
  EXPECT_NEAR(v[3], rise, 2 * unitsPerPixel);
}

TEST_F(CustBlockGripsScreenTest, ARightClickOnTheVisibilityGripOffersTheStatesAndAPickShowsOne)
{
  if (!screenReady())
    return;
  ASSERT_TRUE(startWithBlockOf(QStringLiteral("NORUTESTSTATESBLOCK"), QStringLiteral("states")))
    << "the reference is not shown (screenshots/custblockgrips-states.png)\n" << errors().toStdString();
  moveTo(at(5, 0));
  press();
  moveTo(at(10, 5));
  xdotool({QStringLiteral("click"), QStringLiteral("3")});
  m_program.waitForFinished(800);
  waitForShot(QStringLiteral("custblockgrips-states-menu"), [](const QImage&) { return true; });
  // The second state, "Hidden", hides the line.
  for (const char* key : {"Down", "Down", "Return"}) {
    xdotool({QStringLiteral("key"), QString::fromLatin1(key)});
    m_program.waitForFinished(200);
  }
  // Away from the grip, over the drawing: the reference, still selected, shows without its line.
  moveTo(at(-5, 15));
  const QImage hidden = waitForShot(QStringLiteral("custblockgrips-states-hidden"),
                                    [](const QImage& s) { return boxOf(s, isRed).isEmpty(); });
  EXPECT_TRUE(boxOf(hidden, isRed).isEmpty()) << "screenshots/custblockgrips-states-hidden.png";
  typeLine(QStringLiteral("_SAVEAS"));
  typeLine(QStringLiteral("DXF"));
  typeLine(QStringLiteral("2018"));
  typeLine(file(QStringLiteral("states.dxf")));
  QStringList lines;
  for (int i = 0; i < 40 && lines.isEmpty(); ++i) {
    m_program.waitForFinished(250);
    if (QFile::exists(file(QStringLiteral("states.dxf"))))
      lines = runEzdxf(R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
for ref in doc.modelspace().query('INSERT'):
    shown = [e for e in doc.blocks[ref.dxf.name] if e.dxftype() == 'LINE' and not e.dxf.invisible]
    print('lines shown %d' % len(shown))
)",
                       {file(QStringLiteral("states.dxf"))});
  }
  EXPECT_EQ(lines.join('\n').toStdString(), "lines shown 0") << errors().toStdString();
}
} // namespace
