#pragma once

#include "OdArray.h"
#include "RxObject.h"

// Arrays of counted objects; each element holds its reference.
using OdRxObjectPtrArray = OdArray<OdRxObjectPtr>;
