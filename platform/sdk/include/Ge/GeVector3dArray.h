#pragma once

#include "Ge/GeVector3d.h"
#include "OdArray.h"

using OdGeVector3dArray = OdArray<OdGeVector3d, OdMemoryAllocator<OdGeVector3d>>;
