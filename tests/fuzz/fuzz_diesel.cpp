// The DIESEL evaluator on any text (menu macros, MODEMACRO, "$M=" expressions): it answers with
// a value or an error code, never a crash, a hang or a sanitizer finding.
#include <cstdint>
#include <string>

#include "commands/cvydieselengine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  std::wstring in;
  in.reserve(size);
  for (std::size_t i = 0; i < size; ++i)
    in.push_back(static_cast<wchar_t>(data[i]));
  OdDbDieselEngineEx engine;
  std::wstring out;
  engine.diesel(in, out);
  return 0;
}
