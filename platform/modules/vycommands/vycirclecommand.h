#pragma once

#include "EdCommandContext.h"

namespace vycommands
{
// CIRCLE: a centre point, then the radius as a point (or a typed distance) while a rubber band
// shows the circle through the cursor.
int Circle(OdEdCommandContext* context);
} // namespace vycommands
