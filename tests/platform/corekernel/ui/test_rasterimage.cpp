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
