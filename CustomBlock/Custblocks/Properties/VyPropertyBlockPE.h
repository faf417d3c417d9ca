#pragma once

#include "RxObject.h"
#include "Custblocks/Database/custblocks_export.h"

#include "VyPropertyBlockEditorEntityPE.h"

// The block references' extension (Properties/VyBlockInstancePE.h).
#include "VyBlockInstancePE.h"
