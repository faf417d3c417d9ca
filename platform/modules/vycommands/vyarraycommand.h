#pragma once

#include "EdCommandContext.h"

namespace vycommands
{
// ARRAY: makes an associative rectangular, polar or path array of the chosen entities from
// answers on the command line.
int Array(OdEdCommandContext* context);
} // namespace vycommands
