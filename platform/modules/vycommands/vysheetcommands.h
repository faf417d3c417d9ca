#pragma once

#include "DbViewport.h"
#include "EdCommandContext.h"

// SHEET_CONTROL, the sheet operations the sheet tabs send: an option, then its arguments, each
// asked on its own so that names with blanks need no quotes.
//   _ACTIVATE name             the layout becomes the current one (CTAB)
//   _NEW name, _TEMPLATE name  a new paper layout after the last one
//   _DELETE name               the paper layout and its paper space go
//   _COPY from to position, _WITHCFGCOPY from to position
//                              a new paper layout with the source's limits at the tab position
//   _TABORDER name position    the layout moves to the tab position, the others shifting
//   _RENAME old new            the paper layout takes the new name
// Tab positions count the Model tab as 0. A name the drawing does not hold, or cannot take,
// ends the command with the reason.
namespace vycommands
{
int SheetControl(OdEdCommandContext* context);
// MSPACE: on a sheet, work inside its floating viewport (CVPORT the viewport's number), the one
// already current or else the first that is on; PSPACE: back to the sheet's own space
// (CVPORT 1). Both are refused in model space and MSPACE on a sheet without a viewport.
int ModelSpaceInViewport(OdEdCommandContext* context);
int SheetSpace(OdEdCommandContext* context);
// The floating viewport of the current sheet that is worked in (CVPORT names it, it is on); null
// in model space and in the sheet's own space.
OdDbViewportPtr CurrentFloatingViewport(OdDbDatabase* db);
// ACTIVATEVIEWPORT: the current sheet's viewport of the number asked (a double-click in another
// viewport sends it) becomes the one worked in, from the sheet's space or another viewport.
int ActivateViewport(OdEdCommandContext* context);
} // namespace vycommands
