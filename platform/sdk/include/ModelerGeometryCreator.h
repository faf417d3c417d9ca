#pragma once

#include "RxObject.h"

// The modeller's geometry creator service. This SDK has no modeller of its own, so the probe
// answers null and callers take the "no modeller" path (kind 0).
class ODSDK_EXPORT OdModelerGeometryCreator : public OdRxObject
{
  ODRX_DECLARE_MEMBERS(OdModelerGeometryCreator);
};

using OdModelerGeometryCreatorPtr = OdSmartPtr<OdModelerGeometryCreator>;

ODSDK_EXPORT OdModelerGeometryCreatorPtr odrxGetModelerGeometryCreatorService();
