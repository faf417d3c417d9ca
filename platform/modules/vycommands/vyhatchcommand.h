#pragma once

#include "EdCommandContext.h"

// HATCH: a pattern name, then the boundary by objects or by internal points, made through the
// program's automation helper. Ends as failed when no hatch was made.
namespace vycommands
{
int Hatch(OdEdCommandContext* context);
} // namespace vycommands
