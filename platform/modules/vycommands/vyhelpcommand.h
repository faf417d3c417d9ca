#pragma once
// HELP and F1: the commands loaded now, with their groups and the customisation's help texts, as
// a page in a web view, or on the command line where no view can show.
#include <QString>

#include "EdCommandContext.h"

namespace vycommands
{
int ShowHelp(OdEdCommandContext* context);
// The page of the commands loaded now.
QString helpPage();
// The help window and its web view go, before this module or the web view module does.
void CloseHelp();
} // namespace vycommands
