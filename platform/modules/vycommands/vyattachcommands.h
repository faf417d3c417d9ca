#pragma once

// Pictures and underlays attached to a drawing, and the drawing windows arranged.
#include <vector>

#include "vycommandmodule.h"

namespace vycommands
{
// EDITIMAGE _Attach path: an image definition and a reference to it at an asked insertion point,
// scale and rotation (one drawing unit a pixel at scale 1). Insert > Raster Image... and an image
// dropped on a drawing reach it.
int EditImage(OdEdCommandContext* context);
// -ATTACHDGN path: refused with its reason, as no reader of DGN underlays is here.
int AttachDgn(OdEdCommandContext* context);
// SYSWINDOWS: the drawing windows cascaded or tiled across or down the main window.
int ArrangeWindows(OdEdCommandContext* context);

// The commands above, the settings dialogs and the insert dialog, for the module's list.
void addSettingsCommands(const OdString& group, std::vector<OdSmartPtr<VyModuleCommand>>& list);
} // namespace vycommands
