#pragma once

#include <functional>

#include "DbEntity.h"
#include "Ge/GeExtents3d.h"
#include "OdPlatform.h"

class OdDbBlockTableRecord;

// The extents of a block's entities as they stand. Lines, circles, arcs and polylines, most of a
// large drawing, are measured from their own fields, on a few threads for a large block; any other
// entity through its extents, or through orElse when it has none of its own (orElse may be empty).
ODSDK_EXPORT OdGeExtents3d oddbBlockExtents(
  const OdDbBlockTableRecord* block, const std::function<void(OdDbEntity*, OdGeExtents3d&)>& orElse = {});
