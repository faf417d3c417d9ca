// Pictures in the program's window on an X server: a clipped IMAGE shows only what lies inside
// its clip boundary, in both profiles; a one-bit picture in a drawing far from the origin (as
// survey coordinates are), which the compatibility profile draws on its fixed pipeline, shows its
// ink and not its paper.
#include <QImage>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

#include "support/program/screenrun.h"

namespace noru::test
{
namespace
{
// A picture of 64 x 64, its left half red and its right half blue, placed 200 by 200 units at
// (0, 0) and clipped to the rectangle of its columns 16 to 48 in its upper half; a green line
// right of it, as high as the picture.
const char* const kMakeClippedImage = R"(
import sys, os, struct, zlib, ezdxf
folder = os.path.dirname(os.path.abspath(sys.argv[1]))
row = b'\x00' + b'\xff\x00\x00' * 32 + b'\x00\x00\xff' * 32
def chunk(kind, data):
    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)
png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', 64, 64, 8, 2, 0, 0, 0)) + chunk(b'IDAT', zlib.compress(row * 64)) + chunk(b'IEND', b'')
open(os.path.join(folder, 'halves.png'), 'wb').write(png)
doc = ezdxf.new('R2018')
msp = doc.modelspace()
image_def = doc.add_image_def(filename='halves.png', size_in_pixel=(64, 64))
image = msp.add_image(insert=(0, 0), size_in_units=(200, 200), image_def=image_def, rotation=0)
image.set_boundary_path([(15.5, -0.5), (47.5, 31.5)])
msp.add_line((220, 0), (220, 200), dxfattribs={'color': 3})
doc.saveas(sys.argv[1])
print('made')
)";

// A one-bit picture of 512 x 512, white paper with a black cross 64 pixels wide through its
// middle, placed 300 by 300 units in red at (1000000, 1000000); a green line right of it.
const char* const kMakeFarOneBitImage = R"(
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
x0, y0 = 1000000, 1000000
image_def = doc.add_image_def(filename='ink.png', size_in_pixel=(512, 512))
msp.add_image(insert=(x0, y0), size_in_units=(300, 300), image_def=image_def, rotation=0, dxfattribs={'color': 1})
msp.add_line((x0 + 320, y0), (x0 + 320, y0 + 300), dxfattribs={'color': 3})
doc.saveas(sys.argv[1])
print('made')
)";

bool isRed(QRgb p) { return qRed(p) > 200 && qRed(p) - qGreen(p) > 80 && qRed(p) - qBlue(p) > 80; }
bool isBlue(QRgb p) { return qBlue(p) > 200 && qBlue(p) - qRed(p) > 80 && qBlue(p) - qGreen(p) > 80; }
bool isGreen(QRgb p) { return qGreen(p) > 150 && qGreen(p) - qRed(p) > 80 && qGreen(p) - qBlue(p) > 80; }
bool isWhite(QRgb p) { return qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) > 200; }

class GLImageClipTest : public ScreenRunTest, public ::testing::WithParamInterface<const char*>
{};

class GLFarImageTest : public ScreenRunTest, public ::testing::WithParamInterface<const char*>
{};
} // namespace

TEST_P(GLImageClipTest, AClippedImageShowsOnlyWhatLiesInsideItsBoundary)
{
  if (!screenReady())
    return;
  const QString profile = QString::fromLatin1(GetParam());
  makeDrawing(kMakeClippedImage, QStringLiteral("clipped.dxf"));
  ASSERT_TRUE(startOnScreen(
    {QStringLiteral("-nologo"), QStringLiteral("-glprofile"), profile, QStringLiteral("clipped.dxf")}))
    << errors().toStdString();
  const QString name = QStringLiteral("glimageclip-") + profile;
  const auto shown = [](const QImage& s) {
    return boxOf(s, isRed).width() > 10 && boxOf(s, isBlue).width() > 10 && boxOf(s, isGreen).height() > 40;
  };
  const QImage shot = waitForShot(name, shown);
  ASSERT_TRUE(shown(shot)) << "no picture (screenshots/" << name.toStdString() << ".png)\n"
                           << errors().toStdString();
  const QRect red = boxOf(shot, isRed), blue = boxOf(shot, isBlue), green = boxOf(shot, isGreen);
  const int side = green.height();
  // Of the picture's side: a quarter of red and a quarter of blue side by side, half as high,
  // in the upper half, left of the line.
  EXPECT_NEAR(red.width(), side / 4, side / 20 + 3) << name.toStdString();
  EXPECT_NEAR(blue.width(), side / 4, side / 20 + 3) << name.toStdString();
  EXPECT_NEAR(red.height(), side / 2, side / 20 + 3) << name.toStdString();
  EXPECT_NEAR(blue.left() - red.right(), 1, 3);
  EXPECT_NEAR(red.top(), green.top(), side / 20 + 3);
  EXPECT_LT(red.bottom(), green.center().y() + side / 20 + 3) << "the lower half is clipped away";
  EXPECT_LT(blue.right(), green.left());
  // The picture's own left quarter lies outside the clip: neither red nor blue there.
  const int left = green.left() - side * 20 / 200 - side;
  EXPECT_FALSE(isRed(shot.pixel(left + side / 8, green.top() + side / 4)));
  // The frame is the clip's, not the whole picture's.
  const QRect frame = boxOf(shot, isWhite, QRect(left - 6, green.top() - 6, side + 12, side + 12));
  EXPECT_NEAR(frame.width(), side / 2, side / 20 + 3) << name.toStdString();
  EXPECT_NEAR(frame.height(), side / 2, side / 20 + 3) << name.toStdString();
  EXPECT_TRUE(errors().contains(QStringLiteral("noru: image 64x64 drawn in 1 tiles at level 64, clipped")))
    << errors().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Profiles, GLImageClipTest, ::testing::Values("core", "comp"));

// Coordinates far from the origin are transformed on the processor: the compatibility profile
// draws the picture without its programs, through the fixed pipeline's alpha test; the core
// profile, which has no fixed pipeline, keeps its programs.
TEST_P(GLFarImageTest, AOneBitPictureFarFromTheOriginShowsItsInk)
{
  if (!screenReady())
    return;
  const QString profile = QString::fromLatin1(GetParam());
  const bool fixed = profile == QLatin1String("comp");
  makeDrawing(kMakeFarOneBitImage, QStringLiteral("far.dxf"));
  ASSERT_TRUE(startOnScreen(
    {QStringLiteral("-nologo"), QStringLiteral("-glprofile"), profile, QStringLiteral("far.dxf")}))
    << errors().toStdString();
  const auto shown = [](const QImage& s) { return boxOf(s, isRed).width() > 40 && boxOf(s, isGreen).height() > 40; };
  const QString name = QStringLiteral("glimageclip-far-") + profile;
  const QImage shot = waitForShot(name, shown);
  ASSERT_TRUE(shown(shot)) << "no picture (screenshots/" << name.toStdString() << ".png)\n"
                           << errors().toStdString();
  const QRect green = boxOf(shot, isGreen);
  const int side = green.height();
  const QRect square(green.left() - side * 20 / 300 - side, green.top(), side, side);
  const QPoint centre = square.center();
  EXPECT_TRUE(isRed(shot.pixel(centre))) << "the cross is ink (screenshots/" << name.toStdString() << ".png)";
  EXPECT_TRUE(isRed(shot.pixel(centre.x(), square.top() + side / 8)));
  EXPECT_TRUE(isRed(shot.pixel(square.left() + side / 8, centre.y())));
  for (const QPoint& p : {QPoint(square.left() + side / 4, square.top() + side / 4),
                          QPoint(square.right() - side / 4, square.bottom() - side / 4)}) {
    EXPECT_FALSE(isRed(shot.pixel(p))) << p.x() << "," << p.y();
    EXPECT_FALSE(isWhite(shot.pixel(p))) << p.x() << "," << p.y();
  }
  const QString drawn = QStringLiteral("noru: image 512x512 drawn in 1 tiles at level 512");
  EXPECT_TRUE(errors().contains(drawn + (fixed ? QStringLiteral(" on the fixed pipeline\n") : QStringLiteral("\n"))))
    << errors().toStdString();
  EXPECT_EQ(errors().contains(QStringLiteral("on the fixed pipeline")), fixed) << errors().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Profiles, GLFarImageTest, ::testing::Values("core", "comp"));
} // namespace noru::test
