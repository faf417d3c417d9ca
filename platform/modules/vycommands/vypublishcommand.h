#pragma once

#include "EdCommandContext.h"

namespace vycommands
{
// SSMPUBLISH: prints the sheets of a sheet set palette's publish list (its path, the publish
// mode, the sheet set's name) in list order through the program's print path: one PDF with a
// page a sheet for a list with file output, the system's printer queue otherwise; the list file
// is removed at the end.
int SsmPublish(OdEdCommandContext* context);
} // namespace vycommands
