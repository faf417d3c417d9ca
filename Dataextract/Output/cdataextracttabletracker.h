#pragma once

// The extraction table's outline while its insertion point is asked: the command base's table
// placement tracker (the outline only).
#include "cvytableplacementtracker.h"

using CDataextractTableTracker = CVyTablePlacementTracker;
