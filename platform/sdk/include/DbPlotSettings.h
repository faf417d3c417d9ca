#pragma once

#include <memory>

#include "DbObject.h"
#include "OdArray.h"

namespace oddbdxf
{
class KeptGroups;
}

// A page setup: the device, paper, margins, units, rotation, plot area, scale, style sheet and
// shade plot of a print. Named page setups live in the plot settings dictionary; the validator
// sets the values that must fit the device.
class ODSDK_EXPORT OdDbPlotSettings : public OdDbObject
{
  ODRX_DECLARE_MEMBERS(OdDbPlotSettings);

public:
  enum PlotPaperUnits
  {
    kInches = 0,
    kMillimeters = 1,
    kPixels = 2
  };
  enum PlotRotation
  {
    k0degrees = 0,
    k90degrees = 1,
    k180degrees = 2,
    k270degrees = 3
  };
  enum PlotType
  {
    kDisplay = 0,
    kExtents = 1,
    kLimits = 2,
    kView = 3,
    kWindow = 4,
    kLayout = 5
  };
  enum ShadePlotType
  {
    kAsDisplayed = 0,
    kWireframe = 1,
    kHidden = 2,
    kRendered = 3
  };

  OdDbPlotSettings();

  OdString getPlotSettingsName() const;
  void setPlotSettingsName(const OdString& name);
  // The device (a configuration file name, "None" for none) and the paper by its canonical name.
  OdString getPlotCfgName() const;
  OdString getCanonicalMediaName() const;
  // The paper in millimetres, as the device gives it (not rotated).
  void getPlotPaperSize(double& width, double& height) const;
  void getPlotPaperMargins(double& left, double& bottom, double& right, double& top) const;
  PlotPaperUnits plotPaperUnits() const;
  PlotRotation plotRotation() const;
  PlotType plotType() const;
  OdString getPlotViewName() const;
  OdString getCurrentStyleSheet() const;
  bool plotCentered() const;
  bool useStandardScale() const;
  // Paper units to drawing units of a custom scale.
  void getCustomPrintScale(double& numerator, double& denominator) const;
  ShadePlotType shadePlot() const;
  void setShadePlot(ShadePlotType type);
  bool plotPlotStyles() const;
  void setPlotPlotStyles(bool plot);
  bool modelType() const;
  void setModelType(bool model);

  // Where the plot starts from the printable area's lower left corner, in the paper's units.
  void getPlotOrigin(double& x, double& y) const;
  // The drawing's window a plot of type kWindow prints, in drawing units.
  void getPlotWindowArea(double& xmin, double& ymin, double& xmax, double& ymax) const;
  // The standard scale (0 fits the area to the paper, 16 is 1:1) when useStandardScale says so.
  int stdScaleType() const;
  // Paper units per drawing unit of the scale in use; 0 when the plot fits the paper.
  double plotScaleFactor() const;
  bool printLineweights() const;
  void setPrintLineweights(bool print);
  // The raster resolution: level 5 asks for the custom dots per inch.
  OdInt16 shadePlotResLevel() const;
  OdInt16 shadePlotCustomDPI() const;
  void setShadePlotResLevel(OdInt16 level);
  void setShadePlotCustomDPI(OdInt16 dpi);
  // The printable paper in the plot's units, rotated as it prints: 1 and 3 swap width and height.
  void getPrintableSize(double& width, double& height) const;

  void copyFrom(const OdRxObject* pSource) override;
  OdResult dwgInFields(OdDbDwgFiler* pFiler) override;
  void dwgOutFields(OdDbDwgFiler* pFiler) const override;
  OdResult dxfInFields(OdDbDxfFiler* pFiler) override;
  void dxfOutFields(OdDbDxfFiler* pFiler) const override;

protected:
  // The plot settings part alone, for a layout, which files it ahead of its own part. Reading stops
  // after the subclass marker named by stopAt when it is given.
  void dwgInPlotFields(OdDbDwgFiler* pFiler);
  void dwgOutPlotFields(OdDbDwgFiler* pFiler) const;
  void dxfInPlotFields(OdDbDxfFiler* pFiler, const wchar_t* stopAt);
  void dxfOutPlotFields(OdDbDxfFiler* pFiler) const;
  void copyPlotFields(const OdDbPlotSettings& src);

private:
  friend class OdDbPlotSettingsValidator;
  OdString m_name;
  OdString m_device = L"None";
  OdString m_media = L"none_user_media";
  OdString m_view;
  OdString m_styleSheet;
  double m_paperWidth = 0.0, m_paperHeight = 0.0;
  double m_margins[4] = {0.0, 0.0, 0.0, 0.0}; // left, bottom, right, top
  PlotPaperUnits m_units = kInches;
  PlotRotation m_rotation = k0degrees;
  PlotType m_type = kLayout;
  double m_origin[2] = {0.0, 0.0};
  double m_window[4] = {0.0, 0.0, 0.0, 0.0}; // xmin, ymin, xmax, ymax
  OdInt16 m_stdScaleType = 0;
  OdInt16 m_resLevel = 2;
  OdInt16 m_customDpi = 300;
  bool m_centered = false;
  bool m_standardScale = false;
  double m_numerator = 1.0, m_denominator = 1.0;
  ShadePlotType m_shade = kAsDisplayed;
  bool m_plotStyles = true;
  bool m_model = false;
  OdInt16 m_otherFlags = 0; // flag bits of a file that these settings do not model, kept as read
  // What a file gave that the page setup has no field for.
  std::shared_ptr<oddbdxf::KeptGroups> m_kept;
};

using OdDbPlotSettingsPtr = OdSmartPtr<OdDbPlotSettings>;

// Sets the plot settings values that must fit the devices this SDK knows: "None", "DWG To PDF.pc3"
// and "PublishToWeb PNG.pc3", each with its papers. Values that do not fit raise eInvalidInput and
// change nothing.
class ODSDK_EXPORT OdDbPlotSettingsValidator : public OdRxObject
{
  ODRX_DECLARE_MEMBERS(OdDbPlotSettingsValidator);

public:
  virtual void plotDeviceList(OdArray<OdString>& devices);
  // A device of the list; the paper becomes the given one, else the device's first.
  virtual void setPlotCfgName(OdDbPlotSettings* pPlotSettings, const OdString& device,
                              const OdString& mediaName = OdString());
  virtual void canonicalMediaNameList(const OdDbPlotSettings* pPlotSettings, OdArray<OdString>& mediaNames);
  // "ISO A4 (210.00 x 297.00 MM)" for "ISO_A4_(210.00_x_297.00_MM)".
  virtual OdString getLocaleMediaName(const OdDbPlotSettings* pPlotSettings, const OdString& canonicalName);
  virtual void setCanonicalMediaName(OdDbPlotSettings* pPlotSettings, const OdString& mediaName);
  virtual void setPlotPaperUnits(OdDbPlotSettings* pPlotSettings, OdDbPlotSettings::PlotPaperUnits units);
  virtual void setPlotRotation(OdDbPlotSettings* pPlotSettings, OdDbPlotSettings::PlotRotation rotation);
  virtual void setPlotType(OdDbPlotSettings* pPlotSettings, OdDbPlotSettings::PlotType type);
  // A named view of the drawing; the plot type becomes kView.
  virtual void setPlotViewName(OdDbPlotSettings* pPlotSettings, const OdString& viewName);
  // A plot style table (".ctb" or ".stb") or empty for none.
  virtual void setCurrentStyleSheet(OdDbPlotSettings* pPlotSettings, const OdString& styleSheet);
  void setStyleSheet(OdDbPlotSettings* pPlotSettings, const OdString& styleSheet)
  {
    setCurrentStyleSheet(pPlotSettings, styleSheet);
  }
  // The named view by its record (of the page setup's drawing).
  virtual void setPlotViewId(OdDbPlotSettings* pPlotSettings, const OdDbObjectId& viewId);
  virtual void setPlotCentered(OdDbPlotSettings* pPlotSettings, bool centered);
  virtual void setUseStandardScale(OdDbPlotSettings* pPlotSettings, bool standard);
  virtual void setCustomPrintScale(OdDbPlotSettings* pPlotSettings, double numerator, double denominator);
  // A paper of the device's own size ("none_user_media" of "None" takes any size).
  virtual void setPlotPaperSize(OdDbPlotSettings* pPlotSettings, double width, double height);
  // Margins in millimetres that leave paper to print on.
  virtual void setMargins(OdDbPlotSettings* pPlotSettings, double left, double bottom, double right,
                          double top);
  virtual void setPlotOrigin(OdDbPlotSettings* pPlotSettings, double x, double y);
  // A window of some size in drawing units; the plot type stays as it is.
  virtual void setPlotWindowArea(OdDbPlotSettings* pPlotSettings, double xmin, double ymin, double xmax,
                                 double ymax);
  // 0 (fit) to 32; the plot then uses the standard scale.
  virtual void setStdScaleType(OdDbPlotSettings* pPlotSettings, int scaleType);
  // The system's printer queues: devices that take the paper of any size.
  static void setSystemPrinters(const OdArray<OdString>& queues);
  static OdArray<OdString> systemPrinters();

  // The SDK's validator, which host services hand out.
  static OdDbPlotSettingsValidator* instance();
};

// The second validator interface: the settings of the first answered by a result code instead
// of an error. The library's validator carries it; the database extension reaches it there.
class ODSDK_EXPORT OdDbPlotSettingsValidator2 : public OdDbPlotSettingsValidator
{
public:
  virtual OdResult trySetPlotViewId(OdDbPlotSettings* pPlotSettings, const OdDbObjectId& viewId);
  virtual OdResult trySetPlotPaperSize(OdDbPlotSettings* pPlotSettings, double width, double height);
  virtual OdResult trySetMargins(OdDbPlotSettings* pPlotSettings, double left, double bottom, double right,
                                 double top);
  virtual OdResult trySetStyleSheet(OdDbPlotSettings* pPlotSettings, const OdString& styleSheet);
};
