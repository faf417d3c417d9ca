// A block edited while another layer is current, under Xvfb: the block's layer-0 lines (by layer)
// and its by-block line show in layer 0's white in the block editor, not in the current layer's
// green, and the session's end leaves the drawing as it was.
#include <QImage>

#include <gtest/gtest.h>

#include "support/program/screenrun.h"

namespace
{
using namespace noru::test;

bool isGreen(QRgb p) { return qGreen(p) > 150 && qGreen(p) - qRed(p) > 80 && qGreen(p) - qBlue(p) > 80; }
bool isWhite(QRgb p) { return qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) > 200; }
bool isBlack(QRgb p) { return qRed(p) < 8 && qGreen(p) < 8 && qBlue(p) < 8; }

class BlockEditorColoursScreenTest : public ScreenRunTest
{};

TEST_F(BlockEditorColoursScreenTest, TheBlocksLayerZeroEntitiesShowInLayerZerosColourNotTheCurrentLayers)
{
  if (!screenReady())
    return;
  makeDrawing(R"(
import sys, ezdxf
doc = ezdxf.new('R2018')
doc.layers.add('Walls', color=3)
doc.header['$CLAYER'] = 'Walls'
door = doc.blocks.new('Door')
for a, b in (((0, 0), (10, 0)), ((0, 5), (10, 5))):
    door.add_line(a, b, dxfattribs={'layer': '0'})
door.add_line((10, 0), (10, 5), dxfattribs={'layer': '0', 'color': 0})
doc.saveas(sys.argv[1])
print('made')
)",
              QStringLiteral("door.dxf"));
  ASSERT_TRUE(startOnScreen({QStringLiteral("-nologo"), QStringLiteral("door.dxf")}))
    << errors().toStdString();
  m_program.waitForFinished(1000);
  typeLine(QStringLiteral("_BEDIT"));
  typeLine(QStringLiteral("Door"));
  xdotool({QStringLiteral("mousemove"), QStringLiteral("2"), QStringLiteral("2")});
  const QImage shot = waitForShot(QStringLiteral("blockeditorcolours-session"), [](const QImage& s) {
    const QRect area = drawingArea(s, [](QRgb p) { return isBlack(p) || isWhite(p) || isGreen(p); });
    return boxOf(s, isWhite, area).width() > 100 || boxOf(s, isGreen, area).width() > 100;
  });
  const QRect area = drawingArea(shot, [](QRgb p) { return isBlack(p) || isWhite(p) || isGreen(p); });
  ASSERT_GT(area.width(), 200) << "no drawing area (screenshots/blockeditorcolours-session.png)";
  EXPECT_GT(boxOf(shot, isWhite, area).width(), 100)
    << "Door's lines are not shown in white (screenshots/blockeditorcolours-session.png)";
  EXPECT_TRUE(boxOf(shot, isGreen, area).isEmpty())
    << "Door's lines took the current layer's green (screenshots/blockeditorcolours-session.png)";
  typeLine(QStringLiteral("_BCLOSE"));
  quitWithoutSaving(QStringLiteral("blockeditorcolours-quit"));
}
} // namespace
