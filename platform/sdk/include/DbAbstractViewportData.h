#pragma once

#include "DbObject.h"

// The viewport data shared by paper-space viewports and the viewport table's records, reached
// without knowing which of the two an object is.
class ODSDK_EXPORT OdDbAbstractViewportData
{
public:
  virtual ~OdDbAbstractViewportData();
  // The data for a viewport or viewport record; null for any other object.
  static const OdDbAbstractViewportData* of(const OdDbObject* viewport);
  // How many sides a circle is drawn with; the viewport must be open for write.
  virtual void setCircleSides(OdDbObject* viewport, OdUInt16 sides) const = 0;
  virtual OdUInt16 circleSides(const OdDbObject* viewport) const = 0;
};
