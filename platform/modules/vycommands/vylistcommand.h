#pragma once

#include "EdCommandContext.h"

namespace vycommands
{
// LIST: writes the report of each chosen object on the command line, through the report
// extension its class carries (the generic entity lines when it carries none).
int List(OdEdCommandContext* context);
} // namespace vycommands
