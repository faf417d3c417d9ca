// A large picture placed in a drawing is drawn from the scale level that suits the zoom: a level
// still being scaled in the background is stood in for by one that has its textures, and once
// the scaling is done the program is asked to draw again and shows the level itself, in the same
// colours. Closing the drawing during a scaling ends cleanly. A one-bit picture shows its ink and
// not its paper.
#include <QImage>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

#include "support/program/screenrun.h"

namespace noru::test
{
namespace
{
// 4000 x 3000 pixels, the left half red and the right half blue, placed 400 by 300 units at
// (0, 0); a green line right of it.
const char* const kMakeLargeImage = R"(
import sys, os, struct, zlib, ezdxf
folder = os.path.dirname(os.path.abspath(sys.argv[1]))
row = b'\x00' + b'\xff\x00\x00' * 2000 + b'\x00\x00\xff' * 2000
def chunk(kind, data):
    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)
png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', 4000, 3000, 8, 2, 0, 0, 0)) + chunk(b'IDAT', zlib.compress(row * 3000, 1)) + chunk(b'IEND', b'')
open(os.path.join(folder, 'large.png'), 'wb').write(png)
doc = ezdxf.new('R2018')
msp = doc.modelspace()
image_def = doc.add_image_def(filename='large.png', size_in_pixel=(4000, 3000))
msp.add_image(insert=(0, 0), size_in_units=(400, 300), image_def=image_def, rotation=0)
msp.add_line((420, 0), (420, 300), dxfattribs={'color': 3})
doc.saveas(sys.argv[1])
print('made')
)";

// A one-bit picture of 512 x 512: white paper with a black cross 64 pixels wide through its
// middle, placed 300 by 300 units in red; a green line right of it.
const char* const kMakeOneBitImage = R"(
import sys, os, struct, zlib, ezdxf
folder = os.path.dirname(os.path.abspath(sys.argv[1]))
rows = b''
for y in range(512):
    bits = [0 if (224 <= x < 288 or 224 <= y < 288) else 1 for x in range(512)]
    rows += b'\x00' + bytes(sum(bits[8 * i + j] << (7 - j) for j in range(8)) for i in range(64))
def chunk(kind, data):
    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)
png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', 512, 512, 1, 0, 0, 0, 0)) + chunk(b'IDAT', zlib.compress(rows)) + chunk(b'IEND', b'')
open(os.path.join(folder, 'ink.png'), 'wb').write(png)
doc = ezdxf.new('R2018')
msp = doc.modelspace()
image_def = doc.add_image_def(filename='ink.png', size_in_pixel=(512, 512))
msp.add_image(insert=(0, 0), size_in_units=(300, 300), image_def=image_def, rotation=0, dxfattribs={'color': 1})
msp.add_line((320, 0), (320, 300), dxfattribs={'color': 3})
doc.saveas(sys.argv[1])
print('made')
)";

bool isRed(QRgb p) { return qRed(p) > 200 && qRed(p) - qGreen(p) > 80 && qRed(p) - qBlue(p) > 80; }
bool isBlue(QRgb p) { return qBlue(p) > 200 && qBlue(p) - qRed(p) > 80 && qBlue(p) - qGreen(p) > 80; }
bool isGreen(QRgb p) { return qGreen(p) > 150 && qGreen(p) - qRed(p) > 80 && qGreen(p) - qBlue(p) > 80; }
bool isWhite(QRgb p) { return qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) > 200; }

const QString kFallback =
  QStringLiteral(R"(noru: image 4000x3000 drawn from level (\d+)x(\d+) while level (\d+)x(\d+) is made)");

class GLImageLevelsTest : public ScreenRunTest
{
protected:
  QStringList matches(const QString& pattern, int from = 0)
  {
    QStringList found;
    const QRegularExpression re(pattern);
    for (auto it = re.globalMatch(errors().mid(from)); it.hasNext();)
      found << it.next().captured(0);
    return found;
  }
  // Waits (at most 20 s) until the trace from the offset holds the pattern; its first match.
  QRegularExpressionMatch waitFor(const QString& pattern, int from = 0)
  {
    const QRegularExpression re(pattern);
    for (int waited = 0; waited <= 20000; waited += 250) {
      const QRegularExpressionMatch m = re.match(errors().mid(from));
      if (m.hasMatch())
        return m;
      m_program.waitForFinished(250);
    }
    return re.match(errors().mid(from));
  }
  static bool halvesShown(const QImage& s)
  {
    const QRect red = boxOf(s, isRed), blue = boxOf(s, isBlue);
    return red.width() > 20 && blue.width() > 20 && red.center().x() < blue.center().x();
  }
  void wheel(const QPoint& at, const char* button, int turns)
  {
    xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
    for (int i = 0; i < turns; ++i) {
      xdotool({QStringLiteral("click"), QString::fromLatin1(button)});
      m_program.waitForFinished(150);
    }
    xdotool({QStringLiteral("mousemove"), QStringLiteral("2"), QStringLiteral("2")});
  }
  // The opening view waits for its own level first; then a burst of turns in (one frame for
  // them all, so the levels between are not made on the way) and turns out one by one until a
  // frame stands in for a level still being scaled. The trace offset before that turn, or -1.
  int zoomOutUntilAScalingIsPending(const QPoint& at)
  {
    waitFor(QStringLiteral(R"(noru: image level \d+x\d+ scaled, redraw asked)"));
    xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
    xdotool({QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("8"), QStringLiteral("--delay"),
             QStringLiteral("1"), QStringLiteral("4")});
    waitFor(QStringLiteral("noru: image 4000x3000 drawn from level 4000x3000"));
    for (int turn = 0; turn < 12; ++turn) {
      const int from = errors().size();
      xdotool({QStringLiteral("click"), QStringLiteral("5")});
      m_program.waitForFinished(700);
      if (!matches(kFallback, from).isEmpty())
        return from;
    }
    return -1;
  }
};
} // namespace

TEST_F(GLImageLevelsTest, AZoomedOutViewIsDrawnAgainFromItsLevelOnceTheBackgroundScalingIsDone)
{
  if (!screenReady())
    return;
  makeDrawing(kMakeLargeImage, QStringLiteral("large.dxf"));
  ASSERT_TRUE(startOnScreen({QStringLiteral("-nologo"), QStringLiteral("large.dxf")})) << errors().toStdString();
  const QImage opened = waitForShot(QStringLiteral("glimagelevels-open"), halvesShown);
  ASSERT_TRUE(halvesShown(opened)) << "no picture (screenshots/glimagelevels-open.png)\n" << errors().toStdString();
  const QRect picture = boxOf(opened, isRed).united(boxOf(opened, isBlue));
  EXPECT_LT(picture.right(), boxOf(opened, isGreen).left()) << "the picture lies left of the line";

  const int from = zoomOutUntilAScalingIsPending(picture.center());
  ASSERT_GE(from, 0) << "no view stood in for a level being scaled\n" << errors().toStdString();
  const QRegularExpressionMatch pending = QRegularExpression(kFallback).match(errors().mid(from));
  const QString level = pending.captured(3) + QLatin1Char('x') + pending.captured(4);
  // The pool finished the level: the active document is asked to draw again, the event reaches
  // it and the next frame is drawn from the level itself.
  const QRegularExpressionMatch asked =
    waitFor(QStringLiteral(R"(noru: image level %1 scaled, redraw asked of document (\d+))").arg(level), from);
  ASSERT_TRUE(asked.hasMatch()) << errors().toStdString();
  const QString document = asked.captured(1);
  const int after = from + asked.capturedEnd(0);
  EXPECT_TRUE(waitFor(QStringLiteral("noru: trackers changed event for document %1").arg(document), after).hasMatch())
    << errors().toStdString();
  EXPECT_TRUE(waitFor(QStringLiteral("noru: image 4000x3000 drawn from level %1\n").arg(level), after).hasMatch())
    << errors().toStdString();
  const QImage redrawn = waitForShot(QStringLiteral("glimagelevels-redrawn"), halvesShown);
  EXPECT_TRUE(halvesShown(redrawn)) << "screenshots/glimagelevels-redrawn.png";
  // One splitter for the picture all along, reused between frames.
  EXPECT_EQ(matches(QStringLiteral(R"(noru: texture splitter of image 4000x3000 made \(kept\))")).size(), 1)
    << errors().toStdString();
  EXPECT_FALSE(matches(QStringLiteral(R"(noru: texture splitter of image 4000x3000 reused)")).isEmpty());
  EXPECT_TRUE(matches(QStringLiteral(R"(noru: texture splitter of image 4000x3000 deleted)")).isEmpty());
  // The program ends with its scaling threads.
  typeLine(QStringLiteral("_EXIT"));
  EXPECT_TRUE(m_program.state() == QProcess::NotRunning || m_program.waitForFinished(20000)) << errors().toStdString();
  EXPECT_EQ(m_program.exitCode(), 0) << errors().toStdString();
}

TEST_F(GLImageLevelsTest, ClosingTheDrawingWhileALevelIsScaledEndsCleanly)
{
  if (!screenReady())
    return;
  makeDrawing(kMakeLargeImage, QStringLiteral("large.dxf"));
  ASSERT_TRUE(startOnScreen({QStringLiteral("-nologo"), QStringLiteral("large.dxf")})) << errors().toStdString();
  const QImage opened = waitForShot(QStringLiteral("glimagelevels-close"), halvesShown);
  ASSERT_TRUE(halvesShown(opened)) << errors().toStdString();
  const QRect picture = boxOf(opened, isRed).united(boxOf(opened, isBlue));
  const int from = zoomOutUntilAScalingIsPending(picture.center());
  ASSERT_GE(from, 0) << errors().toStdString();
  typeLine(QStringLiteral("_CLOSE"));
  const QRegularExpressionMatch deleted =
    waitFor(QStringLiteral(R"(noru: texture splitter of image 4000x3000 deleted)"), from);
  ASSERT_TRUE(deleted.hasMatch()) << errors().toStdString();
  // Let a scaling still running end.
  m_program.waitForFinished(4000);
  EXPECT_EQ(m_program.state(), QProcess::Running) << errors().toStdString();
  // With its drawing closed no document is active: a scaling that ends now asks nobody.
  EXPECT_TRUE(matches(QStringLiteral("redraw asked of document"), from + deleted.capturedEnd(0)).isEmpty())
    << errors().toStdString();
}

class GLOneBitImageTest : public GLImageLevelsTest, public ::testing::WithParamInterface<const char*>
{};

TEST_P(GLOneBitImageTest, AOneBitPictureShowsItsInkAndNotItsPaper)
{
  if (!screenReady())
    return;
  const QString profile = QString::fromLatin1(GetParam());
  makeDrawing(kMakeOneBitImage, QStringLiteral("ink.dxf"));
  ASSERT_TRUE(startOnScreen(
    {QStringLiteral("-nologo"), QStringLiteral("-glprofile"), profile, QStringLiteral("ink.dxf")}))
    << errors().toStdString();
  const auto shown = [](const QImage& s) { return boxOf(s, isRed).width() > 40 && boxOf(s, isGreen).height() > 40; };
  const QImage shot = waitForShot(QStringLiteral("glimagelevels-onebit-") + profile, shown);
  ASSERT_TRUE(shown(shot)) << "no picture (screenshots/glimagelevels-onebit.png)\n" << errors().toStdString();
  const QRect green = boxOf(shot, isGreen);
  // The picture: a square left of the line, as high as it.
  const int side = green.height();
  const QRect square(green.left() - side * 20 / 300 - side, green.top(), side, side);
  const QPoint centre = square.center();
  EXPECT_TRUE(isRed(shot.pixel(centre))) << "the cross is ink (screenshots/glimagelevels-onebit.png)";
  EXPECT_TRUE(isRed(shot.pixel(centre.x(), square.top() + side / 8)));
  EXPECT_TRUE(isRed(shot.pixel(square.left() + side / 8, centre.y())));
  // The paper between the arms is neither ink nor white.
  for (const QPoint& p : {QPoint(square.left() + side / 4, square.top() + side / 4),
                          QPoint(square.right() - side / 4, square.bottom() - side / 4)}) {
    EXPECT_FALSE(isRed(shot.pixel(p))) << p.x() << "," << p.y();
    EXPECT_FALSE(isWhite(shot.pixel(p))) << p.x() << "," << p.y();
  }
  EXPECT_FALSE(matches(QStringLiteral(R"(noru: image 512x512 drawn from level 512x512)")).isEmpty())
    << errors().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Profiles, GLOneBitImageTest, ::testing::Values("core", "comp"));
} // namespace noru::test
