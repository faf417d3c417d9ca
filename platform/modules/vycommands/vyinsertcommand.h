#pragma once

// Placing a block of the drawing: the questions scripts written for DWG programs answer (-INSERT)
// and the insert dialog (INSERT).
#include "DbObjectId.h"
#include "EdCommandContext.h"

namespace vycommands
{
// The block's reference asked on the command line: insertion point (with Basepoint, Scale and
// Rotate first), X scale factor or opposite corner (or XYZ), Y scale factor and rotation.
int PlaceByPrompts(OdEdCommandContext* context, const OdDbObjectId& block);
// INSERT: the insert dialog over the drawing's blocks; a batch run asks as -INSERT does.
int InsertDialog(OdEdCommandContext* context);
} // namespace vycommands
