#pragma once

#include <map>

#include "DbObjectId.h"

class OdDbDatabase;

// The sheets of a drawing as its tab strip shows them: entry 0 the model layout (a null id when
// the drawing has none), then the paper layouts numbered 1, 2, 3 ... in ascending tab order. A
// tab order that is taken already gives way to the next free higher one, so sheets of equal tab
// order all keep a place. The sheet tabs, the move/copy dialog and every other list of sheets
// use this one order.
std::map<int, OdDbObjectId> VySheetTabOrder(OdDbDatabase* database);
