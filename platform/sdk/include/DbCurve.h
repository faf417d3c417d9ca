#pragma once

#include "DbEntity.h"

// An entity along a curve with a start and an end.
class ODSDK_EXPORT OdDbCurve : public OdDbEntity
{
  ODRX_DECLARE_MEMBERS(OdDbCurve);

public:
  virtual bool isClosed() const;
  virtual bool isPeriodic() const;
  virtual OdResult getStartPoint(OdGePoint3d& point) const = 0;
  virtual OdResult getEndPoint(OdGePoint3d& point) const = 0;
};

using OdDbCurvePtr = OdSmartPtr<OdDbCurve>;
