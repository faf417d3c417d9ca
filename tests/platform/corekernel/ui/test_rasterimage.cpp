#include <QImage>

#include <gtest/gtest.h>

#include <vector>

#include "RxInit.h"
#include "RxObjectImpl.h"
#include "RxSystemServices.h"
#include "StaticRxObject.h"
#include "cvyrasterimage.h"

namespace
{
CVyRasterImagePtr newRaster() { return OdRxObjectImpl<CVyRasterImage>::createObject(); }
} // namespace

TEST(RasterImage, TakesAPictureInTheAskedFormatAndGivesItBack)
{
  QImage picture(5, 3, QImage::Format_ARGB32);
  picture.fill(QColor(10, 20, 30, 255));
  picture.setPixelColor(0, 0, QColor(200, 100, 50));

  CVyRasterImagePtr raster = newRaster();
  raster->SetImage(picture, 4);
  const QImage back = raster->GetImage();
  EXPECT_EQ(back.format(), QImage::Format_RGB32);
  EXPECT_EQ(back.size(), QSize(5, 3));
  EXPECT_EQ(back.pixelColor(0, 0), QColor(200, 100, 50));
  EXPECT_EQ(raster->pixelWidth(), 5);
  EXPECT_EQ(raster->pixelHeight(), 3);
  EXPECT_EQ(raster->colorDepth(), 32);

  // A copy: later changes of the caller's picture do not reach the raster.
  picture.fill(Qt::black);
  EXPECT_EQ(raster->GetImage().pixelColor(1, 1), QColor(10, 20, 30));
}

TEST(RasterImage, ScanLinesRunBottomUpInBlueGreenRedOrderAndRoundTrip)
{
  // Two lines of two pixels, 24 bits: bottom line red, green; top line blue, white.
  const std::vector<unsigned char> lines = {0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255};
  CVyRasterImagePtr raster = newRaster();
  ASSERT_TRUE(raster->SetImage(lines.data(), 2, 2, 24));
  const QImage image = raster->GetImage();
  EXPECT_EQ(image.pixelColor(0, 1), QColor(Qt::red));
  EXPECT_EQ(image.pixelColor(1, 1), QColor(Qt::green));
  EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::blue));
  EXPECT_EQ(image.pixelColor(1, 0), QColor(Qt::white));

  std::vector<unsigned char> out(static_cast<size_t>(raster->scanLineSize()) * 2, 0xAB);
  raster->scanLines(out.data(), 0, 2);
  CVyRasterImagePtr copy = newRaster();
  ASSERT_TRUE(copy->SetImage(out.data(), 2, 2, 32));
  EXPECT_EQ(copy->GetImage().convertToFormat(QImage::Format_RGB32),
            image.convertToFormat(QImage::Format_RGB32));
}

TEST(RasterImage, OneBitAndEightBitLinesKeepTheirBitsAndIndices)
{
  // Two lines of 10 pixels at one bit (two bytes a line): the bottom line has its first pixel
  // set, the top line its last.
  const std::vector<unsigned char> bits = {0x80, 0x00, 0x00, 0x40};
  CVyRasterImagePtr mono = newRaster();
  ASSERT_TRUE(mono->SetImage(bits.data(), 10, 2, 1));
  const QImage one = mono->GetImage();
  ASSERT_EQ(one.format(), QImage::Format_Mono);
  EXPECT_EQ(one.pixelIndex(0, 1), 1);
  EXPECT_EQ(one.pixelIndex(9, 0), 1);
  EXPECT_EQ(one.pixelIndex(0, 0), 0);
  EXPECT_EQ(one.pixelColor(0, 1), QColor(Qt::black)) << "set bits are dark";
  EXPECT_EQ(one.pixelColor(1, 1), QColor(Qt::white));
  // Its lines as the drawing library reads them: 32 bits, the same colours.
  std::vector<unsigned char> out(static_cast<size_t>(mono->scanLineSize()) * 2);
  mono->scanLines(out.data(), 0, 2);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[4], 255);

  const std::vector<unsigned char> indices = {3, 200, 0, 255};
  CVyRasterImagePtr indexed = newRaster();
  ASSERT_TRUE(indexed->SetImage(indices.data(), 2, 2, 8));
  const QImage eight = indexed->GetImage();
  ASSERT_EQ(eight.format(), QImage::Format_Indexed8);
  EXPECT_EQ(eight.pixelIndex(0, 1), 3);
  EXPECT_EQ(eight.pixelIndex(1, 1), 200);
  EXPECT_EQ(eight.pixelIndex(1, 0), 255);
  EXPECT_EQ(eight.pixelColor(1, 1), QColor(200, 200, 200)) << "indices show as grey levels";
}

TEST(RasterImage, BadBuffersAreRefused)
{
  const unsigned char pixel[4] = {1, 2, 3, 4};
  CVyRasterImagePtr raster = newRaster();
  EXPECT_FALSE(raster->SetImage(pixel, 1, 1, 16));
  EXPECT_FALSE(raster->SetImage(nullptr, 1, 1, 24));
  EXPECT_FALSE(raster->SetImage(pixel, 0, 1, 24));
  EXPECT_TRUE(raster->GetImage().isNull());
  EXPECT_EQ(raster->colorDepth(), 0);
  raster->scanLines(nullptr, 0, 1); // nothing to copy, nothing happens
}

TEST(RasterImage, CopyFromTakesThePicture)
{
  CVyRasterImagePtr source = newRaster();
  QImage picture(2, 2, QImage::Format_RGB32);
  picture.fill(Qt::yellow);
  source->SetImage(picture);
  CVyRasterImagePtr target = newRaster();
  target->copyFrom(source.get());
  EXPECT_EQ(target->GetImage(), source->GetImage());
}

namespace
{
// The SDK started, with the kernel's raster class registered as the services hub does.
class RegisteredRasterImage : public ::testing::Test
{
protected:
  void SetUp() override
  {
    odInitialize(&m_services);
    CVyRasterImage::rxInit();
  }
  void TearDown() override
  {
    CVyRasterImage::rxUninit();
    odUninitialize();
  }
  OdStaticRxObject<OdRxSystemServices> m_services;
};
} // namespace

TEST_F(RegisteredRasterImage, CreatedThroughItsClassAndFoundByCast)
{
  CVyRasterImagePtr raster = CVyRasterImage::createObject();
  ASSERT_FALSE(raster.isNull());
  OdRxObjectPtr plain(raster.get());
  EXPECT_EQ(CVyRasterImage::cast(plain.get()).get(), raster.get());
  EXPECT_TRUE(raster->isKindOf(CVyRasterImage::desc()));
  EXPECT_EQ(raster->isA(), CVyRasterImage::desc());
}
