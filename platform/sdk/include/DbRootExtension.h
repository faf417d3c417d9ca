#pragma once

#include "DbHostAppServices.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"
#include "OdExport.h"
#include "SmartPtr.h"

#include "DbObjectId.h"

class OdGiDefaultContext;
class OdGiDrawable;
class OdGsDevice;
struct OdGsClientViewInfo;
class OdFont;
class OdGiCommonDraw;
class OdGiConveyorGeometry;
class OdGiDrawable;
class OdGiTextStyle;
class OdGsDevice;
class OdGsView;
class CVyTextEngine;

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
  // ---- TrueType lookup, text and the print stamp.
  // A font and the descriptor it was found for.
  struct ttf
  {
    OdFont* font = nullptr;
    OdTtfDescriptor descriptor;
  };
  // The face of a TrueType collection (".TTC") the descriptor names; 0 for any other file.
  virtual int getTTCFontIndex(const OdString& fileName, const OdTtfDescriptor& descriptor);
  // The installed font for the wanted descriptor: found filled in and its full path; false when
  // none is installed (found and path untouched then).
  virtual bool findTrueTypeFont(const OdTtfDescriptor& wanted, OdTtfDescriptor& found, OdString& path);
  // Text the application draws itself; 0: it drew nothing, the library draws it.
  virtual int drawText(OdGiCommonDraw* draw, OdGePoint3d& position, const wchar_t* text, int length,
                       const OdGiTextStyle* style, unsigned int flags);
  virtual int drawText(OdGiConveyorGeometry* geometry, const OdGePoint3d& position, const OdGeVector3d& u,
                       const OdGeVector3d& v, const wchar_t* text, int length, bool raw, const OdGiTextStyle* style,
                       const OdGeVector3d* extrusion);
  // The application's own text engine; null: the library's.
  virtual CVyTextEngine* GetVyTextEngine();
  virtual ttf GetFallbackFont(OdFont* font, OdFont* bigFont, const wchar_t* text, int length, bool vertical);
  // Whether vyPrintStamp leaves the stamp's view out of the device (true) or adds it.
  virtual void SkipAddingViewInDevice(bool skip);
  // Adds the print stamp to a device that renders a layout for plotting or export.
  virtual void vyPrintStamp(OdGsDevice* device);
  virtual void vyPrintStamp(const OdGePoint3d& position, const OdGePoint3d& target, const OdGeVector3d& upVector,
                            double fieldWidth, double fieldHeight, OdSmartPtr<OdGsView> view);
};

ODSDK_EXPORT void SetVyDbRootExtension(CVyDbRootExtension* extension);
ODSDK_EXPORT CVyDbRootExtension* GetVyDbRootExtension();
