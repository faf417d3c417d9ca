#pragma once

#include "Ge/GePoint3d.h"
#include "OdArray.h"

using OdGePoint3dArray = OdArray<OdGePoint3d, OdMemoryAllocator<OdGePoint3d>>;
