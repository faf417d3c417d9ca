#pragma once

#include <QString>

#include <cstdint>

#include "cvypreferences.h"
#include "cvystring.h"

class CVySettingsImpl;

// The output page: printer alerts, plot log, default device and style table, and the plot stamp.
// Settings group "preferences_output"; a key missing from the settings takes its default on Load.
class CVyPreferencesOutputImpl : public CVyPreferencesOutput
{
public:
  CVyPreferencesOutputImpl() = default;
  ~CVyPreferencesOutputImpl() override = default;

  CVyString GetDefaultOutputDevice() const override { return CVyString(m_DefaultOutputDevice); }
  void SetDefaultOutputDevice(const CVyString& value) override { m_DefaultOutputDevice = value.toQString(); }
  int GetPrinterSpoolAlert() const override { return m_PrinterSpoolAlert; }
  void SetPrinterSpoolAlert(const int& value) override { m_PrinterSpoolAlert = value; }
  bool GetPrinterPaperSizeAlert() const override { return m_PrinterPaperSizeAlert != 0; }
  void SetPrinterPaperSizeAlert(const bool& value) override { m_PrinterPaperSizeAlert = value ? 1 : 0; }
  bool GetPlotLegacy() const override { return m_PlotLegacy != 0; }
  void SetPlotLegacy(const bool& value) override { m_PlotLegacy = value ? 1 : 0; }
  bool GetUseLastPlotSettings() const override { return m_UseLastPlotSettings != 0; }
  void SetUseLastPlotSettings(const bool& value) override { m_UseLastPlotSettings = value ? 1 : 0; }
  CVyString GetDefaultPlotStyleTable() const override { return CVyString(m_DefaultPlotStyleTable); }
  void SetDefaultPlotStyleTable(const CVyString& value) override
  {
    m_DefaultPlotStyleTable = value.toQString();
  }
  bool GetAutoSavePlotLog() const override { return m_AutoSavePlotLog != 0; }
  void SetAutoSavePlotLog(const bool& value) override { m_AutoSavePlotLog = value ? 1 : 0; }
  bool GetSaveContinuousPlotLog() const override { return m_SaveContinuousPlotLog != 0; }
  void SetSaveContinuousPlotLog(const bool& value) override { m_SaveContinuousPlotLog = value ? 1 : 0; }
  CVyString GetRecentPrinterName() const override { return CVyString(m_RecentPrinterName); }
  void SetRecentPrinterName(const CVyString& value) override { m_RecentPrinterName = value.toQString(); }
  bool GetSaveChangesToLayout() const override { return m_SaveChangesToLayout != 0; }
  void SetSaveChangesToLayout(const bool& value) override { m_SaveChangesToLayout = value ? 1 : 0; }
  CVyString GetBatchPrintOutputPath() const override { return CVyString(m_BatchPrintOutputPath); }
  void SetBatchPrintOutputPath(const CVyString& value) override
  {
    m_BatchPrintOutputPath = value.toQString();
  }
  bool GetPlotStampDisplayPlotStamp() const override { return m_PlotStampDisplayPlotStamp != 0; }
  void SetPlotStampDisplayPlotStamp(const bool& value) override
  {
    m_PlotStampDisplayPlotStamp = value ? 1 : 0;
  }
  bool GetPlotStampDisplayDrawingName() const override { return m_PlotStampDisplayDrawingName != 0; }
  void SetPlotStampDisplayDrawingName(const bool& value) override
  {
    m_PlotStampDisplayDrawingName = value ? 1 : 0;
  }
  bool GetPlotStampDisplayLayoutName() const override { return m_PlotStampDisplayLayoutName != 0; }
  void SetPlotStampDisplayLayoutName(const bool& value) override
  {
    m_PlotStampDisplayLayoutName = value ? 1 : 0;
  }
  bool GetPlotStampDisplayDate() const override { return m_PlotStampDisplayDate != 0; }
  void SetPlotStampDisplayDate(const bool& value) override { m_PlotStampDisplayDate = value ? 1 : 0; }
  bool GetPlotStampDisplayLoginName() const override { return m_PlotStampDisplayLoginName != 0; }
  void SetPlotStampDisplayLoginName(const bool& value) override
  {
    m_PlotStampDisplayLoginName = value ? 1 : 0;
  }
  bool GetPlotStampDisplayPlotDeviceName() const override { return m_PlotStampDisplayPlotDeviceName != 0; }
  void SetPlotStampDisplayPlotDeviceName(const bool& value) override
  {
    m_PlotStampDisplayPlotDeviceName = value ? 1 : 0;
  }
  bool GetPlotStampDisplayPaperSize() const override { return m_PlotStampDisplayPaperSize != 0; }
  void SetPlotStampDisplayPaperSize(const bool& value) override
  {
    m_PlotStampDisplayPaperSize = value ? 1 : 0;
  }
  bool GetPlotStampDisplayPlotScale() const override { return m_PlotStampDisplayPlotScale != 0; }
  void SetPlotStampDisplayPlotScale(const bool& value) override
  {
    m_PlotStampDisplayPlotScale = value ? 1 : 0;
  }
  CVyString GetPlotStampUserFields() const override { return CVyString(m_PlotStampUserFields); }
  void SetPlotStampUserFields(const CVyString& value) override { m_PlotStampUserFields = value.toQString(); }
  bool GetPlotStampWriteToLogFile() const override { return m_PlotStampWriteToLogFile != 0; }
  void SetPlotStampWriteToLogFile(const bool& value) override { m_PlotStampWriteToLogFile = value ? 1 : 0; }
  CVyString GetPlotStampLogFilePath() const override { return CVyString(m_PlotStampLogFilePath); }
  void SetPlotStampLogFilePath(const CVyString& value) override
  {
    m_PlotStampLogFilePath = value.toQString();
  }
  int GetPlotStampLocation() const override { return m_PlotStampLocation; }
  void SetPlotStampLocation(const int& value) override { m_PlotStampLocation = value; }
  int GetPlotStampOrientation() const override { return m_PlotStampOrientation; }
  void SetPlotStampOrientation(const int& value) override { m_PlotStampOrientation = value; }
  bool GetPlotStampUpsideDown() const override { return m_PlotStampUpsideDown != 0; }
  void SetPlotStampUpsideDown(const bool& value) override { m_PlotStampUpsideDown = value ? 1 : 0; }
  int GetPlotStampRelativity() const override { return m_PlotStampRelativity; }
  void SetPlotStampRelativity(const int& value) override { m_PlotStampRelativity = value; }
  double GetPlotStampOffsetX() const override { return m_PlotStampOffsetX; }
  void SetPlotStampOffsetX(const double& value) override { m_PlotStampOffsetX = value; }
  double GetPlotStampOffsetY() const override { return m_PlotStampOffsetY; }
  void SetPlotStampOffsetY(const double& value) override { m_PlotStampOffsetY = value; }
  double GetPlotStampPixelOffsetX() const override { return m_PlotStampPixelOffsetX; }
  void SetPlotStampPixelOffsetX(const double& value) override { m_PlotStampPixelOffsetX = value; }
  double GetPlotStampPixelOffsetY() const override { return m_PlotStampPixelOffsetY; }
  void SetPlotStampPixelOffsetY(const double& value) override { m_PlotStampPixelOffsetY = value; }
  CVyString GetPlotStampFontName() const override { return CVyString(m_PlotStampFontName); }
  void SetPlotStampFontName(const CVyString& value) override { m_PlotStampFontName = value.toQString(); }
  double GetPlotStampFontSize() const override { return m_PlotStampFontSize; }
  void SetPlotStampFontSize(const double& value) override { m_PlotStampFontSize = value; }
  double GetPlotStampPixelFontSize() const override { return m_PlotStampPixelFontSize; }
  void SetPlotStampPixelFontSize(const double& value) override { m_PlotStampPixelFontSize = value; }
  bool GetPlotStampOnSingleLine() const override { return m_PlotStampOnSingleLine != 0; }
  void SetPlotStampOnSingleLine(const bool& value) override { m_PlotStampOnSingleLine = value ? 1 : 0; }
  int GetPlotStampUnits() const override { return m_PlotStampUnits; }
  void SetPlotStampUnits(const int& value) override { m_PlotStampUnits = value; }
  CVyString GetPlotStampFile() const override { return CVyString(m_PlotStampFile); }
  void SetPlotStampFile(const CVyString& value) override { m_PlotStampFile = value.toQString(); }

  // Called by the preferences container alone.
  void Load(CVySettingsImpl* settings);
  void Save(CVySettingsImpl* settings);
  void Apply() {}

  static const CVyString s_GroupName;

private:
  int m_PrinterSpoolAlert = 0;
  int m_PrinterPaperSizeAlert = 1;
  int m_PlotLegacy = 0;
  int m_UseLastPlotSettings = 0;
  QString m_DefaultOutputDevice;
  QString m_DefaultPlotStyleTable;
  int m_AutoSavePlotLog = 1;
  int m_SaveContinuousPlotLog = 1;
  QString m_RecentPrinterName;
  int m_SaveChangesToLayout = 0;
  QString m_BatchPrintOutputPath;
  int m_PlotStampDisplayPlotStamp = 0;
  int m_PlotStampDisplayDrawingName = 0;
  int m_PlotStampDisplayLayoutName = 0;
  int m_PlotStampDisplayDate = 0;
  int m_PlotStampDisplayLoginName = 0;
  int m_PlotStampDisplayPlotDeviceName = 0;
  int m_PlotStampDisplayPaperSize = 0;
  int m_PlotStampDisplayPlotScale = 0;
  QString m_PlotStampUserFields;
  int m_PlotStampWriteToLogFile = 0;
  QString m_PlotStampLogFilePath;
  int m_PlotStampLocation = 2;
  int m_PlotStampOrientation = 0;
  int m_PlotStampUpsideDown = 0;
  int m_PlotStampRelativity = 1;
  double m_PlotStampOffsetX = 2.54;
  double m_PlotStampOffsetY = 2.54;
  double m_PlotStampPixelOffsetX = 10.0;
  double m_PlotStampPixelOffsetY = 10.0;
  QString m_PlotStampFontName;
  double m_PlotStampFontSize = 5.08;
  double m_PlotStampPixelFontSize = 10.0;
  int m_PlotStampOnSingleLine = 0;
  int m_PlotStampUnits = 0;
  QString m_PlotStampFile;
};
