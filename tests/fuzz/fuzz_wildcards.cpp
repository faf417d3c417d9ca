// The wild-card matcher of names and filter texts on any pattern and text (the first line is
// the pattern, the rest the text): a match or none, never a crash, a hang or a sanitizer finding.
#include <cstdint>
#include <string>

#include "devapi/cvyapiimpl.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  std::wstring pattern, text;
  bool inText = false;
  for (std::size_t i = 0; i < size; ++i) {
    const wchar_t c = static_cast<wchar_t>(data[i]);
    if (!inText && c == L'\n') {
      inText = true;
      continue;
    }
    (inText ? text : pattern).push_back(c);
  }
  VyWcMatch(text, pattern);
  return 0;
}
