/*
 * Splits an image over a grid of equally sized textures and moves pixels between that grid and
 * flat, top-down buffers. A size is first turned into a grid by setTileParams, then
 * createNewTextures makes the tiles, and copyFromBuf and copyToBuf walk them; the QImage functions
 * end up in these two. Each walk changes the bound texture, so it runs between savePrevTexture and
 * restorePrevTexture, which share the one m_savedTexture slot and so must not be nested. Both
 * copies pass each tile through a per-thread scratch buffer.
 */
#include "cvygltiledtextureimpl.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

#include "cvygl.h"
#include "cvygldriverinfo.h"
#include "cvyglbuffercompatibility.h"
#include "cvyglimplcompatible.h"
#include "cvyglplatformcontextcommon.h"
#include "cvygltiledtexture.h"
#include "qtpatch/vyglcheck.h"
#include "vyglcompatconstants.h"
#include "vyglcall.h"

namespace
{
// One scratch buffer a thread: rendering may run on a caller's thread, so tiled textures of
// different threads never share one.
struct Scratch
{
  std::unique_ptr<unsigned char[]> bytes;
  size_t size = 0;
};
thread_local Scratch t_scratch;

// Replaces the thread's buffer whenever the wanted size differs, be it larger or smaller. New
// memory is zeroed, but a buffer of the same size comes back with its old contents. The pointer
// holds only until this thread asks for another size.
unsigned char* scratch(size_t bytes)
{
  if (t_scratch.size != bytes) {
    t_scratch.bytes.reset(new unsigned char[bytes]());
    // Set after the allocation: if new throws, the old buffer and its size still belong together.
    t_scratch.size = bytes;
  }
  return t_scratch.bytes.get();
}
} // namespace

unsigned CVyGLTiledTextureImpl::TileLimit()
{
  int limit = std::max(1, CVyGLTiledTexture::kTextureSizeLimit);
  const int driver = CVyGLDriverInfo::glMaxTextureSize(OPENGL_PROFILE_COMPATIBILITY);
  // A driver value of zero or less is ignored and the framework's limit stands. The result is at
  // least 1, which setTileParams needs for its division.
  if (driver > 0)
    limit = std::min(limit, driver);
  return static_cast<unsigned>(limit);
}

size_t CVyGLTiledTextureImpl::ScratchBytes() { return t_scratch.size; }

CVyGLTiledTextureImpl::CVyGLTiledTextureImpl(CVyGLPlatformContextCommon* context, size_t width, size_t height)
  : m_context(context), m_width(static_cast<unsigned>(width)), m_height(static_cast<unsigned>(height))
{
  setTileParams();
  createNewTextures();
}

CVyGLTiledTextureImpl::CVyGLTiledTextureImpl(CVyGLPlatformContextCommon* context, const QImage& image)
  : m_context(context)
{
  fromImage(image);
  // fromImage has just set the flag; a texture built from an image still starts as not complete.
  m_complete = false;
}

CVyGLTiledTextureImpl::~CVyGLTiledTextureImpl() { freeTextures(); }

// Tiles have the full limit as their side even when the image is smaller. The counts are rounded
// up: with a limit of 4096, a width of 5000 gives (5000 + 4095) / 4096 = 2 columns. When only one
// side passes the limit, the other still gets at least one tile, even at size 0.
void CVyGLTiledTextureImpl::setTileParams()
{
  const unsigned limit = TileLimit();
  m_tileWidth = m_tileHeight = limit;
  if (m_width <= limit && m_height <= limit) {
    m_tilesX = m_tilesY = 1;
  } else {
    m_tilesX = std::max(1u, (m_width + limit - 1) / limit);
    m_tilesY = std::max(1u, (m_height + limit - 1) / limit);
  }
}

void CVyGLTiledTextureImpl::savePrevTexture() const
{
  m_savedTexture = m_context ? m_context->GetGLAPI().GetCurrentTexture2D() : 0;
}

void CVyGLTiledTextureImpl::restorePrevTexture() const
{
  if (m_context)
    m_context->GetGLAPI().BindTexture2D(m_savedTexture);
}

// The grid counts stay as they were; fromImage lays the tiles out again when it finds none.
void CVyGLTiledTextureImpl::freeTextures()
{
  m_tiles.clear();
}

void CVyGLTiledTextureImpl::createNewTextures()
{
  if (!m_context)
    return;
  CVyGL& gl = m_context->GetGLAPI();
  savePrevTexture();
  freeTextures();
  m_tiles.resize(size_t(m_tilesX) * m_tilesY);
  for (unsigned j = 0; j < m_tilesY; ++j) {
    for (unsigned i = 0; i < m_tilesX; ++i) {
      VyGLObject texture = VyGLObject::Create(VyGLObjectKind::Texture);
      gl.BindTexture2D(texture.name());
      // The tiles have level 0 only. OpenGL's default minifying filter wants mipmaps, and without
      // them the texture would count as incomplete.
      VY_GL(gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST));
      VY_GL(gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST));
      VY_GL(gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP));
      VY_GL(gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP));
      VY_GL(gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, static_cast<GLsizei>(m_tileWidth),
                      static_cast<GLsizei>(m_tileHeight), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr));
      m_tiles[index(i, j)] = std::move(texture);
    }
  }
  restorePrevTexture();
}

void CVyGLTiledTextureImpl::setSize(unsigned width, unsigned height)
{
  if (width == m_width && height == m_height)
    return;
  const unsigned columns = m_tilesX, rows = m_tilesY;
  m_width = width;
  m_height = height;
  setTileParams();
  // Within the same grid the tiles and their old pixels are kept: at a limit of 4096, going from
  // 5000 to 6000 wide stays at 2 columns.
  if (columns != m_tilesX || rows != m_tilesY || m_tiles.empty())
    createNewTextures();
}

// Writes height rows of width x 4 bytes to pixels, which the caller must have allocated. It
// returns without touching them when there is no context or no fixed-function table.
void CVyGLTiledTextureImpl::copyToBuf(unsigned char* pixels) const
{
  if (!pixels || !m_context)
    return;
  auto* gl = dynamic_cast<CVyGLImplCommonCompatible*>(&m_context->GetGLAPI());
  if (!gl)
    return; // the read-back needs the fixed-function table
  savePrevTexture();
  unsigned char* buffer = scratch(size_t(m_tileWidth) * m_tileHeight * 4);
  const size_t rowBytes = size_t(m_width) * 4;
  for (unsigned i = 0; i < m_tilesX; ++i) {
    for (unsigned j = 0; j < m_tilesY; ++j) {
      gl->BindTexture2D(m_tiles[index(i, j)].name());
      VY_GL(gl->GetQOpenGLFunctions1_4()->glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_BYTE, buffer));
      // The part of the tile that the image covers: with 5000 rows and tiles of 4096, tile row 0
      // gives 4096 and tile row 1 gives 904. The arithmetic is signed, so an empty image gives 0
      // and nothing is copied.
      const long n = std::min<long>(m_tileHeight, long(m_height) - long(j) * m_tileHeight);
      const long columns = std::min<long>(m_tileWidth, long(m_width) - long(i) * m_tileWidth);
      for (long k = 0; k < n && columns > 0; ++k) {
        // Turns the bottom-up texture row into a top-down image row. With 5000 rows and tiles of
        // 4096, the first row of tile row 0 is image row 4999, and the first of tile row 1 is 903.
        const size_t imageRow = m_height - 1 - (size_t(j) * m_tileHeight + k);
        std::memcpy(pixels + imageRow * rowBytes + size_t(i) * m_tileWidth * 4,
                    buffer + size_t(k) * m_tileWidth * 4, size_t(columns) * 4);
      }
    }
  }
  restorePrevTexture();
}

void CVyGLTiledTextureImpl::copyFromBuf(const unsigned char* pixels) const
{
  if (!pixels || !m_context)
    return;
  CVyGL& gl = m_context->GetGLAPI();
  savePrevTexture();
  unsigned char* buffer = scratch(size_t(m_tileWidth) * m_tileHeight * 4);
  const size_t rowBytes = size_t(m_width) * 4;
  for (unsigned j = 0; j < m_tilesY; ++j) {
    for (unsigned i = 0; i < m_tilesX; ++i) {
      const long n = std::min<long>(m_tileHeight, long(m_height) - long(j) * m_tileHeight);
      const long columns = std::min<long>(m_tileWidth, long(m_width) - long(i) * m_tileWidth);
      if (n <= 0 || columns <= 0)
        continue;
      for (long k = 0; k < n; ++k) {
        const size_t imageRow = m_height - 1 - (size_t(j) * m_tileHeight + k);
        std::memcpy(buffer + size_t(k) * m_tileWidth * 4,
                    pixels + imageRow * rowBytes + size_t(i) * m_tileWidth * 4, size_t(columns) * 4);
      }
      gl.BindTexture2D(m_tiles[index(i, j)].name());
      // Uploads the whole tile, not just the covered part, so each texture keeps the size
      // createNewTextures gave it.
      VY_GL(gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, static_cast<GLsizei>(m_tileWidth),
                      static_cast<GLsizei>(m_tileHeight), 0, GL_BGRA, GL_UNSIGNED_BYTE, buffer));
    }
  }
  restorePrevTexture();
}

QImage CVyGLTiledTextureImpl::toImage() const
{
  QImage image(static_cast<int>(m_width), static_cast<int>(m_height), QImage::Format_ARGB32);
  if (image.isNull())
    return image;
  // A new QImage is uninitialised, and copyToBuf may return without writing; the picture is then
  // transparent instead of random.
  image.fill(0);
  copyToBuf(image.bits());
  return image;
}

void CVyGLTiledTextureImpl::toImage(QImage& image) const
{
  if (image.width() == int(m_width) && image.height() == int(m_height) &&
      image.format() == QImage::Format_ARGB32)
    copyToBuf(image.bits());
  else
    image = toImage();
}

void CVyGLTiledTextureImpl::fromImage(const QImage& source)
{
  // The walk reads rows of width x 4 bytes without padding: other formats are converted.
  const QImage image =
    source.format() == QImage::Format_ARGB32 ? source : source.convertToFormat(QImage::Format_ARGB32);
  // A null image, also one from a failed conversion, leaves the tiles and the complete flag as
  // they are.
  if (image.isNull())
    return;
  if (image.width() != int(m_width) || image.height() != int(m_height) || m_tiles.empty()) {
    m_width = static_cast<unsigned>(image.width());
    m_height = static_cast<unsigned>(image.height());
    setTileParams();
    createNewTextures();
  }
  copyFromBuf(image.constBits());
  m_complete = true;
}

void CVyGLTiledTextureImpl::CopyFromBuffer(const CVyGLBufferCompatibility& buffer, int width, int height)
{
  // Negative sizes become 0 before the cast, since -1 as unsigned would ask for over four billion
  // pixels.
  setSize(static_cast<unsigned>(std::max(width, 0)), static_cast<unsigned>(std::max(height, 0)));
  buffer.CopyToTiledTexture(*this);
}
