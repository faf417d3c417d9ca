#pragma once

#include "DbObjectId.h"
#include "commandbase_export.h"
#include "cvystring.h"

class CVyDatabase;

// Sheet operations the shell performs itself rather than through a command.
class COMMANDBASE_EXPORT CVyLayoutControl
{
public:
  // Renames the paper layout oldName of the drawing to newName. A name the drawing cannot take
  // (empty, longer than 255 characters, holding one of <>/\":;?*|,=`, "Model", or the name of
  // another layout of the drawing, letter case aside) is refused with a line on the command line
  // that says why. True when the layout now bears newName; a change of letter case alone is a
  // rename.
  static bool Rename(CVyDatabase* database, const CVyString& oldName, const CVyString& newName);
  // Why Rename would refuse the name; empty when it would take it.
  static QString RefusalReason(CVyDatabase* database, const CVyString& oldName, const CVyString& newName);
  // Gives the paper layout name of the drawing a floating viewport when its sheet has none
  // (besides the sheet's own overall viewport, which is made first when missing): the new
  // viewport covers the middle of the sheet's limits (of the paper when the limits are empty)
  // and is switched on; activate makes it the layout's active viewport. The new viewport's id;
  // null when the layout is missing, is the model layout or has a viewport already. result, when
  // given, receives 5100 (the layout is ready), or -5001 when the drawing has no such layout.
  static OdDbObjectId FixEmptyLayout(const CVyString& name, CVyDatabase* database, bool activate, int* result);
};
