// The shape file reader (text and compiled forms) on any data, and the strokes of every shape it
// keeps: never a crash, a hang or a sanitizer finding; every point finite.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Gi/GiShapeFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  OdGiShapeFile file;
  std::string error;
  if (!file.read(bytes, &error)) {
    if (error.empty() || !file.shapes().empty())
      std::abort(); // a refusal gives its reason and keeps nothing
    return 0;
  }
  for (const OdGiShapeFile::Shape& shape : file.shapes()) {
    if (shape.bytes.empty() || file.find(shape.number) == nullptr)
      std::abort();
    for (const OdGiShapeFile::Stroke& stroke : file.strokes(shape)) {
      if (stroke.size() < 2)
        std::abort();
      for (const OdGePoint2d& p : stroke)
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
          std::abort();
    }
  }
  return 0;
}
