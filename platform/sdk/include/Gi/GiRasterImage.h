#pragma once

#include <vector>

#include "RxObject.h"
#include "SmartPtr.h"

// A picture the graphics system draws: rows of pixels, bottom row first.
class ODSDK_EXPORT OdGiRasterImage : public OdRxObject
{
public:
  virtual OdUInt32 pixelWidth() const = 0;
  virtual OdUInt32 pixelHeight() const = 0;
  // Bits per pixel: 24 (BGR) or 32 (BGRA); 8 (palette indices) or 1 (bits, the leftmost pixel
  // in the high bit).
  virtual OdUInt32 colorDepth() const = 0;
  // The palette of an image of 8 bits or fewer: 4 bytes an entry (blue, green, red, unused).
  virtual OdUInt32 paletteDataSize() const { return 0; }
  virtual void paletteData(OdUInt8* bytes) const { (void)bytes; }
  // The bytes of a row, each row padded to 4 bytes.
  virtual OdUInt32 scanLineSize() const;
  // Copies numLines rows from firstLine on into buffer (scanLineSize() bytes each); rows beyond
  // the image are left alone.
  virtual void scanLines(OdUInt8* buffer, OdUInt32 firstLine, OdUInt32 numLines = 1) const = 0;
};
using OdGiRasterImagePtr = OdSmartPtr<OdGiRasterImage>;

// A raster image held in memory.
class ODSDK_EXPORT OdGiRasterImageMem : public OdGiRasterImage
{
public:
  // Zero sizes make an empty image; depths other than 1, 8, 24 and 32 count as 32.
  static OdSmartPtr<OdGiRasterImageMem> create(OdUInt32 width, OdUInt32 height, OdUInt32 depth = 32);
  OdUInt32 pixelWidth() const override { return m_width; }
  OdUInt32 pixelHeight() const override { return m_height; }
  OdUInt32 colorDepth() const override { return m_depth; }
  void scanLines(OdUInt8* buffer, OdUInt32 firstLine, OdUInt32 numLines = 1) const override;
  // The row's bytes; null beyond the image.
  OdUInt8* scanLine(OdUInt32 line);
  OdUInt32 paletteDataSize() const override { return static_cast<OdUInt32>(m_palette.size()); }
  void paletteData(OdUInt8* bytes) const override;
  void setPalette(const OdUInt8* bytes, OdUInt32 size);

private:
  std::vector<OdUInt8> m_palette;
  OdUInt32 m_width = 0, m_height = 0, m_depth = 32;
  std::vector<OdUInt8> m_bits;
};
