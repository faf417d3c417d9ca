// Drawing on a sheet after MSPACE in the program on an X server, with real clicks: the window
// picks points through the sheet's own view of paper space, so a line clicked inside the
// viewport is kept where it was clicked and shows there (the picture read back), not moved into
// the model at the paper's coordinates, where the viewport would show it elsewhere or not at all.
#include <QImage>
#include <QPoint>
#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>

#include "support/program/screenrun.h"

namespace noru::test
{
namespace
{
// A magenta square (0,0)..(10,10) in the model, shown on Layout1 by a viewport of 150 x 150
// about (5,5), 40 units high.
const char* const kDrawing = R"(
import sys, ezdxf
doc = ezdxf.new('R2018')
msp = doc.modelspace()
for a, c in (((0, 0), (10, 0)), ((10, 0), (10, 10)), ((10, 10), (0, 10)), ((0, 10), (0, 0))):
    msp.add_line(a, c, dxfattribs={'color': 6})
doc.layouts.get('Layout1').add_viewport(center=(100, 100), size=(150, 150), view_center_point=(5, 5),
                                        view_height=40)
doc.saveas(sys.argv[1])
print('made')
)";

bool isMagenta(QRgb p) { return qRed(p) > 200 && qBlue(p) > 200 && qGreen(p) < 80; }

class SheetViewportScreenTest : public ScreenRunTest
{
protected:
  void clickAt(const QPoint& p)
  {
    xdotool({QStringLiteral("mousemove"), QString::number(p.x() - 4), QString::number(p.y() - 4)});
    m_program.waitForFinished(150);
    xdotool({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y())});
    m_program.waitForFinished(300);
    xdotool({QStringLiteral("click"), QStringLiteral("1")});
    m_program.waitForFinished(500);
  }
};

TEST_F(SheetViewportScreenTest, ALineClickedInsideAViewportAfterMspaceShowsWhereItWasClicked)
{
  if (!screenReady())
    return;
  makeDrawing(kDrawing, QStringLiteral("sheet.dxf"));
  ASSERT_TRUE(startOnScreen({QStringLiteral("-nologo"), QStringLiteral("sheet.dxf")}))
    << errors().toStdString();
  m_program.waitForFinished(1000);
  for (const char* line : {"(setvar \"OSMODE\" 0)", "(setvar \"CTAB\" \"Layout1\")", "_MSPACE"})
    typeLine(QString::fromLatin1(line));
  xdotool({QStringLiteral("mousemove"), QStringLiteral("2"), QStringLiteral("2")});
  // The model's square as the viewport shows it: a tenth of the viewport's 40 units is a
  // quarter of its height, well over 40 pixels.
  const auto square = [](const QImage& s) { return boxOf(s, isMagenta); };
  const QImage shown = waitForShot(QStringLiteral("sheetviewport-open"), [&](const QImage& s) {
    const QRect box = square(s);
    return box.width() > 40 && std::abs(box.width() - box.height()) <= 2;
  });
  const QRect box = square(shown);
  ASSERT_GT(box.width(), 40) << "no square shown (screenshots/sheetviewport-open.png)\n"
                             << errors().toStdString();
  const double unitsPerPixel = 10.0 / (box.width() - 1);
  const auto at = [&](double x, double y) {
    return QPoint(box.left() + int(std::lround(x / unitsPerPixel)),
                  box.bottom() - int(std::lround(y / unitsPerPixel)));
  };
  typeLine(QStringLiteral("_LINE"));
  clickAt(at(2, 3));
  clickAt(at(8, 7));
  xdotool({QStringLiteral("mousemove"), QStringLiteral("2"), QStringLiteral("2")});
  typeLine(QString());
  // Ink along the line, inside the square where nothing else is drawn.
  const auto inkAt = [](const QImage& s, const QPoint& p) {
    return !boxOf(
              s, [](QRgb c) { return qGray(c) < 100; }, QRect(p - QPoint(2, 2), QSize(5, 5)))
              .isEmpty();
  };
  EXPECT_FALSE(inkAt(shown, at(5, 5))) << "screenshots/sheetviewport-open.png";
  const QImage drawn = waitForShot(QStringLiteral("sheetviewport-drawn"), [&](const QImage& s) {
    return inkAt(s, at(3.5, 4)) && inkAt(s, at(5, 5)) && inkAt(s, at(6.5, 6));
  });
  EXPECT_TRUE(inkAt(drawn, at(3.5, 4)) && inkAt(drawn, at(5, 5)) && inkAt(drawn, at(6.5, 6)))
    << "the line is not seen where it was clicked (screenshots/sheetviewport-drawn.png)";
  quitWithoutSaving(QStringLiteral("sheetviewport-quit"));
}
} // namespace
} // namespace noru::test
