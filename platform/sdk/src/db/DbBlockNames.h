#pragma once

// Anonymous block names ("*U12"): the pattern a caller gives and the fresh name the table picks.

#include "OdString.h"

class OdDbSymbolTable;

// "*U", "*D", "*X", "*A", "*T" or "*E" alone (any case): the drawing chooses the number.
bool oddbIsAnonymousPattern(const OdString& name);
// The pattern's letter followed by one more than the highest number the table holds for it.
OdString oddbNextAnonymousName(const OdDbSymbolTable* pTable, const OdString& pattern);
