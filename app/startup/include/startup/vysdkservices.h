#pragma once

#include "RxDynamicLinker.h"
#include "RxSystemServices.h"

class CVySecurity;

// The start-up area's service objects that the hub holds for the run; the program hands them to
// the hub through its host.
// The SDK services object (count 1) that resolves files and loads every module by name.
OdRxSystemServicesPtr VyCreateSdkSystemServices();
// The trusted-path security service; the caller owns it.
CVySecurity* VyCreateSecurity();
// The one architectural auto-loader of the process (not reference counted, never deleted).
OdRxDLinkerReactor* VyGetAutoModuleLoader();
