#pragma once

#include "Ge/GeExtents3d.h"
#include "OdResult.h"
#include "RxObject.h"
#include "SmartPtr.h"

// Anything the graphics system can draw: entities' previews, tracker shapes, symbols.
class ODSDK_EXPORT OdGiDrawable : public OdRxObject
{
public:
  // A drawable that knows its geometry answers eOk with the box; one that does not answers
  // eInvalidExtents and leaves the box alone.
  virtual OdResult getGeomExtents(OdGeExtents3d& extents) const;
};
using OdGiDrawablePtr = OdSmartPtr<OdGiDrawable>;
