#pragma once

#include "EdCommandContext.h"

// Recording action macros in the active drawing: ACTRECORD starts a recording, ACTSTOP stops it
// and keeps what was recorded as a new macro, saved in ACTPATH under the name it asks for.
namespace vycommands
{
int ActRecord(OdEdCommandContext* context);
int ActStop(OdEdCommandContext* context);
} // namespace vycommands
