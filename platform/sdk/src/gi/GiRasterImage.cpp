/*
 * Keeps a raster image in memory as rows padded to whole 32-bit words, plus a palette of raw
 * bytes. create fixes size and depth and zeroes the pixels; scanLine then gives access to a row,
 * and scanLines copies rows out.
 */
#include "Gi/GiRasterImage.h"

#include <algorithm>
#include <cstring>

#include "RxObjectImpl.h"

// Rounds a row's bits up to 32: 10 pixels of 24 bits are 240 bits, so 8 words or 32 bytes.
OdUInt32 OdGiRasterImage::scanLineSize() const { return ((pixelWidth() * colorDepth() + 31) / 32) * 4; }

OdSmartPtr<OdGiRasterImageMem> OdGiRasterImageMem::create(OdUInt32 width, OdUInt32 height, OdUInt32 depth)
{
  OdSmartPtr<OdGiRasterImageMem> image = OdRxObjectImpl<OdGiRasterImageMem>::createObject();
  // Sizes a picture could not hold in memory make an empty one.
  if (width == 0 || height == 0 || width > 65536 || height > 65536) {
    width = 0;
    height = 0;
  }
  image->m_width = width;
  image->m_height = height;
  image->m_depth = depth == 1 || depth == 8 || depth == 24 ? depth : 32;
  // Comes after size and depth are set, as scanLineSize depends on them.
  image->m_bits.assign(static_cast<size_t>(image->scanLineSize()) * height, 0);
  return image;
}

void OdGiRasterImageMem::scanLines(OdUInt8* buffer, OdUInt32 firstLine, OdUInt32 numLines) const
{
  if (!buffer)
    return;
  const OdUInt32 size = scanLineSize();
  for (OdUInt32 i = 0; i < numLines && firstLine + i < m_height; ++i)
    std::memcpy(buffer + static_cast<size_t>(i) * size,
                m_bits.data() + static_cast<size_t>(firstLine + i) * size, size);
}

OdUInt8* OdGiRasterImageMem::scanLine(OdUInt32 line)
{
  return line < m_height ? m_bits.data() + static_cast<size_t>(line) * scanLineSize() : nullptr;
}

void OdGiRasterImageMem::paletteData(OdUInt8* bytes) const
{
  if (bytes && !m_palette.empty())
    std::memcpy(bytes, m_palette.data(), m_palette.size());
}

void OdGiRasterImageMem::setPalette(const OdUInt8* bytes, OdUInt32 size)
{
  // Null bytes empty the palette, whatever the size.
  m_palette.assign(bytes, bytes ? bytes + size : bytes);
}
