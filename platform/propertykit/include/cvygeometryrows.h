#pragma once

#include <vector>

#include "cvyproperties.h"

// The Geometry, Text and Pattern rows of the object's class (line, circle, arc, ellipse,
// lightweight polyline, spline, text, mtext, hatch, dimension, block reference, raster image,
// viewport, point), in the drawing's units; none for other classes.
PROPERTYKIT_EXPORT const std::vector<const CVyPropertyDescription*>& VyGeometryRowsOf(const OdRxObject* object);

// Whether the object is a block reference with attributes a user can see.
PROPERTYKIT_EXPORT bool VyHasAttributeRows(const OdRxObject* object);
// One row per such attribute, named by its tag, in the category "Attributes": its value, written
// to the attribute. The container owns them.
PROPERTYKIT_EXPORT void VyAddAttributeRows(OdRxObject* object, CVyPropertiesContainerImpl* container);
