#pragma once

#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "RxInit.h"
#include "RxSystemServices.h"
#include "StaticRxObject.h"

namespace noru::fuzz
{
// The SDK started once for the whole run; each input reads into a new drawing.
inline OdDbHostAppServices& sdkHost()
{
  static OdStaticRxObject<OdRxSystemServices> services;
  static OdStaticRxObject<OdDbHostAppServices> host;
  static const bool started = (odInitialize(&services), true);
  (void)started;
  return host;
}
} // namespace noru::fuzz
