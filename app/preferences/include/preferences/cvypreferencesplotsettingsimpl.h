#pragma once

#include <QString>

#include <cstdint>

#include "cvypreferences.h"
#include "cvystring.h"
#include "Ge/GePoint2d.h"

class CVySettingsImpl;

// The print settings of one kind of layout, the start values of the print and page setup
// commands, kept in the variant's own settings group. "UseLayersPDF" is shared: it is kept in the
// group "preferences_plotsettings", each variant holds its own copy in memory, and both load and
// save the one stored key, so the variant saved last decides it. A key missing from the settings
// takes its default on Load.
class CVyPreferencesPlotSettingsImpl : public CVyPreferencesPlotSettings
{
public:
  ~CVyPreferencesPlotSettingsImpl() override = default;

  bool GetUseLayersPDF() const override { return m_UseLayersPDF != 0; }
  void SetUseLayersPDF(const bool& value) override { m_UseLayersPDF = value ? 1 : 0; }
  CVyString GetPlotCfgName() const override { return CVyString(m_PlotCfgName); }
  void SetPlotCfgName(const CVyString& value) override { m_PlotCfgName = value.toQString(); }
  CVyString GetCanonicalMediaName() const override { return CVyString(m_CanonicalMediaName); }
  void SetCanonicalMediaName(const CVyString& value) override { m_CanonicalMediaName = value.toQString(); }
  bool GetUseStandardScale() const override { return m_UseStandardScale != 0; }
  void SetUseStandardScale(const bool& value) override { m_UseStandardScale = value ? 1 : 0; }
  int GetStdScaleType() const override { return m_StdScaleType; }
  void SetStdScaleType(const int& value) override { m_StdScaleType = value; }
  double GetCustomPrintScaleNumerator() const override { return m_CustomPrintScaleNumerator; }
  void SetCustomPrintScaleNumerator(const double& value) override { m_CustomPrintScaleNumerator = value; }
  double GetCustomPrintScaleDenominator() const override { return m_CustomPrintScaleDenominator; }
  void SetCustomPrintScaleDenominator(const double& value) override { m_CustomPrintScaleDenominator = value; }
  int GetPlotType() const override { return m_PlotType; }
  void SetPlotType(const int& value) override { m_PlotType = value; }
  std::uint64_t GetPlotViewHandle() const override { return m_PlotViewHandle; }
  void SetPlotViewHandle(const std::uint64_t& value) override { m_PlotViewHandle = value; }
  double GetPlotWindowAreaXMin() const override { return m_PlotWindowAreaXMin; }
  double GetPlotWindowAreaXMax() const override { return m_PlotWindowAreaXMax; }
  double GetPlotWindowAreaYMin() const override { return m_PlotWindowAreaYMin; }
  double GetPlotWindowAreaYMax() const override { return m_PlotWindowAreaYMax; }
  void SetPlotWindowAreaXMin(const double& value) override { m_PlotWindowAreaXMin = value; }
  void SetPlotWindowAreaXMax(const double& value) override { m_PlotWindowAreaXMax = value; }
  void SetPlotWindowAreaYMin(const double& value) override { m_PlotWindowAreaYMin = value; }
  void SetPlotWindowAreaYMax(const double& value) override { m_PlotWindowAreaYMax = value; }
  double GetPlotWindowAreaZMin() const override { return m_PlotWindowAreaZMin; }
  double GetPlotWindowAreaZMax() const override { return m_PlotWindowAreaZMax; }
  void SetPlotWindowAreaZMin(const double& value) override { m_PlotWindowAreaZMin = value; }
  void SetPlotWindowAreaZMax(const double& value) override { m_PlotWindowAreaZMax = value; }
  bool GetPlotCentered() const override { return m_PlotCentered != 0; }
  void SetPlotCentered(const bool& value) override { m_PlotCentered = value ? 1 : 0; }
  int GetPlotRotation() const override { return m_PlotRotation; }
  void SetPlotRotation(const int& value) override { m_PlotRotation = value; }
  bool GetPrintLineweights() const override { return m_PrintLineweights != 0; }
  void SetPrintLineweights(const bool& value) override { m_PrintLineweights = value ? 1 : 0; }
  int GetShadePlot() const override { return m_ShadePlot; }
  void SetShadePlot(const int& value) override { m_ShadePlot = value; }
  int GetShadePlotResLevel() const override { return m_ShadePlotResLevel; }
  void SetShadePlotResLevel(const int& value) override { m_ShadePlotResLevel = value; }
  int GetShadePlotCustomDPI() const override { return m_ShadePlotCustomDPI; }
  void SetShadePlotCustomDPI(const int& value) override { m_ShadePlotCustomDPI = value; }
  bool GetPrintToFile() const override { return m_PrintToFile != 0; }
  void SetPrintToFile(const bool& value) override { m_PrintToFile = value ? 1 : 0; }
  bool GetPrintStamp() const override { return m_PrintStamp != 0; }
  void SetPrintStamp(const bool& value) override { m_PrintStamp = value ? 1 : 0; }
  int GetPlotPaperUnits() const override { return m_PlotPaperUnits; }
  void SetPlotPaperUnits(const int& value) override { m_PlotPaperUnits = value; }
  void SetPrintOffsetX(const double& value) override { m_PrintOffsetX = value; }
  double GetPrintOffsetX() const override { return m_PrintOffsetX; }
  void SetPrintOffsetY(const double& value) override { m_PrintOffsetY = value; }
  double GetPrintOffsetY() const override { return m_PrintOffsetY; }
  CVyString GetCurrentStyleSheet() const override { return CVyString(m_CurrentStyleSheet); }
  void SetCurrentStyleSheet(const CVyString& value) override { m_CurrentStyleSheet = value.toQString(); }
  bool GetPlotPlotStyles() const override { return m_PlotPlotStyles != 0; }
  void SetPlotPlotStyles(const bool& value) override { m_PlotPlotStyles = value ? 1 : 0; }
  bool GetUsePlotTransparency() const override { return m_UsePlotTransparency != 0; }
  void SetUsePlotTransparency(const bool& value) override { m_UsePlotTransparency = value ? 1 : 0; }
  OdGePoint2d GetPaperImageOrigin() const override
  {
    return OdGePoint2d(m_PaperImageOriginX, m_PaperImageOriginY);
  }
  void SetPaperImageOrigin(const OdGePoint2d& origin) override
  {
    m_PaperImageOriginX = origin.x;
    m_PaperImageOriginY = origin.y;
  }
  // The model layout has no lineweight scaling.
  bool GetScaleLineWeight() const override { return m_scalesLineWeights && m_ScaleLineWeight != 0; }
  void SetScaleLineWeight(const bool& value) override
  {
    if (m_scalesLineWeights)
      m_ScaleLineWeight = value ? 1 : 0;
  }
  bool GetReplacePDFwithPC3() const override { return m_ReplacePDFwithPC3 != 0; }
  void SetReplacePDFwithPC3(const bool& value) override { m_ReplacePDFwithPC3 = value ? 1 : 0; }


  void Apply() {}

  static const CVyString s_GroupName;

protected:
  // The variant's group and whether its layouts scale lineweights (sheets do, the model does not).
  CVyPreferencesPlotSettingsImpl(const CVyString& group, bool scalesLineWeights)
    : m_group(group), m_scalesLineWeights(scalesLineWeights)
  {
  }
  // Called by the variants' Load and Save, which the preferences container alone calls.
  void LoadPage(CVySettingsImpl* settings);
  void SavePage(CVySettingsImpl* settings);

private:
  const CVyString& m_group;
  const bool m_scalesLineWeights;
  int m_UseLayersPDF = 1;
  QString m_PlotCfgName;
  QString m_CanonicalMediaName;
  int m_UseStandardScale = 1;
  int m_StdScaleType = 0;
  double m_CustomPrintScaleNumerator = 1.0;
  double m_CustomPrintScaleDenominator = 1.0;
  int m_PlotType = 0;
  std::uint64_t m_PlotViewHandle = 0;
  double m_PlotWindowAreaXMin = 0.0;
  double m_PlotWindowAreaXMax = 0.0;
  double m_PlotWindowAreaYMin = 0.0;
  double m_PlotWindowAreaYMax = 0.0;
  double m_PlotWindowAreaZMin = 0.0;
  double m_PlotWindowAreaZMax = 0.0;
  int m_PlotCentered = 1;
  int m_PlotRotation = 0;
  int m_PrintLineweights = 1;
  int m_ShadePlotResLevel = 0;
  int m_ShadePlotCustomDPI = 0;
  int m_PrintToFile = 1;
  int m_PrintStamp = 0;
  int m_PlotPaperUnits = 0;
  double m_PrintOffsetX = 0.0;
  double m_PrintOffsetY = 0.0;
  QString m_CurrentStyleSheet;
  int m_PlotPlotStyles = 1;
  int m_UsePlotTransparency = 0;
  int m_ScaleLineWeight = 0;
  int m_ReplacePDFwithPC3 = 0;
  double m_PaperImageOriginX = 0.0;
  double m_PaperImageOriginY = 0.0;
  int m_ShadePlot = 0;
};
