#pragma once

#include "corekernel_export.h"

class CVyView;

// The pick box's half size in drawing units: PICKBOX pixels (at least one) of the view; a pixel
// counts as one unit without a view that knows its pixels.
COREKERNEL_EXPORT double VyPickAperture(const CVyView* view);
