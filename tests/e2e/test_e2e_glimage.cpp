// A drawing with a picture placed in it (IMAGE over an IMAGEDEF naming a PNG beside the drawing):
// a save in a batch run keeps both with the file name and size, and the program's window on an X
// server shows the picture's colours where it lies.
#include <algorithm>

#include <QImage>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

#include "checkerimagedrawing.h"
#include "support/program/screenrun.h"

namespace noru::test
{
namespace
{
// A picture of 2048 x 64 pixels, its left half red, its right half blue, placed 400 by 12.5 units.
const char* const kMakeWideImage = R"(
import sys, os, struct, zlib, ezdxf
folder = os.path.dirname(os.path.abspath(sys.argv[1]))
row = b'\x00' + b'\xff\x00\x00' * 1024 + b'\x00\x00\xff' * 1024
def chunk(kind, data):
    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)
png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', 2048, 64, 8, 2, 0, 0, 0)) + chunk(b'IDAT', zlib.compress(row * 64)) + chunk(b'IEND', b'')
open(os.path.join(folder, 'wide.png'), 'wb').write(png)
doc = ezdxf.new('R2018')
msp = doc.modelspace()
image_def = doc.add_image_def(filename='wide.png', size_in_pixel=(2048, 64))
msp.add_image(insert=(0, 0), size_in_units=(400, 12.5), image_def=image_def, rotation=0)
msp.add_line((420, -50), (420, 60), dxfattribs={'color': 3})
doc.saveas(sys.argv[1])
print('made')
)";

// The images and their definitions of a drawing as ezdxf reads them.
const char* const kReadImages = R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
for e in doc.modelspace().query('IMAGE'):
    d = e.image_def
    print('IMAGE %g %g %g %g def %s %s %g %g' % (e.dxf.insert.x, e.dxf.insert.y, e.dxf.image_size.x, e.dxf.image_size.y,
          d.dxftype() if d else 'none', d.dxf.filename if d else '', d.dxf.image_size.x if d else 0, d.dxf.image_size.y if d else 0))
print('imagedefs %d' % len(doc.objects.query('IMAGEDEF')))
print('reactors %d' % len(doc.objects.query('IMAGEDEF_REACTOR')))
)";

bool isRed(QRgb p) { return qRed(p) > 200 && qRed(p) - qGreen(p) > 80 && qRed(p) - qBlue(p) > 80; }
bool isBlue(QRgb p) { return qBlue(p) > 200 && qBlue(p) - qRed(p) > 80 && qBlue(p) - qGreen(p) > 80; }
bool isGreen(QRgb p) { return qGreen(p) > 150 && qGreen(p) - qRed(p) > 80 && qGreen(p) - qBlue(p) > 80; }

class GLImageTest : public ScreenRunTest
{};
} // namespace

TEST_F(GLImageTest, ABatchSaveKeepsTheImageAndItsDefinition)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  makeDrawing(kMakeCheckerImageDrawing, QStringLiteral("image.dxf"));
  const QStringList before = runEzdxf(kReadImages, {file(QStringLiteral("image.dxf"))});
  ASSERT_TRUE(before.contains(QStringLiteral("IMAGE 0 0 64 64 def IMAGEDEF checker.png 64 64")))
    << before.join(QLatin1Char('\n')).toStdString();
  write(QStringLiteral("save.scr"), "_SAVEAS\nDXF\n2018\nsaved.dxf\n_EXIT\n");
  const RunResult result = run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("save.scr"),
                                file(QStringLiteral("image.dxf"))});
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString() << result.out.toStdString();
  const QStringList after = runEzdxf(kReadImages, {file(QStringLiteral("saved.dxf"))});
  EXPECT_EQ(after, before) << after.join(QLatin1Char('\n')).toStdString();
}

TEST_F(GLImageTest, TheWindowShowsThePicturesColoursWhereItLies)
{
  if (!screenReady())
    return;
  makeDrawing(kMakeCheckerImageDrawing, QStringLiteral("image.dxf"));
  ASSERT_TRUE(startOnScreen({QStringLiteral("-nologo"), QStringLiteral("image.dxf")}))
    << errors().toStdString();
  const QImage shot = waitForShot(QStringLiteral("glimage"), [](const QImage& s) {
    return boxOf(s, isRed).width() > 20 && boxOf(s, isBlue).width() > 20 && boxOf(s, isGreen).height() > 20;
  });
  const QRect red = boxOf(shot, isRed), blue = boxOf(shot, isBlue), green = boxOf(shot, isGreen);
  ASSERT_GT(green.height(), 20) << "the drawing is not shown (screenshots/glimage.png)\n"
                                << errors().toStdString();
  ASSERT_GT(red.width(), 20) << "no picture (screenshots/glimage.png)\n" << errors().toStdString();
  ASSERT_GT(blue.width(), 20) << "no picture (screenshots/glimage.png)";
  // Both colours fill the square left of the line, as high as the line.
  EXPECT_LT(red.right(), green.left());
  EXPECT_LT(blue.right(), green.left());
  EXPECT_NEAR(red.height(), green.height(), green.height() / 10 + 3);
  EXPECT_NEAR(red.united(blue).width(), green.height(), green.height() / 10 + 3);
}

// The painter's device (asked for by DISPLAYOPTIONS) paints the picture too.
TEST_F(GLImageTest, ThePaintersDeviceShowsThePicture)
{
  if (!screenReady())
    return;
  makeDrawing(kMakeCheckerImageDrawing, QStringLiteral("image.dxf"));
  ASSERT_TRUE(startOnScreen({QStringLiteral("-nologo")})) << errors().toStdString();
  for (const char* line : {"SETVAR", "FILEDIA", "0", "SETVAR", "DISPLAYOPTIONS", "8192", "_OPEN"})
    typeLine(QString::fromLatin1(line));
  typeLine(file(QStringLiteral("image.dxf")));
  const QImage shot = waitForShot(QStringLiteral("glimage-painter"), [](const QImage& s) {
    return boxOf(s, isRed).width() > 20 && boxOf(s, isBlue).width() > 20 && boxOf(s, isGreen).height() > 20;
  });
  const QRect red = boxOf(shot, isRed), blue = boxOf(shot, isBlue), green = boxOf(shot, isGreen);
  ASSERT_GT(green.height(), 20) << "the drawing is not shown (screenshots/glimage-painter.png)\n"
                                << errors().toStdString();
  ASSERT_GT(red.width(), 20) << "no picture (screenshots/glimage-painter.png)\n" << errors().toStdString();
  EXPECT_TRUE(errors().contains(QStringLiteral("display context for device type 1")))
    << errors().toStdString();
  EXPECT_LT(red.united(blue).right(), green.left());
  EXPECT_NEAR(red.united(blue).height(), green.height(), green.height() / 10 + 3);
}

// A picture wider than the tile side the user set is split into tiles; the core profile's
// programs draw them where the picture lies.
TEST_F(GLImageTest, APictureWiderThanTheTextureLimitShowsInTilesInTheCoreProfile)
{
  if (!screenReady())
    return;
  makeDrawing(kMakeWideImage, QStringLiteral("wide.dxf"));
  write(QStringLiteral("limit.scr"), "OPENGLTEXTURESIZEMAX\n512\n_EXIT\n");
  const RunResult set = run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("limit.scr")});
  ASSERT_EQ(set.exitCode, 0) << set.err.toStdString() << set.out.toStdString();
  ASSERT_TRUE(startOnScreen({QStringLiteral("-nologo"), QStringLiteral("-glprofile"), QStringLiteral("core"),
                             QStringLiteral("wide.dxf")}))
    << errors().toStdString();
  const QImage shot = waitForShot(QStringLiteral("glimage-tiles"), [](const QImage& s) {
    return boxOf(s, isRed).width() > 100 && boxOf(s, isBlue).width() > 100;
  });
  const QRect red = boxOf(shot, isRed), blue = boxOf(shot, isBlue), green = boxOf(shot, isGreen);
  ASSERT_GT(red.width(), 100) << "no picture (screenshots/glimage-tiles.png)\n" << errors().toStdString();
  ASSERT_GT(blue.width(), 100) << "screenshots/glimage-tiles.png";
  // The halves: red left of blue, both over the whole height of the picture, left of the line.
  EXPECT_LT(red.center().x(), blue.center().x());
  EXPECT_NEAR(red.height(), blue.height(), 3);
  EXPECT_LT(blue.right(), green.left());
  // The first frame may stand in from a coarser level while the picture's own is scaled; the
  // frames after it draw the level the view asked for.
  const QRegularExpression tiles(QStringLiteral("noru: image 2048x64 drawn in (\\d+) tiles"));
  int most = 0;
  for (int waited = 0; waited <= 15000 && most < 2; waited += 250) {
    most = 0;
    for (auto it = tiles.globalMatch(errors()); it.hasNext();)
      most = std::max(most, it.next().captured(1).toInt());
    if (most < 2)
      m_program.waitForFinished(250);
  }
  ASSERT_TRUE(tiles.match(errors()).hasMatch()) << errors().toStdString();
  EXPECT_GE(most, 2) << errors().toStdString();
}
} // namespace noru::test
