// The solid modeller's registry: it makes the one extension the module hands to the kernel.
#include "Solidmodel/Module/VySolidmodelModuleRegistry.h"
#include "cvyimbramodelerextensionimpl.h"

// The extension the module made; it outlives the module (callers may still hold it).
extern "C" {
__attribute__((visibility("default"))) CVyImbraModelerExtension* g_VyACISModelerExtensionImpl = nullptr;
}

CVyImbraModelerExtension* VySolidmodelModuleRegistry::Extension()
{
  if (!g_VyACISModelerExtensionImpl)
    g_VyACISModelerExtensionImpl = new CVyImbraModelerExtensionImpl();
  return g_VyACISModelerExtensionImpl;
}
