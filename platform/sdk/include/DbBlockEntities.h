#pragma once

#include <initializer_list>

#include "DbObjectId.h"
#include "OdPlatform.h"

class OdDbBlockTableRecord;
class OdRxClass;

// The ids of a block's entities whose class is one of the given classes or derives from one, in
// the block's order; erased entities are left out. Nothing is opened, so asking a large block for
// its few texts costs little more than walking its ids.
ODSDK_EXPORT OdDbObjectIdArray oddbBlockEntitiesOfClass(const OdDbBlockTableRecord* block,
                                                        std::initializer_list<const OdRxClass*> classes);

// The ids of a block's texts whose first point follows their alignment point (those that
// OdDbText::adjustAlignment moves), in the block's order, a block reference's attributes of that
// kind at the reference's place; erased ones are left out. Nothing is opened: a drawing just read
// opens only these to place them, not every text and reference it holds.
ODSDK_EXPORT OdDbObjectIdArray oddbBlockTextsToAlign(const OdDbBlockTableRecord* block);
