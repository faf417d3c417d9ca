#include "cvyautomoduleloader.h"

#include <QFileInfo>

#include "aecmodule.h"
#include "cvylogging.h"

namespace
{
const wchar_t* const kAecpropsModule = L"Aecprops";

struct AecFamily
{
  const char* prefix;
  int bit;
};

// The first prefix a module name begins with gives its family (case matters).
constexpr AecFamily kAecFamilies[] = {
  {"AecArchBase", 2},
  {"AecBase", 1},
  {"AecStructureBase", 4},
  {"AecArchDACHBase", 8},
};

// The property plug-in, or null when the module of that name is something else.
AECModule* aecpropsOf(const OdRxModulePtr& module)
{
  if (module.isNull())
    return nullptr;
  AECModule* aec = dynamic_cast<AECModule*>(module.get());
  if (!aec)
    VyLogging::CVyLogging::instance()->WriteToLog(
      QStringLiteral("Aecprops is no architectural property module; no property providers registered"),
      QString::fromLatin1(VyLogging::kSystemLogChannel));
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
  for (const AecFamily& family : kAecFamilies)
    if (moduleName.startsWith(QLatin1String(family.prefix), Qt::CaseSensitive))
      return family.bit;
  return 0;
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
  const OdRxModulePtr module = linker->loadModule(OdString(kAecpropsModule), true);
  if (AECModule* aec = aecpropsOf(module))
    aec->registerProperties(family);
}

void CVyAutoModuleLoader::UnloadAecModule(int family)
{
  OdRxDynamicLinker* linker = odrxDynamicLinker();
  if (!linker)
    return;
  const OdRxModulePtr module = linker->getModule(OdString(kAecpropsModule));
  if (AECModule* aec = aecpropsOf(module))
    aec->unregisterProperties(family);
}
