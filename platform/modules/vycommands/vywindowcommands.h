#pragma once

#include "EdCommandContext.h"

// The commands of the document windows: switching the active drawing.
namespace vycommands
{
// "_NU" and a document number: that drawing becomes the active one.
int SetActiveDocument(OdEdCommandContext* context);
} // namespace vycommands
