#pragma once

#include "custblocks_export.h"

class CVyHostAppServices;
class OdDbHostAppServices;

// The host services whose variables the module reads and sets; null before the application has
// registered its system services (the callers then skip what needs a variable).
namespace VyCustBlockHostVars
{
CUSTBLOCKS_EXPORT OdDbHostAppServices* Services();
// The application's own variables (BVMODE, BTMARKDISPLAY, APBOX) live on its host services.
CUSTBLOCKS_EXPORT CVyHostAppServices* AppServices();
} // namespace VyCustBlockHostVars
