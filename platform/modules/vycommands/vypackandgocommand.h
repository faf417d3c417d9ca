#pragma once

#include "EdCommandContext.h"

namespace vycommands
{
// SSMPACKANDGO: packs the sheet set the palette hands over (2: the sheet list's selection, 1: the
// active drawing's sheet set) with its template, block drawings and every sheet drawing with the
// files each references (external references, pictures) into one zip archive beside the sheet
// set, its folders kept, with a report; the list is shown first, a file that cannot be read is
// named in the report and on the command line.
int SsmPackAndGo(OdEdCommandContext* context);
} // namespace vycommands
