#pragma once

#include <vector>

#include "cvyproperties.h"

// The Geometry and Text rows of the object's class (line, circle, arc, lightweight polyline,
// text, mtext), in the drawing's units; none for other classes.
PROPERTYKIT_EXPORT const std::vector<const CVyPropertyDescription*>& VyGeometryRowsOf(const OdRxObject* object);
