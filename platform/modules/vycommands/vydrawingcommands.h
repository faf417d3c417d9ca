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
// The annotation menu's switches and scale list: a name, then its value.
int AnnotativeInternal(OdEdCommandContext* context);
int Erase(OdEdCommandContext* context);
// Replaces each selected entity that breaks up by its parts, in the same block.
int Explode(OdEdCommandContext* context);
} // namespace vycommands
