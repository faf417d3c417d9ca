#include "preferences/cvypreferencesoutputimpl.h"

#include "preferences/cvypreferenceimplload.h"
#include "preferences/cvysettingsimpl.h"

const CVyString CVyPreferencesOutputImpl::s_GroupName(L"preferences_output");

void CVyPreferencesOutputImpl::Load(CVySettingsImpl* settings)
{
  m_PrinterSpoolAlert = VyPreferenceValue<int>(settings, s_GroupName, L"PrinterSpoolAlert", 0);
  m_PrinterPaperSizeAlert = VyPreferenceValue<int>(settings, s_GroupName, L"PrinterPaperSizeAlert", 1);
  m_PlotLegacy = VyPreferenceValue<int>(settings, s_GroupName, L"PlotLegacy", 0);
  m_UseLastPlotSettings = VyPreferenceValue<int>(settings, s_GroupName, L"UseLastPlotSettings", 0);
  vyPreferenceImplLoad<QString>(CVyString(L"DefaultOutputDevice"), QString(), m_DefaultOutputDevice,
                                s_GroupName, settings);
  vyPreferenceImplLoad<QString>(CVyString(L"DefaultPlotStyleTable"), QString(), m_DefaultPlotStyleTable,
                                s_GroupName, settings);
  m_AutoSavePlotLog = VyPreferenceValue<int>(settings, s_GroupName, L"AutoSavePlotLog", 1);
  m_SaveContinuousPlotLog = VyPreferenceValue<int>(settings, s_GroupName, L"SaveContinuousPlotLog", 1);
  vyPreferenceImplLoad<QString>(CVyString(L"RecentPrinterName"), QString(), m_RecentPrinterName, s_GroupName,
                                settings);
  m_SaveChangesToLayout = VyPreferenceValue<int>(settings, s_GroupName, L"SaveChangesToLayout", 0);
  vyPreferenceImplLoad<QString>(CVyString(L"BatchPrintOutputPath"), QString(), m_BatchPrintOutputPath,
                                s_GroupName, settings);
  m_PlotStampDisplayPlotStamp =
    VyPreferenceValue<int>(settings, s_GroupName, L"PlotStampDisplayPlotStamp", 0);
  m_PlotStampDisplayDrawingName =
    VyPreferenceValue<int>(settings, s_GroupName, L"PlotStampDisplayDrawingName", 0);
  m_PlotStampDisplayLayoutName =
    VyPreferenceValue<int>(settings, s_GroupName, L"PlotStampDisplayLayoutName", 0);
  m_PlotStampDisplayDate = VyPreferenceValue<int>(settings, s_GroupName, L"PlotStampDisplayDate", 0);
  m_PlotStampDisplayLoginName =
    VyPreferenceValue<int>(settings, s_GroupName, L"PlotStampDisplayLoginName", 0);
  m_PlotStampDisplayPlotDeviceName =
    VyPreferenceValue<int>(settings, s_GroupName, L"PlotStampDisplayPlotDeviceName", 0);
  m_PlotStampDisplayPaperSize =
    VyPreferenceValue<int>(settings, s_GroupName, L"PlotStampDisplayPaperSize", 0);
  m_PlotStampDisplayPlotScale =
    VyPreferenceValue<int>(settings, s_GroupName, L"PlotStampDisplayPlotScale", 0);
  vyPreferenceImplLoad<QString>(CVyString(L"PlotStampUserFields"), QString(), m_PlotStampUserFields,
                                s_GroupName, settings);
  m_PlotStampWriteToLogFile = VyPreferenceValue<int>(settings, s_GroupName, L"PlotStampWriteToLogFile", 0);
  vyPreferenceImplLoad<QString>(CVyString(L"PlotStampLogFilePath"), QStringLiteral("plot.log"),
                                m_PlotStampLogFilePath, s_GroupName, settings);
  m_PlotStampLocation = VyPreferenceValue<int>(settings, s_GroupName, L"PlotStampLocation", 2);
  m_PlotStampOrientation = VyPreferenceValue<int>(settings, s_GroupName, L"PlotStampOrientation", 0);
  m_PlotStampUpsideDown = VyPreferenceValue<int>(settings, s_GroupName, L"PlotStampUpsideDown", 0);
  m_PlotStampRelativity = VyPreferenceValue<int>(settings, s_GroupName, L"PlotStampRelativity", 1);
  m_PlotStampOffsetX = VyPreferenceValue<double>(settings, s_GroupName, L"PlotStampOffsetX", 2.54);
  m_PlotStampOffsetY = VyPreferenceValue<double>(settings, s_GroupName, L"PlotStampOffsetY", 2.54);
  m_PlotStampPixelOffsetX = VyPreferenceValue<double>(settings, s_GroupName, L"PlotStampPixelOffsetX", 10.0);
  m_PlotStampPixelOffsetY = VyPreferenceValue<double>(settings, s_GroupName, L"PlotStampPixelOffsetY", 10.0);
  vyPreferenceImplLoad<QString>(CVyString(L"PlotStampFontName"), QStringLiteral("Tahoma"),
                                m_PlotStampFontName, s_GroupName, settings);
  m_PlotStampFontSize = VyPreferenceValue<double>(settings, s_GroupName, L"PlotStampFontSize", 5.08);
  m_PlotStampPixelFontSize =
    VyPreferenceValue<double>(settings, s_GroupName, L"PlotStampPixelFontSize", 10.0);
  m_PlotStampOnSingleLine = VyPreferenceValue<int>(settings, s_GroupName, L"PlotStampOnSingleLine", 0);
  m_PlotStampUnits = VyPreferenceValue<int>(settings, s_GroupName, L"PlotStampUnits", 0);
  vyPreferenceImplLoad<QString>(CVyString(L"PlotStampFile"), QString(), m_PlotStampFile, s_GroupName,
                                settings);
}

void CVyPreferencesOutputImpl::Save(CVySettingsImpl* settings)
{
  if (!settings)
    return;
  settings->Write<int>(s_GroupName, CVyString(L"PrinterSpoolAlert"), m_PrinterSpoolAlert);
  settings->Write<int>(s_GroupName, CVyString(L"PrinterPaperSizeAlert"), m_PrinterPaperSizeAlert);
  settings->Write<int>(s_GroupName, CVyString(L"PlotLegacy"), m_PlotLegacy);
  settings->Write<int>(s_GroupName, CVyString(L"UseLastPlotSettings"), m_UseLastPlotSettings);
  settings->Write<QString>(s_GroupName, CVyString(L"DefaultOutputDevice"), m_DefaultOutputDevice);
  settings->Write<QString>(s_GroupName, CVyString(L"DefaultPlotStyleTable"), m_DefaultPlotStyleTable);
  settings->Write<int>(s_GroupName, CVyString(L"AutoSavePlotLog"), m_AutoSavePlotLog);
  settings->Write<int>(s_GroupName, CVyString(L"SaveContinuousPlotLog"), m_SaveContinuousPlotLog);
  settings->Write<QString>(s_GroupName, CVyString(L"RecentPrinterName"), m_RecentPrinterName);
  settings->Write<int>(s_GroupName, CVyString(L"SaveChangesToLayout"), m_SaveChangesToLayout);
  settings->Write<QString>(s_GroupName, CVyString(L"BatchPrintOutputPath"), m_BatchPrintOutputPath);
  settings->Write<int>(s_GroupName, CVyString(L"PlotStampDisplayPlotStamp"), m_PlotStampDisplayPlotStamp);
  settings->Write<int>(s_GroupName, CVyString(L"PlotStampDisplayDrawingName"), m_PlotStampDisplayDrawingName);
  settings->Write<int>(s_GroupName, CVyString(L"PlotStampDisplayLayoutName"), m_PlotStampDisplayLayoutName);
  settings->Write<int>(s_GroupName, CVyString(L"PlotStampDisplayDate"), m_PlotStampDisplayDate);
  settings->Write<int>(s_GroupName, CVyString(L"PlotStampDisplayLoginName"), m_PlotStampDisplayLoginName);
  settings->Write<int>(s_GroupName, CVyString(L"PlotStampDisplayPlotDeviceName"),
                       m_PlotStampDisplayPlotDeviceName);
  settings->Write<int>(s_GroupName, CVyString(L"PlotStampDisplayPaperSize"), m_PlotStampDisplayPaperSize);
  settings->Write<int>(s_GroupName, CVyString(L"PlotStampDisplayPlotScale"), m_PlotStampDisplayPlotScale);
  settings->Write<QString>(s_GroupName, CVyString(L"PlotStampUserFields"), m_PlotStampUserFields);
  settings->Write<int>(s_GroupName, CVyString(L"PlotStampWriteToLogFile"), m_PlotStampWriteToLogFile);
  settings->Write<QString>(s_GroupName, CVyString(L"PlotStampLogFilePath"), m_PlotStampLogFilePath);
  settings->Write<int>(s_GroupName, CVyString(L"PlotStampLocation"), m_PlotStampLocation);
  settings->Write<int>(s_GroupName, CVyString(L"PlotStampOrientation"), m_PlotStampOrientation);
  settings->Write<int>(s_GroupName, CVyString(L"PlotStampUpsideDown"), m_PlotStampUpsideDown);
  settings->Write<int>(s_GroupName, CVyString(L"PlotStampRelativity"), m_PlotStampRelativity);
  settings->Write<double>(s_GroupName, CVyString(L"PlotStampOffsetX"), m_PlotStampOffsetX);
  settings->Write<double>(s_GroupName, CVyString(L"PlotStampOffsetY"), m_PlotStampOffsetY);
  settings->Write<double>(s_GroupName, CVyString(L"PlotStampPixelOffsetX"), m_PlotStampPixelOffsetX);
  settings->Write<double>(s_GroupName, CVyString(L"PlotStampPixelOffsetY"), m_PlotStampPixelOffsetY);
  settings->Write<QString>(s_GroupName, CVyString(L"PlotStampFontName"), m_PlotStampFontName);
  settings->Write<double>(s_GroupName, CVyString(L"PlotStampFontSize"), m_PlotStampFontSize);
  settings->Write<double>(s_GroupName, CVyString(L"PlotStampPixelFontSize"), m_PlotStampPixelFontSize);
  settings->Write<int>(s_GroupName, CVyString(L"PlotStampOnSingleLine"), m_PlotStampOnSingleLine);
  settings->Write<int>(s_GroupName, CVyString(L"PlotStampUnits"), m_PlotStampUnits);
  settings->Write<QString>(s_GroupName, CVyString(L"PlotStampFile"), m_PlotStampFile);
}
