// A picture file that an IMAGE of a drawing names, loaded by the program's raster services and
// read as a scale level's picture (one-bit pictures keep their bits): a picture within the
// reader's bounds or none, never a crash or a sanitizer finding.
#include <QGuiApplication>
#include <QImageReader>

#include <cstdint>
#include <cstdlib>

#include "Gi/GiRasterImage.h"
#include "RxRasterServices.h"
#include "cvygltexturecache.h"
#include "cvyrasterimages.h"
#include "fuzzfiles.h"

namespace
{
constexpr qint64 kMaxFuzzedPixels = qint64(1) << 20;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  static int argc = 1;
  static char name[] = "fuzz_raster_image";
  static char* argv[] = {name, nullptr};
  static QGuiApplication* app = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QGuiApplication(argc, argv);
  }();
  (void)app;
  const QString path = noru::fuzz::writeInput(QStringLiteral("picture.png"), data, size);
  OdRxRasterServices* services = odrxRasterServices();
  if (path.isEmpty() || !services)
    return 0;
  // A header of a few bytes can claim millions of pixels, which the reader takes as they stand:
  // each copy of those is a loop over them, seconds under the sanitizers. The reader's own bound
  // is tested apart; here pictures stay small enough to be many.
  QImageReader reader(path);
  const QSize claimed = VyClaimedPictureSize(reader);
  if (claimed.isValid() && qint64(claimed.width()) * claimed.height() > kMaxFuzzedPixels)
    return 0;
  const OdGiRasterImagePtr image = services->loadRasterImage(OdString(path.toStdWString().c_str()));
  if (image.isNull())
    return 0;
  const QImage shown = VyQImageFromRaster(image.get());
  const QImage level = CVyGLTextureCache::SourcePicture(image.get());
  if (shown.size() != level.size() || static_cast<OdUInt32>(level.width()) != image->pixelWidth())
    std::abort();
  if (image->colorDepth() == 1 && level.depth() != 1)
    std::abort();
  return 0;
}
