#pragma once

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "DbDatabase.h"
#include "DbKeptGroups.h"
#include "DbHostAppServices.h"
#include "RxInit.h"
#include "RxSystemServices.h"
#include "StaticRxObject.h"

namespace noru::fuzz
{
// The SDK started once for the whole run; each input reads into a new drawing.
inline OdDbHostAppServices& sdkHost()
{
  static OdStaticRxObject<OdRxSystemServices> services;
  static OdStaticRxObject<OdDbHostAppServices> host;
  static const bool started = (odInitialize(&services), true);
  (void)started;
  return host;
}

// The groups of a kept-groups entity after its subclass marker, read from the input as "code,
// value" line pairs; codes outside the format or another marker are left out, at most 4000 kept.
inline OdDbKeptGroups keptGroupsAfter(const char* marker, const std::uint8_t* data, std::size_t size)
{
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  OdDbKeptGroups groups{OdDbKeptGroup{100, marker, OdDbObjectId()}};
  std::string code, value;
  while (groups.size() < 4000 && std::getline(in, code) && std::getline(in, value)) {
    char* end = nullptr;
    const long c = std::strtol(code.c_str(), &end, 10);
    if (end == code.c_str() || c < 1 || c > 1071 || c == 100)
      continue;
    groups.push_back(OdDbKeptGroup{static_cast<int>(c), value, OdDbObjectId()});
  }
  return groups;
}
} // namespace noru::fuzz
