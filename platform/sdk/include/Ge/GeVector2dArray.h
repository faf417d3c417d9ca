#pragma once

#include "Ge/GeVector2d.h"
#include "OdArray.h"

using OdGeVector2dArray = OdArray<OdGeVector2d, OdMemoryAllocator<OdGeVector2d>>;
