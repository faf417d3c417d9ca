// The modeller's body text as a drawing file holds it (lines of the input): refused or made into
// a body that can be measured, facetted and saved again, never a crash, a hang or a finding.
#include <cstdint>
#include <string>
#include <vector>

#include "AcisModeler.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  std::vector<std::string> lines(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == '\n')
      lines.emplace_back();
    else
      lines.back().push_back(static_cast<char>(data[i]));
  }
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
