// Hatch loops as a drawing file gives them: any groups after the hatch's marker, read as "code,
// value" line pairs, come back as loop outlines and an area without a crash, a hang or a
// sanitizer finding. The area is never negative nor past what is finite; every outline has two
// points or more.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "DbHatch.h"
#include "fuzzsdk.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  noru::fuzz::sdkHost();
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  OdDbKeptGroups groups{OdDbKeptGroup{100, "AcDbHatch", OdDbObjectId()}};
  std::string code, value;
  while (groups.size() < 4000 && std::getline(in, code) && std::getline(in, value)) {
    char* end = nullptr;
    const long c = std::strtol(code.c_str(), &end, 10);
    if (end == code.c_str() || c < 1 || c > 1071 || c == 100)
      continue;
    groups.push_back(OdDbKeptGroup{static_cast<int>(c), value, OdDbObjectId()});
  }
  OdDbHatchPtr hatch = OdDbHatch::createObject();
  hatch->setKeptGroups(groups);
  for (const OdDbHatch::LoopOutline& loop : hatch->loopOutlines())
    if (loop.points.size() < 2)
      std::abort();
  const double area = hatch->area();
  if (!(area >= 0.0) || !std::isfinite(area))
    std::abort();
  return 0;
}
