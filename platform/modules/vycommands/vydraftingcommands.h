#pragma once

// The drafting settings: snap and grid, polar tracking, object snaps and dynamic input in one
// dialog, opened at a page.
#include "EdCommandContext.h"

namespace vycommands
{
// DRAFTINGOPTIONS: the dialog on its first page.
int DraftingOptions(OdEdCommandContext* context);
// +DRAFTINGOPTIONS: asks for the page first (the status bar's and the function keys' macros); page
// 120, which the table dialogs' style buttons send, is the table style dialog.
int DraftingOptionsAtPage(OdEdCommandContext* context);
} // namespace vycommands
