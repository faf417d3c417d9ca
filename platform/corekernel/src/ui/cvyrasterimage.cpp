/*
 * Holds a picture as a QImage and passes it in and out as raw scan lines that run from the bottom
 * row up, while QImage counts its rows from the top. Both directions flip the row index, so lines
 * set from memory come back in the same order. The second class presents such a picture through
 * the OdGi raster interface by forwarding size and scan line requests to it, and answers with zero
 * sizes when it holds none.
 */
#include "cvyrasterimage.h"

#include "RxObjectImpl.h"

#include <cstring>

ODRX_DEFINE_MEMBERS(CVyRasterImage, OdRxObject)

CVyRasterImage::CVyRasterImage() = default;
CVyRasterImage::~CVyRasterImage() = default;

void CVyRasterImage::SetImage(const QImage& image, int format)
{
  // An indexed picture asked for as RGB32 keeps its indices and palette. A format outside QImage's
  // range, or a null image, also ends in a plain copy rather than a conversion.
  if (format == QImage::Format_RGB32 && image.format() == QImage::Format_Indexed8)
    m_image = image.copy();
  else if (format > QImage::Format_Invalid && format < QImage::NImageFormats && !image.isNull())
    m_image = image.convertToFormat(static_cast<QImage::Format>(format));
  else
    m_image = image.copy();
}

bool CVyRasterImage::SetImage(const unsigned char* lines, int width, int height, int bitsPerPixel)
{
  // The old picture goes before the arguments are checked, so a call that returns false leaves an
  // empty image.
  m_image = QImage();
  if (!lines || width <= 0 || height <= 0 ||
      (bitsPerPixel != 1 && bitsPerPixel != 8 && bitsPerPixel != 24 && bitsPerPixel != 32))
    return false;
  if (bitsPerPixel == 1 || bitsPerPixel == 8) {
    // Bits and indices stay as they are, for whoever reads them with the picture's own palette.
    QImage image(width, height, bitsPerPixel == 1 ? QImage::Format_Mono : QImage::Format_Indexed8);
    if (image.isNull())
      return false;
    if (bitsPerPixel == 1) {
      image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    } else {
      QVector<QRgb> grey(256);
      for (int i = 0; i < 256; ++i)
        grey[i] = qRgb(i, i, i);
      image.setColorTable(grey);
    }
    // Source rows are packed to whole bytes without further padding: 10 pixels of 1 bit take (10 +
    // 7) / 8 = 2 bytes. QImage pads its rows to 4 bytes, so the rows are copied one by one.
    const size_t row = (static_cast<size_t>(width) * bitsPerPixel + 7) / 8;
    for (int line = 0; line < height; ++line)
      std::memcpy(image.scanLine(height - 1 - line), lines + static_cast<size_t>(line) * row, row);
    m_image = image;
    return true;
  }
  const int bytesPerPixel = bitsPerPixel / 8;
  QImage image(width, height, bitsPerPixel == 32 ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  if (image.isNull())
    return false;
  for (int line = 0; line < height; ++line) {
    const unsigned char* src = lines + static_cast<size_t>(line) * width * bytesPerPixel;
    auto* dst = reinterpret_cast<QRgb*>(image.scanLine(height - 1 - line));
    for (int x = 0; x < width; ++x, src += bytesPerPixel) {
      // The source bytes run blue, green, red and, at 32 bits, alpha.
      if (bitsPerPixel == 24)
        dst[x] = qRgb(src[2], src[1], src[0]);
      else
        dst[x] = qRgba(src[2], src[1], src[0], src[3]);
    }
  }
  m_image = image;
  return true;
}

QImage CVyRasterImage::GetImage() const { return m_image; }

int CVyRasterImage::pixelWidth() const { return m_image.width(); }

int CVyRasterImage::pixelHeight() const { return m_image.height(); }

// Always 32 for a picture, however it is stored, because scanLines converts to ARGB32 before it
// copies.
int CVyRasterImage::colorDepth() const { return m_image.isNull() ? 0 : 32; }

int CVyRasterImage::scanLineSize() const { return m_image.width() * 4; }

// The buffer needs count * width * 4 bytes, even when some of the lines lie outside the picture.
void CVyRasterImage::scanLines(unsigned char* bytes, int firstLine, int count) const
{
  if (!bytes || m_image.isNull())
    return;
  const QImage argb = m_image.convertToFormat(QImage::Format_ARGB32);
  const int width = argb.width();
  for (int i = 0; i < count; ++i) {
    // A line outside the picture is skipped but keeps its slot in the buffer, untouched. With
    // height 10, firstLine 8 and count 4, slots 0 and 1 get image rows 1 and 0, and slots 2 and 3
    // stay as they were.
    const int line = firstLine + i;
    if (line < 0 || line >= argb.height())
      continue;
    const auto* src = reinterpret_cast<const QRgb*>(argb.constScanLine(argb.height() - 1 - line));
    unsigned char* dst = bytes + static_cast<size_t>(i) * width * 4;
    for (int x = 0; x < width; ++x, dst += 4) {
      dst[0] = static_cast<unsigned char>(qBlue(src[x]));
      dst[1] = static_cast<unsigned char>(qGreen(src[x]));
      dst[2] = static_cast<unsigned char>(qRed(src[x]));
      dst[3] = static_cast<unsigned char>(qAlpha(src[x]));
    }
  }
}

void CVyRasterImage::copyFrom(const OdRxObject* source)
{
  if (const CVyRasterImage* other = dynamic_cast<const CVyRasterImage*>(source))
    m_image = other->m_image.copy();
  else
    OdRxObject::copyFrom(source);
}

OdGiRasterImagePtr CVyGiRasterImage::wrap(CVyRasterImage* raster)
{
  if (!raster)
    return OdGiRasterImagePtr();
  OdSmartPtr<CVyGiRasterImage> image = OdRxObjectImpl<CVyGiRasterImage>::createObject();
  image->m_raster = raster;
  return OdGiRasterImagePtr(image.get());
}

// Gives null for a null image or one of another class; otherwise the pointer is borrowed from the
// wrapper.
CVyRasterImage* CVyGiRasterImage::rasterOf(const OdGiRasterImage* image)
{
  const CVyGiRasterImage* own = dynamic_cast<const CVyGiRasterImage*>(image);
  return own ? own->m_raster.get() : nullptr;
}

OdUInt32 CVyGiRasterImage::pixelWidth() const { return m_raster ? OdUInt32(m_raster->pixelWidth()) : 0; }

OdUInt32 CVyGiRasterImage::pixelHeight() const { return m_raster ? OdUInt32(m_raster->pixelHeight()) : 0; }

void CVyGiRasterImage::scanLines(OdUInt8* buffer, OdUInt32 firstLine, OdUInt32 numLines) const
{
  if (m_raster)
    m_raster->scanLines(buffer, int(firstLine), int(numLines));
}
