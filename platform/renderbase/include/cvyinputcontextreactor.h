#pragma once

#include "Ge/GePoint3d.h"
#include "cvystring.h"
#include "renderbase_export.h"

// Told about the input requests of a document: when one starts, how it ended (its result code
// and value), and when the document becomes quiescent. Every hook does nothing by default.
class RENDERBASE_EXPORT CVyInputContextReactor
{
public:
  virtual ~CVyInputContextReactor();

  virtual void BeginQuiescentState() {}
  virtual void EndQuiescentState() {}
  virtual void BeginGetPoint() {}
  virtual void EndGetPoint(int /*result*/, const OdGePoint3d& /*point*/) {}
  virtual void BeginGetAngle() {}
  virtual void EndGetAngle(int /*result*/, double /*angle*/) {}
  virtual void BeginGetDistance() {}
  virtual void EndGetDistance(int /*result*/, double /*distance*/) {}
  virtual void BeginGetOrientation() {}
  virtual void EndGetOrientation(int /*result*/, double /*angle*/) {}
  virtual void BeginGetCorner() {}
  virtual void EndGetCorner(int /*result*/, const OdGePoint3d& /*corner*/) {}
  virtual void BeginGetScaleFactor() {}
  virtual void EndGetScaleFactor(int /*result*/, double /*factor*/) {}
  virtual void BeginGetString() {}
  virtual void EndGetString(int /*result*/, const CVyString& /*text*/) {}
  virtual void BeginGetKeyword() {}
  virtual void EndGetKeyword(int /*result*/, const CVyString& /*keyword*/) {}
  virtual void BeginGetInteger(int /*defaultValue*/) {}
  virtual void EndGetInteger(int /*result*/, int /*value*/) {}
  virtual void BeginGetColor(long /*defaultValue*/) {}
  virtual void EndGetColor(int /*result*/, long /*value*/) {}
  virtual void BeginGetReal(double /*defaultValue*/) {}
  virtual void EndGetReal(int /*result*/, double /*value*/) {}
};
