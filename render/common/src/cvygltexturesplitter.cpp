/*
 * Turns an image into a pyramid of ever smaller levels cut into tiles, and puts the tiles into
 * textures on demand. Init only plans the levels and their texture caches; for the levels, pixels
 * are read and uploaded when MakeTextures is called on one. ChooseLevel picks the level for a
 * zoom, MakeTextures fills it, and ForEachTile then hands out its texture names, so the three run
 * in that order. The image pointer is kept, not owned, and is read again whenever a level needs
 * its picture.
 */
#include "cvygltexturesplitter.h"
#include "cvygltexturecache.h"

#include <algorithm>
#include <utility>

#include "Gi/GiRasterImage.h"

#include "cvyaccessors.h"
#include "cvygl.h"
#include "cvyrasterimagecache.h"
#include "cvygltiledtexture.h"
#include "cvyglplatformcontextcommon.h"
#include "vyglcall.h"

namespace
{
int powerOfTwoAtLeast(int n)
{
  // The bound on p keeps the shift from overflowing an int. 300 gives 512, 512 stays 512, and zero
  // or less gives 1.
  int p = 1;
  while (p < n && p < (1 << 30))
    p <<= 1;
  return p;
}
} // namespace

CVyGLTextureSplitter::CVyGLTextureSplitter(CVyGLPlatformContextCommon* context) : m_context(context) {}

CVyGLTextureSplitter::~CVyGLTextureSplitter()
{
  // The pool gets its textures back through m_context, a plain pointer, so the context must
  // outlive the splitter.
  for (auto& entry : m_levels)
    if (entry.second)
      freeLevel(*entry.second);
}

void CVyGLTextureSplitter::freeLevel(Level& level)
{
  for (size_t i = 0; i < level.textures.size(); ++i) {
    if (!level.textures[i] || !m_context)
      continue;
    // Undoes the row by row index: with 2 tiles across, texture 3 is column 1, row 1. The sizes
    // must match those MakeTextures asked the pool for; in a level 4000 wide with side 2048 the
    // last column is 1952 wide.
    const int x = static_cast<int>(i) % std::max(level.tilesX, 1);
    const int y = static_cast<int>(i) / std::max(level.tilesX, 1);
    const int w = std::min(level.tileSide, level.width - x * level.tileSide);
    const int h = std::min(level.tileSide, level.height - y * level.tileSide);
    m_context->FreeTexture(std::move(level.textures[i]), w, h, false);
  }
}

int CVyGLTextureSplitter::TextureSideLimit() const
{
  // The driver's own answer first; the profile's record is for a context not current.
  int driver = 0;
  if (m_context && m_context->IsActive()) {
    GLint size = 0;
    VY_GL(m_context->GetGLAPI().glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size));
    driver = size;
  }
  // A limit of zero or less counts as no limit; without a driver size either, 2048 is used. A
  // driver size of 16384 with a limit of 1024 gives 1024.
  if (driver <= 0 && m_context)
    driver = m_context->GetProfileInfo().nMaxTextureSize;
  const int limit = CVyGLTiledTexture::kTextureSizeLimit;
  if (driver <= 0)
    return limit > 0 ? limit : 2048;
  return limit > 0 ? std::min(driver, limit) : driver;
}

void CVyGLTextureSplitter::Init(const OdGiRasterImage* image)
{
  // Textures of the previous image go back to the pool before the levels that hold them are
  // cleared.
  for (auto& entry : m_levels)
    if (entry.second)
      freeLevel(*entry.second);
  m_image = image;
  m_levels.clear();
  m_caches.clear();
  m_native = QImage();
  m_imageSerial = 0;
  m_imageWidth = m_imageHeight = 0;
  if (!image)
    return;
  if (const CVyRasterImageCache* cache = GetVyRasterImageCache())
    m_imageSerial = cache->GetImageSerial(image);
  int w = static_cast<int>(image->pixelWidth());
  int h = static_cast<int>(image->pixelHeight());
  m_imageWidth = w;
  m_imageHeight = h;
  if (w < 1 || h < 1)
    return;
  const double fullW = w, fullH = h;
  const int side = std::max(TextureSideLimit(), 1);
  double factor = 1.0;
  for (;;) {
    auto level = std::make_unique<Level>();
    level->width = w;
    level->height = h;
    level->factorX = fullW / w;
    level->factorY = fullH / h;
    const int pw = powerOfTwoAtLeast(w), ph = powerOfTwoAtLeast(h);
    // A level that fits one texture gets one square tile with a power of two side: 1000 x 744
    // gives 1024. Otherwise the counts round up: 4000 x 3000 with side 2048 gives 2 x 2 tiles.
    if (side >= pw && side >= ph) {
      level->tilesX = level->tilesY = 1;
      level->tileSide = std::max(pw, ph);
    } else {
      level->tileSide = side;
      level->tilesX = (w + side - 1) / side;
      level->tilesY = (h + side - 1) / side;
    }
    level->textures.resize(static_cast<size_t>(level->tilesX) * level->tilesY);
    // Reads the level, so it must come before the pointer is moved into the map; it also uses
    // m_image, set above.
    addCache(factor, *level);
    m_levels.emplace(factor, std::move(level));
    const int divisor = image->colorDepth() == 1 && factor == 1.0 ? 4 : 2;
    const int w2 = w / divisor, h2 = h / divisor;
    if (w2 < 16 || h2 < 16)
      break;
    // The key is the nominal scale, while factorX and factorY hold the true ratio after rounding
    // down to multiples of 8. A colour image of 4000 x 3000 gives 2000 x 1496 at key 0.5 with
    // factorY about 2.005, then 1000 x 744 and 496 x 368; 248 x 184 ends the loop and gets no
    // level.
    factor /= divisor;
    w = w2 / 8 * 8;
    h = h2 / 8 * 8;
    if (!(w2 > 263 || h2 > 263))
      break;
  }
}

CVyGLTextureSplitter::Level* CVyGLTextureSplitter::ChooseLevel(double devicePixelsPerImagePixel) const
{
  if (m_levels.empty())
    return nullptr;
  // The map runs from the smallest key up. With keys 0.125, 0.25, 0.5 and 1, a scale of 0.3 picks
  // 0.5, and exactly 0.5 picks 1 because the comparison is strict.
  for (const auto& entry : m_levels)
    if (entry.first > devicePixelsPerImagePixel)
      return entry.second.get();
  return m_levels.rbegin()->second.get();
}

QImage CVyGLTextureSplitter::nativePicture()
{
  if (!m_native.isNull() || !m_image)
    return m_native;
  const OdUInt32 w = m_image->pixelWidth(), h = m_image->pixelHeight();
  const OdUInt32 depth = m_image->colorDepth() == 24 ? 3 : 4;
  // The larger of the two sizes, so that the pixel loop stays inside the buffer even if the
  // reported line size is smaller.
  std::vector<uint8_t> row(std::max<OdUInt32>(m_image->scanLineSize(), w * depth));
  QImage picture(static_cast<int>(w), static_cast<int>(h), QImage::Format_RGBA8888);
  if (picture.isNull())
    return m_native;
  for (OdUInt32 y = 0; y < h; ++y) {
    m_image->scanLines(row.data(), y, 1);
    uint8_t* q = picture.scanLine(static_cast<int>(y));
    for (OdUInt32 x = 0; x < w; ++x, q += 4) {
      const uint8_t* p = row.data() + x * depth;
      // The image keeps blue first and the picture wants red first; 24-bit pixels have no alpha
      // and become opaque.
      q[0] = p[2];
      q[1] = p[1];
      q[2] = p[0];
      q[3] = depth == 4 ? p[3] : 255;
    }
  }
  // Kept so that another call before the textures are made does not read the image again.
  m_native = picture;
  return m_native;
}

bool CVyGLTextureSplitter::MakeTextures(Level& level)
{
  if (!m_context || !m_context->IsActive())
    return false;
  // A kept splitter draws again from the textures it made.
  if (std::all_of(level.textures.begin(), level.textures.end(), [](const VyGLObject& t) { return bool(t); }))
    return true;
  if (level.picture.isNull()) {
    const QImage native = nativePicture();
    if (native.isNull())
      return false;
    // The full-size level shares the native picture's pixels; other levels are scaled from the
    // native picture, not from the next larger level, so rounding does not add up.
    level.picture =
      native.size() == QSize(level.width, level.height)
        ? native
        : native.scaled(level.width, level.height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_RGBA8888); // smooth scaling changes it
    if (level.picture.isNull())
      return false;
  }
  CVyGL& gl = m_context->GetGLAPI();
  VY_GL(gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 4));
  for (int y = 0; y < level.tilesY; ++y)
    for (int x = 0; x < level.tilesX; ++x) {
      VyGLObject& texture = level.textures[static_cast<size_t>(y) * level.tilesX + x];
      // Tiles that already have a texture are kept, so only the gaps are filled.
      if (texture)
        continue;
      const int w = std::min(level.tileSide, level.width - x * level.tileSide);
      const int h = std::min(level.tileSide, level.height - y * level.tileSide);
      // Rows of the tile contiguous, as the upload reads them.
      const QImage part = level.picture.copy(x * level.tileSide, y * level.tileSide, w, h);
      texture = m_context->GetNewTexture(w, h, false);
      gl.BindTexture2D(texture.name());
      // The upload has the tile's real size, so edge tiles carry no padding and their texture
      // coordinates still run from 0 to 1.
      VY_GL(gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, part.constBits()));
      VY_GL(gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR));
      VY_GL(gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST));
      // Without clamping, linear filtering at a tile's border would mix in texels from its
      // opposite edge and show seams.
      VY_GL(gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE));
      VY_GL(gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE));
      ++m_texturesMade;
    }
  // The textures hold the level now; the copies would only double the image's memory.
  level.picture = QImage();
  // Making another level later reads the image again through m_image, which must still be alive
  // then.
  m_native = QImage();
  return true;
}

void CVyGLTextureSplitter::ForEachTile(const Level& level, const TileDraw& draw) const
{
  for (int y = 0; y < level.tilesY; ++y)
    for (int x = 0; x < level.tilesX; ++x) {
      const int w = std::min(level.tileSide, level.width - x * level.tileSide);
      const int h = std::min(level.tileSide, level.height - y * level.tileSide);
      // The true factors bring the last tile exactly to the image's edge: row 1496 of a level 1496
      // high times 3000 / 1496 is 3000.
      const double x0 = x * level.tileSide * level.factorX, x1 = (x * level.tileSide + w) * level.factorX;
      const double y0 = y * level.tileSide * level.factorY, y1 = (y * level.tileSide + h) * level.factorY;
      const double corners[4][2] = {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}};
      draw(level.textures[static_cast<size_t>(y) * level.tilesX + x].name(), corners);
    }
}
