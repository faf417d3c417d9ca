// The hatch pattern file reader on any text: patterns or nothing, never a crash, a hang or a
// sanitizer finding. Every line family it keeps must be usable by the hatch: finite numbers.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "HatchPatternManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto patterns = odReadPatternText(text);
  for (const auto& pattern : patterns) {
    if (pattern.second.empty())
      std::abort(); // a pattern without a line is left out
    for (const OdHatchPatternLine& line : pattern.second) {
      if (!std::isfinite(line.m_dLineAngle) || !std::isfinite(line.m_basePoint.x) ||
          !std::isfinite(line.m_basePoint.y) || !std::isfinite(line.m_patternOffset.x) ||
          !std::isfinite(line.m_patternOffset.y))
        std::abort();
      for (double dash : line.m_dashes)
        if (!std::isfinite(dash))
          std::abort();
    }
  }
  return 0;
}
