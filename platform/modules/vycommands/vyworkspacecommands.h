#pragma once

// Workspaces: the arrangement on screen kept under a name of its own.
#include "EdCommandContext.h"

namespace vycommands
{
int WorkspaceSave(OdEdCommandContext* context);
} // namespace vycommands
