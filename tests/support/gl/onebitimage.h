#pragma once

#include <functional>

#include "Gi/GiRasterImage.h"

namespace noru::test::render
{
// A one-bit picture, mostly clear, its set bits where ink(x, y) says (y up from the bottom).
inline OdSmartPtr<OdGiRasterImageMem> OneBit(int w, int h, const std::function<bool(int, int)>& ink)
{
  OdSmartPtr<OdGiRasterImageMem> image = OdGiRasterImageMem::create(w, h, 1);
  for (int y = 0; y < h; ++y) {
    OdUInt8* row = image->scanLine(y);
    for (int x = 0; x < w; ++x)
      if (ink(x, y))
        row[x / 8] |= static_cast<OdUInt8>(0x80 >> (x % 8));
  }
  return image;
}
} // namespace noru::test::render
