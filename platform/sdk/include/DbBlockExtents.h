#pragma once

#include <functional>

#include "DbEntity.h"
#include "Ge/GeExtents3d.h"
#include "OdPlatform.h"

class OdDbBlockTableRecord;

// The extents of a block's entities as they stand. The kinds most of a large drawing holds (lines,
// polylines, texts, references to blocks of such) are measured from their own fields, on up to
// threads threads for a large block (0: as many as its size calls for); any other entity through
// its extents, or through orElse when it has none of its own (orElse may be empty). The result is
// the same on any number of threads.
ODSDK_EXPORT OdGeExtents3d oddbBlockExtents(const OdDbBlockTableRecord* block,
                                            const std::function<void(OdDbEntity*, OdGeExtents3d&)>& orElse = {},
                                            unsigned threads = 0);
