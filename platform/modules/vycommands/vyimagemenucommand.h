#pragma once

// IMAGEMENU group menu: the pictures of a customisation group's image menu (legacy menus' $I=)
// offered in a dialog, or by name on the command line where no dialog may wait; the one chosen
// runs its macro.
#include "EdCommandContext.h"

namespace vycommands
{
int ImageMenu(OdEdCommandContext* context);
} // namespace vycommands
