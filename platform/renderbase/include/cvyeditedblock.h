#pragma once

#include "DbObjectId.h"
#include "renderbase_export.h"

class OdDbDatabase;

// While a block-editing session runs in a drawing, what its users pick, walk and change by name
// is the edited block's entities only: the rest of the drawing is shown around the session, not
// edited by it. The block editor sets the block when a session begins and clears it at the end.
namespace VyEditedBlock
{
// A null block ends the confinement of the drawing. The original is the block the session's
// block is saved into, when that is another.
RENDERBASE_EXPORT void Set(OdDbDatabase* db, const OdDbObjectId& block, const OdDbObjectId& original = OdDbObjectId());
// The block the drawing's session edits; null outside a session.
RENDERBASE_EXPORT OdDbObjectId Of(const OdDbDatabase* db);
// Whether a reference of the block placed in the session's block would make a block hold itself:
// it is the edited block or its original, or holds a reference of one of them at any depth.
RENDERBASE_EXPORT bool WouldHoldItself(const OdDbObjectId& block);
// Whether the block holds a reference of the other at any depth.
RENDERBASE_EXPORT bool Holds(const OdDbObjectId& block, const OdDbObjectId& other);
// Whether the object may be picked or changed: always outside a session; in one, objects that
// are not entities and the edited block's entities (their attributes and vertices with them).
RENDERBASE_EXPORT bool Reaches(const OdDbObjectId& id);
// The block an entity meant for the space goes to: in a session, the edited block in place of any
// of the drawing's layouts (the session's block is shown where they stand, and what is drawn
// belongs to it); the space itself otherwise, also a null one.
RENDERBASE_EXPORT OdDbObjectId SpaceFor(const OdDbDatabase* db, const OdDbObjectId& space);
} // namespace VyEditedBlock
