/*
 * Cuts one scaled level of a raster image into tiles and uploads those that given extents touch,
 * as colour textures or, for one-bit pictures, as groups of up to four tiles sharing a texture.
 * CreateTextures gets the source picture, has it scaled if the level's size differs, then hands it
 * to one of two upload methods. Scaling may run in a worker pool shared by the caches: the call
 * then returns false, the finished task asks for a redraw through Invalidate, and a later call
 * picks up the result. Uploads are spread over calls too, passing over tiles that have a texture.
 */
#include "cvygltexturecache.h"

#include <QCoreApplication>
#include <QWidget>

#include <algorithm>
#include <cstring>
#include <new>

#include "Gi/GiRasterImage.h"

#include "cvyaccessors.h"
#include "cvycustomevent.h"
#include "cvydisplaydevice.h"
#include "cvydocument.h"
#include "cvygl.h"
#include "cvyglimplcommon.h"
#include "cvyglplatformcontextcommon.h"
#include "cvymainframe.h"
#include "cvyrasterimage.h"
#include "RxObjectImpl.h"
#include "cvyrendertrace.h"
#include "cvysystemservices.h"
#include "vyglcall.h"

#include <cstdio>

namespace
{
// The document's trackers and views take it as "draw again".
constexpr int kTrackersChanged = 1257;

VyScaleWorker::TVyScalerWorkers m_scalerWorkers(2);

int popCount(unsigned v)
{
  int n = 0;
  // Each round drops the lowest set bit: 12 (1100) becomes 8, then 0, which gives 2.
  for (; v; v &= v - 1)
    ++n;
  return n;
}
} // namespace

VyScaleWorker::TVyScalerWorkers& CVyGLTextureCache::ScalerWorkers() { return m_scalerWorkers; }

// The smallest power of two that holds the content, capped at the tile's side: with tiles of 256,
// a content of 88 gives 128 and one of 300 gives 256. The destructor must size textures as
// uploadColour does, since it hands them back to the pool by size.
int CVyGLTextureCache::TextureSide(int tileSide, int content)
{
  int side = 1;
  while (side < content && side < tileSide)
    side <<= 1;
  return std::min(side, tileSide);
}

CVyGLTextureCache::CVyGLTextureCache(CVyGLPlatformContextCommon* context) : m_context(context)
{
  if (!m_scalerWorkers.isRunning())
    m_scalerWorkers.start();
}

CVyGLTextureCache::~CVyGLTextureCache()
{
  // A task still queued or running keeps itself alive through the pool.
  m_task.reset();
  // Colour tiles give their textures back to the context's pool; the packed groups' own
  // textures go with their owners.
  if (m_context)
    for (auto& tile : m_pooled)
      m_context->FreeTexture(std::move(tile.second),
                             static_cast<unsigned>(TextureSide(m_tileWidth, m_width - tile.first.x * m_tileWidth)),
                             static_cast<unsigned>(TextureSide(m_tileHeight, m_height - tile.first.y * m_tileHeight)),
                             false);
  m_pooled.clear();
  m_owned.clear();
  m_tiles.clear();
}

QImage CVyGLTextureCache::SourcePicture(const OdGiRasterImage* image)
{
  if (!image || image->pixelWidth() == 0 || image->pixelHeight() == 0)
    return QImage();
  // The kernel's raster image: the image's own holder, or a new one of the hub's (the kernel's
  // own without a hub) filled with the image's lines.
  QImage picture;
  const CVyRasterImage* own = CVyGiRasterImage::rasterOf(image);
  if (own) {
    picture = own->GetImage();
  } else {
    const int w = static_cast<int>(image->pixelWidth()), h = static_cast<int>(image->pixelHeight());
    const int depth = static_cast<int>(image->colorDepth());
    // One-bit lines are kept one bit: rounded down to whole bytes a pixel they would be empty.
    const int bits = depth == 1 ? 1 : depth / 8 * 8;
    if (bits <= 0)
      return QImage();
    // Bytes of a packed line, rounded up: 10 pixels take 17 / 8 = 2 bytes at one bit and 247 / 8 =
    // 30 at 24 bits.
    const size_t row = (static_cast<size_t>(w) * bits + 7) / 8;
    std::vector<OdUInt8> lines;
    try {
      lines.resize(row * static_cast<size_t>(h));
    } catch (const std::bad_alloc&) {
      return QImage();
    }
    // A line as the image gives it may be padded past the pixels.
    std::vector<OdUInt8> line(std::max<size_t>(image->scanLineSize(), row));
    for (int r = 0; r < h; ++r) {
      image->scanLines(line.data(), static_cast<OdUInt32>(r), 1);
      std::memcpy(lines.data() + static_cast<size_t>(r) * row, line.data(), row);
    }
    CVySystemServices* hub = GetVySystemServices();
    CVyRasterImage* made = hub ? hub->CreateRasterImage() : nullptr;
    const CVyRasterImagePtr raster = made ? CVyRasterImagePtr(made, kOdRxObjAttach)
                                          : CVyRasterImagePtr(OdRxObjectImpl<CVyRasterImage>::createObject());
    if (!raster->SetImage(lines.data(), w, h, bits))
      return QImage();
    picture = raster->GetImage();
  }
  if (picture.depth() == 8) {
    // Indices are read with the image's palette (black past its end); a scaled copy takes its
    // colours from the same. A holder's own palette picture, which the image gives no palette
    // for, goes up in its own colours.
    std::vector<OdUInt8> palette(image->paletteDataSize());
    if (!palette.empty())
      image->paletteData(palette.data());
    if (own && palette.size() < 4)
      return picture.convertToFormat(QImage::Format_ARGB32);
    QVector<QRgb> table(256, qRgb(0, 0, 0));
    // Entries are four bytes, blue first, then green and red. The test on the last byte read stops
    // at a short palette: 40 bytes fill entries 0 to 9 and the rest stay black.
    for (size_t i = 0; i < 256 && 4 * i + 2 < palette.size(); ++i)
      table[static_cast<int>(i)] = qRgb(palette[4 * i + 2], palette[4 * i + 1], palette[4 * i]);
    picture.setColorTable(table);
  }
  return picture;
}

// Works in pixels of the source picture: step is a tile's side times the scale factor, and a tile
// is widened by one pixel either way. With a side of 256 and a factor of 2, tile 1 covers 511 to
// 1025, so extents from 600 to 900 give first = last = 1. An axis without a hit leaves its outputs
// alone, which is why the callers start them at -1.
void CVyGLTextureCache::GetIndices(const OdGeExtents3d& extents, Index& first, Index& last) const
{
  const OdGePoint3d lo = extents.minPoint(), hi = extents.maxPoint();
  // Strictly inside either way; and a tile that the extents hold exactly, edges on edges, counts
  // too (the strict tests alone would leave it out).
  const auto overlaps = [](double a, double b, double mn, double mx) {
    return (mn > a && mn < b) || (mx > a && mx < b) || (a > mn && a < mx) || (b > mn && b < mx) ||
           (mn <= a && b <= mx && mn < mx);
  };
  const auto scan = [&](int count, int side, double factor, double mn, double mx, OdInt32& from, OdInt32& to) {
    if (count <= 0)
      return;
    const double step = side * factor;
    for (int i = 0; i < count; ++i)
      if (overlaps(i * step - 1, i * step - 1 + step + 2, mn, mx)) {
        from = i;
        break;
      }
    for (int i = count - 1; i >= 0; --i)
      if (overlaps(i * step - 1, i * step - 1 + step + 2, mn, mx)) {
        to = i;
        break;
      }
  };
  scan(m_tilesX, m_tileWidth, m_factorX, lo.x, hi.x, first.x, last.x);
  scan(m_tilesY, m_tileHeight, m_factorY, lo.y, hi.y, first.y, last.y);
}

// An empty map answers false even for extents that touch no tile. A recorded tile outside the
// extents may lack its texture without changing the answer.
bool CVyGLTextureCache::HasTextures(const OdGeExtents3d& extents) const
{
  Index first(-1, -1), last(-1, -1);
  GetIndices(extents, first, last);
  if (m_tiles.empty())
    return false;
  for (const auto& tile : m_tiles)
    if (inRange(tile.first.x, tile.first.y, first, last) && tile.second.GetTexture() == 0)
      return false;
  return true;
}

// Returns false when the source cannot be had, while scaling is under way, or when an upload stops
// at its budget. True also covers a picture with nothing to upload, such as a failed scaling. With
// synchronous set, a new scaling task runs within the call and the uploads ignore the budget.
bool CVyGLTextureCache::CreateTextures(const OdGiRasterImage* image, const CVyGLTextureCache* reference,
                                       const OdGeExtents3d& extents, bool synchronous, bool immediate)
{
  Index first(-1, -1), last(-1, -1);
  GetIndices(extents, first, last);
  if (!image)
    return false;
  OdSmartPtr<OdGiRasterImage> held(const_cast<OdGiRasterImage*>(image));
  const QImage source = SourcePicture(image);
  if (source.isNull())
    return false;
  const int sourceDepth = source.depth();

  QImage picture;
  if (source.width() == m_width || source.height() == m_height) {
    picture = source;
  } else {
    if (m_task) {
      // Null from an unfinished task means wait, and the task is kept. Null from a finished one
      // means there is no scaled picture; the task is dropped and the null is dealt with below.
      picture = m_task->GetImage();
      if (picture.isNull() && !m_task->IsFinished())
        return false;
      m_task.reset();
    } else {
      // The last reference may be let go in a pool thread, while a QObject should be deleted in
      // the thread it belongs to; deleteLater sees to that.
      m_task = QSharedPointer<VyScaleWorker::ScalerTask>(
        new VyScaleWorker::ScalerTask(source, m_width, m_height, m_monochrome == 1, immediate), &QObject::deleteLater);
      if (!synchronous) {
        // Connected before the task is queued, or a quick one could finish unheard. When the
        // signal comes from another thread, the automatic connection queues the slot to this
        // object's own.
        QObject::connect(m_task.data(), SIGNAL(finished()), this, SLOT(Invalidate()), Qt::AutoConnection);
        if (VyRenderTraceOn())
          std::fprintf(stderr, "noru: image level %dx%d scaling in the background\n", m_width, m_height);
        // A pool that refuses it (an abort under way) leaves the task to be made again next time.
        if (!m_scalerWorkers.enqueue(m_task))
          m_task.reset();
        return false;
      }
      m_task->run();
      picture = m_task->GetImage();
      m_task.reset();
    }
    // With the reference's finding taken over, uploadMonochrome does not count the bits of the
    // scaled copy. An undecided reference (-1) counts as 0.
    if (reference && sourceDepth == 1)
      m_monochrome = reference->m_monochrome == 1 ? 1 : 0;
    // Grey from a one-bit picture goes up as colour.
    if (picture.format() == QImage::Format_Grayscale8)
      picture = picture.convertToFormat(QImage::Format_ARGB32);
    if (picture.isNull()) {
      m_factorX = m_factorY = 1.0;
    } else {
      // Source pixels per pixel of the level, by which GetIndices places the tiles: a source 4000
      // wide scaled to 1000 gives 4.
      m_factorX = static_cast<double>(source.width()) / picture.width();
      m_factorY = static_cast<double>(source.height()) / picture.height();
    }
    m_width = picture.width();
    m_height = picture.height();
  }

  // Read after grey has become ARGB32; at depth 8 its values would be looked up in the image's
  // palette.
  m_depth = picture.depth();
  if (picture.isNull())
    return true;
  if (m_depth == 1)
    return uploadMonochrome(picture, first, last, synchronous);
  if (m_depth == 8 || m_depth == 24 || m_depth == 32)
    return uploadColour(image, picture, first, last, synchronous);
  return true;
}

// Goes row by row through the tiles. The objects in m_pooled own the textures until the destructor
// gives them back; m_tiles holds just their names.
bool CVyGLTextureCache::uploadColour(const OdGiRasterImage* image, const QImage& picture, const Index& first,
                                     const Index& last, bool synchronous)
{
  if (!m_context || m_tilesX <= 0 || m_tilesY <= 0 || m_tileWidth <= 0 || m_tileHeight <= 0)
    return true;
  const int bpp = m_depth / 8;
  const int out = m_depth == 32 ? 4 : 3;
  const uchar* bits = picture.constBits();
  // The distance between two lines includes QImage's padding: 10 pixels of 24 bits fill 30 bytes
  // but take 32. A picture of one line has no second to measure from.
  const qsizetype stride = picture.height() >= 2 ? picture.constScanLine(1) - picture.constScanLine(0)
                                                 : (static_cast<qsizetype>(picture.width()) * m_depth + 7) / 8;
  std::vector<OdUInt8> palette;
  if (m_depth == 8) {
    palette.resize(image->paletteDataSize());
    if (!palette.empty())
      image->paletteData(palette.data());
  }
  const size_t entries = palette.size() / 4;
  std::vector<OdUInt8> staging;
  CVyGL& gl = m_context->GetGLAPI();
  int made = 0;
  for (int y = 0; y < m_tilesY; ++y)
    for (int x = 0; x < m_tilesX; ++x) {
      // Tested before a tile is made, so a call makes up to kBudget + 1 textures.
      if (!synchronous && made > kBudget)
        return false;
      Data& record = m_tiles[Index(x, y)];
      if (record.GetTexture() != 0 || !inRange(x, y, first, last))
        continue;
      const int texW = TextureSide(m_tileWidth, m_width - x * m_tileWidth);
      const int texH = TextureSide(m_tileHeight, m_height - y * m_tileHeight);
      // Zeroed because an edge tile may fill only part of its texture: a level 600 wide with tiles
      // of 256 leaves 88 columns for the third, in a texture 128 wide, and columns 88 to 127 stay
      // 0.
      staging.assign(static_cast<size_t>(texW) * texH * out, 0);
      for (int r = 0; r < texH && y * m_tileHeight + r < m_height; ++r) {
        const uchar* from = bits + static_cast<qsizetype>(y * m_tileHeight + r) * stride;
        OdUInt8* to = staging.data() + static_cast<size_t>(r) * texW * out;
        for (int col = 0; col < texW && x * m_tileWidth + col < m_width; ++col) {
          const uchar* p = from + static_cast<qsizetype>(x * m_tileWidth + col) * bpp;
          OdUInt8* q = to + static_cast<size_t>(col) * out;
          if (m_depth == 8) {
            const size_t i = p[0];
            if (i < entries) {
              q[0] = palette[4 * i + 2];
              q[1] = palette[4 * i + 1];
              q[2] = palette[4 * i];
            }
          } else {
            q[0] = p[2];
            q[1] = p[1];
            q[2] = p[0];
            if (out == 4)
              q[3] = p[3];
          }
        }
      }
      // From the context's pool of screen textures, as its other pictures take theirs.
      VyGLObject& texture = m_pooled[Index(x, y)];
      texture = m_context->GetNewTexture(static_cast<unsigned>(texW), static_cast<unsigned>(texH), false);
      gl.BindTexture2D(texture.name());
      // Rows in staging are packed: 2 pixels of 3 bytes take 6, where the default alignment of 4
      // would make GL step 8. The setting is context state, so the default is put back after the
      // upload.
      VY_GL(gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 1));
      VY_GL(gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, texW, texH, 0, out == 4 ? GL_RGBA : GL_RGB,
                            GL_UNSIGNED_BYTE, staging.data()));
      VY_GL(gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 4));
      VY_GL(gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE));
      VY_GL(gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE));
      VY_GL(gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR));
      VY_GL(gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR));
      record = Data(texture.name(), Data::kLinear, -1, -1);
      ++made;
      ++m_texturesMade;
    }
  return true;
}

// Packs up to four tiles into one single-channel texture, one bit of the texel for each. Tiles are
// numbered down the columns: with three rows, number 4 is x = 1, y = 1. Groups start at multiples
// of four, so of ten tiles, 8 and 9 form a last group of two.
bool CVyGLTextureCache::uploadMonochrome(const QImage& picture, const Index& first, const Index& last,
                                         bool synchronous)
{
  const uchar* bits = picture.constBits();
  const qsizetype stride = picture.height() >= 2 ? picture.constScanLine(1) - picture.constScanLine(0)
                                                 : (static_cast<qsizetype>(picture.width()) + 7) / 8;
  const int wholeBytes = m_width / 8;
  if (m_monochrome == -1) {
    qint64 set = 0, clear = 0;
    for (int r = 0; r < m_height; ++r)
      for (int j = 0; j < wholeBytes; ++j) {
        const int ones = popCount(bits[static_cast<qsizetype>(r) * stride + j]);
        set += ones;
        clear += 8 - ones;
      }
    m_monochrome = clear > set ? 1 : 0;
  }
  // Where the bits were counted, the rarer kind is drawn. With more clear than set, the mask is 0
  // and the set bits are taken; otherwise, a tie included, bytes are inverted, so 0xFE leaves just
  // 0x01.
  const uchar mask = m_monochrome == 1 ? 0x00 : 0xFF;
  if (!m_context || m_tilesX <= 0 || m_tilesY <= 0 || m_tileWidth <= 0)
    return true;
  const int side = m_tileWidth;
  // Halves down to 1 x 1, as the reduced levels of a texture go.
  int levels = 0;
  while ((side >> levels) >= 1)
    ++levels;
  std::vector<std::vector<OdUInt8>> buffers(static_cast<size_t>(levels));
  for (int k = 0; k < levels; ++k)
    buffers[static_cast<size_t>(k)].resize(static_cast<size_t>(side >> k) * (side >> k));
  const int total = m_tilesX * m_tilesY;
  const auto column = [&](int i) { return i / m_tilesY; };
  const auto row = [&](int i) { return i % m_tilesY; };
  CVyGL& gl = m_context->GetGLAPI();
  // The core profile keeps one channel as red, the compatibility profile as alpha.
  const auto* impl = dynamic_cast<const CVyGLImplCommon*>(&gl);
  const GLenum format = impl ? impl->GetMonochromeImageFormat() : GL_ALPHA;
  int made = 0;
  GLuint groupTexture = 0;
  for (int i = 0; i < total; ++i) {
    const int x = column(i), y = row(i);
    const int g = i - i % 4, b = i % 4, groupSize = std::min(4, total - g);
    // A group is not split: the budget is checked before one starts.
    if (b == 0 && !synchronous && made > kBudget)
      return false;
    Data& record = m_tiles[Index(x, y)];
    if (record.GetTexture() != 0) {
      if (b == 0)
        groupTexture = record.GetTexture();
      continue;
    }
    bool visible = false;
    // One tile in range brings in its whole group, and the answer is the same for each member. The
    // others can therefore rely on the texture and the emptied buffers set up at bit 0.
    for (int k = g; k < g + 4; ++k)
      visible = visible || inRange(column(k), row(k), first, last);
    if (!visible)
      continue;
    if (b == 0) {
      VyGLObject texture = VyGLObject::Create(VyGLObjectKind::Texture);
      groupTexture = texture.name();
      m_owned.push_back(std::move(texture));
      for (auto& buffer : buffers)
        std::fill(buffer.begin(), buffer.end(), 0);
    }
    for (int r = 0; r < side && y * side + r < m_height; ++r) {
      if (side < 8)
        break;
      for (int j = 0; j < side / 8 && x * (side / 8) + j < wholeBytes; ++j) {
        const uchar byte = bits[static_cast<qsizetype>(y * side + r) * stride + x * (side / 8) + j] ^ mask;
        if (!byte)
          continue;
        for (int position = 0; position < 8; ++position) {
          if (!(byte & (0x80 >> position)))
            continue;
          const int col = 8 * j + position;
          // The pixel is marked at every level, so a single dot survives in the reduced ones. For
          // b = 2, row 5, column 13 sets value 4 at row 1, column 3 of level 2. The min matters
          // when the side is no power of two: with 100, level 3 has 12 rows, and 99 >> 3 = 12 is
          // held to 11.
          for (int k = 0; k < levels; ++k) {
            const int edge = (side >> k) - 1;
            buffers[static_cast<size_t>(k)][static_cast<size_t>(side >> k) * std::min(r >> k, edge) +
                                             std::min(col >> k, edge)] |= static_cast<OdUInt8>(1 << b);
          }
        }
      }
    }
    record = Data(groupTexture, Data::kNearest, b, groupSize);
    // The upload waits for the group's last member, when the buffers hold the bits of all; in a
    // short group that comes before bit 3.
    if (b == groupSize - 1) {
      gl.BindTexture2D(groupTexture);
      VY_GL(gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 1));
      VY_GL(gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE));
      VY_GL(gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE));
      // Texels are sets of bits, not shades: blending neighbours would yield bits that belong to
      // no tile there, so both filters stay on nearest.
      VY_GL(gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST_MIPMAP_NEAREST));
      VY_GL(gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST));
      for (int k = 0; k < levels; ++k)
        VY_GL(gl.glTexImage2D(GL_TEXTURE_2D, k, static_cast<GLint>(format), side >> k, side >> k, 0, format,
                              GL_UNSIGNED_BYTE, buffers[static_cast<size_t>(k)].data()));
      VY_GL(gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 4));
      ++made;
      ++m_texturesMade;
    }
  }
  return true;
}

// Slot for a scaling task's finished signal. It works on the document that is active when it runs.
void CVyGLTextureCache::Invalidate()
{
  CVyDocument* document = ACTIVE_DOCUMENT();
  if (!document)
    return;
  if (auto* device = dynamic_cast<CVyDisplayDevice*>(document->GetVyDisplayDevice()))
    device->invalidate();
  CVySystemServices* hub = GetVySystemServices();
  CVyMainFrame* frame = hub ? hub->GetMainFrame() : nullptr;
  QWidget* window = frame ? frame->GetVyWidget() : nullptr;
  if (VyRenderTraceOn())
    std::fprintf(stderr, "noru: image level %dx%d scaled, redraw asked of document %d\n", m_width, m_height,
                 static_cast<int>(document->GetVyNumber()));
  // Qt owns the event once it is posted and delivers it later from the event loop, after the
  // device has been invalidated above.
  if (window)
    QCoreApplication::postEvent(window, new CVyCustomEvent(kTrackersChanged, document, nullptr));
}
