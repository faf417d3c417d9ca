#pragma once

#include <QImage>

#include <vector>

#include "gllegacy_export.h"
#include "vyglobject.h"

class CVyGLPlatformContextCommon;
class CVyGLBufferCompatibility;

// An image held as a grid of square textures (tiles) of the driver's limit, for images larger
// than one texture may be. Pixels go in and out as 4 bytes a pixel in the order blue, green,
// red, alpha, top row first (a QImage of Format_ARGB32); OpenGL rows run bottom-up.
class GLLEGACY_EXPORT CVyGLTiledTextureImpl
{
public:
  // The context must be current; the tiles are made without contents.
  CVyGLTiledTextureImpl(CVyGLPlatformContextCommon* context, size_t width, size_t height);
  CVyGLTiledTextureImpl(CVyGLPlatformContextCommon* context, const QImage& image);
  virtual ~CVyGLTiledTextureImpl();
  CVyGLTiledTextureImpl(const CVyGLTiledTextureImpl&) = delete;
  CVyGLTiledTextureImpl& operator=(const CVyGLTiledTextureImpl&) = delete;

  void freeTextures();
  // New tiles only when the number of columns or rows changes.
  void setSize(unsigned width, unsigned height);
  unsigned getTileHeight() const { return m_tileHeight; }
  unsigned getTileWidth() const { return m_tileWidth; }
  unsigned getHeight() const { return m_height; }
  unsigned getWidth() const { return m_width; }
  unsigned getNumTilesX() const { return m_tilesX; }
  unsigned getNumTilesY() const { return m_tilesY; }
  // The tiles' textures, still the texture's own: bound by name, never copied or given away.
  const std::vector<VyGLObject>& getTiles() const { return m_tiles; }
  // The tile's place in the name list, row by row.
  size_t index(unsigned column, unsigned row) const { return size_t(row) * m_tilesX + column; }
  bool isComplete() const { return m_complete; }
  void setComplete(bool complete) { m_complete = complete; }

  QImage toImage() const;
  // An image of another size is replaced by one of the texture's size.
  void toImage(QImage& image) const;
  // An image of another size lays the texture out anew; other formats are converted first.
  void fromImage(const QImage& image);
  void CopyFromBuffer(const CVyGLBufferCompatibility& buffer, int width, int height);

  void copyToBuf(unsigned char* pixels) const;
  void copyFromBuf(const unsigned char* pixels) const;

  CVyGLPlatformContextCommon* GetGLPlatformContextCommon() const { return m_context; }
  // The side of a tile: the framework's limit, or the driver's largest texture when smaller.
  static unsigned TileLimit();
  // Bytes of this thread's scratch buffer (a tile's worth once used).
  static size_t ScratchBytes();

private:
  void setTileParams();
  void createNewTextures();
  void savePrevTexture() const;
  void restorePrevTexture() const;

  CVyGLPlatformContextCommon* m_context;
  unsigned m_width = 0;
  unsigned m_height = 0;
  unsigned m_tileWidth = 0;
  unsigned m_tileHeight = 0;
  unsigned m_tilesX = 0;
  unsigned m_tilesY = 0;
  bool m_complete = false;
  std::vector<VyGLObject> m_tiles;
  mutable unsigned m_savedTexture = 0;
};
