#pragma once

// The ids of the rows of cvydrawingvariables.def by name, spelt as in the table:
// kDrawingVar_<NAME> is the id of the per-drawing or taken-over variable NAME (kDrawingVar_UNDOCTL
// is 4132), kDrawingUndo_<NAME> the undo id that the setter of the SDK header value NAME records
// under. Code that picks a variable by its id names it with these.
enum CVyDrawingVarId : int
{
#define CVY_DB_VAR(NAME, ID, TYPE, METRIC, IMPERIAL, RULE, FLAGS) kDrawingVar_##NAME = ID,
#define CVY_DB_QUASI(NAME, ID, TYPE, RULE, FLAGS) kDrawingVar_##NAME = ID,
#include "documents/cvydrawingvariables.def"
};

enum CVyDrawingUndoId : int
{
#define CVY_DB_HEADER(NAME, TYPE, UNDOID) kDrawingUndo_##NAME = UNDOID,
#include "documents/cvydrawingvariables.def"
};
