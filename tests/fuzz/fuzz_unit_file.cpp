// The unit file of unit conversions, read as the API object reads "vycad.unt", then conversions
// between the names it defines, both ways: a loaded list or a reported fault, a result or none,
// never a crash, a hang (relations that form a cycle included) or a sanitizer finding.
#include <cstdint>
#include <string>
#include <vector>

#include "devapi/cvyapiimpl.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  CQPXWrapper api;
  const std::string content(reinterpret_cast<const char*>(data), size);
  api.LoadUnitsFromText(L"vycad.unt", content);
  // The first name of every record, and its target.
  std::vector<std::wstring> names;
  for (const CVyAPIImpl::UnitRecord& record : api.GetUnits()) {
    const size_t first = record.names.find_first_not_of(L' ');
    if (first != std::wstring::npos)
      names.push_back(record.names.substr(first, record.names.find(L' ', first) - first));
    const size_t target = record.target.find_first_not_of(L' ');
    if (target != std::wstring::npos)
      names.push_back(record.target.substr(target, record.target.find(L' ', target) - target));
    if (names.size() > 16)
      break;
  }
  double result = 0.0;
  for (const std::wstring& from : names)
    for (const std::wstring& to : names)
      api.qpx_cvunitW(1.5, from.c_str(), to.c_str(), &result);
  return 0;
}
