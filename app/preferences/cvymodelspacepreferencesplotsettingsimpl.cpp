#include "preferences/cvymodelspacepreferencesplotsettingsimpl.h"

#include "preferences/cvypreferenceimplload.h"
#include "preferences/cvysettingsimpl.h"

const CVyString CVyModelSpacePreferencesPlotSettingsImpl::s_GroupName(L"preferences_plotsettings_model");

void CVyModelSpacePreferencesPlotSettingsImpl::Load(CVySettingsImpl* settings)
{
  LoadUseLayersPDF(settings);
  vyPreferenceImplLoad<QString>(CVyString(L"PlotCfgName"), QString(), m_PlotCfgName, s_GroupName, settings);
  vyPreferenceImplLoad<QString>(CVyString(L"CanonicalMediaName"), QString(), m_CanonicalMediaName,
                                s_GroupName, settings);
  m_UseStandardScale = VyPreferenceValue<int>(settings, s_GroupName, L"UseStandardScale", 1);
  m_StdScaleType = VyPreferenceValue<int>(settings, s_GroupName, L"StdScaleType", 0);
  m_CustomPrintScaleNumerator =
    VyPreferenceValue<double>(settings, s_GroupName, L"CustomPrintScaleNumerator", 1.0);
  m_CustomPrintScaleDenominator =
    VyPreferenceValue<double>(settings, s_GroupName, L"CustomPrintScaleDenominator", 1.0);
  m_PlotType = VyPreferenceValue<int>(settings, s_GroupName, L"PlotType", 0);
  m_PlotViewHandle =
    static_cast<std::uint64_t>(VyPreferenceValue<long long>(settings, s_GroupName, L"PlotViewHandle", 0));
  m_PlotWindowAreaXMin = VyPreferenceValue<double>(settings, s_GroupName, L"PlotWindowAreaXMin", 0.0);
  m_PlotWindowAreaXMax = VyPreferenceValue<double>(settings, s_GroupName, L"PlotWindowAreaXMax", 0.0);
  m_PlotWindowAreaYMin = VyPreferenceValue<double>(settings, s_GroupName, L"PlotWindowAreaYMin", 0.0);
  m_PlotWindowAreaYMax = VyPreferenceValue<double>(settings, s_GroupName, L"PlotWindowAreaYMax", 0.0);
  m_PlotWindowAreaZMin = VyPreferenceValue<double>(settings, s_GroupName, L"PlotWindowAreaZMin", 0.0);
  m_PlotWindowAreaZMax = VyPreferenceValue<double>(settings, s_GroupName, L"PlotWindowAreaZMax", 0.0);
  m_PlotCentered = VyPreferenceValue<int>(settings, s_GroupName, L"PlotCentered", 1);
  m_PlotRotation = VyPreferenceValue<int>(settings, s_GroupName, L"PlotRotation", 0);
  m_PrintLineweights = VyPreferenceValue<int>(settings, s_GroupName, L"PrintLineweights", 1);
  m_ShadePlotResLevel = VyPreferenceValue<int>(settings, s_GroupName, L"ShadePlotResLevel", 0);
  m_ShadePlotCustomDPI = VyPreferenceValue<int>(settings, s_GroupName, L"ShadePlotCustomDPI", 0);
  m_PrintToFile = VyPreferenceValue<int>(settings, s_GroupName, L"PrintToFile", 1);
  m_PrintStamp = VyPreferenceValue<int>(settings, s_GroupName, L"PrintStamp", 0);
  m_PlotPaperUnits = VyPreferenceValue<int>(settings, s_GroupName, L"PlotPaperUnits", 0);
  m_PrintOffsetX = VyPreferenceValue<double>(settings, s_GroupName, L"PrintOffsetX", 0.0);
  m_PrintOffsetY = VyPreferenceValue<double>(settings, s_GroupName, L"PrintOffsetY", 0.0);
  vyPreferenceImplLoad<QString>(CVyString(L"CurrentStyleSheet"), QString(), m_CurrentStyleSheet, s_GroupName,
                                settings);
  m_PlotPlotStyles = VyPreferenceValue<int>(settings, s_GroupName, L"PlotPlotStyles", 1);
  m_UsePlotTransparency = VyPreferenceValue<int>(settings, s_GroupName, L"UsePlotTransparency", 0);
  m_ReplacePDFwithPC3 = VyPreferenceValue<int>(settings, s_GroupName, L"ReplacePDFwithPC3", 0);
  m_PaperImageOriginX = VyPreferenceValue<double>(settings, s_GroupName, L"PaperImageOriginX", 0.0);
  m_PaperImageOriginY = VyPreferenceValue<double>(settings, s_GroupName, L"PaperImageOriginY", 0.0);
}

void CVyModelSpacePreferencesPlotSettingsImpl::Save(CVySettingsImpl* settings)
{
  if (!settings)
    return;
  SaveUseLayersPDF(settings);
  settings->Write<QString>(s_GroupName, CVyString(L"PlotCfgName"), m_PlotCfgName);
  settings->Write<QString>(s_GroupName, CVyString(L"CanonicalMediaName"), m_CanonicalMediaName);
  settings->Write<int>(s_GroupName, CVyString(L"UseStandardScale"), m_UseStandardScale);
  settings->Write<int>(s_GroupName, CVyString(L"StdScaleType"), m_StdScaleType);
  settings->Write<double>(s_GroupName, CVyString(L"CustomPrintScaleNumerator"), m_CustomPrintScaleNumerator);
  settings->Write<double>(s_GroupName, CVyString(L"CustomPrintScaleDenominator"),
                          m_CustomPrintScaleDenominator);
  settings->Write<int>(s_GroupName, CVyString(L"PlotType"), m_PlotType);
  settings->Write<long long>(s_GroupName, CVyString(L"PlotViewHandle"),
                             static_cast<long long>(m_PlotViewHandle));
  settings->Write<double>(s_GroupName, CVyString(L"PlotWindowAreaXMin"), m_PlotWindowAreaXMin);
  settings->Write<double>(s_GroupName, CVyString(L"PlotWindowAreaXMax"), m_PlotWindowAreaXMax);
  settings->Write<double>(s_GroupName, CVyString(L"PlotWindowAreaYMin"), m_PlotWindowAreaYMin);
  settings->Write<double>(s_GroupName, CVyString(L"PlotWindowAreaYMax"), m_PlotWindowAreaYMax);
  settings->Write<double>(s_GroupName, CVyString(L"PlotWindowAreaZMin"), m_PlotWindowAreaZMin);
  settings->Write<double>(s_GroupName, CVyString(L"PlotWindowAreaZMax"), m_PlotWindowAreaZMax);
  settings->Write<int>(s_GroupName, CVyString(L"PlotCentered"), m_PlotCentered);
  settings->Write<int>(s_GroupName, CVyString(L"PlotRotation"), m_PlotRotation);
  settings->Write<int>(s_GroupName, CVyString(L"PrintLineweights"), m_PrintLineweights);
  settings->Write<int>(s_GroupName, CVyString(L"ShadePlotResLevel"), m_ShadePlotResLevel);
  settings->Write<int>(s_GroupName, CVyString(L"ShadePlotCustomDPI"), m_ShadePlotCustomDPI);
  settings->Write<int>(s_GroupName, CVyString(L"PrintToFile"), m_PrintToFile);
  settings->Write<int>(s_GroupName, CVyString(L"PrintStamp"), m_PrintStamp);
  settings->Write<int>(s_GroupName, CVyString(L"PlotPaperUnits"), m_PlotPaperUnits);
  settings->Write<double>(s_GroupName, CVyString(L"PrintOffsetX"), m_PrintOffsetX);
  settings->Write<double>(s_GroupName, CVyString(L"PrintOffsetY"), m_PrintOffsetY);
  settings->Write<QString>(s_GroupName, CVyString(L"CurrentStyleSheet"), m_CurrentStyleSheet);
  settings->Write<int>(s_GroupName, CVyString(L"PlotPlotStyles"), m_PlotPlotStyles);
  settings->Write<int>(s_GroupName, CVyString(L"UsePlotTransparency"), m_UsePlotTransparency);
  settings->Write<int>(s_GroupName, CVyString(L"ReplacePDFwithPC3"), m_ReplacePDFwithPC3);
  settings->Write<double>(s_GroupName, CVyString(L"PaperImageOriginX"), m_PaperImageOriginX);
  settings->Write<double>(s_GroupName, CVyString(L"PaperImageOriginY"), m_PaperImageOriginY);
}
