#pragma once

#include "DbRootExtension.h"
#include "GeExtension.h"

// The program's answers to the geometry library: the length of elliptical arcs.
class CVyGeExtensionImpl : public CVyGeExtension
{
public:
  double ellipsePerimeter(const OdGeEllipArc3d& arc) override;
};

// The program's answers to the database root library: how hatches go to PDF, and the progress of
// the output, which goes to the meter of the task running now.
class CVyDbRootExtensionImpl : public CVyDbRootExtension
{
public:
  void SetUseWorldCoordinatesForZoom(bool use) override { m_useWorldCoordinatesForZoom = use; }
  bool GetUseWorldCoordinatesForZoom() override { return m_useWorldCoordinatesForZoom; }
  bool PDFHatch(const OdGiDrawable* drawable, double threshold, bool& firstFlag, bool& secondFlag) override;
  void StartProgressor() override {}
  void StopProgressor() override {}
  void BeginNestedProgress(int count) override;
  bool BeginNestedProgress(const OdGiDrawable* drawable) override;
  void EndNestedProgress() override;
  void MeterProgress() override;
  void SetupPDFShadeType(OdGsDevice* device, const OdDbObjectId& layoutId, OdGiDefaultContext* context) override;
  void SetupPDFCircleSides(const OdGsClientViewInfo* viewInfo) override;

private:
  bool m_useWorldCoordinatesForZoom = false;
};
