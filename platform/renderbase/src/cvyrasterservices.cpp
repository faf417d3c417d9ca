// The raster services of the SDK read pictures with Qt's image readers; set while this library
// is loaded, so every drawing opened in the program can show its images.
#include "cvyrasterimages.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include <QImage>
#include <QImageReader>
#include <QString>

#include "Gi/GiRasterImage.h"
#include "RxObjectImpl.h"
#include "RxRasterServices.h"
#include "cvyaccessors.h"
#include "cvyrasterimagecache.h"

namespace
{
// Pictures beyond this are refused rather than decoded: a damaged or hostile header can claim
// any size.
constexpr qint64 kMaxPixels = qint64(64) * 1024 * 1024;

// A loaded picture (32 bits, rows bottom first, B, G, R, A; a one-bit picture keeps its bits and
// its two colours), in the process's raster image cache
// from its loading until it is freed: it leaves the cache before its memory goes, so nothing kept
// for it can be taken for a later picture at the same address.
class CVyLoadedRasterImage : public OdGiRasterImage
{
public:
  void init(OdUInt32 width, OdUInt32 height, OdUInt32 depth = 32)
  {
    m_width = width;
    m_height = height;
    m_depth = depth;
    m_bits.assign(static_cast<size_t>(scanLineSize()) * height, 0);
  }
  ~CVyLoadedRasterImage() override
  {
    if (CVyRasterImageCache* cache = GetVyRasterImageCache())
      cache->RemoveImage(this);
  }
  OdUInt32 pixelWidth() const override { return m_width; }
  OdUInt32 pixelHeight() const override { return m_height; }
  OdUInt32 colorDepth() const override { return m_depth; }
  OdUInt32 paletteDataSize() const override { return static_cast<OdUInt32>(m_palette.size()); }
  void paletteData(OdUInt8* bytes) const override
  {
    if (bytes && !m_palette.empty())
      std::memcpy(bytes, m_palette.data(), m_palette.size());
  }
  void setPalette(const QVector<QRgb>& table)
  {
    m_palette.clear();
    for (QRgb c : table)
      m_palette.insert(m_palette.end(), {static_cast<OdUInt8>(qBlue(c)), static_cast<OdUInt8>(qGreen(c)),
                                         static_cast<OdUInt8>(qRed(c)), 0});
  }
  void scanLines(OdUInt8* buffer, OdUInt32 firstLine, OdUInt32 numLines) const override
  {
    if (!buffer)
      return;
    const size_t size = scanLineSize();
    for (OdUInt32 i = 0; i < numLines && firstLine + i < m_height; ++i)
      std::memcpy(buffer + i * size, m_bits.data() + (firstLine + i) * size, size);
  }
  OdUInt8* scanLine(OdUInt32 line) { return m_bits.data() + static_cast<size_t>(line) * scanLineSize(); }

private:
  OdUInt32 m_width = 0, m_height = 0, m_depth = 32;
  std::vector<OdUInt8> m_bits;
  std::vector<OdUInt8> m_palette;
};

class QtRasterServices : public OdRxRasterServices
{
public:
  OdGiRasterImagePtr loadRasterImage(const OdString& fileName) override
  {
    QImageReader reader(QString::fromStdString(fileName.toUtf8()));
    const QSize size = VyClaimedPictureSize(reader);
    if (size.isValid() && qint64(size.width()) * size.height() > kMaxPixels)
      return OdGiRasterImagePtr();
    QImage picture = reader.read();
    if (picture.isNull() || qint64(picture.width()) * picture.height() > kMaxPixels)
      return OdGiRasterImagePtr();
    OdSmartPtr<CVyLoadedRasterImage> image = OdRxObjectImpl<CVyLoadedRasterImage>::createObject();
    // A one-bit picture (a scanned plan) stays one bit: its ink is drawn, not its paper.
    if (picture.depth() == 1 && picture.colorCount() == 2) {
      picture = picture.convertToFormat(QImage::Format_Mono);
      image->init(static_cast<OdUInt32>(picture.width()), static_cast<OdUInt32>(picture.height()), 1);
      image->setPalette(picture.colorTable());
      const int rows = picture.height();
      const size_t bytes = std::min<size_t>(image->scanLineSize(), static_cast<size_t>(picture.bytesPerLine()));
      for (int y = 0; y < rows; ++y)
        std::memcpy(image->scanLine(static_cast<OdUInt32>(rows - 1 - y)), picture.constScanLine(y), bytes);
      if (CVyRasterImageCache* cache = GetVyRasterImageCache())
        cache->AddImage(image.get());
      return OdGiRasterImagePtr(image);
    }
    picture = picture.convertToFormat(QImage::Format_ARGB32);
    image->init(static_cast<OdUInt32>(picture.width()), static_cast<OdUInt32>(picture.height()));
    const int h = picture.height();
    for (int y = 0; y < h; ++y) {
      // Rows bottom first, each pixel B, G, R, A (ARGB32 in memory on little-endian machines).
      OdUInt8* row = image->scanLine(static_cast<OdUInt32>(h - 1 - y));
      const QRgb* from = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
      for (int x = 0; x < picture.width(); ++x) {
        row[4 * x] = static_cast<OdUInt8>(qBlue(from[x]));
        row[4 * x + 1] = static_cast<OdUInt8>(qGreen(from[x]));
        row[4 * x + 2] = static_cast<OdUInt8>(qRed(from[x]));
        row[4 * x + 3] = static_cast<OdUInt8>(qAlpha(from[x]));
      }
    }
    if (CVyRasterImageCache* cache = GetVyRasterImageCache())
      cache->AddImage(image.get());
    return OdGiRasterImagePtr(image);
  }
};

struct Registration
{
  QtRasterServices services;
  Registration() { odrxSetRasterServices(&services); }
  ~Registration()
  {
    if (odrxRasterServices() == &services)
      odrxSetRasterServices(nullptr);
  }
} g_registration;
} // namespace

QSize VyClaimedPictureSize(QImageReader& reader)
{
  QSize size = reader.size();
  // Qt's GIF reader answers the first frame's size but decodes onto the screen the header
  // claims, up to 65535 by 65535 pixels from a file of a few bytes.
  QIODevice* device = reader.device();
  if (reader.format() == "gif" && device && !device->isSequential()) {
    const qint64 at = device->pos();
    QByteArray head;
    if (device->seek(0))
      head = device->read(10);
    device->seek(at);
    if (head.size() == 10 && head.startsWith("GIF")) {
      const auto word = [&](int i) { return int(quint8(head[i])) | int(quint8(head[i + 1])) << 8; };
      size = size.isValid() ? size.expandedTo(QSize(word(6), word(8))) : QSize(word(6), word(8));
    }
  }
  return size;
}

QImage VyQImageFromRaster(const OdGiRasterImage* image)
{
  if (!image || image->pixelWidth() == 0 || image->pixelHeight() == 0)
    return QImage();
  const int w = static_cast<int>(image->pixelWidth()), h = static_cast<int>(image->pixelHeight());
  const OdUInt32 depth = image->colorDepth();
  if (depth == 1 || depth == 8) {
    // Palette indices, or bits with the leftmost pixel high; an index without an entry is black.
    std::vector<OdUInt8> palette(image->paletteDataSize());
    if (!palette.empty())
      image->paletteData(palette.data());
    const auto colour = [&](unsigned i) {
      if (4 * i + 2 < palette.size())
        return qRgb(palette[4 * i + 2], palette[4 * i + 1], palette[4 * i]);
      return depth == 1 && palette.empty() && i == 1 ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
    };
    QImage picture(w, h, QImage::Format_ARGB32);
    if (picture.isNull())
      return picture;
    std::vector<OdUInt8> row(image->scanLineSize());
    for (int y = 0; y < h; ++y) {
      image->scanLines(row.data(), static_cast<OdUInt32>(h - 1 - y), 1);
      QRgb* to = reinterpret_cast<QRgb*>(picture.scanLine(y));
      for (int x = 0; x < w; ++x)
        to[x] = colour(depth == 8 ? row[x] : (row[x / 8] >> (7 - x % 8)) & 1u);
    }
    return picture;
  }
  const bool alpha = depth == 32;
  const int step = alpha ? 4 : 3;
  QImage picture(w, h, QImage::Format_ARGB32);
  if (picture.isNull())
    return picture;
  std::vector<OdUInt8> row(image->scanLineSize());
  for (int y = 0; y < h; ++y) {
    image->scanLines(row.data(), static_cast<OdUInt32>(h - 1 - y), 1);
    QRgb* to = reinterpret_cast<QRgb*>(picture.scanLine(y));
    for (int x = 0; x < w; ++x) {
      const OdUInt8* p = row.data() + step * x;
      to[x] = qRgba(p[2], p[1], p[0], alpha ? p[3] : 255);
    }
  }
  return picture;
}

QTransform VyRasterImagePlacement(const OdGeMatrix3d& toDevice, const OdGePoint3d& origin,
                                  const OdGeVector3d& u, const OdGeVector3d& v, int rows)
{
  const OdGePoint3d topLeft = toDevice * (origin + v * rows);
  const OdGePoint3d right = toDevice * (origin + v * rows + u);
  const OdGePoint3d down = toDevice * (origin + v * (rows - 1));
  return QTransform(right.x - topLeft.x, right.y - topLeft.y, down.x - topLeft.x, down.y - topLeft.y,
                    topLeft.x, topLeft.y);
}
