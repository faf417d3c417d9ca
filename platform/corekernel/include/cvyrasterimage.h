#pragma once

#include <QImage>

#include "RxObject.h"
#include "corekernel_export.h"

// A picture holder that gives and takes a QImage and answers the SDK's raster questions, so that
// previews and thumbnails travel between Qt code and the drawing library.
// Scan lines follow the drawing library's layout: line 0 is the bottom row; 24-bit lines are
// blue, green, red; 32-bit lines blue, green, red, alpha; lines are not padded. One-bit and 8-bit
// lines keep their bits and indices (the leftmost pixel in a byte's high bit): one-bit pictures
// show their set bits black on white, 8-bit ones their indices as grey levels.
class COREKERNEL_EXPORT CVyRasterImage : public OdRxObject
{
public:
  ODRX_DECLARE_MEMBERS(CVyRasterImage);

  CVyRasterImage();
  ~CVyRasterImage() override;

  // Takes a copy of the picture, converted to the given QImage format (4 = 32-bit RGB, the
  // form callers use; a palette picture given with 4 keeps its palette, as thumbnails are
  // stored in one). An invalid format keeps the picture's own.
  virtual void SetImage(const QImage& image, int format = QImage::Format_RGB32);
  // Takes height lines of width pixels at bitsPerPixel (1, 8, 24 or 32) in the layout above;
  // false (and an empty picture) for any other depth or a missing buffer.
  virtual bool SetImage(const unsigned char* lines, int width, int height, int bitsPerPixel);
  virtual QImage GetImage() const;

  virtual int pixelWidth() const;
  virtual int pixelHeight() const;
  // 32 for every picture held (pictures are kept as 32-bit), 0 when empty.
  virtual int colorDepth() const;
  virtual int scanLineSize() const;
  // Copies count lines from firstLine (0 = bottom) into bytes; lines outside the picture are
  // left out.
  virtual void scanLines(unsigned char* bytes, int firstLine, int count) const;

  void copyFrom(const OdRxObject* source) override;

private:
  QImage m_image;
};

using CVyRasterImagePtr = OdSmartPtr<CVyRasterImage>;

#include "Gi/GiRasterImage.h"

// The drawing library's raster face of a held picture, for pictures handed to the library (its
// previews and thumbnails): 32-bit lines as CVyRasterImage gives them.
class COREKERNEL_EXPORT CVyGiRasterImage : public OdGiRasterImage
{
public:
  // Null for a null picture holder.
  static OdGiRasterImagePtr wrap(CVyRasterImage* raster);
  // The holder behind a raster the library was given; null for another kind of raster.
  static CVyRasterImage* rasterOf(const OdGiRasterImage* image);

  OdUInt32 pixelWidth() const override;
  OdUInt32 pixelHeight() const override;
  OdUInt32 colorDepth() const override { return 32; }
  void scanLines(OdUInt8* buffer, OdUInt32 firstLine, OdUInt32 numLines = 1) const override;

private:
  CVyRasterImagePtr m_raster;
};
