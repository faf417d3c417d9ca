// The modeller's body text as a drawing file holds it (lines of the input): refused or made into
// a body that can be measured, facetted and saved again, never a crash, a hang or a finding.
// An exact body ("noru-body 3") gets its line count and check made to match first, as a crafted
// file would have them: the mutations then reach the bounded reading of the kernel's text and the
// kernel's reader behind it, not only the check.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "AcisModeler.h"

namespace
{
void seal(std::vector<std::string>& lines)
{
  if (lines[0].rfind("noru-body 3", 0) != 0)
    return;
  std::uint64_t h = 1469598103934665603ull;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    for (unsigned char c : lines[i])
      h = (h ^ c) * 1099511628211ull;
    h = (h ^ '\n') * 1099511628211ull;
  }
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
  lines[0] = "noru-body 3 " + std::to_string(lines.size() - 1) + " " + buf;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  std::vector<std::string> lines(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == '\n')
      lines.emplace_back();
    else
      lines.back().push_back(static_cast<char>(data[i]));
  }
  seal(lines);
  BODY* body = nullptr;
  if (!api_restore_body_text(lines, body).ok())
    return 0;
  mass_props props;
  api_body_mass_props(body, props);
  INDEXED_MESH mesh;
  api_facet_entity(body, facet_options(), mesh);
  std::vector<std::string> again;
  api_save_body_text(body, again);
  api_del_entity(body);
  return 0;
}
