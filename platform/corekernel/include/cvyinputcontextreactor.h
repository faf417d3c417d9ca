#pragma once

#include <vector>

#include "DbObjectId.h"
#include "Ge/GePoint3d.h"
#include "OdArray.h"
#include "RxObject.h"
#include "corekernel_export.h"
#include "cvystring.h"

class CVyUserIO;
class OdDbFullSubentPath;

// Told about the input requests of a document: a begin event when a request of a kind starts,
// an end event with its result code and answer when it ends, and the quiescent state (no
// command running). Every hook does nothing by default.
class COREKERNEL_EXPORT CVyInputContextReactor : public OdRxObject
{
public:
  ~CVyInputContextReactor() override;

  virtual void BeginQuiescentState() {}
  virtual void EndQuiescentState() {}
  virtual void BeginGetPoint(CVyUserIO*) {}
  virtual void EndGetPoint(int, CVyUserIO*, const OdGePoint3d&) {}
  virtual void BeginGetAngle(CVyUserIO*) {}
  virtual void EndGetAngle(int, CVyUserIO*, double) {}
  virtual void BeginGetDistance(CVyUserIO*) {}
  virtual void EndGetDistance(int, CVyUserIO*, double) {}
  virtual void BeginGetOrientation(CVyUserIO*) {}
  virtual void EndGetOrientation(int, CVyUserIO*, double) {}
  virtual void BeginGetCorner(CVyUserIO*) {}
  virtual void EndGetCorner(int, CVyUserIO*, const OdGePoint3d&) {}
  virtual void BeginGetScaleFactor(CVyUserIO*) {}
  virtual void EndGetScaleFactor(int, CVyUserIO*, double) {}
  virtual void BeginGetString(CVyUserIO*) {}
  virtual void EndGetString(int, CVyUserIO*, const CVyString&) {}
  virtual void BeginGetKeyword(CVyUserIO*) {}
  virtual void EndGetKeyword(int, CVyUserIO*, const CVyString&) {}
  virtual void BeginGetInteger(const int*, CVyUserIO*) {}
  virtual void EndGetInteger(int, CVyUserIO*, int) {}
  virtual void BeginGetFileName(CVyUserIO*) {}
  virtual void EndGetFileName(int, CVyUserIO*, const CVyString&) {}
  virtual void BeginGetFileNames(CVyUserIO*) {}
  virtual void EndGetFileNames(int, CVyUserIO*, const std::vector<CVyString>&) {}
  virtual void BeginGetColor(const int*, CVyUserIO*) {}
  virtual void EndGetColor(int, CVyUserIO*, int) {}
  virtual void BeginGetReal(const double*, CVyUserIO*) {}
  virtual void EndGetReal(int, CVyUserIO*, double) {}
  virtual void BeginEntsel(CVyUserIO*) {}
  virtual void EndEntsel(int, CVyUserIO*, const OdDbObjectId&) {}
  virtual void BeginNentsel(CVyUserIO*) {}
  virtual void EndNentsel(int, CVyUserIO*, const OdDbFullSubentPath&, const OdGePoint3d&) {}
  virtual void BeginSSGet(CVyUserIO*) {}
  virtual void EndSSGet(int, CVyUserIO*, const OdArray<OdDbObjectId>&) {}
};

// A reactor that also hears about point modifiers typed during a request.
class COREKERNEL_EXPORT CVyInputContextReactorExtended : public CVyInputContextReactor
{
public:
  virtual void BeginModifier(CVyUserIO*) {}
  virtual void EndModifier(CVyUserIO*, const CVyString&) {}
};
