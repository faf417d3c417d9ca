// The preview section of a DXF file as the developer API's preview reader finds it, on any text:
// whole bytes within the limit or none, never a crash or a sanitizer finding.
#include <cstdint>
#include <cstdlib>

#include "cvypreviewbitmap.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  QByteArray bytes;
  const bool found =
    CVyPreviewBitmap::Parse(QByteArray(reinterpret_cast<const char*>(data), static_cast<int>(size)), bytes);
  if (found == bytes.isEmpty() || bytes.size() > CVyPreviewBitmap::kMaxBytes)
    std::abort();
  return 0;
}
