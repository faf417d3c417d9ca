#pragma once

#include "cvyaccessors.h"
#include "cvyrasterimagecache.h"

class OdGiRasterImage;

namespace noru::test::render
{
// The image in the process's raster image cache for the scope, as a loaded picture would be.
class CachedScope
{
public:
  explicit CachedScope(const OdGiRasterImage* image) : m_image(image)
  {
    if (CVyRasterImageCache* cache = GetVyRasterImageCache())
      cache->AddImage(image);
  }
  ~CachedScope()
  {
    if (CVyRasterImageCache* cache = GetVyRasterImageCache())
      cache->RemoveImage(m_image);
  }
  CachedScope(const CachedScope&) = delete;
  CachedScope& operator=(const CachedScope&) = delete;

private:
  const OdGiRasterImage* m_image;
};
} // namespace noru::test::render
