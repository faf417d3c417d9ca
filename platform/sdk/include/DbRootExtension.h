#pragma once

#include "OdExport.h"

#include "DbObjectId.h"

class OdGiDefaultContext;
class OdGiDrawable;
class OdGsDevice;
struct OdGsClientViewInfo;

// The application's extension of the database root library: PDF output and its progress. The
// library keeps a pointer to the installed object and never owns it.
class ODSDK_EXPORT CVyDbRootExtension
{
public:
  virtual ~CVyDbRootExtension();

  virtual void SetUseWorldCoordinatesForZoom(bool use);
  virtual bool GetUseWorldCoordinatesForZoom();
  // How a hatch goes to PDF; the flags are the caller's and may be set.
  virtual bool PDFHatch(const OdGiDrawable* drawable, double threshold, bool& firstFlag, bool& secondFlag);
  virtual void StartProgressor();
  virtual void StopProgressor();
  virtual void BeginNestedProgress(int count);
  virtual bool BeginNestedProgress(const OdGiDrawable* drawable);
  virtual void EndNestedProgress();
  virtual void MeterProgress();

  // PDF output: the device's shade plot set-up for the layout, and the circle resolution of a
  // viewport it draws.
  virtual void SetupPDFShadeType(OdGsDevice* device, const OdDbObjectId& layoutId, OdGiDefaultContext* context);
  virtual void SetupPDFCircleSides(const OdGsClientViewInfo* viewInfo);
};

ODSDK_EXPORT void SetVyDbRootExtension(CVyDbRootExtension* extension);
ODSDK_EXPORT CVyDbRootExtension* GetVyDbRootExtension();
