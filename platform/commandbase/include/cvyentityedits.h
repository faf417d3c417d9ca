#pragma once

#include "DbBlockReference.h"
#include "DbBlockTableRecord.h"
#include "DbObjectId.h"
#include "Ge/GeMatrix3d.h"
#include "OdArray.h"
#include "commandbase_export.h"

class OdDbDatabase;

// Edits that commands and outside modules make on a set of entities.

// Moves (copy false) the entities of ids by matrix, or adds a transformed copy of each to its
// owner (copy true). Ids of another drawing than database, ids that do not open and entities
// that refuse the transformation are passed over. The number of entities moved or copied.
COMMANDBASE_EXPORT int TransformSelectionSet(OdDbDatabase* database, const OdArray<OdDbObjectId>& ids,
                                             const OdGeMatrix3d& matrix, bool copy);

// Gives the reference (open for write) an attribute, with its default text, for each attribute
// definition of block that is not constant and whose tag it does not have yet (tags compared
// without letter case). The number of attributes added; 0 for a null block or reference.
COMMANDBASE_EXPORT int PreAttDefHandling(OdDbBlockTableRecordPtr block, OdDbBlockReferencePtr reference);

// Brings every reference of each block of blockIds in line with the block's attribute
// definitions: an attribute without a definition goes, a missing one is added with its default
// text, and the kept ones take their definition's place and look while keeping their text.
// Ids that are no block are passed over.
COMMANDBASE_EXPORT void SynchronizeAttributes(const OdArray<OdDbObjectId>& blockIds);
