#pragma once

#include <map>
#include <mutex>

#include "cvyrasterimagecache.h"
#include "renderbase_export.h"

// The process's raster image cache, set as the kernel's while this library is loaded; the
// pictures the raster services load enter it and leave it when they are freed.
class RENDERBASE_EXPORT CVyRasterImageCacheImpl : public CVyRasterImageCache
{
public:
  CVyRasterImageCacheImpl();
  ~CVyRasterImageCacheImpl() override;
  CVyRasterImageCacheImpl(const CVyRasterImageCacheImpl&) = delete;
  CVyRasterImageCacheImpl& operator=(const CVyRasterImageCacheImpl&) = delete;

  bool IsImageCached(const OdGiRasterImage* image) const override;
  OdUInt64 GetImageSerial(const OdGiRasterImage* image) const override;
  OdUInt64 AddImage(const OdGiRasterImage* image) override;
  void RemoveImage(const OdGiRasterImage* image) override;
  size_t GetImageCount() const override;
  // Pictures that left since the last clean-up.
  size_t GetRemovedCount() const;

  // The clean-up after the users of the process's cache dropped what they kept for pictures
  // that left it: forgets those departures.
  static void ClearRemovedItems();
  // The process's cache; null before this library set it or after it withdrew it.
  static CVyRasterImageCacheImpl* Get();

private:
  mutable std::mutex m_lock;
  std::map<const OdGiRasterImage*, OdUInt64> m_images;
  OdUInt64 m_nextSerial = 1;
  size_t m_removed = 0;
};
