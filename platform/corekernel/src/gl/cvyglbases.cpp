// The kernel's bases of the OpenGL device: buffers, tiled textures, platform contexts and the
// draw-context protocol.
#include "cvyglbuffer.h"
#include "cvyglplatformcontext.h"
#include "cvygltiledtexture.h"
#include "cvyviewdrawcontext.h"

#include <algorithm>

// Keeps the sizes of buffers and splits an image into a grid of power-of-two texture tiles, each
// with a texture name. SetSize works out the grid from an image size and a limit, while SetLayout
// takes one as given; both reset the names to 0. The tile accessors go through index, which
// refuses cells outside the grid. The rest is a default surface format and a draw context whose
// base methods do nothing.
CVyGLBuffer::CVyGLBuffer(BufferType type, int width, int height) : m_type(type) { SetSize(width, height); }

CVyGLBuffer::~CVyGLBuffer() = default;

void CVyGLBuffer::SetSize(int width, int height)
{
  m_width = std::max(0, width);
  m_height = std::max(0, height);
}

int CVyGLBuffer::GetNextPowerOfTwo(int value)
{
  // 5 gives 8, 8 stays 8, and zero or less gives 1. The stop at 2^30 keeps the shift from
  // overflowing, so a larger value gets a power below itself.
  int power = 1;
  while (power < value && power < (1 << 30))
    power <<= 1;
  return power;
}

int CVyGLTiledTexture::kTextureSizeLimit = 4096;

CVyGLTiledTexture::CVyGLTiledTexture() = default;
CVyGLTiledTexture::~CVyGLTiledTexture() = default;

bool CVyGLTiledTexture::SetSize(int width, int height, int maxTextureSize)
{
  // The old layout goes first, so a refused size leaves an empty grid in which every cell is out
  // of range.
  m_names.clear();
  m_width = m_height = m_tileWidth = m_tileHeight = m_tilesX = m_tilesY = 0;
  if (width <= 0 || height <= 0)
    return false;
  // A limit below one pixel would make no tile at all.
  int limit = std::max(1, kTextureSizeLimit);
  if (maxTextureSize > 0)
    limit = std::min(limit, maxTextureSize);
  // Tiles are powers of two, so the limit is taken down to one.
  int side = 1;
  // A limit of 3000 gives a side of 2048.
  while (side * 2 <= limit && side < (1 << 30))
    side *= 2;
  m_width = width;
  m_height = height;
  m_tileWidth = std::min(CVyGLBuffer::GetNextPowerOfTwo(width), side);
  m_tileHeight = std::min(CVyGLBuffer::GetNextPowerOfTwo(height), side);
  // Rounds up so that a partly filled tile counts: width 5000 with tiles of 4096 gives 9095 / 4096
  // = 2 columns.
  m_tilesX = (width + m_tileWidth - 1) / m_tileWidth;
  m_tilesY = (height + m_tileHeight - 1) / m_tileHeight;
  m_names.assign(static_cast<size_t>(m_tilesX) * static_cast<size_t>(m_tilesY), 0u);
  return true;
}

void CVyGLTiledTexture::SetLayout(int width, int height, int tileWidth, int tileHeight, int tilesX,
                                  int tilesY)
{
  // Negative figures become 0, but nothing checks that the tiles cover the image.
  m_width = std::max(width, 0);
  m_height = std::max(height, 0);
  m_tileWidth = std::max(tileWidth, 0);
  m_tileHeight = std::max(tileHeight, 0);
  m_tilesX = std::max(tilesX, 0);
  m_tilesY = std::max(tilesY, 0);
  m_names.assign(static_cast<size_t>(m_tilesX) * static_cast<size_t>(m_tilesY), 0u);
}

int CVyGLTiledTexture::index(int column, int row) const
{
  if (column < 0 || row < 0 || column >= m_tilesX || row >= m_tilesY)
    return -1;
  // Names lie row by row: with 3 columns, column 1 of row 2 is entry 7.
  return row * m_tilesX + column;
}

QRect CVyGLTiledTexture::GetTileRect(int column, int row) const
{
  if (index(column, row) < 0)
    return QRect();
  const int x = column * m_tileWidth;
  const int y = row * m_tileHeight;
  // The last column and row are cut to the image: at width 5000 with tiles of 4096, column 1
  // starts at 4096 and is 904 wide.
  return QRect(x, y, std::min(m_tileWidth, m_width - x), std::min(m_tileHeight, m_height - y));
}

unsigned int CVyGLTiledTexture::GetTileName(int column, int row) const
{
  const int at = index(column, row);
  // 0 means either a cell outside the grid or a tile not named yet.
  return at < 0 ? 0u : m_names[static_cast<size_t>(at)];
}

void CVyGLTiledTexture::SetTileName(int column, int row, unsigned int name)
{
  const int at = index(column, row);
  if (at >= 0)
    m_names[static_cast<size_t>(at)] = name;
}

CVyGLPlatformContext::~CVyGLPlatformContext() = default;

QSurfaceFormat CVyGLPlatformContext::GetGLBufferFormat()
{
  // Starting from the application's default keeps what is not set below, such as the profile,
  // version and samples.
  QSurfaceFormat format = QSurfaceFormat::defaultFormat();
  format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
  format.setRedBufferSize(8);
  format.setGreenBufferSize(8);
  format.setBlueBufferSize(8);
  format.setAlphaBufferSize(8);
  format.setDepthBufferSize(24);
  format.setStencilBufferSize(8);
  return format;
}

CVyViewDrawContext::~CVyViewDrawContext() = default;
void CVyViewDrawContext::AdjustBeforeUpdate(CVyVectorizeDevice&, CVyViewDrawInfo&, CVyView&) {}
void CVyViewDrawContext::BeginUpdate(CVyViewDrawInfo&) {}
void CVyViewDrawContext::DrawObject(const OdGiDrawable*) {}
void CVyViewDrawContext::EndUpdate() {}
// The base has no draw info, geometry or metafile context to offer, so callers of these getters
// must expect null.
const CVyViewDrawInfo* CVyViewDrawContext::GetViewDrawInfo() const { return nullptr; }
CVyViewDrawInfo* CVyViewDrawContext::GetViewDrawInfo() { return nullptr; }
void CVyViewDrawContext::ClearBackground(unsigned int) {}
void CVyViewDrawContext::SetClipPath(const OdGePoint2dArray&) {}
OdGiGeometry* CVyViewDrawContext::GetGiGeometry() { return nullptr; }
CVyGsMetafileContext* CVyViewDrawContext::GetMetafileContext() { return nullptr; }
