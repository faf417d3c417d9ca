#pragma once

#include <QImage>
#include <QObject>
#include <QOpenGLContext>
#include <QSharedPointer>

#include <map>
#include <vector>

#include "Ge/GeExtents3d.h"
#include "glcommon_export.h"
#include "tvyworkers.h"
#include "vyglobject.h"
#include "vyscaleworker.h"

class CVyGLPlatformContextCommon;
class OdGiRasterImage;

namespace VyScaleWorker
{
using TVyScalerThread = TVyWorkerThread<ScalerTask, ScalerThread, CVyEmptyLocals>;
// The process's pool that scales raster image levels in the background.
class GLCOMMON_EXPORT TVyScalerWorkers : public TVyWorkers<ScalerTask, TVyScalerThread, CVyEmptyLocals>
{
public:
  using TVyWorkers::TVyWorkers;
};
} // namespace VyScaleWorker

// One scale level of a raster image: the tiles that cover the level's picture, each with its
// texture once the part of the picture it shows was visible. A smaller level's picture is scaled
// from the full-size one, in the pool's threads unless asked for at once; a finished scaling asks
// the active document to draw again. One-bit pictures pack four tiles into the bits of one
// texture, with reduced levels that keep any ink of each block. Its GL work needs the context
// current.
class GLCOMMON_EXPORT CVyGLTextureCache : public QObject
{
  Q_OBJECT
public:
  using Index = VyScaleWorker::Index;
  using Data = VyScaleWorker::Data;

  explicit CVyGLTextureCache(CVyGLPlatformContextCommon* context);
  ~CVyGLTextureCache() override;

  // Makes the textures of the tiles that the extents (full-size pixels, y down from the top
  // left) need: true when they all have one afterwards, false while work remains (a scaling
  // pending, the budget of a background call, or no picture).
  bool CreateTextures(const OdGiRasterImage* image, const CVyGLTextureCache* reference,
                      const OdGeExtents3d& extents, bool synchronous, bool immediate);
  // The first and last tile that overlap the extents; fields no tile overlaps stay unchanged.
  void GetIndices(const OdGeExtents3d& extents, Index& first, Index& last) const;
  bool HasTextures(const OdGeExtents3d& extents) const;

  // The picture of the image as the levels read it: rows top first; one-bit images one bit a
  // pixel (set bits as the image has them), 8-bit images their palette indices, others 32 bits.
  static QImage SourcePicture(const OdGiRasterImage* image);
  static VyScaleWorker::TVyScalerWorkers& ScalerWorkers();
  // The side of a colour tile's texture: the tile's, or for an edge tile the power of two that
  // holds its part of the picture, so that a long narrow picture does not take square textures
  // of the largest side.
  static int TextureSide(int tileSide, int content);
  // Textures made in this level so far.
  int GetTexturesMade() const { return m_texturesMade; }
  // At most this many textures more than 16 are made by a call in the background.
  static constexpr int kBudget = 16;

  OdInt32 m_tilesX = -1;
  OdInt32 m_tilesY = -1;
  OdInt32 m_width = -1;
  OdInt32 m_height = -1;
  OdInt32 m_tileWidth = -1;
  OdInt32 m_tileHeight = -1;
  OdInt32 m_depth = -1;
  // One-bit pictures: -1 not known yet, 1 the set bits are the ink, 0 the clear bits are.
  OdInt32 m_monochrome = -1;
  double m_factorX = 1.0;
  double m_factorY = 1.0;
  std::map<Index, Data> m_tiles;
  QSharedPointer<VyScaleWorker::ScalerTask> m_task;

public slots:
  // Asks the active document to draw again.
  void Invalidate();

private:
  bool inRange(int x, int y, const Index& first, const Index& last) const
  {
    return first.x <= x && x <= last.x && first.y <= y && y <= last.y;
  }
  bool uploadColour(const OdGiRasterImage* image, const QImage& picture, const Index& first, const Index& last,
                    bool synchronous);
  bool uploadMonochrome(const QImage& picture, const Index& first, const Index& last, bool synchronous);

  CVyGLPlatformContextCommon* m_context;
  // The packed one-bit groups' textures.
  std::vector<VyGLObject> m_owned;
  // The colour tiles' textures, taken from the context's pool and given back to it.
  std::map<Index, VyGLObject> m_pooled;
  int m_texturesMade = 0;
};
