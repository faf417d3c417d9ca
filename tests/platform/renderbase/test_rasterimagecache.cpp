// The process's raster image cache: pictures the raster services load are in it until they are
// freed, each under a serial number that a later picture at the same address never gets.
#include <QColor>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "DbRasterImage.h"
#include "Gi/GiRasterImage.h"
#include "RxRasterServices.h"
#include "cvyaccessors.h"
#include "cvyrasterimages.h"
#include "cvyrasterimagecacheimpl.h"
#include "support/sdk/dbtestsupport.h"

namespace
{
class RasterImageCacheTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(m_folder.isValid());
    QImage picture(8, 4, QImage::Format_RGB32);
    picture.fill(QColor(10, 200, 30));
    m_file = m_folder.filePath(QStringLiteral("green.png"));
    ASSERT_TRUE(picture.save(m_file));
    ASSERT_NE(odrxRasterServices(), nullptr);
    m_cache = CVyRasterImageCacheImpl::Get();
    ASSERT_NE(m_cache, nullptr);
    ASSERT_EQ(static_cast<CVyRasterImageCache*>(m_cache), GetVyRasterImageCache());
  }
  OdGiRasterImagePtr load() { return odrxRasterServices()->loadRasterImage(OdString(m_file.toStdString())); }

  QTemporaryDir m_folder;
  QString m_file;
  CVyRasterImageCacheImpl* m_cache = nullptr;
};
} // namespace

TEST_F(RasterImageCacheTest, ALoadedPictureIsHeldUntilItIsFreed)
{
  const size_t before = m_cache->GetImageCount();
  OdGiRasterImagePtr first = load();
  ASSERT_FALSE(first.isNull());
  EXPECT_EQ(first->pixelWidth(), 8u);
  const OdGiRasterImage* address = first.get();
  EXPECT_TRUE(m_cache->IsImageCached(address));
  const OdUInt64 serial = m_cache->GetImageSerial(address);
  EXPECT_NE(serial, 0u);
  OdGiRasterImagePtr second = load();
  EXPECT_NE(m_cache->GetImageSerial(second.get()), serial) << "each load is a picture of its own";
  EXPECT_EQ(m_cache->GetImageCount(), before + 2);

  CVyRasterImageCacheImpl::ClearRemovedItems();
  OdGiRasterImagePtr other = first; // another holder keeps it
  first.release();
  EXPECT_TRUE(m_cache->IsImageCached(address));
  other.release();
  EXPECT_FALSE(m_cache->IsImageCached(address));
  EXPECT_EQ(m_cache->GetImageSerial(address), 0u);
  EXPECT_EQ(m_cache->GetImageCount(), before + 1);
  EXPECT_EQ(m_cache->GetRemovedCount(), 1u);
  CVyRasterImageCacheImpl::ClearRemovedItems();
  EXPECT_EQ(m_cache->GetRemovedCount(), 0u);
  second.release();
  EXPECT_EQ(m_cache->GetImageCount(), before);
}

TEST_F(RasterImageCacheTest, SerialsAreNeverGivenTwice)
{
  const OdGiRasterImagePtr image = OdGiRasterImageMem::create(2, 2);
  EXPECT_EQ(m_cache->AddImage(nullptr), 0u);
  EXPECT_FALSE(m_cache->IsImageCached(nullptr));
  const OdUInt64 first = m_cache->AddImage(image.get());
  EXPECT_EQ(m_cache->AddImage(image.get()), first) << "entered again, it keeps its serial";
  m_cache->RemoveImage(image.get());
  m_cache->RemoveImage(image.get()); // a second time does nothing
  // What a new picture at a freed one's address would get.
  const OdUInt64 again = m_cache->AddImage(image.get());
  EXPECT_GT(again, first);
  m_cache->RemoveImage(image.get());
  EXPECT_FALSE(m_cache->IsImageCached(image.get()));
}

TEST_F(RasterImageCacheTest, PicturesLoadedAndFreedOnSeveralThreadsAllLeave)
{
  const size_t before = m_cache->GetImageCount();
  std::atomic<int> loaded{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 25; ++i) {
        OdGiRasterImagePtr image = load();
        if (!image.isNull() && m_cache->IsImageCached(image.get()))
          ++loaded;
      }
    });
  for (std::thread& t : threads)
    t.join();
  EXPECT_EQ(loaded.load(), 100);
  EXPECT_EQ(m_cache->GetImageCount(), before);
}

// A few bytes of header can claim any size: past the bound the picture is refused before it is
// decoded (a GIF by its screen, which Qt decodes onto whatever its first frame), within it the
// picture is as large as claimed.
TEST_F(RasterImageCacheTest, APictureClaimingMorePixelsThanTheBoundIsRefused)
{
  struct Case
  {
    quint16 width, height;
    bool loaded;
  } const cases[] = {{9000, 8000, false}, {65535, 65535, false}, {300, 200, true}};
  for (const Case& c : cases) {
    // A GIF screen of that size, no colour table, one empty image and the end.
    QByteArray gif("GIF89a");
    gif.append(char(c.width & 0xff))
      .append(char(c.width >> 8))
      .append(char(c.height & 0xff))
      .append(char(c.height >> 8));
    gif.append(
      QByteArray("\x00\x00\x00\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00\x3b", 19));
    QFile file(m_file);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(gif), gif.size());
    file.close();
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    QImageReader reader(m_file);
    EXPECT_EQ(VyClaimedPictureSize(reader), QSize(c.width, c.height))
      << "the screen, not the one-pixel frame";
    const OdGiRasterImagePtr image = load();
    ASSERT_EQ(!image.isNull(), c.loaded);
    if (c.loaded) {
      EXPECT_EQ(image->pixelWidth(), c.width);
      EXPECT_EQ(image->pixelHeight(), c.height);
    }
  }
}

namespace
{
class RasterImageCacheDrawingTest : public noru::test::DbTest
{};
} // namespace

// What a drawing's picture definition loaded leaves the cache when the definition is given
// another file and when the drawing is closed.
TEST_F(RasterImageCacheDrawingTest, ADefinitionsPictureLeavesWhenItIsUnloadedOrItsDrawingCloses)
{
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  QImage picture(4, 4, QImage::Format_RGB32);
  picture.fill(Qt::red);
  const QString file = folder.filePath(QStringLiteral("red.png"));
  ASSERT_TRUE(picture.save(file));
  CVyRasterImageCache* cache = GetVyRasterImageCache();
  ASSERT_NE(cache, nullptr);
  const size_t before = cache->GetImageCount();

  OdDbDatabasePtr drawing = newDrawing();
  const OdGiRasterImage* loaded[2] = {};
  for (const OdGiRasterImage*& image : loaded) {
    OdSmartPtr<OdDbRasterImageDef> def = OdDbRasterImageDef::createObject();
    drawing->addOdDbObject(def.get());
    def->setSourceFileName(OdString(file.toStdString()));
    image = def->image().get(); // the definition keeps it
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(cache->IsImageCached(image));
    if (&image == &loaded[0]) {
      def->setSourceFileName(OdString());
      EXPECT_FALSE(cache->IsImageCached(image)) << "unloaded with its file name";
    }
  }
  EXPECT_TRUE(cache->IsImageCached(loaded[1]));
  drawing.release();
  EXPECT_FALSE(cache->IsImageCached(loaded[1])) << "freed with its drawing";
  EXPECT_EQ(cache->GetImageCount(), before);
}
