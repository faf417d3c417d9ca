#pragma once

#include "OdArray.h"
#include "RxObject.h"
#include "Custblocks/Database/custblocks_export.h"

#include "VyPropertyBlockEditorEntityPE.h"

// The block references' extension (Properties/VyBlockInstancePE.h).
#include "VyBlockInstancePE.h"

// The block service's palette filter: a selection mixing authoring entities with other objects
// shows the authoring entities as one kind, and references of customizable blocks among other
// objects drop their own rows. Installed by the module's registry
// (CVyCustBlockUtilsImpl::SetPaletteFilter). True when the classes changed.
CUSTBLOCKS_EXPORT bool VyFilterCustomBlockPaletteClasses(OdArray<const OdRxClass*>& classes);
