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
