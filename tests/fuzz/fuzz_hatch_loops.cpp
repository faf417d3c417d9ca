// Hatch loops as a drawing file gives them: any groups after the hatch's marker, read as "code,
// value" line pairs, come back as loop outlines and an area without a crash, a hang or a
// sanitizer finding. The area is never negative nor past what is finite; every outline has two
// points or more.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "DbHatch.h"
#include "fuzzsdk.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  noru::fuzz::sdkHost();
  OdDbHatchPtr hatch = OdDbHatch::createObject();
  hatch->setKeptGroups(noru::fuzz::keptGroupsAfter("AcDbHatch", data, size));
  for (const OdDbHatch::LoopOutline& loop : hatch->loopOutlines())
    if (loop.points.size() < 2)
      std::abort();
  const double area = hatch->area();
  if (!(area >= 0.0) || !std::isfinite(area))
    std::abort();
  return 0;
}
