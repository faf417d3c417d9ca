#pragma once
// Looking at the drawing from another direction: VPOINT with a typed view point and the named
// and isometric views of -VIEW.
#include <vector>

#include "vycommandmodule.h"

namespace vycommands
{
int ViewPoint(OdEdCommandContext* context);
int ViewPresets(OdEdCommandContext* context);

// The commands above, for the module's list.
void addViewPointCommands(const OdString& group, std::vector<OdSmartPtr<VyModuleCommand>>& list);
} // namespace vycommands
