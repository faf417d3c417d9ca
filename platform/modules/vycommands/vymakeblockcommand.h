#pragma once

#include "EdCommandContext.h"

namespace vycommands
{
// A block made of selected objects (BLOCK, -BLOCK): its name (a block of that name is redefined
// only on Yes), its base point and the objects; BLOCK then asks whether the objects stay as they
// are, become a reference to the new block or go, -BLOCK deletes them as the classic command does.
int MakeBlock(OdEdCommandContext* context);
int MakeBlockCommandLine(OdEdCommandContext* context);
} // namespace vycommands
