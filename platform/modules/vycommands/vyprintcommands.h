#pragma once

#include "EdCommandContext.h"

namespace vycommands
{
// -PRINT: the print of a layout asked on the command line, for scripts and menu macros.
int PrintCommandLine(OdEdCommandContext* context);
// PRINT: the print dialog (the command line's questions in a script or without a window).
int Print(OdEdCommandContext* context);
// PRINTCONFIGURATION and PAGELAYOUT: the manager of the drawing's named print configurations.
int PrintConfiguration(OdEdCommandContext* context);
// PRINTSTAMP: the print stamp's settings of the Output preferences.
int PrintStamp(OdEdCommandContext* context);
// SSMPAGELAYOUT: the named print configurations of a page layout file chosen as a sheet set's
// override list.
int SsmPageLayout(OdEdCommandContext* context);
// Prints the current layout with its own configuration to its device, as PRINT would; used by the
// preview's Print. False, with the reason said, when nothing was printed.
bool PrintCurrentLayout(OdEdCommandContext* context);
} // namespace vycommands
