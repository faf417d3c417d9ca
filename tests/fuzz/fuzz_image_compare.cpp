// The picture comparisons on any bytes: the bytes split in two at the first byte's position, each
// half read as a picture file (any format Qt reads) or, when it is none, as raw ARGB pixels of a
// small picture. The pixel comparisons and the perceptual one end with sound counts and figures,
// never a crash or a sanitizer finding.
#include <QImage>

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "cvyperceptivecomparisondata.h"
#include "moduleservices/cvyperceptivecomparison.h"
#include "RxObjectImpl.h"
#include "program/cvytestutilsimpl.h"

namespace
{
QImage pictureOf(const std::uint8_t* data, std::size_t size)
{
  QImage picture = QImage::fromData(data, int(size));
  if (!picture.isNull()) {
    if (picture.width() > 96 || picture.height() > 96)
      picture = picture.scaled(std::min(picture.width(), 96), std::min(picture.height(), 96));
    return picture;
  }
  if (size < 1)
    return QImage();
  const int width = 1 + data[0] % 40;
  const int height = int((size - 1) / 4 / width);
  if (height == 0)
    return QImage();
  QImage raw(width, std::min(height, 96), QImage::Format_ARGB32);
  const std::uint8_t* p = data + 1;
  for (int y = 0; y < raw.height(); ++y)
    for (int x = 0; x < width; ++x, p += 4)
      raw.setPixel(x, y, qRgba(p[0], p[1], p[2], p[3]));
  return raw;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  if (size < 2)
    return 0;
  const std::size_t split = 1 + std::size_t(data[0]) * (size - 1) / 256;
  const QImage first = pictureOf(data + 1, split - 1);
  const QImage second = pictureOf(data + split, size - split);
  static CVyTestUtilsImpl* utils = new OdStaticRxObject<CVyTestUtilsImpl>();
  QImage difference;
  int different = 0, near = 0, tolerated = 0, background = 0;
  utils->CompareImages(first, second, difference, data[1] % 3, different, near);
  if (different < 0 || near < 0 || different + near > first.width() * first.height())
    std::abort();
  if (difference.size() != first.size())
    std::abort();
  utils->CompareImagesWithTolerance(first, second, difference, data[1] % 3, data[1] & 4, different, tolerated,
                                    background);
  if (background > tolerated || different + tolerated > first.width() * first.height())
    std::abort();

  CVyPerceptiveComparisonMethodInput settings(1.0, 0.25, 0.002, 0.0001, 512, 8, 127.0, 127.0);
  settings.compareAlpha = data[1] & 8;
  const bool both = !first.isNull() && !second.isNull();
  CVyPerceptiveComparison comparison(CVyPerceptiveComparisonInput(both ? &first : nullptr, &second, settings));
  QImage mask, accumulated;
  CVyPerceptiveComparisonOutput output(nullptr, &accumulated, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                       &mask);
  if (comparison.Run(&output) != both)
    std::abort();
  for (double figure : {output.similarity, output.insideSimilarity, output.outsideSimilarity, output.slope,
                        output.verdict, output.coverage})
    if (!std::isfinite(figure))
      std::abort();
  if (output.verdict < 0 || output.verdict > 1)
    std::abort();
  return 0;
}
