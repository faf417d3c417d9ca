#pragma once

#include "cvyimbramodelerextension.h"

#define SOLIDSTUB_EXPORT __attribute__((visibility("default")))

// What the module "solidstub" puts into the kernel while it is loaded: the one extension of the
// empty modeller, made at the first call and published in the exported g_VyACISModelerExtensionImpl.
// The extension is never deleted, so a pointer a caller holds stays good after the module goes.
namespace VySolidstubModuleRegistry
{
SOLIDSTUB_EXPORT CVyImbraModelerExtension* Extension();
} // namespace VySolidstubModuleRegistry
