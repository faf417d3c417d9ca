// A gradient hatch in a drawing opened in the OpenGL window: its fill is a shell with a colour per
// vertex, blended from the first colour to the second along the gradient's run in both OpenGL
// profiles, where a solid hatch beside it keeps its one colour.
#include <QImage>
#include <QProcess>

#include <gtest/gtest.h>

#include <functional>

#include "support/program/screenrun.h"
#include "support/program/xscreen.h"

namespace noru::test
{
namespace
{
// A gradient from red on the left to blue on the right over a concave L, and a green solid
// hatch below it; a white frame around both.
const char* const kMakeDrawing = R"(
import sys, ezdxf
doc = ezdxf.new('R2018')
msp = doc.modelspace()
h = msp.add_hatch()
h.set_gradient(color1=(255, 0, 0), color2=(0, 0, 255), rotation=0.0, name='LINEAR')
h.paths.add_polyline_path([(0, 20), (100, 20), (100, 40), (30, 40), (30, 70), (0, 70)], is_closed=True)
s = msp.add_hatch(color=3)
s.set_solid_fill(color=3)
s.paths.add_polyline_path([(0, 0), (100, 0), (100, 12), (0, 12)], is_closed=True)
msp.add_lwpolyline([(-5, -5), (105, -5), (105, 75), (-5, 75)], close=True, dxfattribs={'color': 7})
doc.saveas(sys.argv[1])
print('made')
)";

bool isRed(QRgb p) { return qRed(p) > 170 && qBlue(p) < 80 && qGreen(p) < 60; }
bool isBlue(QRgb p) { return qBlue(p) > 170 && qRed(p) < 80 && qGreen(p) < 60; }
// Halfway between: both red and blue, no green.
bool isPurple(QRgb p)
{
  return qRed(p) > 70 && qBlue(p) > 70 && qRed(p) < 190 && qBlue(p) < 190 && qGreen(p) < 40;
}
bool isGreen(QRgb p) { return qGreen(p) > 150 && qRed(p) < 60 && qBlue(p) < 60; }

int countOf(const QImage& shot, const std::function<bool(QRgb)>& wanted, QRect* box = nullptr)
{
  int n = 0;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x)
      if (wanted(shot.pixel(x, y))) {
        ++n;
        if (box)
          *box |= QRect(x, y, 1, 1);
      }
  return n;
}

class GLGradientScreenTest : public ScreenRunTest
{
protected:
  void SetUp() override
  {
    if (screenReady())
      makeDrawing(kMakeDrawing, QStringLiteral("gradient.dxf"));
  }
};
} // namespace

TEST_F(GLGradientScreenTest, AGradientHatchBlendsItsColoursInBothProfiles)
{
  for (const char* profile : {"core", "comp"}) {
    SCOPED_TRACE(profile);
    m_main.clear();
    m_err.clear();
    ASSERT_TRUE(startOnScreen({QStringLiteral("-nologo"), QStringLiteral("-glprofile"),
                               QString::fromLatin1(profile), QStringLiteral("gradient.dxf")}))
      << errors().toStdString();
    const QString name = QStringLiteral("glgradient-%1").arg(QString::fromLatin1(profile));
    const QImage shot = waitForShot(name, [](const QImage& s) {
      return countOf(s, isRed) > 100 && countOf(s, isBlue) > 100 && countOf(s, isPurple) > 100 &&
             countOf(s, isGreen) > 100;
    });
    QRect red, blue, purple, green;
    const int reds = countOf(shot, isRed, &red), blues = countOf(shot, isBlue, &blue),
              purples = countOf(shot, isPurple, &purple), greens = countOf(shot, isGreen, &green);
    ASSERT_GT(reds, 100) << "screenshots/" << name.toStdString() << ".png\n" << errors().toStdString();
    ASSERT_GT(blues, 100) << "screenshots/" << name.toStdString() << ".png";
    ASSERT_GT(purples, 100) << "no blend between the colours (screenshots/" << name.toStdString() << ".png)";
    ASSERT_GT(greens, 100) << "the solid hatch is gone (screenshots/" << name.toStdString() << ".png)";
    // Red at the left, blue at the right, the blend between; the solid hatch below in its colour.
    EXPECT_LT(red.center().x(), purple.center().x());
    EXPECT_LT(purple.center().x(), blue.center().x());
    EXPECT_GT(green.top(), red.bottom() - 2) << "green above the gradient";
    // The L's notch (right of its upright, above its foot) stays empty.
    const QPoint notch((purple.center().x() + blue.right()) / 2, red.top() + (red.height() / 4));
    EXPECT_FALSE(isRed(shot.pixel(notch)) || isBlue(shot.pixel(notch)) || isPurple(shot.pixel(notch)))
      << "the notch at " << notch.x() << "," << notch.y() << " is filled";
    m_program.kill();
    m_program.waitForFinished(5000);
  }
}
} // namespace noru::test
