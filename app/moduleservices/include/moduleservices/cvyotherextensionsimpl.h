#pragma once

#include "DbRootExtension.h"
#include "GeExtension.h"

// The program's answers to the geometry library: the length of elliptical arcs.
class CVyGeExtensionImpl : public CVyGeExtension
{
public:
  double ellipsePerimeter(const OdGeEllipArc3d& arc) override;

  // The kernel's closest points on elliptical arcs.
  bool getClosestPointTo(const OdGeEllipArc3d& arc, const OdGePoint3d& point, OdGePoint3d& result,
                         const OdGeTol& tol) override;
  bool getClosestPointTo(const OdGeEllipArc2d& arc, const OdGePoint2d& point, OdGePoint2d& result,
                         const OdGeTol& tol) override;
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

  // ---- TrueType faces from the kernel's font database; no text engine, no fallback font.
  int getTTCFontIndex(const OdString& fileName, const OdTtfDescriptor& descriptor) override;
  bool findTrueTypeFont(const OdTtfDescriptor& wanted, OdTtfDescriptor& found, OdString& path) override;
  int drawText(OdGiCommonDraw*, OdGePoint3d&, const wchar_t*, int, const OdGiTextStyle*, unsigned int) override
  {
    return 0;
  }
  int drawText(OdGiConveyorGeometry*, const OdGePoint3d&, const OdGeVector3d&, const OdGeVector3d&, const wchar_t*,
               int, bool, const OdGiTextStyle*, const OdGeVector3d*) override
  {
    return 0;
  }
  CVyTextEngine* GetVyTextEngine() override { return nullptr; }
  ttf GetFallbackFont(OdFont*, OdFont*, const wchar_t*, int, bool) override;

  // ---- The print stamp.
  void SkipAddingViewInDevice(bool skip) override { m_skipAddingView = skip; }
  bool IsSkippingViewInDevice() const { return m_skipAddingView; }
  void vyPrintStamp(OdGsDevice* device) override;
  void vyPrintStamp(const OdGePoint3d& position, const OdGePoint3d& target, const OdGeVector3d& upVector,
                    double fieldWidth, double fieldHeight, OdSmartPtr<OdGsView> view) override;

private:
  bool m_useWorldCoordinatesForZoom = false;
  bool m_skipAddingView = false;
};
