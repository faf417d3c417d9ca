#pragma once

#include "DbObjectId.h"
#include "renderbase_export.h"

class OdDbDatabase;

// While a block-editing session runs in a drawing, what its users pick, walk and change by name
// is the edited block's entities only: the rest of the drawing is shown around the session, not
// edited by it. The block editor sets the block when a session begins and clears it at the end.
namespace VyEditedBlock
{
// A null block ends the confinement of the drawing.
RENDERBASE_EXPORT void Set(OdDbDatabase* db, const OdDbObjectId& block);
// The block the drawing's session edits; null outside a session.
RENDERBASE_EXPORT OdDbObjectId Of(const OdDbDatabase* db);
// Whether the object may be picked or changed: always outside a session; in one, objects that
// are not entities and the edited block's entities (their attributes and vertices with them).
RENDERBASE_EXPORT bool Reaches(const OdDbObjectId& id);
} // namespace VyEditedBlock
