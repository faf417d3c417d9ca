#pragma once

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
} // namespace vycommands
