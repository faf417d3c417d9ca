#pragma once

#include <QString>

#include <cstdint>
#include <vector>

#include "glcommon_export.h"
#include "vyglobject.h"

class CVyGLPlatformContextCommon;

// A texture made from an image file, by the file's name.
struct GLCOMMON_EXPORT CVyTextureInfo
{
  QString name;
  uint32_t texture = 0;
  double imageWidth = 0.0;
  double imageHeight = 0.0;
  double textureWidth = 0.0;
  double textureHeight = 0.0;
  // Seconds since 1970 of the last request.
  uint32_t lastUse = 0;
};

// A small cache of textures made from image files: at most four, the least recently requested
// dropped first. Every picture is uploaded at 2048 x 2048.
class GLCOMMON_EXPORT CVyGLTextureBuffer
{
public:
  static constexpr int kTextureSide = 2048;
  static constexpr size_t kMaxTextures = 4;

  explicit CVyGLTextureBuffer(CVyGLPlatformContextCommon* context);
  // The platform context calls Clear with its context current; without it the names go with it.
  virtual ~CVyGLTextureBuffer();

  // The texture of the file; an empty record (texture 0) when the file cannot be read, and then
  // nothing is kept, so that the next request tries again.
  CVyTextureInfo GetTexture(const QString& name);
  void RemoveOldTextures();
  void Clear();
  const std::vector<CVyTextureInfo>& GetTextures() const { return m_textures; }

  // The time requests are stamped with; tests set it (0 takes the clock).
  static void SetClockForTests(uint32_t seconds);

private:
  std::vector<CVyTextureInfo> m_textures;
  // The textures' names, owned, in the order of m_textures.
  std::vector<VyGLObject> m_names;
  CVyGLPlatformContextCommon* m_context;
};
