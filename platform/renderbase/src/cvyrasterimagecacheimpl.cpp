/*
 * Maps raster picture addresses to serial numbers and keeps one such table installed as the
 * process's cache while the library is loaded. AddImage gives out serials, RemoveImage drops
 * entries and counts them, and one mutex guards the table and both counters.
 */
#include "cvyrasterimagecacheimpl.h"

#include <cstdio>

#include <QtGlobal>

#include "cvyaccessors.h"
#include "cvyrendertrace.h"

namespace
{
// Set for the whole time the library is loaded; pictures freed after it went find no cache.
struct Installation
{
  CVyRasterImageCacheImpl cache;
  Installation() { SetVyRasterImageCache(&cache); }
  ~Installation()
  {
    // Only its own cache is taken down; one installed later by other code stays. This runs before
    // the cache member itself is destroyed.
    if (GetVyRasterImageCache() == &cache)
      SetVyRasterImageCache(nullptr);
  }
} g_installation;
} // namespace

CVyRasterImageCacheImpl::CVyRasterImageCacheImpl() = default;
CVyRasterImageCacheImpl::~CVyRasterImageCacheImpl() = default;

bool CVyRasterImageCacheImpl::IsImageCached(const OdGiRasterImage* image) const
{
  std::lock_guard<std::mutex> lock(m_lock);
  return image && m_images.count(image) != 0;
}

OdUInt64 CVyRasterImageCacheImpl::GetImageSerial(const OdGiRasterImage* image) const
{
  std::lock_guard<std::mutex> lock(m_lock);
  const auto it = m_images.find(image);
  // 0 means not cached; null gives 0 too, since AddImage refuses it.
  return it == m_images.end() ? 0 : it->second;
}

OdUInt64 CVyRasterImageCacheImpl::AddImage(const OdGiRasterImage* image)
{
  if (!image)
    return 0;
  std::lock_guard<std::mutex> lock(m_lock);
  // An address already present keeps its serial: adding a picture that holds 5 again returns 5 and
  // uses up no number. After removal the same address gets a fresh one.
  const auto entry = m_images.emplace(image, m_nextSerial);
  if (entry.second)
    ++m_nextSerial;
  return entry.first->second;
}

void CVyRasterImageCacheImpl::RemoveImage(const OdGiRasterImage* image)
{
  std::lock_guard<std::mutex> lock(m_lock);
  const auto it = m_images.find(image);
  if (it == m_images.end())
    return;
  if (VyRenderTraceOn())
    std::fprintf(stderr, "noru: raster image %llu left the cache\n",
                 static_cast<unsigned long long>(it->second));
  m_images.erase(it);
  ++m_removed;
}

size_t CVyRasterImageCacheImpl::GetImageCount() const
{
  std::lock_guard<std::mutex> lock(m_lock);
  return m_images.size();
}

size_t CVyRasterImageCacheImpl::GetRemovedCount() const
{
  std::lock_guard<std::mutex> lock(m_lock);
  return m_removed;
}

void CVyRasterImageCacheImpl::ClearRemovedItems()
{
  if (CVyRasterImageCacheImpl* cache = Get()) {
    std::lock_guard<std::mutex> lock(cache->m_lock);
    cache->m_removed = 0;
  }
}

CVyRasterImageCacheImpl* CVyRasterImageCacheImpl::Get()
{
  // Null when another cache is installed; ClearRemovedItems then resets nothing.
  return GetVyRasterImageCache() == &g_installation.cache ? &g_installation.cache : nullptr;
}
