#pragma once

#include "Ge/GeExtents3d.h"
#include "Ge/GePoint3d.h"
#include "OdResult.h"
#include "RxObject.h"
#include "SmartPtr.h"

// What a drawable draws its geometry with: polylines in world coordinates.
class ODSDK_EXPORT OdGiGeometry
{
public:
  virtual ~OdGiGeometry();
  // A closed polyline ends at its first point again.
  virtual void polyline(OdInt32 count, const OdGePoint3d* points, bool closed = false,
                        bool dashed = false) = 0;
};

// The drawing context a drawable draws into.
class ODSDK_EXPORT OdGiWorldDraw
{
public:
  virtual ~OdGiWorldDraw();
  virtual OdGiGeometry& geometry() = 0;
};

// Anything the graphics system can draw: entities' previews, tracker shapes, symbols.
class ODSDK_EXPORT OdGiDrawable : public OdRxObject
{
public:
  // A drawable that knows its geometry answers eOk with the box; one that does not answers
  // eInvalidExtents and leaves the box alone.
  virtual OdResult getGeomExtents(OdGeExtents3d& extents) const;
  // Draws its geometry; false for a drawable that has none to draw this way (the device then
  // shows its box).
  virtual bool worldDraw(OdGiWorldDraw* draw) const;
};
using OdGiDrawablePtr = OdSmartPtr<OdGiDrawable>;
