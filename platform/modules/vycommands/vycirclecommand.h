#pragma once

#include "EdCommandContext.h"

namespace vycommands
{
// CIRCLE: a centre point, then a point of the circle (a typed distance goes the cursor's way
// from the centre) while a rubber band shows the circle through the cursor.
int Circle(OdEdCommandContext* context);
} // namespace vycommands
