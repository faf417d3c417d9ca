// MPolygon loops as a drawing file gives them: any groups after the polygon's marker, read as
// "code, value" line pairs, are measured by the program's extension (perimeter, closest loop) and
// read loop by loop without a crash, a hang or a sanitizer finding. The perimeter is never
// negative, the closest loop is -1 or one of the loops the polygon holds.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "DbMPolygon.h"
#include "OdError.h"
#include "fuzzsdk.h"
#include "moduleservices/cvydbextensionimpl.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  noru::fuzz::sdkHost();
  static CVyDbExtensionImpl extension;
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  OdDbKeptGroups groups{OdDbKeptGroup{100, "AcDbMPolygon", OdDbObjectId()}};
  std::string code, value;
  while (groups.size() < 4000 && std::getline(in, code) && std::getline(in, value)) {
    char* end = nullptr;
    const long c = std::strtol(code.c_str(), &end, 10);
    if (end == code.c_str() || c < 1 || c > 1071 || c == 100)
      continue;
    groups.push_back(OdDbKeptGroup{static_cast<int>(c), value, OdDbObjectId()});
  }
  OdDbMPolygonPtr polygon = OdDbMPolygon::createObject();
  polygon->setKeptGroups(groups);
  const double perimeter = extension.GetMPolygonPerimeter(polygon.get());
  if (!(perimeter >= 0.0) && !std::isnan(perimeter))
    std::abort();
  int held = 0;
  OdGePoint2dArray vertices;
  OdGeDoubleArray bulges;
  for (; held < 4000; ++held) {
    try {
      polygon->getMPolygonLoopAt(held, vertices, bulges);
    } catch (const OdError&) {
      break;
    }
    if (!bulges.empty() && bulges.size() != vertices.size())
      std::abort();
  }
  const int closest = extension.GetMPolygonClosestLoopTo(polygon.get(), OdGePoint3d(1.0, 2.0, 3.0));
  if (closest < -1 || closest >= held)
    std::abort();
  return 0;
}
