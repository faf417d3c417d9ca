#pragma once
// The module "solidmodel": the kernel asks it for its extension; the registry (VySolidmodelModuleRegistry)
// makes and keeps it.
#include "Solidmodel/Module/VySolidmodelModuleRegistry.h"
#include "RxModule.h"

class CVySpaModelerModuleImpl : public CVyModelerModule
{
public:
  CVySpaModelerModuleImpl() { VySolidmodelModuleRegistry::Extension(); }
  void initApp() override {}
  void uninitApp() override {}
  CVyImbraModelerExtension* GetVyImbraModelerExtension() override
  {
    return VySolidmodelModuleRegistry::Extension();
  }
};
