#pragma once

#include <cstddef>

#include "OdPlatform.h"

class OdGiRasterImage;

// The pictures that drawings have loaded and not yet freed, for everyone who keeps work made
// from a picture (textures, scaled copies) beyond one draw. A picture is entered when it is
// loaded and leaves before its memory is freed. Each entry has a serial number that is never
// given again, so work kept for a freed picture can never be taken for a new picture that got
// the same address. Safe to use from any thread.
class CVyRasterImageCache
{
public:
  virtual ~CVyRasterImageCache() = default;

  // Whether the cache still holds the picture.
  virtual bool IsImageCached(const OdGiRasterImage* image) const = 0;
  // The picture's serial number; 0 when the cache does not hold it.
  virtual OdUInt64 GetImageSerial(const OdGiRasterImage* image) const = 0;
  // Enters a loaded picture (again: keeps its serial) and answers its serial; 0 for null.
  virtual OdUInt64 AddImage(const OdGiRasterImage* image) = 0;
  // The picture leaves the cache; called before its memory is freed.
  virtual void RemoveImage(const OdGiRasterImage* image) = 0;
  virtual size_t GetImageCount() const = 0;
};
