#pragma once

#include "Ge/GePoint3d.h"

class CVyHitTestInfo;
class CVyView;
class OdDbDatabase;

// Temporary points placed in a drawing as object-tracking bases: point entities on a locked
// layer of their own, marked with extended data of their own application, kept per drawing.
class CVyInferencePointManager
{
public:
  // The layer of the points, the application of their extended data, and the named-object
  // dictionary entry of older stored points.
  static constexpr const wchar_t* VY_POINTS_LAYER = L"VY_INFERENCE_POINTS";
  static constexpr const wchar_t* VY_POINTS_XDATA_APP = L"VY_INFERENCE_POINTS";
  static constexpr const wchar_t* VY_INFERENCE_POINTS = L"VY_INFERENCE_POINTS";

  virtual void Add(const OdDbDatabase* database, const OdGePoint3d& point) = 0;
  virtual void AddTempPoints(const OdDbDatabase* database, CVyView* view, CVyHitTestInfo* hit) = 0;
  virtual void Clear(const OdDbDatabase* database) = 0;
  virtual void Show(const OdDbDatabase* database, CVyView* view) = 0;
  virtual void Hide(const OdDbDatabase* database) = 0;
  virtual ~CVyInferencePointManager() = default;
};
