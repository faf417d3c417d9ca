#include "startup/vysdkservices.h"

#include "RxObjectImpl.h"
#include "codasystemservices.h"
#include "cvyautomoduleloader.h"
#include "cvysecurityimpl.h"

OdRxSystemServicesPtr VyCreateSdkSystemServices()
{
  return OdRxObjectImpl<CODASystemServices>::createObject();
}

CVySecurity* VyCreateSecurity() { return new CVySecurityImpl(); }

OdRxDLinkerReactor* VyGetAutoModuleLoader()
{
  static OdStaticRxObject<CVyAutoModuleLoader> loader;
  return &loader;
}
