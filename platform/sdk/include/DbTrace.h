#pragma once

#include "DbSolid.h"

class ODSDK_EXPORT OdDbTrace : public OdDbSolid
{
  ODRX_DECLARE_MEMBERS(OdDbTrace);

public:
  OdDbTrace();
};

using OdDbTracePtr = OdSmartPtr<OdDbTrace>;
