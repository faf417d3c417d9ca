// Placing a model view on a sheet in the running program on an X server (label gl), worked with
// xdotool's real pointer and keys. The sheet set "S" with the sheet "Plan" (Layout1 of sheet.dxf)
// is opened in the palette by typing SSMATTACHDST and its path; the model view "Wide" of site.dxf
// (100 by 60 units) is handed over as the palette's "Place on Sheet" hands it (the test add-in's
// NORUTESTPENDMODEL) and _SSMPLACEONSHEET is typed as the palette sends it. While "Specify
// insertion point" is asked, the view's frame follows the pointer with its lower-left corner at
// it, as large as a red rectangle of 100 by 60 drawn on the sheet (on the OpenGL devices, which
// show the sheet); the right-click scale menu's
// 1:2 halves it at once; the click places a viewport of 50 by 30 where the frame was (the sheet
// saved with _SAVEAS and read back by ezdxf). On the OpenGL device in both profiles and on the
// painter device.
#include <QFile>
#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QRect>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "support/program/screenrun.h"
#include "support/program/xscreen.h"

namespace noru::test
{
namespace
{
bool isDark(QRgb p) { return qRed(p) < 110 && qGreen(p) < 110 && qBlue(p) < 110; }
bool isRed(QRgb p) { return qRed(p) > 180 && qGreen(p) < 90 && qBlue(p) < 90; }
bool isPaper(QRgb p) { return qRed(p) > 235 && qGreen(p) > 235 && qBlue(p) > 235; }

const char* const kPlacedViewports =
  "import sys, ezdxf\n"
  "d = ezdxf.readfile(sys.argv[1])\n"
  "for vp in d.layout('Layout1').query('VIEWPORT'):\n"
  "    if not vp.has_extension_dict: continue\n"
  "    if vp.get_extension_dict().get('ASDK_XREC_VIEWS') is None: continue\n"
  "    c = vp.dxf.center\n"
  "    print('%g %g %.3f %.3f' % (vp.dxf.width, vp.dxf.height,"
  " c[0] - vp.dxf.width / 2, c[1] - vp.dxf.height / 2))\n";

class SheetViewPlaceScreenTest : public ScreenRunTest, public ::testing::WithParamInterface<ScreenDevice>
{};

// The pointer at two places and then the scale changed: each shot shows the frame's top and right
// edges (its bottom and left ones lie on the cross-hair) 100 by 60 sheet units large, or half of
// that at 1:2, with the first place clear once the pointer has left it.
TEST_P(SheetViewPlaceScreenTest, TheViewsFrameFollowsThePointerAtItsScaleAndIsPlacedThere)
{
  if (!screenReady())
    return;
  const ScreenDevice& device = GetParam();
  const QString name = QLatin1String(device.name);
  const QStringList view = runEzdxf("import sys, ezdxf\n"
                                    "d = ezdxf.new('R2018')\n"
                                    "d.modelspace().add_line((0, 0), (100, 60))\n"
                                    "v = d.views.new('Wide')\n"
                                    "v.dxf.center = (50, 30)\n"
                                    "v.dxf.height = 60\n"
                                    "v.dxf.width = 100\n"
                                    "d.saveas(sys.argv[1])\n"
                                    "print(v.dxf.handle)\n",
                                    {file(QStringLiteral("site.dxf"))});
  ASSERT_EQ(view.size(), 1) << view.join('\n').toStdString();
  makeDrawing("import sys, ezdxf\n"
              "s = ezdxf.new('R2018')\n"
              "s.layout('Layout1').add_lwpolyline([(0, 0), (100, 0), (100, 60), (0, 60)], close=True,"
              " dxfattribs={'color': 1})\n"
              "s.saveas(sys.argv[1])\n"
              "print('made')\n",
              QStringLiteral("sheet.dxf"));
  const QString dst = file(QStringLiteral("S.dst"));
  runBatch(QStringLiteral("NoruTestSheetPlace.tx"),
           ("NORUTESTADDSHEET\n" + dst + "\n*\nLayout1\nPlan\nA-1\n").toUtf8(), QStringLiteral("sheet.dxf"));
  if (HasFatalFailure())
    return;
  ASSERT_TRUE(QFile::exists(dst));

  ASSERT_TRUE(startOnDevice(
    device, {QStringLiteral("-nologo"), QStringLiteral("-ld"), QStringLiteral("NoruTestSheetPlace.tx")},
    file(QStringLiteral("sheet.dxf"))))
    << errors().toStdString();
  typeLine(QStringLiteral("SSMATTACHDST"));
  typeLine(dst);
  m_program.waitForFinished(1000);
  xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), m_main});
  for (const char* line : {"TILEMODE", "0", "_ZOOM", "W", "-50,-50", "350,250"})
    typeLine(QString::fromLatin1(line));

  // Where the sheet's points are on the screen: the OpenGL device shows the sheet, and the red
  // rectangle on it; the painter device shows paper space's trackers without the sheet over a
  // picture in the sheet colour (white unless set, so dark trackers), where the zoomed window is
  // the reference.
  const bool painter = !*device.profile;
  const auto ink = isDark;
  QPoint origin;
  double perUnit = 0.0;
  waitForShot(QStringLiteral("sheetviewplace-%1-sheet").arg(name), [&](const QImage& s) {
    if (painter) {
      const QRect area = drawingArea(s, isPaper);
      perUnit = std::min(area.width() / 400.0, area.height() / 300.0);
      origin = QPoint(static_cast<int>(std::lround(area.center().x() - 150 * perUnit)),
                      static_cast<int>(std::lround(area.center().y() + 100 * perUnit)));
    } else {
      const QRect reference = boxOf(s, isRed, drawingArea(s, isPaper));
      perUnit = (reference.right() - reference.left()) / 100.0;
      origin = QPoint(reference.left(), reference.bottom());
    }
    return perUnit > 0.6;
  });
  ASSERT_GT(perUnit, 0.6) << "no sheet in sight; see screenshots/sheetviewplace-" << device.name
                          << "-sheet.png";
  const auto onScreen = [&](double x, double y) {
    return QPoint(static_cast<int>(std::lround(origin.x() + x * perUnit)),
                  static_cast<int>(std::lround(origin.y() - y * perUnit)));
  };
  const double width = 100 * perUnit, height = 60 * perUnit;

  typeLine(QStringLiteral("NORUTESTPENDMODEL"));
  typeLine(file(QStringLiteral("site.dxf")));
  typeLine(view.front());
  typeLine(QStringLiteral("_SSMPLACEONSHEET"));

  // Right of and above each place, half as far again as the frame reaches: its edges and nothing
  // beyond. The second place lies left of and below the first one's box.
  const QPoint first = onScreen(150, 140), second = onScreen(30, 80);
  const auto around = [&](const QPoint& p) {
    return QRect(p.x(), p.y() - static_cast<int>(height * 1.5), static_cast<int>(width * 1.5),
                 static_cast<int>(height * 1.5) + 1);
  };
  const auto frameOf = [&](const QImage& s, const QPoint& p) { return previewLines(s, p, around(p), ink); };
  const auto isFrame = [&](const PreviewLines& lines, const QPoint& p, double scale) {
    return lines.horizontal == 1 && lines.vertical == 1 &&
           std::abs(lines.box.right() - p.x() - width * scale) <= 3 &&
           std::abs(p.y() - lines.box.top() - height * scale) <= 3;
  };
  const auto told = [&](const PreviewLines& lines, const QPoint& p, const char* shot) {
    return std::to_string(lines.horizontal) + " row lines, " + std::to_string(lines.vertical) +
           " column lines, " + std::to_string(lines.box.right() - p.x()) + " by " +
           std::to_string(p.y() - lines.box.top()) + " pixels for " + std::to_string(std::lround(width)) +
           " by " + std::to_string(std::lround(height)) + " wanted" + "; see screenshots/sheetviewplace-" +
           device.name + "-" + shot + ".png";
  };

  movePointer(first);
  const QImage atFirst = waitForShot(QStringLiteral("sheetviewplace-%1-first").arg(name),
                                     [&](const QImage& s) { return isFrame(frameOf(s, first), first, 1.0); });
  EXPECT_TRUE(isFrame(frameOf(atFirst, first), first, 1.0)) << told(frameOf(atFirst, first), first, "first");

  movePointer(second);
  const QImage atSecond =
    waitForShot(QStringLiteral("sheetviewplace-%1-second").arg(name), [&](const QImage& s) {
      return isFrame(frameOf(s, second), second, 1.0) && frameOf(s, first).horizontal == 0;
    });
  EXPECT_TRUE(isFrame(frameOf(atSecond, second), second, 1.0))
    << told(frameOf(atSecond, second), second, "second");
  EXPECT_EQ(frameOf(atSecond, first).horizontal, 0) << "the frame stayed at the first place";
  EXPECT_EQ(frameOf(atSecond, first).vertical, 0) << "the frame stayed at the first place";

  // The scale menu at the pointer: the sheet's scale 1:1 first, then the standard ones from 1:2;
  // chosen with the keys, the frame halves where the pointer rests.
  const int windows = xscreen::windowsOfProcess(m_program.processId()).size();
  xdotool({QStringLiteral("click"), QStringLiteral("3")});
  const auto menuShown = [&] { return xscreen::windowsOfProcess(m_program.processId()).size() > windows; };
  for (int waited = 0; waited < 10000 && !menuShown(); waited += 250)
    m_program.waitForFinished(250);
  m_program.waitForFinished(300);
  xscreen::grab(m_shots, QStringLiteral("sheetviewplace-%1-menu").arg(name));
  ASSERT_TRUE(menuShown()) << "no scale menu at the right click; see screenshots/sheetviewplace-"
                           << device.name << "-menu.png";
  for (const char* key : {"Down", "Down", "Return"})
    xdotool({QStringLiteral("key"), QString::fromLatin1(key)});
  const QImage rescaled =
    waitForShot(QStringLiteral("sheetviewplace-%1-rescaled").arg(name),
                [&](const QImage& s) { return isFrame(frameOf(s, second), second, 0.5); });
  EXPECT_TRUE(isFrame(frameOf(rescaled, second), second, 0.5))
    << told(frameOf(rescaled, second), second, "rescaled");

  xdotool({QStringLiteral("click"), QStringLiteral("1")});
  m_program.waitForFinished(1000);
  saveAs(QStringLiteral("placed.dxf"));
  quitWithoutSaving(QStringLiteral("sheetviewplace-%1-quit").arg(name));
  if (HasFatalFailure())
    return;

  // The viewport where the frame was: its lower-left corner at the pointer, to a pixel or two.
  const QStringList placed = runEzdxf(kPlacedViewports, {file(QStringLiteral("placed.dxf"))});
  ASSERT_EQ(placed.size(), 1) << placed.join('\n').toStdString() << errors().toStdString();
  const QStringList values = placed.front().split(QLatin1Char(' '));
  ASSERT_EQ(values.size(), 4) << placed.front().toStdString();
  EXPECT_EQ(values[0], QStringLiteral("50"));
  EXPECT_EQ(values[1], QStringLiteral("30"));
  // The painter device's reference is the zoomed window, found to a few pixels.
  const double tolerance = 5.0 / perUnit;
  EXPECT_NEAR(values[2].toDouble(), (second.x() - origin.x()) / perUnit, tolerance)
    << placed.front().toStdString();
  EXPECT_NEAR(values[3].toDouble(), (origin.y() - second.y()) / perUnit, tolerance)
    << placed.front().toStdString();
}
INSTANTIATE_TEST_SUITE_P(Devices, SheetViewPlaceScreenTest, ::testing::ValuesIn(kScreenDevices),
                         [](const ::testing::TestParamInfo<ScreenDevice>& info) {
                           return std::string(info.param.name);
                         });
} // namespace
} // namespace noru::test
