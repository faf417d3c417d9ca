#pragma once

#include "EdCommandContext.h"

// What the main tracker asks of the command module while no command runs: a click in the
// drawing selects into the document's pick-first set, a click on a grip of a selected line
// stretches it.
namespace vycommands
{
int MainSelect(OdEdCommandContext* context);
int SnapGrip(OdEdCommandContext* context);
// The grips of lines (their ends stretch them, the middle moves them) for as long as the module
// is loaded; a line class with an extension of its own keeps it.
void RegisterLineGrips();
void UnregisterLineGrips();
} // namespace vycommands
