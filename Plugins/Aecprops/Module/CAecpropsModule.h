#pragma once
// The module "Aecprops": the program's auto-loader calls registerProperties / unregisterProperties
// with the family bit as an architectural family of SDK modules loads and goes. Everything is done
// by the registry (VyAecpropsModuleRegistry); tests run the class as an object of their own.
#include "AECModule.h"
#include "Aecprops/Module/VyAecpropsModuleRegistry.h"

class AECPROPS_EXPORT CAecpropsModule : public AECModule
{
public:
  void initApp() override { VyAecpropsModuleRegistry::Init(); }
  void uninitApp() override { VyAecpropsModuleRegistry::Uninit(); }
  void registerProperties(int family) override { VyAecpropsModuleRegistry::RegisterFamily(family); }
  void unregisterProperties(int family) override { VyAecpropsModuleRegistry::UnregisterFamily(family); }

  int registeredFamilies() const { return VyAecpropsModuleRegistry::RegisteredFamilies(); }
};
