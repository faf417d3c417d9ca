#pragma once

#include "RxObject.h"
#include "SmartPtr.h"
#include "OdExport.h"

class OdDbBaseHostAppServices;

// The hatch patterns the drawing library knows by name. The host services object makes one
// (createObject, which raises OdError 255 while the SDK has not registered the class) and hands it
// itself, so that pattern files are searched over the application's paths. The stand-in holds no
// pattern of its own yet.
class ODSDK_EXPORT OdHatchPatternManager : public OdRxObject
{
  ODRX_DECLARE_MEMBERS(OdHatchPatternManager);

public:
  // The services that find pattern files; not owned.
  virtual void setApplicationService(OdDbBaseHostAppServices* services);
  OdDbBaseHostAppServices* applicationService() const;

private:
  OdDbBaseHostAppServices* m_services = nullptr;
};

using OdHatchPatternManagerPtr = OdSmartPtr<OdHatchPatternManager>;
