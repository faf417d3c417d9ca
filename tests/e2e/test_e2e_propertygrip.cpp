// Real clicks, under Xvfb, on the grips that a module loaded with "-ld" gives block references:
// after a click selects the reference, a click on the custom grip runs its click callback; a
// click on the insertion grip drags the reference with the pointer until the next click, and
// Ctrl during a drag turns the grip to its rotate mode. What was saved is read back by ezdxf.
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "support/program/screenrun.h"

namespace
{
using namespace noru::test;

bool isRed(QRgb p) { return qRed(p) > 200 && qRed(p) - qGreen(p) > 80 && qRed(p) - qBlue(p) > 80; }

// A red line of 20 units in a block inserted at the origin, inside a green frame; the module's
// custom grip sits 10 units right of the insertion point, in the middle of the line.
const char* const kMakeReference = R"(
import sys, ezdxf
doc = ezdxf.new('R2018')
block = doc.blocks.new(name='PART')
block.add_line((0, 0), (20, 0), dxfattribs={'color': 1})
msp = doc.modelspace()
msp.add_blockref('PART', (0, 0))
for a, b in (((-10, -10), (30, -10)), ((30, -10), (30, 10)), ((30, 10), (-10, 10)), ((-10, 10), (-10, -10))):
    msp.add_line(a, b, dxfattribs={'color': 3})
doc.saveas(sys.argv[1])
print('made')
)";

class PropertyGripScreenTest : public ScreenRunTest
{
};

TEST_F(PropertyGripScreenTest, AClickOnTheCustomGripOfASelectedReferenceRunsItsCallback)
{
  if (!screenReady())
    return;
  makeDrawing(kMakeReference, QStringLiteral("part.dxf"));
  ASSERT_TRUE(startOnScreen({QStringLiteral("-nologo"), QStringLiteral("-ld"),
                             QStringLiteral("NoruTestPropertyProviders.tx"), QStringLiteral("part.dxf")}))
    << errors().toStdString();
  const QImage shot =
    waitForShot(QStringLiteral("propertygrip"), [](const QImage& s) { return boxOf(s, isRed).width() > 40; });
  const QRect line = boxOf(shot, isRed);
  ASSERT_GT(line.width(), 40) << "the reference is not shown (screenshots/propertygrip.png)\n"
                              << errors().toStdString();
  const int y = line.center().y();
  const int quarter = line.left() + line.width() / 4;
  const int middle = line.left() + line.width() / 2;

  // Unselected, a click there only selects: no callback.
  xdotool({QStringLiteral("mousemove"), QString::number(quarter), QString::number(y)});
  xdotool({QStringLiteral("click"), QStringLiteral("1")});
  xdotool({QStringLiteral("mousemove"), QStringLiteral("2"), QStringLiteral("2")});
  m_program.waitForFinished(800);
  EXPECT_FALSE(errors().contains(QStringLiteral("custom grip clicked")));

  xdotool({QStringLiteral("mousemove"), QString::number(middle), QString::number(y)});
  m_program.waitForFinished(300);
  xdotool({QStringLiteral("click"), QStringLiteral("1")});
  bool clicked = false;
  for (int i = 0; i < 50 && !clicked; ++i) {
    m_program.waitForFinished(200);
    clicked = errors().contains(QRegularExpression(QStringLiteral("noru-test: custom grip clicked on [0-9A-F]+")));
  }
  EXPECT_TRUE(clicked) << errors().toStdString();
}

// The reference's insertion point and rotation as ezdxf reads the drawing.
QStringList insertsOf(const QString& path)
{
  return runEzdxf(R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
for e in doc.modelspace().query('INSERT'):
    print('%.4f %.4f %.4f' % (e.dxf.insert.x, e.dxf.insert.y, e.dxf.rotation))
)",
                  {path});
}

TEST_F(PropertyGripScreenTest, DraggingTheInsertionGripMovesThenCtrlRotatesTheReference)
{
  if (!screenReady())
    return;
  makeDrawing(kMakeReference, QStringLiteral("part.dxf"));
  ASSERT_TRUE(startOnScreen({QStringLiteral("-nologo"), QStringLiteral("-ld"),
                             QStringLiteral("NoruTestPropertyProviders.tx"), QStringLiteral("part.dxf")}))
    << errors().toStdString();
  const QImage shot =
    waitForShot(QStringLiteral("gripdrag"), [](const QImage& s) { return boxOf(s, isRed).width() > 40; });
  const QRect line = boxOf(shot, isRed);
  ASSERT_GT(line.width(), 40) << "the reference is not shown (screenshots/gripdrag.png)\n" << errors().toStdString();
  const double unitsPerPixel = 20.0 / (line.width() - 1);
  const int y = line.center().y();
  const auto moveTo = [this](int x, int y) {
    xdotool({QStringLiteral("mousemove"), QString::number(x), QString::number(y)});
    m_program.waitForFinished(300);
  };
  const auto press = [this] {
    xdotool({QStringLiteral("click"), QStringLiteral("1")});
    m_program.waitForFinished(500);
  };

  // Select, pick the insertion grip at the line's left end, and drop it 60 pixels right and 40 up.
  moveTo(line.left() + line.width() / 4, y);
  press();
  moveTo(line.left(), y);
  press();
  moveTo(line.left() + 30, y - 20);
  moveTo(line.left() + 60, y - 40);
  press();

  // Picked again there, Ctrl turns the grip to rotate: the copy turns towards the pointer, up
  // and to the right, and the click leaves the reference turned by 45 degrees.
  const int gx = line.left() + 60;
  const int gy = y - 40;
  moveTo(gx + 20, gy + 20);
  moveTo(gx, gy);
  press();
  xdotool({QStringLiteral("key"), QStringLiteral("ctrl")});
  m_program.waitForFinished(500);
  moveTo(gx + 40, gy - 40);
  moveTo(gx + 80, gy - 80);
  // The copy reaches on past the pointer, clear of the crosshair and the rubber line.
  const QRect beyond(gx + 100, 0, 400, gy - 100);
  const QImage turning = waitForShot(QStringLiteral("gripdrag-rotating"),
                                     [&](const QImage& s) { return !boxOf(s, isRed, beyond).isEmpty(); });
  EXPECT_TRUE(errors().contains(QStringLiteral("noru-test: dragging preview evaluated")))
    << "the module's preview override hears the copies change\n" << errors().toStdString();
  EXPECT_FALSE(boxOf(turning, isRed, beyond).isEmpty())
    << "the copy follows the rotate mode (screenshots/gripdrag-rotating.png)\n" << errors().toStdString();
  press();

  typeLine(QStringLiteral("_SAVEAS"));
  typeLine(QStringLiteral("DXF"));
  typeLine(QStringLiteral("2018"));
  typeLine(file(QStringLiteral("dragged.dxf")));
  QStringList inserts;
  for (int i = 0; i < 40 && inserts.size() != 1; ++i) {
    m_program.waitForFinished(250);
    if (QFile::exists(file(QStringLiteral("dragged.dxf"))))
      inserts = insertsOf(file(QStringLiteral("dragged.dxf")));
  }
  ASSERT_EQ(inserts.size(), 1) << inserts.join(QLatin1Char('\n')).toStdString() << errors().toStdString();
  const QStringList values = inserts[0].split(QLatin1Char(' '));
  ASSERT_EQ(values.size(), 3) << inserts[0].toStdString();
  EXPECT_NEAR(values[0].toDouble(), 60 * unitsPerPixel, 2 * unitsPerPixel) << inserts[0].toStdString();
  EXPECT_NEAR(values[1].toDouble(), 40 * unitsPerPixel, 2 * unitsPerPixel) << inserts[0].toStdString();
  EXPECT_NEAR(values[2].toDouble(), 45.0, 1.0) << "Ctrl turned the grip to rotate: " << inserts[0].toStdString();
}
} // namespace
