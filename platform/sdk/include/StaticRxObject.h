#pragma once

// OdStaticRxObject lives with OdRxObjectImpl.
#include "RxObjectImpl.h"
