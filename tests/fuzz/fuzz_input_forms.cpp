// The typed point, distance and angle forms ("@10<30", "1'-6 1/2\"", "N45d30'E", ...) on any text
// under any linear and angular units: each is taken as a finite value or refused.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "cvyunitsformatter.h"
#include "fuzzsdk.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  if (size < 1)
    return 0;
  static OdDbDatabasePtr db = noru::fuzz::sdkHost().createDatabase(true, OdDb::kMetric);
  // The first byte chooses the units, the rest is the typed text.
  db->setLUNITS(static_cast<OdInt16>(1 + data[0] % 5));
  db->setAUNITS(static_cast<OdInt16>((data[0] / 5) % 5));
  std::wstring text;
  for (std::size_t i = 1; i < size; ++i)
    text.push_back(static_cast<wchar_t>(data[i]));
  CVyUnitsFormatter formatter;
  formatter.SetVyDatabase(db.get());
  const CVyString typed(text);
  OdGePoint3d p;
  if (formatter.StringToPoint(p, typed) == CVyUnitsFormatter::kNormal &&
      !(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)))
    std::abort();
  double v = 0;
  if (formatter.StringToReal(v, typed) == CVyUnitsFormatter::kNormal && !std::isfinite(v))
    std::abort();
  if (formatter.StringToAngle(v, typed) == CVyUnitsFormatter::kNormal && !std::isfinite(v))
    std::abort();
  return 0;
}
