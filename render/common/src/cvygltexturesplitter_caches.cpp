// The splitter's texture caches, one per level.
#include "Gi/GiRasterImage.h"

#include "cvygltexturecache.h"
#include "cvygltexturesplitter.h"

// Gives each level a texture cache with the same key and tile grid, and looks caches up by scale.
// The map is ordered by key, so its first entry is the coarsest and its last the full size. Init
// adds the full-size level first, which lets a one-bit image settle its ink there before smaller
// levels need it. After Free the keys remain with null caches, so lookups can return null.
void CVyGLTextureSplitter::addCache(double factor, const Level& level)
{
  auto cache = std::make_unique<CVyGLTextureCache>(m_context);
  cache->m_width = level.width;
  cache->m_height = level.height;
  cache->m_factorX = level.factorX;
  cache->m_factorY = level.factorY;
  cache->m_tileWidth = cache->m_tileHeight = level.tileSide;
  cache->m_tilesX = level.tilesX;
  cache->m_tilesY = level.tilesY;
  for (int x = 0; x < level.tilesX; ++x)
    for (int y = 0; y < level.tilesY; ++y)
      cache->m_tiles.emplace(CVyGLTextureCache::Index(x, y), CVyGLTextureCache::Data(0, -1, -1, -1));
  CVyGLTextureCache* made = cache.get();
  const bool first = m_caches.empty();
  if (!m_caches.emplace(factor, std::move(cache)).second)
    return;
  // A one-bit picture's ink is known before any smaller level is scaled from it: extents that
  // overlap no tile upload nothing.
  if (first && m_image && m_image->colorDepth() == 1) {
    const OdGeExtents3d none = OdGeExtents3d::kInvalid;
    made->CreateTextures(m_image, nullptr, none, false, false);
  }
}

CVyGLTextureCache* CVyGLTextureSplitter::GetMinimalTextureCache() const
{
  return m_caches.empty() ? nullptr : m_caches.begin()->second.get();
}

CVyGLTextureCache* CVyGLTextureSplitter::GetNativeSizeTextureCache() const
{
  return m_caches.empty() ? nullptr : m_caches.rbegin()->second.get();
}

CVyGLTextureCache* CVyGLTextureSplitter::GetTextureCache(double factor, const OdGeExtents3d* extents) const
{
  CVyGLTextureCache* found = nullptr;
  // The finest match wins, as each hit replaces the one before. With keys 0.25, 0.5 and 1 and a
  // factor of 0.3, the walk ends after 0.5; null means no visited level had the textures.
  for (const auto& entry : m_caches) {
    if (entry.second && (!extents || entry.second->HasTextures(*extents)))
      found = entry.second.get();
    if (entry.first > factor)
      break;
  }
  return found;
}

int CVyGLTextureSplitter::pixelWidth() const
{
  const CVyGLTextureCache* native = GetNativeSizeTextureCache();
  // Also -1 after Free, when the entry is there but its cache is null.
  return native ? native->m_width : -1;
}

int CVyGLTextureSplitter::pixelHeight() const
{
  const CVyGLTextureCache* native = GetNativeSizeTextureCache();
  return native ? native->m_height : -1;
}

void CVyGLTextureSplitter::Free()
{
  for (auto& entry : m_caches)
    entry.second.reset();
}
