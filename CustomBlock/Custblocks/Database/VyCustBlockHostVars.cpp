/*
 * Looks up the host services afresh on every call and caches nothing; the cast passes a null
 * straight through.
 */
#include "VyCustBlockHostVars.h"

#include "cvyaccessors.h"
#include "cvyhostappservices.h"
#include "cvysystemservices.h"

namespace VyCustBlockHostVars
{
OdDbHostAppServices* Services()
{
  CVySystemServices* hub = GetVySystemServices();
  return hub ? hub->GetHostAppServices() : nullptr;
}

CVyHostAppServices* AppServices() { return dynamic_cast<CVyHostAppServices*>(Services()); }
} // namespace VyCustBlockHostVars
