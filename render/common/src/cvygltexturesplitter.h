#pragma once

#include <QImage>

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "Ge/GePoint3d.h"
#include "OdPlatform.h"
#include "Ge/GeVector3d.h"
#include "glcommon_export.h"
#include "vyglobject.h"

class CVyGLPlatformContextCommon;
class CVyGLTextureCache;
class OdGeExtents3d;
class OdGiRasterImage;

// Cuts one raster image into a pyramid of scale levels, each split into square tiles no larger
// than the texture side limit, so that images larger than one texture can hold are drawn from
// several, and zoomed-out views draw a smaller copy. Rows run up from the image's bottom row, as
// the image keeps them. The tiles' textures come from the context's texture pool and go back to
// it with the splitter; the context must be current while the splitter makes or frees them.
class GLCOMMON_EXPORT CVyGLTextureSplitter
{
public:
  struct Level
  {
    int width = 0;
    int height = 0;
    double factorX = 1.0; // full-size pixels per level pixel
    double factorY = 1.0;
    int tileSide = 0;
    int tilesX = 0;
    int tilesY = 0;
    QImage picture;                 // while the level's textures are being made
    std::vector<VyGLObject> textures; // one per tile, row by row from the bottom; empty before made
  };
  // A tile's texture and the corners of its part of the image in full-size pixels: lower
  // left, lower right, upper left, upper right.
  using TileDraw = std::function<void(unsigned texture, const double corners[4][2])>;

  explicit CVyGLTextureSplitter(CVyGLPlatformContextCommon* context);
  ~CVyGLTextureSplitter();
  CVyGLTextureSplitter(const CVyGLTextureSplitter&) = delete;
  CVyGLTextureSplitter& operator=(const CVyGLTextureSplitter&) = delete;

  // The levels of the image: halves down from its full size (quarters after the first level of
  // a one-bit image) until the next would be at most 263 pixels both ways or below 16 in one.
  void Init(const OdGiRasterImage* image);
  // The tile side: the smaller of the driver's texture size and the configured tile limit.
  int TextureSideLimit() const;
  const std::map<double, std::unique_ptr<Level>>& GetLevels() const { return m_levels; }
  // The coarsest level that still gives a level pixel per device pixel: the first whose factor
  // is above devicePixelsPerImagePixel; the full-size level when none is.
  Level* ChooseLevel(double devicePixelsPerImagePixel) const;
  // Makes the textures of the level's tiles that are not made yet (from a picture of the level,
  // let go afterwards); false when the image gives no picture.
  bool MakeTextures(Level& level);
  // Hands every tile of the level to draw.
  void ForEachTile(const Level& level, const TileDraw& draw) const;
  int GetTexturesMade() const { return m_texturesMade; }
  // The drawing's count, from the caches' textures.
  void SetTexturesMade(int made) { m_texturesMade = made; }
  // The image as Init saw it: its serial in the process's raster image cache (0 when the cache
  // did not hold it) and its size. The image itself may be gone by now.
  OdUInt64 GetImageSerial() const { return m_imageSerial; }
  int GetImageWidth() const { return m_imageWidth; }
  int GetImageHeight() const { return m_imageHeight; }

  // The levels' texture caches, by the same factors as the levels: the tiles a drawing needs
  // get their textures there, smaller levels scaled in the background.
  const std::map<double, std::unique_ptr<CVyGLTextureCache>>& GetTextureCaches() const { return m_caches; }
  CVyGLTextureCache* GetMinimalTextureCache() const;
  CVyGLTextureCache* GetNativeSizeTextureCache() const;
  // The last level, walking up from the coarsest, that has the textures for the extents (any
  // level when extents is null), stopping after the first whose factor is above the given one.
  CVyGLTextureCache* GetTextureCache(double factor, const OdGeExtents3d* extents) const;
  // The native level's size; -1 without levels.
  int pixelWidth() const;
  int pixelHeight() const;
  // Lets every cache (and its textures) go; the factors stay and nothing is drawn any more.
  void Free();

private:
  void addCache(double factor, const Level& level);
  std::map<double, std::unique_ptr<CVyGLTextureCache>> m_caches;

  void freeLevel(Level& level);
  QImage nativePicture();

  CVyGLPlatformContextCommon* m_context;
  const OdGiRasterImage* m_image = nullptr;
  std::map<double, std::unique_ptr<Level>> m_levels;
  QImage m_native;
  int m_texturesMade = 0;
  OdUInt64 m_imageSerial = 0;
  int m_imageWidth = 0;
  int m_imageHeight = 0;
};
