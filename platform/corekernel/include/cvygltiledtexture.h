#pragma once

#include <QRect>

#include <vector>

#include "corekernel_export.h"

// An image too large for one texture, laid out as a grid of tiles, each a texture of its own.
// The layout is kept here; the OpenGL device makes and names the textures.
class COREKERNEL_EXPORT CVyGLTiledTexture
{
public:
  // The largest tile side; start-up sets it from OPENGLTEXTURESIZEMAX.
  static int kTextureSizeLimit;

  CVyGLTiledTexture();
  virtual ~CVyGLTiledTexture();

  // Lays the image out: the tile side is the image side's next power of two, capped by the limit
  // and by the driver's maximum texture size (when given); all tile names become 0. False (and
  // an empty layout) for an empty image.
  bool SetSize(int width, int height, int maxTextureSize = 0);

  int GetWidth() const { return m_width; }
  int GetHeight() const { return m_height; }
  int GetTileWidth() const { return m_tileWidth; }
  int GetTileHeight() const { return m_tileHeight; }
  int GetTilesX() const { return m_tilesX; }
  int GetTilesY() const { return m_tilesY; }
  int GetTileCount() const { return m_tilesX * m_tilesY; }

  // The tile's place in the name list (row by row); -1 outside the grid.
  int index(int column, int row) const;
  // The image pixels the tile covers (the last column and row may be cut short).
  QRect GetTileRect(int column, int row) const;
  // The texture name of a tile; 0 when none was made or outside the grid.
  unsigned int GetTileName(int column, int row) const;
  void SetTileName(int column, int row, unsigned int name);
  const std::vector<unsigned int>& GetTileNames() const { return m_names; }
  // Whether the tiles hold a picture to draw.
  bool IsValid() const { return m_valid; }

protected:
  // A layout given as it is (an implementation whose tiles are not powers of two); the names
  // become 0.
  void SetLayout(int width, int height, int tileWidth, int tileHeight, int tilesX, int tilesY);
  void SetValid(bool valid) { m_valid = valid; }

private:
  bool m_valid = false;
  int m_width = 0;
  int m_height = 0;
  int m_tileWidth = 0;
  int m_tileHeight = 0;
  int m_tilesX = 0;
  int m_tilesY = 0;
  std::vector<unsigned int> m_names;
};
