#pragma once

#include <string>
#include <utility>
#include <vector>

#include "DbRawDxfObject.h"

// What a DXF file held that the drawing does not model, written back on saving: header
// variables the drawing has no field for, and the class list.
struct OdDbDxfExtra
{
  std::vector<std::pair<std::string, OdDbRawDxfGroups>> header; // "$NAME" and its groups
  OdDbRawDxfGroups classes;                                     // the CLASSES section's groups
};
