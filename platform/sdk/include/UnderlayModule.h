#pragma once

#include "RxModule.h"

class OdDbBaseHostAppServices;

// A module that attaches underlay files (DGN, PDF) to drawings. It finds and reads the files
// through the application's host services, which the application hands over once the module is
// loaded and takes back (null) before the services go.
class ODSDK_EXPORT OdUnderlayModule : public OdRxModule
{
public:
  // Not owned; null while the application has none to give.
  virtual void setHostAppServices(OdDbBaseHostAppServices* services) = 0;
  virtual OdDbBaseHostAppServices* hostAppServices() const = 0;
};
