#pragma once

#include "cvystring.h"

// The name of the undo record a SETVAR token opens: the token's text without trailing blanks,
// then trailing line feeds, then leading apostrophes, underscores and points, in that order.
CVyString VySetVarUndoRecordName(const CVyString& tokenText);
