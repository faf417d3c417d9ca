#pragma once

#include "EdCommandContext.h"

// The drawing commands of scripted sessions: lines, erasing, undo and redo, setting a
// variable.
namespace vycommands
{
int Line(OdEdCommandContext* context);
int U(OdEdCommandContext* context);
int Undo(OdEdCommandContext* context);
int Redo(OdEdCommandContext* context);
int SetVar(OdEdCommandContext* context);
int Erase(OdEdCommandContext* context);
} // namespace vycommands
