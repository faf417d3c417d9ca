#pragma once

#include "EdCommandContext.h"

// The user's profiles at the command line: -PROFILE exports one to a file, imports a file as a
// named profile, copies or renames one, and says the profile manager's answer.
namespace vycommands
{
int Profile(OdEdCommandContext* context);
} // namespace vycommands
