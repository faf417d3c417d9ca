#pragma once

#include <vector>

#include "DbObjectId.h"
#include "commandbase_export.h"

class OdDbDatabase;

// Whether the quick group actions apply to the active document's selection.
class COMMANDBASE_EXPORT CVyGroupHandler
{
public:
  // Something is selected that can be grouped.
  static bool canGroup();
  // Something selected belongs to a group of the drawing.
  static bool canUngroup();

  // The same for a given selection of a drawing.
  static bool canGroup(OdDbDatabase* database, const std::vector<OdDbObjectId>& selection);
  static bool canUngroup(OdDbDatabase* database, const std::vector<OdDbObjectId>& selection);
};
