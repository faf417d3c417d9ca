// Materials through the program on an X server: a line whose material overrides its diffuse
// colour, selected by a click, is drawn by the tracker pass with the renderer's traits naming the
// material, and the material renderer applies it (NORU_RENDER_TRACE says so).
#include <QImage>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include "support/program/screenrun.h"
#include "support/program/xscreen.h"

namespace noru::test
{
namespace
{
// A red line with the material "Brick" (diffuse overridden with true colour 0x204060) and a
// green one without a material.
const char* const kMakeDrawing = R"(
import sys, ezdxf
doc = ezdxf.new('R2018')
mat = doc.materials.new('Brick')
mat.dxf.diffuse_color_method = 1
mat.dxf.diffuse_color_factor = 0.5
mat.dxf.diffuse_color_value = 0xC2204060 - (1 << 32)
msp = doc.modelspace()
msp.add_line((0, 0), (100, 40), dxfattribs={'color': 1, 'material_handle': mat.dxf.handle})
msp.add_line((0, 60), (100, 60), dxfattribs={'color': 3})
doc.saveas(sys.argv[1])
print('made')
)";

bool isRed(QRgb p) { return qRed(p) > 200 && qRed(p) - qGreen(p) > 80 && qRed(p) - qBlue(p) > 80; }

class GLMaterialScreenTest : public ScreenRunTest
{
protected:
  void SetUp() override
  {
    if (screenReady())
      makeDrawing(kMakeDrawing, QStringLiteral("brick.dxf"));
  }
  int applied() { return errors().count(QStringLiteral("noru: material Brick applied")); }
};
} // namespace

TEST_F(GLMaterialScreenTest, SelectingALineWithAMaterialAppliesTheMaterial)
{
  for (const char* profile : {"core", "comp"}) {
    SCOPED_TRACE(profile);
    m_main.clear();
    m_err.clear();
    ASSERT_TRUE(startOnScreen({QStringLiteral("-nologo"), QStringLiteral("-glprofile"),
                               QString::fromLatin1(profile), QStringLiteral("brick.dxf")}))
      << errors().toStdString();
    QPoint at;
    const QImage shot = waitForShot(QStringLiteral("glmaterial-open"), [&](const QImage& s) {
      for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
          if (isRed(s.pixel(x, y))) {
            at = QPoint(x, y);
            return true;
          }
      return false;
    });
    ASSERT_FALSE(at.isNull()) << "the line did not show (screenshots/glmaterial-open.png)\n"
                              << errors().toStdString();
    const int before = applied();
    ASSERT_TRUE(
      xscreen::xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())}));
    ASSERT_TRUE(xscreen::xdotool({QStringLiteral("click"), QStringLiteral("1")}));
    xscreen::xdotool({QStringLiteral("mousemove"), QStringLiteral("2"), QStringLiteral("2")});
    bool highlighted = false;
    for (int waited = 0; waited < 10000 && !(highlighted && applied() > before); waited += 250) {
      m_program.waitForFinished(250);
      highlighted =
        errors().contains(QRegularExpression(QStringLiteral("GL tracker pass \\d+: 1 highlighted")));
    }
    EXPECT_TRUE(highlighted) << "no tracker pass drew the selected line\n" << errors().toStdString();
    EXPECT_GT(applied(), before) << "the selected line's material was not applied\n"
                                 << errors().toStdString();
    EXPECT_FALSE(errors().contains(QStringLiteral("material  applied"))) << "a material without its name";
    m_program.kill();
    m_program.waitForFinished(5000);
  }
}
} // namespace noru::test
