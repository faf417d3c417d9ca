#pragma once
// Regions, areas, mass properties and solids: the commands over the kernel's modeller extension
// and the automation helper's 3D operations.
#include <vector>

#include "vycommandmodule.h"

namespace vycommands
{
int Region(OdEdCommandContext* context);
int Area(OdEdCommandContext* context);
int MassProp(OdEdCommandContext* context);
int Extrude(OdEdCommandContext* context);
int Revolve(OdEdCommandContext* context);
int Loft(OdEdCommandContext* context);
int Slice(OdEdCommandContext* context);
int Union(OdEdCommandContext* context);
int Subtract(OdEdCommandContext* context);
int Intersect(OdEdCommandContext* context);

// The commands above, for the module's list.
void addSolidCommands(const OdString& group, std::vector<OdSmartPtr<VyModuleCommand>>& list);
} // namespace vycommands
