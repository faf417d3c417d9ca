/*
 * Moves one page of plot settings between member fields and a settings store, under keys that load
 * and save must spell and type alike. The group is a member, so objects with different m_group
 * values can keep separate pages in one store. One value, UseLayersPDF, sits under the class-wide
 * group name instead and is shared by such objects. A flag on the object decides whether the line
 * weight scale takes part at all. The store is passed in on each call, so a page can be read from
 * one store and written to another.
 */
#include "preferences/cvypreferencesplotsettingsimpl.h"

#include "preferences/cvypreferenceimplload.h"
#include "preferences/cvysettingsimpl.h"

// Part of the stored format: after a change of this text, UseLayersPDF values saved earlier would
// no longer be found.
const CVyString CVyPreferencesPlotSettingsImpl::s_GroupName(L"preferences_plotsettings");

// Overwrites the fields with the stored values, or with the fallback given beside each key.
// Nothing in this method checks ranges or compares fields with each other, so a stored value is
// taken as it comes.
void CVyPreferencesPlotSettingsImpl::LoadPage(CVySettingsImpl* settings)
{
  const CVyString& group = m_group;
  // Read from s_GroupName, not m_group, so pages in different groups see the same entry. SavePage
  // must use the same group, or the value would be written in one place and looked for in another.
  m_UseLayersPDF = VyPreferenceValue<int>(settings, s_GroupName, L"UseLayersPDF", 1);
  vyPreferenceImplLoad<QString>(CVyString(L"PlotCfgName"), QString(), m_PlotCfgName, group, settings);
  vyPreferenceImplLoad<QString>(CVyString(L"CanonicalMediaName"), QString(), m_CanonicalMediaName,
                                group, settings);
  m_UseStandardScale = VyPreferenceValue<int>(settings, group, L"UseStandardScale", 1);
  m_StdScaleType = VyPreferenceValue<int>(settings, group, L"StdScaleType", 0);
  // Numerator and denominator both fall back to 1.0, a ratio of 1.0 / 1.0 = 1. A fallback of 0.0
  // for the denominator would leave the ratio undefined.
  m_CustomPrintScaleNumerator =
    VyPreferenceValue<double>(settings, group, L"CustomPrintScaleNumerator", 1.0);
  m_CustomPrintScaleDenominator =
    VyPreferenceValue<double>(settings, group, L"CustomPrintScaleDenominator", 1.0);
  m_PlotType = VyPreferenceValue<int>(settings, group, L"PlotType", 0);
  // The handle is an unsigned 64-bit field but is stored as a signed long long. The two casts undo
  // each other: a handle with all 64 bits set is saved as -1 and comes back with all bits set.
  m_PlotViewHandle =
    static_cast<std::uint64_t>(VyPreferenceValue<long long>(settings, group, L"PlotViewHandle", 0));
  // With all six limits at their 0.0 fallback, each minimum equals its maximum, so the window has
  // no extent: 0.0 - 0.0 = 0 on every axis.
  m_PlotWindowAreaXMin = VyPreferenceValue<double>(settings, group, L"PlotWindowAreaXMin", 0.0);
  m_PlotWindowAreaXMax = VyPreferenceValue<double>(settings, group, L"PlotWindowAreaXMax", 0.0);
  m_PlotWindowAreaYMin = VyPreferenceValue<double>(settings, group, L"PlotWindowAreaYMin", 0.0);
  m_PlotWindowAreaYMax = VyPreferenceValue<double>(settings, group, L"PlotWindowAreaYMax", 0.0);
  m_PlotWindowAreaZMin = VyPreferenceValue<double>(settings, group, L"PlotWindowAreaZMin", 0.0);
  m_PlotWindowAreaZMax = VyPreferenceValue<double>(settings, group, L"PlotWindowAreaZMax", 0.0);
  m_PlotCentered = VyPreferenceValue<int>(settings, group, L"PlotCentered", 1);
  m_PlotRotation = VyPreferenceValue<int>(settings, group, L"PlotRotation", 0);
  m_PrintLineweights = VyPreferenceValue<int>(settings, group, L"PrintLineweights", 1);
  m_ShadePlotResLevel = VyPreferenceValue<int>(settings, group, L"ShadePlotResLevel", 0);
  m_ShadePlotCustomDPI = VyPreferenceValue<int>(settings, group, L"ShadePlotCustomDPI", 0);
  m_PrintToFile = VyPreferenceValue<int>(settings, group, L"PrintToFile", 1);
  m_PrintStamp = VyPreferenceValue<int>(settings, group, L"PrintStamp", 0);
  m_PlotPaperUnits = VyPreferenceValue<int>(settings, group, L"PlotPaperUnits", 0);
  m_PrintOffsetX = VyPreferenceValue<double>(settings, group, L"PrintOffsetX", 0.0);
  m_PrintOffsetY = VyPreferenceValue<double>(settings, group, L"PrintOffsetY", 0.0);
  vyPreferenceImplLoad<QString>(CVyString(L"CurrentStyleSheet"), QString(), m_CurrentStyleSheet, group,
                                settings);
  m_PlotPlotStyles = VyPreferenceValue<int>(settings, group, L"PlotPlotStyles", 1);
  m_UsePlotTransparency = VyPreferenceValue<int>(settings, group, L"UsePlotTransparency", 0);
  // Without the flag the key is not read and m_ScaleLineWeight keeps whatever it held before the
  // load; it is not set back to 0.
  if (m_scalesLineWeights)
    m_ScaleLineWeight = VyPreferenceValue<int>(settings, group, L"ScaleLineWeight", 0);
  m_ReplacePDFwithPC3 = VyPreferenceValue<int>(settings, group, L"ReplacePDFwithPC3", 0);
  m_PaperImageOriginX = VyPreferenceValue<double>(settings, group, L"PaperImageOriginX", 0.0);
  m_PaperImageOriginY = VyPreferenceValue<double>(settings, group, L"PaperImageOriginY", 0.0);
}

// Mirrors LoadPage key by key. A setting added to one method needs the same key, group and value
// type in the other, or it falls back to its default at the next load.
void CVyPreferencesPlotSettingsImpl::SavePage(CVySettingsImpl* settings)
{
  // A null store makes the save do nothing, and the caller gets no sign of it.
  if (!settings)
    return;
  const CVyString& group = m_group;
  // Goes to the shared group, so among pages saved to one store the last one saved decides this
  // value for all of them.
  settings->Write<int>(s_GroupName, CVyString(L"UseLayersPDF"), m_UseLayersPDF);
  settings->Write<QString>(group, CVyString(L"PlotCfgName"), m_PlotCfgName);
  settings->Write<QString>(group, CVyString(L"CanonicalMediaName"), m_CanonicalMediaName);
  settings->Write<int>(group, CVyString(L"UseStandardScale"), m_UseStandardScale);
  settings->Write<int>(group, CVyString(L"StdScaleType"), m_StdScaleType);
  settings->Write<double>(group, CVyString(L"CustomPrintScaleNumerator"), m_CustomPrintScaleNumerator);
  settings->Write<double>(group, CVyString(L"CustomPrintScaleDenominator"),
                          m_CustomPrintScaleDenominator);
  settings->Write<int>(group, CVyString(L"PlotType"), m_PlotType);
  // The signed form may look negative in the store; only the cast back in LoadPage gives the
  // handle its unsigned value again.
  settings->Write<long long>(group, CVyString(L"PlotViewHandle"),
                             static_cast<long long>(m_PlotViewHandle));
  settings->Write<double>(group, CVyString(L"PlotWindowAreaXMin"), m_PlotWindowAreaXMin);
  settings->Write<double>(group, CVyString(L"PlotWindowAreaXMax"), m_PlotWindowAreaXMax);
  settings->Write<double>(group, CVyString(L"PlotWindowAreaYMin"), m_PlotWindowAreaYMin);
  settings->Write<double>(group, CVyString(L"PlotWindowAreaYMax"), m_PlotWindowAreaYMax);
  settings->Write<double>(group, CVyString(L"PlotWindowAreaZMin"), m_PlotWindowAreaZMin);
  settings->Write<double>(group, CVyString(L"PlotWindowAreaZMax"), m_PlotWindowAreaZMax);
  settings->Write<int>(group, CVyString(L"PlotCentered"), m_PlotCentered);
  settings->Write<int>(group, CVyString(L"PlotRotation"), m_PlotRotation);
  settings->Write<int>(group, CVyString(L"PrintLineweights"), m_PrintLineweights);
  settings->Write<int>(group, CVyString(L"ShadePlotResLevel"), m_ShadePlotResLevel);
  settings->Write<int>(group, CVyString(L"ShadePlotCustomDPI"), m_ShadePlotCustomDPI);
  settings->Write<int>(group, CVyString(L"PrintToFile"), m_PrintToFile);
  settings->Write<int>(group, CVyString(L"PrintStamp"), m_PrintStamp);
  settings->Write<int>(group, CVyString(L"PlotPaperUnits"), m_PlotPaperUnits);
  settings->Write<double>(group, CVyString(L"PrintOffsetX"), m_PrintOffsetX);
  settings->Write<double>(group, CVyString(L"PrintOffsetY"), m_PrintOffsetY);
  settings->Write<QString>(group, CVyString(L"CurrentStyleSheet"), m_CurrentStyleSheet);
  settings->Write<int>(group, CVyString(L"PlotPlotStyles"), m_PlotPlotStyles);
  settings->Write<int>(group, CVyString(L"UsePlotTransparency"), m_UsePlotTransparency);
  // The same test as in LoadPage: a page without the flag neither creates this key nor changes one
  // already in its group.
  if (m_scalesLineWeights)
    settings->Write<int>(group, CVyString(L"ScaleLineWeight"), m_ScaleLineWeight);
  settings->Write<int>(group, CVyString(L"ReplacePDFwithPC3"), m_ReplacePDFwithPC3);
  settings->Write<double>(group, CVyString(L"PaperImageOriginX"), m_PaperImageOriginX);
  settings->Write<double>(group, CVyString(L"PaperImageOriginY"), m_PaperImageOriginY);
}
