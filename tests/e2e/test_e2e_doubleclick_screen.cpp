// A double-click on a plain entity as a user makes it on an X server: the shipped customisation's
// double-click action for the class (here LINE) opens the Properties palette on the line, whose
// rows then fill the palette's side of the window.
#include <QImage>
#include <QPoint>

#include <gtest/gtest.h>

#include "support/program/screenrun.h"

namespace noru::test
{
namespace
{
const char* const kDrawing = R"(
import sys, ezdxf
doc = ezdxf.new('R2018')
doc.modelspace().add_line((0, 0), (20, 0), dxfattribs={'color': 2})
doc.saveas(sys.argv[1])
print('made')
)";

bool isYellow(QRgb p) { return qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) < 80; }
// Text of the palette's rows, dark on its light background.
bool isText(QRgb p) { return qRed(p) < 90 && qGreen(p) < 90 && qBlue(p) < 90; }

class DoubleClickScreenTest : public ScreenRunTest
{
protected:
  // The dark pixels of the window's right quarter, towards the top, where the palette's rows show.
  static int textBeside(const QImage& shot)
  {
    int count = 0;
    for (int y = shot.height() / 20; y < shot.height() / 4; ++y)
      for (int x = shot.width() * 3 / 4; x < shot.width() * 93 / 100; ++x)
        if (isText(shot.pixel(x, y)))
          ++count;
    return count;
  }
};

TEST_F(DoubleClickScreenTest, ADoubleClickOnALineOpensThePropertiesPalette)
{
  if (!screenReady())
    return;
  makeDrawing(kDrawing, QStringLiteral("line.dxf"));
  ASSERT_TRUE(startOnScreen({QStringLiteral("-nologo"), QStringLiteral("line.dxf")})) << errors().toStdString();
  const QImage opened =
    waitForShot(QStringLiteral("doubleclick-open"), [](const QImage& s) { return boxOf(s, isYellow).width() > 40; });
  const QRect line = boxOf(opened, isYellow);
  ASSERT_GT(line.width(), 40) << errors().toStdString();
  const int before = textBeside(opened);
  const QPoint at = line.center();
  xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
  m_program.waitForFinished(300);
  xdotool({QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"), QStringLiteral("--delay"),
           QStringLiteral("80"), QStringLiteral("1")});
  m_program.waitForFinished(500);
  xdotool({QStringLiteral("mousemove"), QStringLiteral("2"), QStringLiteral("2")});
  const QImage shown = waitForShot(QStringLiteral("doubleclick-palette"),
                                   [&](const QImage& s) { return textBeside(s) > before + 200; });
  EXPECT_GT(textBeside(shown), before + 200)
    << "the palette shows rows (screenshots/doubleclick-palette.png)\n" << errors().toStdString();
}
} // namespace
} // namespace noru::test
