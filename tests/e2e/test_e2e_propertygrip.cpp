// A real click, under Xvfb, on the custom grip that a module loaded with "-ld" adds to block
// references: after a click selects the reference, a click on the grip runs the grip's click
// callback in the running program.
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
} // namespace
