// The preview bitmap a drawing file keeps (THUMBNAILIMAGE), decoded for the file tab's preview on
// any bytes: a picture within the reader's bounds or none, never a crash or a sanitizer finding.
// The first byte picks a bare bitmap (the form DXF keeps) or one with its file header.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "mainwindow/cvydrawingpreview.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  if (size == 0)
    return 0;
  std::vector<unsigned char> bytes;
  if (data[0] & 1) {
    bytes.assign({'B', 'M'});
  }
  bytes.insert(bytes.end(), data + 1, data + size);
  const QImage image = CVyDrawingPreview::DecodeThumbnail(bytes);
  if (!image.isNull() && (image.width() > 2048 || image.height() > 2048))
    std::abort();
  return 0;
}
