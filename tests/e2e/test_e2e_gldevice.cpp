// The OpenGL display device through the program on an X server: a paper layout made current
// shows its sheet, its own entities and the model space its viewport frames. Keys come from
// xdotool; what the device composed is traced on standard error.
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>

#include "support/paths.h"
#include "support/program/screenrun.h"
#include "support/program/xscreen.h"

namespace noru::test
{
namespace
{
// Model space: a red line the viewport frames and a blue one far outside its view. The layout:
// an A3 sheet with 10 mm margins, a viewport of 200 x 120 at (150, 140) looking at (50, 25)
// with 80 model units over its height (1.5 sheet units a model unit), and a green line of 140 on
// the sheet right of the viewport.
const char* const kMakeSheet = R"(
import sys, ezdxf
doc = ezdxf.new('R2018')
msp = doc.modelspace()
msp.add_line((0, 0), (100, 50), dxfattribs={'color': 1})
msp.add_line((300, 0), (400, 0), dxfattribs={'color': 5})
psp = doc.layout('Layout1')
psp.page_setup(size=(420, 297), margins=(10, 10, 10, 10), units='mm')
psp.add_viewport(center=(150, 140), size=(200, 120), view_center_point=(50, 25), view_height=80)
psp.add_line((250, 40), (390, 40), dxfattribs={'color': 3})
doc.saveas(sys.argv[1])
print('made')
)";

// A second drawing: a green circle.
const char* const kMakeCircle = R"(
import sys, ezdxf
doc = ezdxf.new('R2018')
doc.modelspace().add_circle((0, 0), 10, dxfattribs={'color': 3})
doc.saveas(sys.argv[1])
print('made')
)";

// The preview of a drawing file as ezdxf's tag reader finds it: "bmp WIDTH HEIGHT BITS" when
// the THUMBNAILIMAGE section holds a whole bitmap (info header, palette and every row), else
// what is wrong; then "entities N" as ezdxf reads the drawing.
const char* const kReadPreview = R"(
import sys, struct, ezdxf
from ezdxf.lldxf.tagger import ascii_tags_loader
tags = list(ascii_tags_loader(open(sys.argv[1], encoding='utf-8', errors='replace')))
data, inside, count = b'', False, None
for i, t in enumerate(tags):
    if t.code == 2 and t.value == 'THUMBNAILIMAGE' and tags[i - 1].value == 'SECTION':
        inside = True
    elif inside and t.code == 0:
        break
    elif inside and t.code == 90:
        count = int(t.value)
    elif inside and t.code == 310:
        data += bytes.fromhex(t.value)
if not inside:
    print('no preview')
elif count != len(data) or len(data) < 40:
    print('preview of %d bytes, counted %s' % (len(data), count))
else:
    size, w, h, planes, bits, compression, _, _, _, colours, _ = struct.unpack('<IiiHHIIiiII', data[:40])
    if colours == 0 and bits <= 8:
        colours = 1 << bits
    row = (bits * w + 31) // 32 * 4
    need = size + 4 * colours + row * abs(h)
    if size != 40 or planes != 1 or compression != 0 or len(data) < need:
        print('no bitmap: header %d, planes %d, compression %d, %d of %d bytes' % (size, planes, compression, len(data), need))
    else:
        print('bmp %d %d %d' % (w, abs(h), bits))
print('entities %d' % len(ezdxf.readfile(sys.argv[1]).modelspace()))
)";

bool isRed(QRgb p) { return qRed(p) > 200 && qRed(p) - qGreen(p) > 80 && qRed(p) - qBlue(p) > 80; }
bool isGreen(QRgb p) { return qGreen(p) > 150 && qGreen(p) - qRed(p) > 80 && qGreen(p) - qBlue(p) > 80; }
bool isBlue(QRgb p) { return qBlue(p) > 200 && qBlue(p) - qRed(p) > 80 && qBlue(p) - qGreen(p) > 80; }
bool isSheet(QRgb p) { return qRed(p) == 255 && qGreen(p) == 255 && qBlue(p) == 255; }
bool isSurround(QRgb p) { return qRed(p) == 220 && qGreen(p) == 220 && qBlue(p) == 220; }

class GLDeviceScreenTest : public ScreenRunTest
{
protected:
  void SetUp() override { screenReady(); }
  // Starts the program on the drawings and waits for its main window.
  bool open(const QStringList& drawings)
  {
    return startOnScreen(QStringList{QStringLiteral("-nologo")} + drawings);
  }
};
} // namespace

TEST_F(GLDeviceScreenTest, APaperLayoutShowsItsSheetItsEntitiesAndTheModelItsViewportFrames)
{
  makeDrawing(kMakeSheet, QStringLiteral("sheet.dxf"));
  ASSERT_TRUE(open({QStringLiteral("sheet.dxf")})) << errors().toStdString();
  const auto wide = [](const std::function<bool(QRgb)>& colour) {
    return [colour](const QImage& shot) { return boxOf(shot, colour).width() > 20; };
  };
  const QImage model = waitForShot(QStringLiteral("gldevice-model"), [&](const QImage& shot) {
    return wide(isRed)(shot) && wide(isBlue)(shot);
  });
  ASSERT_GT(boxOf(model, isRed).width(), 20) << "model space not shown (screenshots/gldevice-model.png)\n"
                                             << errors().toStdString();

  typeLine(QStringLiteral("TILEMODE"));
  typeLine(QStringLiteral("0"));
  const QImage sheet = waitForShot(QStringLiteral("gldevice-sheet"), [&](const QImage& shot) {
    return wide(isGreen)(shot) && wide(isRed)(shot) && boxOf(shot, isBlue).isEmpty();
  });
  const QRect green = boxOf(sheet, isGreen);
  const QRect red = boxOf(sheet, isRed);
  ASSERT_GT(green.width(), 20) << "no sheet line (screenshots/gldevice-sheet.png)\n"
                               << errors().toStdString();
  ASSERT_GT(red.width(), 20) << "no model line in the viewport (screenshots/gldevice-sheet.png)";
  EXPECT_TRUE(boxOf(sheet, isBlue).isEmpty()) << "model space outside the viewport's frame shows";
  // On the sheet the model line is 150 long against the sheet line's 140, half as high as wide,
  // and left of the sheet line, which lies below it.
  const double ratio = static_cast<double>(red.width()) / green.width();
  EXPECT_GT(ratio, 0.95) << red.width() << " vs " << green.width();
  EXPECT_LT(ratio, 1.2) << red.width() << " vs " << green.width();
  EXPECT_NEAR(static_cast<double>(red.height()) / red.width(), 0.5, 0.08);
  EXPECT_LT(red.right(), green.left());
  EXPECT_GT(green.top(), red.bottom());
  // The sheet under the lines, the surround round it.
  const QRect paper = boxOf(sheet, isSheet);
  EXPECT_TRUE(paper.contains(red) && paper.contains(green))
    << "sheet " << paper.width() << "x" << paper.height();
  EXPECT_FALSE(boxOf(sheet, isSurround).isEmpty()) << "no surround round the sheet";
  EXPECT_TRUE(
    errors().contains(QStringLiteral("noru: paper layout \"Layout1\": sheet drawn, 1 viewports drawn")))
    << m_err.toStdString();

  // Back in model space the model's own view comes back, the sheet's entities go.
  typeLine(QStringLiteral("TILEMODE"));
  typeLine(QStringLiteral("1"));
  const QImage again = waitForShot(QStringLiteral("gldevice-modelagain"), [&](const QImage& shot) {
    return wide(isBlue)(shot) && boxOf(shot, isGreen).isEmpty();
  });
  EXPECT_EQ(boxOf(again, isRed), boxOf(model, isRed)) << "screenshots/gldevice-modelagain.png";
  EXPECT_TRUE(boxOf(again, isGreen).isEmpty());
}
TEST_F(GLDeviceScreenTest, MovingThePointerCopiesTheViewsPictureWithoutDrawingTheDrawingAgain)
{
  makeDrawing(kMakeSheet, QStringLiteral("sheet.dxf"));
  ASSERT_TRUE(open({QStringLiteral("sheet.dxf")})) << errors().toStdString();
  const QImage model = waitForShot(QStringLiteral("gldevice-picture"), [](const QImage& shot) {
    return boxOf(shot, isRed).width() > 20 && boxOf(shot, isBlue).width() > 20;
  });
  const QRect red = boxOf(model, isRed);
  ASSERT_GT(red.width(), 20) << "model space not shown (screenshots/gldevice-picture.png)\n"
                             << errors().toStdString();
  // Repaints for the cross-hair: the view stays as it is.
  for (int i = 0; i < 6; ++i) {
    xdotool(
      {QStringLiteral("mousemove"), QString::number(red.left() + 10 * i), QString::number(red.top() - 30)});
    m_program.waitForFinished(300);
  }
  const QImage moved = waitForShot(QStringLiteral("gldevice-picturemoved"), [&](const QImage& shot) {
    return boxOf(shot, isRed) == red && errors().count(QStringLiteral("noru: view picture kept")) >= 3;
  });
  EXPECT_EQ(boxOf(moved, isRed), red) << "screenshots/gldevice-picturemoved.png";
  const QString trace = errors();
  EXPECT_GE(trace.count(QStringLiteral("noru: view picture kept")), 3) << trace.toStdString();
  // After the last pass that drew the drawing, compositions only copied its picture.
  const int lastPass = trace.lastIndexOf(QStringLiteral("noru: render pass"));
  ASSERT_GE(lastPass, 0) << trace.toStdString();
  EXPECT_GE(trace.mid(lastPass).count(QStringLiteral("noru: view picture kept")), 3) << trace.toStdString();
}
TEST_F(GLDeviceScreenTest, AWindowBehindAMaximizedDrawingPaintsNothing)
{
  makeDrawing(kMakeSheet, QStringLiteral("behind.dxf"));
  makeDrawing(kMakeCircle, QStringLiteral("front.dxf"));
  // The second drawing opens maximized over the first, as the first was.
  ASSERT_TRUE(open({QStringLiteral("behind.dxf"), QStringLiteral("front.dxf")})) << errors().toStdString();
  const QImage shot = waitForShot(QStringLiteral("gldevice-front"), [](const QImage& shot) {
    return boxOf(shot, isGreen).width() > 20 && boxOf(shot, isRed).isEmpty();
  });
  ASSERT_GT(boxOf(shot, isGreen).width(), 20)
    << "the front drawing not shown (screenshots/gldevice-front.png)\n"
    << errors().toStdString();
  EXPECT_TRUE(boxOf(shot, isRed).isEmpty()) << "the drawing behind shows";
  // Repaints of the front window for the cross-hair.
  for (int i = 0; i < 4; ++i) {
    xdotool({QStringLiteral("mousemove"), QString::number(300 + 15 * i), QString::number(300)});
    m_program.waitForFinished(300);
  }
  m_program.waitForFinished(1000);
  const QString trace = errors();
  const QString behind = QStringLiteral("behind.dxf\"");
  const QString front = QStringLiteral("front.dxf\"");
  // A covered window draws nothing: with the program's shared contexts Qt does not ask it to
  // paint, and where it would (a context made again while covered) the window's guard refuses,
  // saying so. Either way, once the front drawing composed, the one behind composed nothing more,
  // and the front one composed nothing before the last picture of the one it came over.
  const QStringList lines = trace.split(QLatin1Char('\n'));
  int firstFront = -1, lastBehind = -1;
  for (int i = 0; i < lines.size(); ++i) {
    if (!lines[i].startsWith(QStringLiteral("noru: GL composition")))
      continue;
    if (lines[i].endsWith(front) && firstFront < 0)
      firstFront = i;
    if (lines[i].endsWith(behind))
      lastBehind = i;
  }
  ASSERT_GE(firstFront, 0) << trace.toStdString();
  EXPECT_GE(lastBehind, 0) << "the first drawing never composed\n" << trace.toStdString();
  EXPECT_LT(lastBehind, firstFront) << trace.toStdString();
  EXPECT_GE(trace.count(front), 3) << trace.toStdString();
}
TEST_F(GLDeviceScreenTest, ASaveFromTheWindowWritesItsPictureAsTheDrawingsPreview)
{
  makeDrawing(kMakeSheet, QStringLiteral("saved.dxf"));
  ASSERT_EQ(runEzdxf(kReadPreview, {file(QStringLiteral("saved.dxf"))}).value(0),
            QStringLiteral("no preview"));
  ASSERT_TRUE(open({QStringLiteral("saved.dxf")})) << errors().toStdString();
  const QImage shot = waitForShot(QStringLiteral("gldevice-saved"),
                                  [](const QImage& shot) { return boxOf(shot, isRed).width() > 20; });
  ASSERT_GT(boxOf(shot, isRed).width(), 20) << "screenshots/gldevice-saved.png\n" << errors().toStdString();
  const QDateTime before = QFileInfo(file(QStringLiteral("saved.dxf"))).lastModified();
  typeLine(QStringLiteral("_QSAVE"));
  QStringList preview;
  for (int waited = 0; waited < 15000; waited += 250) {
    m_program.waitForFinished(250);
    if (QFileInfo(file(QStringLiteral("saved.dxf"))).lastModified() == before)
      continue;
    preview = runEzdxf(kReadPreview, {file(QStringLiteral("saved.dxf"))});
    if (preview.value(0).startsWith(QStringLiteral("bmp")))
      break;
  }
  ASSERT_EQ(preview.size(), 2) << preview.join('\n').toStdString() << "\n" << errors().toStdString();
  EXPECT_EQ(preview.value(1), QStringLiteral("entities 2"));
  const QStringList bmp = preview.value(0).split(QLatin1Char(' '));
  ASSERT_EQ(bmp.size(), 4) << preview.value(0).toStdString();
  EXPECT_EQ(bmp[0], QStringLiteral("bmp"));
  EXPECT_EQ(bmp[3], QStringLiteral("8")) << "256 colours";
  EXPECT_EQ(bmp[1].toInt() % 4, 0) << preview.value(0).toStdString();
  // The window's aspect, as the compositions of its pictures give it.
  const QString trace = errors();
  const QRegularExpression composed(QStringLiteral("noru: GL composition \\d+: (\\d+)x(\\d+),"));
  QRegularExpressionMatch last;
  for (auto it = composed.globalMatch(trace); it.hasNext();)
    last = it.next();
  ASSERT_TRUE(last.hasMatch()) << trace.toStdString();
  const double window = last.captured(1).toDouble() / last.captured(2).toDouble();
  const double picture = bmp[1].toDouble() / bmp[2].toDouble();
  EXPECT_NEAR(picture, window, 0.03) << preview.value(0).toStdString() << " for a window of "
                                     << last.captured(0).toStdString();
}
} // namespace noru::test
