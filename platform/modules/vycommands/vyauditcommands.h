#pragma once

#include "EdCommandContext.h"

// The outside module's purge and audit, as far as the program's extension of the drawing
// library takes part in them.
namespace vycommands
{
// Erases the unused records of the drawing's tables and dictionaries that neither the library nor
// the program keeps.
int Purge(OdEdCommandContext* context);
// Checks the drawing's MText contents and, when asked to, repairs them.
int Audit(OdEdCommandContext* context);
} // namespace vycommands
