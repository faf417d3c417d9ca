#pragma once

#include "EdCommandContext.h"

// The commands of the document windows: switching the active drawing and inserting a drawing
// dropped on one.
namespace vycommands
{
// "_NU" and a document number: that drawing becomes the active one.
int SetActiveDocument(OdEdCommandContext* context);
// A drawing file: its model space becomes a block named after the file, inserted at the origin.
int InsertBlock(OdEdCommandContext* context);
} // namespace vycommands
