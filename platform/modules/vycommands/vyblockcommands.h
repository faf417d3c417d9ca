#pragma once

#include "DbObjectId.h"
#include "EdCommandContext.h"

// Copying entities: within the drawing (COPY) and into a new drawing file (WBLOCK). Both go
// through the SDK's clones, so the clone reactors of other modules follow them. MOVE beside them.
namespace vycommands
{
// Selected entities, from a base point to a second point (more points: more copies; Enter ends).
int Copy(OdEdCommandContext* context);
// Selected entities moved from a base point to a second point (Enter: the first point is the
// displacement), one undo step.
int Move(OdEdCommandContext* context);
// A block (its name), the whole drawing (*) or selected entities (Enter) written to a new DXF file.
int WBlock(OdEdCommandContext* context);
// A block of the drawing placed by its name: insertion point, one scale factor and a rotation
// (-INSERT); a name the drawing does not hold is asked again.
int InsertByName(OdEdCommandContext* context);
// Erases the objects; the number that would not go (on a locked layer, say).
int EraseObjects(const OdDbObjectIdArray& ids);
} // namespace vycommands
