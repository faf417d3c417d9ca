#pragma once

#include "Aecprops/Properties/aecprops_export.h"

// Everything the architectural properties module puts into the SDK while it is loaded: the
// property kit and the providers' base class at Init, and, per family of architectural SDK
// modules (the bits 1, 2, 4, 8 of AECModule::registerProperties), one property provider and one
// object report on each of the family's 25 classes at most, the provider's run-time class first.
// A family registered twice changes nothing; UnregisterFamily takes one family back, Uninit every
// family and then what Init did, each in the reverse order. A step that fails half-way takes back
// what came before it in that call and raises again.
namespace VyAecpropsModuleRegistry
{
AECPROPS_EXPORT void Init();
AECPROPS_EXPORT void Uninit();
AECPROPS_EXPORT bool IsInitialized();
AECPROPS_EXPORT void RegisterFamily(int family);
AECPROPS_EXPORT void UnregisterFamily(int family);
// The bits of the families registered.
AECPROPS_EXPORT int RegisteredFamilies();
// The classes of the table, all families.
AECPROPS_EXPORT int ClassCount();
} // namespace VyAecpropsModuleRegistry
