#pragma once

#include <QString>

#include "RxDynamicLinker.h"

// Keeps the architectural property providers in step with the architectural classes: when one of
// the SDK's architectural base modules has loaded, the plug-in "Aecprops" is loaded and registers
// that module's family; before such a module unloads, its family is removed again ("Aecprops"
// stays loaded). The hub holds one static instance among the dynamic linker's reactors.
class CVyAutoModuleLoader : public OdRxDLinkerReactor
{
public:
  void rxAppLoaded(OdRxModule* module) override;
  void rxAppWillBeUnloaded(OdRxModule* module) override;

  // The module's name without folder and last suffix (".../AecBase.tx" gives "AecBase").
  static QString GetModuleName(OdRxModule* module);
  // The family bit of a module name, 0 for a module of no family.
  static int FamilyOf(const QString& moduleName);

  void LoadAecModule(int family);
  void UnloadAecModule(int family);
};
