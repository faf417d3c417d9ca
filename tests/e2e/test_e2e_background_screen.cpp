// The background colours of the Options dialog's Display page on the screen, read back as
// pixels: set by keys and taken by OK, the model colour fills the drawing window at once, a sheet
// shows its paper in the sheet colour, model space shows the model colour again, and a restart
// keeps both, on both OpenGL profiles and the painter device.
#include <QImage>

#include <cstdlib>

#include <gtest/gtest.h>

#include "support/program/screenrun.h"
#include "support/program/xscreen.h"

namespace noru::test
{
namespace
{
const char* const kDrawing = R"(
import sys, ezdxf
doc = ezdxf.new('R2018')
doc.modelspace().add_line((0, 0), (20, 0), dxfattribs={'color': 2})
doc.modelspace().add_line((0, 10), (20, 10), dxfattribs={'color': 2})
doc.blocks.new('MARK').add_line((0, 0), (5, 5), dxfattribs={'color': 2})
doc.modelspace().add_blockref('MARK', (8, 2))
doc.saveas(sys.argv[1])
print('made')
)";

// A second drawing, open while Options is closed.
const char* const kOther = R"(
import sys, ezdxf
doc = ezdxf.new('R2018')
doc.modelspace().add_line((0, 0), (30, 30), dxfattribs={'color': 1})
doc.saveas(sys.argv[1])
print('made')
)";

bool near(QRgb p, int r, int g, int b)
{
  return std::abs(qRed(p) - r) <= 3 && std::abs(qGreen(p) - g) <= 3 && std::abs(qBlue(p) - b) <= 3;
}
// The colours typed into the dialog: #204080 for model space, #806020 for sheets.
bool isModel(QRgb p) { return near(p, 0x20, 0x40, 0x80); }
bool isSheet(QRgb p) { return near(p, 0x80, 0x60, 0x20); }
bool isSurround(QRgb p) { return near(p, 220, 220, 220); }
bool isYellow(QRgb p) { return qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) < 80; }
bool isRed(QRgb p) { return qRed(p) > 200 && qGreen(p) < 80 && qBlue(p) < 80; }

// The window's drawing area, when it is mostly of the colour (with the drawing's yellow lines).
QRect areaOf(const QImage& shot, bool (*colour)(QRgb))
{
  return drawingArea(shot, [colour](QRgb p) { return colour(p) || isYellow(p); });
}
bool fills(const QImage& shot, bool (*colour)(QRgb))
{
  const QRect area = areaOf(shot, colour);
  return area.width() > shot.width() / 3 && area.height() > shot.height() / 3;
}

class BackgroundScreenTest : public ScreenRunTest
{
protected:
  void key(const QString& name)
  {
    xdotool({QStringLiteral("key"), name});
    m_program.waitForFinished(400);
  }
  void type(const QString& text)
  {
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), text});
    m_program.waitForFinished(300);
  }
  QString waitForWindow(const QString& title, bool shown)
  {
    for (int waited = 0; waited < 15000; waited += 250) {
      const QString id = xscreen::windowNamed(title);
      if (id.isEmpty() != shown)
        return shown ? id : QStringLiteral("gone");
      m_program.waitForFinished(250);
    }
    return QString();
  }

  // Model space in the model colour, a sheet whose paper is in the sheet colour on the grey round
  // it (the OpenGL device; the painter device, which draws no paper, shows the sheet's window in
  // the sheet colour), and model space again.
  void switchesShowTheirColours(const ScreenDevice& device)
  {
    const QString name = QString::fromLatin1(device.name);
    const bool painter = !*device.profile;
    typeLine(QStringLiteral("TILEMODE"));
    typeLine(QStringLiteral("0"));
    const QImage sheet = waitForShot(QStringLiteral("background-%1-sheet").arg(name), [&](const QImage& s) {
      if (!areaOf(s, isModel).isEmpty())
        return false;
      if (painter)
        return fills(s, isSheet);
      const QRect surround = boxOf(s, isSurround);
      const QRect paper = boxOf(s, isSheet, surround);
      return surround.width() > s.width() / 3 && paper.width() > 100 && paper.height() > 100;
    });
    EXPECT_TRUE(areaOf(sheet, isModel).isEmpty()) << "the model colour on the sheet";
    if (painter) {
      EXPECT_TRUE(fills(sheet, isSheet)) << "no sheet colour";
    } else {
      const QRect surround = boxOf(sheet, isSurround);
      const QRect paper = boxOf(sheet, isSheet, surround);
      EXPECT_GT(surround.width(), sheet.width() / 3) << "no grey round the paper";
      EXPECT_GT(paper.width(), 100) << "the paper is not in the sheet colour";
      EXPECT_TRUE(surround.contains(paper)) << "the paper is not within the grey round it";
    }
    typeLine(QStringLiteral("TILEMODE"));
    typeLine(QStringLiteral("1"));
    const QImage model = waitForShot(QStringLiteral("background-%1-model-again").arg(name),
                                     [](const QImage& s) { return fills(s, isModel); });
    EXPECT_TRUE(fills(model, isModel)) << "model space did not take its colour back";
    EXPECT_GT(boxOf(model, isYellow, areaOf(model, isModel)).width(), 20) << "the drawing is not shown";
  }
};
} // namespace

// The colours typed into Options on the first device and taken by OK show at once in both open
// drawings; each later start (the other devices) shows them from the profile.
TEST_F(BackgroundScreenTest, TheOptionsBackgroundColoursShowOnEveryDeviceAtEverySwitchAndAfterARestart)
{
  if (!screenReady())
    return;
  makeDrawing(kDrawing, QStringLiteral("lines.dxf"));
  makeDrawing(kOther, QStringLiteral("other.dxf"));
  bool first = true;
  for (const ScreenDevice& device : kScreenDevices) {
    SCOPED_TRACE(device.name);
    const QString name = QString::fromLatin1(device.name);
    ASSERT_TRUE(startOnDevice(device, {QStringLiteral("-nologo")}, file(QStringLiteral("lines.dxf"))))
      << errors().toStdString();
    if (first) {
      // The present look: black model space.
      const QImage black =
        waitForShot(QStringLiteral("background-%1-default").arg(name),
                    [](const QImage& s) { return fills(s, [](QRgb p) { return (p & 0xffffff) == 0; }); });
      ASSERT_TRUE(fills(black, [](QRgb p) { return (p & 0xffffff) == 0; })) << "model space is not black";
      // A second drawing in front: Options changes both.
      for (const char* line : {"SETVAR", "FILEDIA", "0", "_OPEN"})
        typeLine(QString::fromLatin1(line));
      typeLine(file(QStringLiteral("other.dxf")));
      ASSERT_GT(boxOf(waitForShot(QStringLiteral("background-%1-other").arg(name),
                                  [](const QImage& s) { return boxOf(s, isRed).width() > 20; }),
                      isRed)
                  .width(),
                20)
        << "the second drawing is not shown";
      typeLine(QStringLiteral("_OPTIONS"));
      ASSERT_FALSE(waitForWindow(QStringLiteral("Options"), true).isEmpty()) << "no options dialog\n"
                                                                             << errors().toStdString();
      key(QStringLiteral("alt+d"));
      key(QStringLiteral("alt+b"));
      key(QStringLiteral("ctrl+a"));
      type(QStringLiteral("#204080"));
      key(QStringLiteral("alt+k"));
      key(QStringLiteral("ctrl+a"));
      type(QStringLiteral("#806020"));
      key(QStringLiteral("Return"));
      ASSERT_FALSE(waitForWindow(QStringLiteral("Options"), false).isEmpty()) << "OK left the dialog open";
      xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), m_main});
      const QImage other =
        waitForShot(QStringLiteral("background-%1-other-model").arg(name),
                    [](const QImage& s) { return fills(s, [](QRgb p) { return isModel(p) || isRed(p); }); });
      EXPECT_TRUE(fills(other, [](QRgb p) { return isModel(p) || isRed(p); }))
        << "the drawing in front kept black";
      // Closed, it leaves the first drawing in front, which took the colour behind it.
      typeLine(QStringLiteral("_CLOSE"));
      first = false;
    }
    const QImage model = waitForShot(QStringLiteral("background-%1-model").arg(name),
                                     [](const QImage& s) { return fills(s, isModel); });
    ASSERT_TRUE(fills(model, isModel)) << "the model colour does not fill the window";
    switchesShowTheirColours(device);
    if (device.name == kScreenDevices[0].name) {
      // A block editor session leaves model space in its colour.
      typeLine(QStringLiteral("_BEDIT"));
      typeLine(QStringLiteral("MARK"));
      waitForShot(QStringLiteral("background-%1-bedit").arg(name),
                  [](const QImage& s) { return boxOf(s, isYellow).width() > 20; });
      typeLine(QStringLiteral("_BCLOSE"));
      const QImage after = waitForShot(QStringLiteral("background-%1-after-bedit").arg(name),
                                       [](const QImage& s) { return fills(s, isModel); });
      EXPECT_TRUE(fills(after, isModel)) << "the block editor left another colour";
    }
    quitWithoutSaving(QStringLiteral("background-%1-quit").arg(name));
  }
}
} // namespace noru::test
