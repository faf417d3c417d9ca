#pragma once

#include <vector>

#include "Ge/GePoint3d.h"
#include "glcommon_export.h"

namespace VyGLEvenOdd
{
// Whether the ring passes through one point twice: the outline of an area with holes, each
// joined to the first by a bridge there and back, which only an even-odd fill draws right.
GLCOMMON_EXPORT bool touchesItself(const std::vector<OdGePoint3d>& ring);
// The even-odd area of the ring as triangles (three points each); empty when the ring has no
// plane or is too large for bands.
GLCOMMON_EXPORT std::vector<OdGePoint3d> triangles(const std::vector<OdGePoint3d>& ring);
} // namespace VyGLEvenOdd
