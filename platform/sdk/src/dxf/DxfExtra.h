#pragma once

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "DbKeptGroups.h"
#include "DbRawDxfObject.h"
#include "OdString.h"

// What a DXF file held that the drawing does not model, written back on saving: header
// variables the drawing has no field for, and the class list.
struct OdDbDxfExtra
{
  std::vector<std::pair<std::string, OdDbRawDxfGroups>> header; // "$NAME" and its groups
  OdDbRawDxfGroups classes;                                     // the CLASSES section's groups
  // Handles of the entities DXF has and the drawing does not keep, so that they stay the same
  // from save to save: BLOCK and ENDBLK by block record, the SEQEND after attributes by reference.
  std::unordered_map<OdUInt64, std::pair<OdUInt64, OdUInt64>> blockEnds;
  std::unordered_map<OdUInt64, OdUInt64> seqEnds;
  // The groups of table records that their classes do not model, by record handle, written back
  // after the record's own (those it writes itself are not written twice).
  std::unordered_map<OdUInt64, OdDbKeptGroupStore> recordGroups;
  // Of each code a record kept, how many of its groups the record's reader took (a point's y
  // beside a lone one, say): the writer writes those again and the next read takes them again,
  // so they stand for none of the kept groups.
  std::unordered_map<OdUInt64, std::vector<std::pair<int, unsigned>>> recordTaken;
  // The preview image the file held (THUMBNAILIMAGE), its bytes as they were.
  std::vector<OdUInt8> thumbnail;
  // What the last read mended or left out, one line each, for the audit report.
  std::vector<OdString> repairs;
  // Of those, the ones that left out an entity, a table record, an object or the rest of the file.
  std::vector<OdString> losses;
};
