#include "cvyautomoduleloader.h"

#include <QFileInfo>

#include "AECModule.h"
#include "AECModuleNames.h"
#include "OdError.h"

namespace
{
// The property plug-in; null when none came back. A module of that name of another class is an
// error that passes on to the dynamic linker.
AECModule* aecpropsOf(const OdRxModulePtr& module)
{
  if (module.isNull())
    return nullptr;
  AECModule* aec = dynamic_cast<AECModule*>(module.get());
  if (!aec)
    throw OdError_NotThatKindOfClass();
  return aec;
}
} // namespace

QString CVyAutoModuleLoader::GetModuleName(OdRxModule* module)
{
  if (!module)
    return QString();
  return QFileInfo(QString::fromStdWString(module->moduleName().str())).completeBaseName();
}

int CVyAutoModuleLoader::FamilyOf(const QString& moduleName)
{
  for (const AECModules::FamilyModule& family : AECModules::kFamilyModules)
    if (moduleName.startsWith(QString::fromWCharArray(family.name), Qt::CaseSensitive))
      return family.family;
  return AECModules::kNoFamily;
}

void CVyAutoModuleLoader::rxAppLoaded(OdRxModule* module)
{
  if (const int family = FamilyOf(GetModuleName(module)))
    LoadAecModule(family);
}

void CVyAutoModuleLoader::rxAppWillBeUnloaded(OdRxModule* module)
{
  if (const int family = FamilyOf(GetModuleName(module)))
    UnloadAecModule(family);
}

void CVyAutoModuleLoader::LoadAecModule(int family)
{
  OdRxDynamicLinker* linker = odrxDynamicLinker();
  if (!linker)
    return;
  // Through the program's module loading: trust test and cache included.
  const OdRxModulePtr module = linker->loadModule(OdString(AECModules::kAecprops), true);
  if (AECModule* aec = aecpropsOf(module))
    aec->registerProperties(family);
}

void CVyAutoModuleLoader::UnloadAecModule(int family)
{
  OdRxDynamicLinker* linker = odrxDynamicLinker();
  if (!linker)
    return;
  const OdRxModulePtr module = linker->getModule(OdString(AECModules::kAecprops));
  if (AECModule* aec = aecpropsOf(module))
    aec->unregisterProperties(family);
}
