#pragma once

#include "Ge/GePoint2d.h"
#include "OdArray.h"

using OdGePoint2dArray = OdArray<OdGePoint2d, OdMemoryAllocator<OdGePoint2d>>;
