#pragma once
// The module "solidstub": the kernel asks it for its extension; the registry (VySolidstubModuleRegistry)
// makes and keeps it.
#include "Solidstub/Module/VySolidstubModuleRegistry.h"
#include "RxModule.h"

class CVyDummyModelerModuleImpl : public CVyModelerModule
{
public:
  CVyDummyModelerModuleImpl() { VySolidstubModuleRegistry::Extension(); }
  void initApp() override {}
  void uninitApp() override {}
  CVyImbraModelerExtension* GetVyImbraModelerExtension() override
  {
    return VySolidstubModuleRegistry::Extension();
  }
};
