#pragma once

#include "EdCommandContext.h"

namespace vycommands
{
// PREVIEW: the print preview of the current layout with its own page setup.
int Preview(OdEdCommandContext* context);
} // namespace vycommands
