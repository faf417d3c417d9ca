#pragma once

// Workspaces: the arrangement on screen kept under a name of its own.
#include "EdCommandContext.h"

namespace vycommands
{
int WorkspaceSave(OdEdCommandContext* context);
// Loads a customization file (CUIX, CUI, MNU, MNS or the program's own) into the current
// customization.
int CuiLoad(OdEdCommandContext* context);
} // namespace vycommands
