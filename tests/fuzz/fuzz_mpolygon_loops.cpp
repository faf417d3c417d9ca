// MPolygon loops as a drawing file gives them: any groups after the polygon's marker, read as
// "code, value" line pairs, are measured by the program's extension (perimeter, closest loop) and
// read loop by loop and drawn without a crash, a hang or a sanitizer finding. The perimeter is never
// negative, the closest loop is -1 or one of the loops the polygon holds.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "DbMPolygon.h"
#include "Gi/GiBaseVectorizer.h"
#include "OdError.h"
#include "fuzzsdk.h"
#include "moduleservices/cvydbextensionimpl.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  noru::fuzz::sdkHost();
  static CVyDbExtensionImpl extension;
  OdDbMPolygonPtr polygon = OdDbMPolygon::createObject();
  polygon->setKeptGroups(noru::fuzz::keptGroupsAfter("AcDbMPolygon", data, size));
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
  OdGiBaseVectorizer vectorizer;
  vectorizer.draw(polygon.get());
  const int closest = extension.GetMPolygonClosestLoopTo(polygon.get(), OdGePoint3d(1.0, 2.0, 3.0));
  if (closest < -1 || closest >= held)
    std::abort();
  return 0;
}
