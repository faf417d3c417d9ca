// Demand loading of the modules whose classes a drawing holds, as the drawing library does for
// the applications its classes name. The modules the library knows stand in one table beside
// their own class registrations (AECModuleNames.h).
#include "DxfDemandLoad.h"

#include <algorithm>
#include <cwchar>

#include "AECModuleNames.h"
#include "DbDatabase.h"
#include "DbExtension.h"
#include "DbHostAppServices.h"
#include "OdError.h"
#include "RxDynamicLinker.h"
#include "RxModule.h"

namespace oddxf
{
namespace
{
// A drawing names a handful of applications; a file that names more is not honoured beyond
// these.
constexpr std::size_t kMaxApplications = 64;

std::string_view trimmedName(std::string_view value)
{
  while (!value.empty() && (value.back() == ' ' || value.back() == '\t' || value.back() == '\r'))
    value.remove_suffix(1);
  while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
    value.remove_prefix(1);
  return value;
}

const wchar_t* moduleOfClass(std::string_view dxfName)
{
  for (const AECModules::ClassModule& entry : AECModules::kClassModules)
    if (dxfName == entry.dxfName)
      return entry.module;
  return nullptr;
}

OdString reasonOf(const OdError& error)
{
  OdString why = error.description();
  return why.isEmpty() ? OdString(L"it did not load") : why;
}
} // namespace

void DemandLoads::wantModuleOf(std::string_view dxfName)
{
  // Only names of the table's form are looked up: most of a drawing's names are the library's.
  if (dxfName.size() < 4 || dxfName.compare(0, 4, "AEC_") != 0)
    return;
  const wchar_t* module = moduleOfClass(dxfName);
  if (module && std::find(m_modules.begin(), m_modules.end(), module) == m_modules.end())
    m_modules.push_back(module);
}

void DemandLoads::typeName(std::string_view name) { wantModuleOf(trimmedName(name)); }

void DemandLoads::classGroup(int code, std::string_view value)
{
  value = trimmedName(value);
  if (code == 1) {
    wantModuleOf(value);
    return;
  }
  // An application's name as a class reports it: "Name|description".
  if (code != 3)
    return;
  value = trimmedName(value.substr(0, value.find('|')));
  if (value.empty())
    return;
  const std::string name(value);
  if (m_applications.size() < kMaxApplications &&
      std::find(m_applications.begin(), m_applications.end(), name) == m_applications.end())
    m_applications.push_back(name);
}

void DemandLoads::load(OdDbDatabase* db) const
{
  if (m_modules.empty() && m_applications.empty())
    return;
  std::vector<OdString> failures;
  // Modules register classes and their plug-ins' reactors: that happens on the main thread,
  // also for a drawing read on another one.
  CVyDbExtension::StaticExecuteInMainThread([&] {
    // Every application the classes name, for the application's own add-ins; a name it does
    // not know is passed over.
    if (CVyDbExtension* extension = GetVyDbExtension())
      for (const std::string& name : m_applications) {
        try {
          extension->AutoloadApp(OdString(name));
        } catch (const OdError&) {
        }
      }
    OdRxDynamicLinker* linker = odrxDynamicLinker();
    if (!linker)
      return;
    for (const wchar_t* module : AECModules::kLoadOrder) {
      if (std::find_if(m_modules.begin(), m_modules.end(),
                       [&](const wchar_t* m) { return std::wcscmp(m, module) == 0; }) == m_modules.end())
        continue;
      const OdString name(module);
      if (!linker->getModule(name).isNull())
        continue;
      OdString why;
      try {
        if (linker->loadModule(name, false).isNull())
          why = L"it was refused";
      } catch (const OdError& error) {
        why = reasonOf(error);
      } catch (...) {
        why = L"it failed as it loaded";
      }
      if (!why.isEmpty())
        failures.push_back(OdString(L"The drawing's objects of ") + name + L" are kept as they are: the module " +
                           name + L" could not be loaded (" + why + L").");
    }
  });
  OdDbHostAppServices* services = db ? db->appServices() : nullptr;
  for (const OdString& line : failures) {
    if (services)
      CVyDbExtension::StaticExecuteInMainThread([&] { services->warning(line); });
  }
}
} // namespace oddxf
