#pragma once

#include "EdCommandContext.h"

// What the main tracker asks of the command module while no command runs: a click in the
// drawing selects into the document's pick-first set, a click on a grip of a selected line
// stretches it.
namespace vycommands
{
int MainSelect(OdEdCommandContext* context);
int SnapGrip(OdEdCommandContext* context);
} // namespace vycommands
