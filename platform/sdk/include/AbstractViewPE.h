#pragma once

#include "Ge/GeBoundBlock3d.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeVector2d.h"
#include "Ge/GeVector3d.h"
#include "RxObject.h"

class OdDbDatabase;

// The view of a viewport, viewport record or named view, whatever the object: target, direction,
// up vector, field size, the eye coordinates (origin at the target, z toward the viewer) and
// zooming. The SDK's own extension serves OdDbAbstractViewTableRecord (viewport and view records)
// and OdDbViewport; a program may put its own in their place.
class ODSDK_EXPORT OdAbstractViewPE : public OdRxObject
{
  ODRX_DECLARE_MEMBERS(OdAbstractViewPE);

public:
  virtual OdGePoint3d target(const OdRxObject* pViewport) const;
  virtual OdGeVector3d direction(const OdRxObject* pViewport) const;
  virtual OdGeVector3d upVector(const OdRxObject* pViewport) const;
  virtual double fieldWidth(const OdRxObject* pViewport) const;
  virtual double fieldHeight(const OdRxObject* pViewport) const;
  virtual bool isPerspective(const OdRxObject* pViewport) const;
  virtual double lensLength(const OdRxObject* pViewport) const;
  // The field's centre in eye coordinates.
  virtual OdGeVector2d viewOffset(const OdRxObject* pViewport) const;
  // Sets the view; the field keeps the window's shape (the larger need of width and height wins).
  virtual void setView(OdRxObject* pViewport, const OdGePoint3d& target, const OdGeVector3d& direction,
                       const OdGeVector3d& upVector, double fieldWidth, double fieldHeight,
                       bool isPerspective, const OdGeVector2d& viewOffset = OdGeVector2d());
  virtual OdGeMatrix3d eyeToWorld(const OdRxObject* pViewport) const;
  virtual OdGeMatrix3d worldToEye(const OdRxObject* pViewport) const;
  // The box the view shows, in eye coordinates.
  virtual bool viewExtents(const OdRxObject* pViewport, OdGeBoundBlock3d& extents) const;
  // Frames the box (eye coordinates), or the drawing's model-space extents without one, with the
  // margin factor; false when there is nothing to frame.
  virtual bool zoomExtents(OdRxObject* pViewport, const OdGeBoundBlock3d* pOverrideExtents = nullptr,
                           double coef = 1.02) const;
  // The view's UCS as origin and axes in world coordinates.
  virtual bool getUcs(const OdRxObject* pViewport, OdGePoint3d& origin, OdGeVector3d& xAxis,
                      OdGeVector3d& yAxis) const;

  // The extension of the object's class, the SDK's own unless replaced; null for other objects.
  static OdSmartPtr<OdAbstractViewPE> of(const OdRxObject* pViewport);
};

using OdAbstractViewPEPtr = OdSmartPtr<OdAbstractViewPE>;
