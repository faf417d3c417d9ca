#pragma once

// The sheet list table's outline while its insertion point is asked: the command base's table
// placement tracker, with the table's rows and columns (setGrid).
#include "cvytableplacementtracker.h"

using CVySheetListTableTracker = CVyTablePlacementTracker;
