/*
 * Checks a picture store that files images under a library and a name, each with a type number.
 * Real image files are written to a temporary folder and added by path through static calls, then
 * read back through an object, so both work on the same shared store. What a test adds it also
 * deletes, which keeps the store clear for the next one.
 */
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "cvyimages.h"

namespace
{
QString writePicture(const QTemporaryDir& dir, const QString& name, QColor colour)
{
  // One solid colour lets a single pixel identify the picture later; save() picks the file format
  // from the name's suffix.
  QImage image(8, 6, QImage::Format_RGB32);
  image.fill(colour);
  const QString path = dir.filePath(name);
  image.save(path);
  return path;
}
} // namespace

TEST(ImageKit, PicturesAreFiledByLibraryAndName)
{
  QTemporaryDir dir;
  const QString red = writePicture(dir, QStringLiteral("red.png"), Qt::red);
  const QString blue = writePicture(dir, QStringLiteral("blue.png"), Qt::blue);
  // The test creates no file at this path; it serves as the library's key.
  const QString lib = dir.filePath(QStringLiteral("slides.lib"));

  ASSERT_TRUE(CVyImages::VCLB_AddImageLib(lib, QStringLiteral("RED"), red, 3));
  ASSERT_TRUE(CVyImages::VCLB_AddImageLib(lib, QStringLiteral("BLUE"), blue, 7));
  EXPECT_EQ(CVyImages::VCLB_GetImageType(lib, QStringLiteral("RED")), 3);
  EXPECT_EQ(CVyImages::VCLB_GetImageType(lib, QStringLiteral("BLUE")), 7);
  // Names are case-sensitive, and a name that is not held answers type 0.
  EXPECT_EQ(CVyImages::VCLB_GetImageType(lib, QStringLiteral("red")), 0);

  CVyImages images;
  EXPECT_EQ(images.GetImage(lib, QStringLiteral("BLUE")).pixelColor(0, 0), QColor(Qt::blue));
  // BLUE comes first although RED was added first, so callers must not expect the order of adding.
  EXPECT_EQ(images.GetImageNames(lib), (QStringList{QStringLiteral("BLUE"), QStringLiteral("RED")}));

  // Adding under a held name replaces the picture.
  ASSERT_TRUE(CVyImages::VCLB_AddImageLib(lib, QStringLiteral("RED"), blue, 4));
  EXPECT_EQ(CVyImages::VCLB_GetImageType(lib, QStringLiteral("RED")), 4);
  EXPECT_EQ(images.GetImage(lib, QStringLiteral("RED")).pixelColor(0, 0), QColor(Qt::blue));

  EXPECT_TRUE(CVyImages::VCLB_DelImageLib(lib, QStringLiteral("RED")));
  // The second delete finds nothing and says so.
  EXPECT_FALSE(CVyImages::VCLB_DelImageLib(lib, QStringLiteral("RED")));
  EXPECT_TRUE(CVyImages::VCLB_DelImageLib(lib, QStringLiteral("BLUE")));
  // A library disappears with its last picture.
  EXPECT_FALSE(images.GetLibraries().contains(lib));
  EXPECT_TRUE(images.GetImage(lib, QStringLiteral("BLUE")).isNull());
}

TEST(ImageKit, BadInputIsRefusedAndStoresNothing)
{
  QTemporaryDir dir;
  const QString picture = writePicture(dir, QStringLiteral("p.png"), Qt::green);
  // This file exists but cannot be decoded, unlike "none.png" below, which does not exist at all.
  const QString notAPicture = dir.filePath(QStringLiteral("notes.txt"));
  QFile file(notAPicture);
  file.open(QIODevice::WriteOnly);
  file.write("not an image");
  file.close();

  EXPECT_FALSE(CVyImages::VCLB_AddImageLib(QString(), QStringLiteral("A"), picture, 1));
  EXPECT_FALSE(CVyImages::VCLB_AddImageLib(QStringLiteral("lib"), QString(), picture, 1));
  EXPECT_FALSE(CVyImages::VCLB_AddImageLib(QStringLiteral("lib"), QStringLiteral("A"), notAPicture, 1));
  EXPECT_FALSE(
    CVyImages::VCLB_AddImageLib(QStringLiteral("lib"), QStringLiteral("A"), dir.filePath("none.png"), 1));
  // A refused add must not leave an empty library behind either.
  EXPECT_FALSE(CVyImages().GetLibraries().contains(QStringLiteral("lib")));
  EXPECT_FALSE(CVyImages::VCLB_DelImageLib(QStringLiteral("lib"), QStringLiteral("A")));
}
