#pragma once

#include "cvyimbramodelerextension.h"

#define SOLIDMODEL_EXPORT __attribute__((visibility("default")))

// What the module "solidmodel" puts into the kernel while it is loaded: the one extension of the
// solid modeller, made at the first call and published in the exported g_VyACISModelerExtensionImpl.
// The extension is never deleted, so a pointer a caller holds stays good after the module goes.
namespace VySolidmodelModuleRegistry
{
SOLIDMODEL_EXPORT CVyImbraModelerExtension* Extension();
} // namespace VySolidmodelModuleRegistry
