#pragma once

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
  // Makes the layout of that name ready for its first entity: a paper layout whose block is
  // empty gets its own viewport, the paper itself, over its limits. makeCurrent also makes the
  // layout the current one. result is 5100 (QPX_OK) when the layout is ready, -5001 when the
  // drawing has no layout of that name or it cannot be set up; true with 5100.
  static bool FixEmptyLayout(const CVyString& layoutName, CVyDatabase* database, bool makeCurrent, int& result);
};
