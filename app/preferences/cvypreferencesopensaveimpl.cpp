#include "preferences/cvypreferencesopensaveimpl.h"

#include "preferences/cvypreferenceimplload.h"
#include "preferences/cvysettingsimpl.h"

const CVyString CVyPreferencesOpenSaveImpl::s_GroupName(L"preferences_opensave");

void CVyPreferencesOpenSaveImpl::Load(CVySettingsImpl* settings)
{
  m_FullCRCValidation = VyPreferenceValue<int>(settings, s_GroupName, L"FullCRCValidation", 0);
  m_AutoAudit = VyPreferenceValue<int>(settings, s_GroupName, L"AutoAudit", 0);
  m_ProxyImage = VyPreferenceValue<int>(settings, s_GroupName, L"ProxyImage", 1);
  m_SaveAsType = VyPreferenceValue<int>(settings, s_GroupName, L"SaveAsType", 36);
  vyPreferenceImplLoad<QString>(CVyString(L"TempFileExtension"), QStringLiteral("vl$"), m_TempFileExtension,
                                s_GroupName, settings);
  m_TryRecovery = VyPreferenceValue<int>(settings, s_GroupName, L"TryRecovery", 1);
  m_UseOriginalFormat = VyPreferenceValue<int>(settings, s_GroupName, L"UseOriginalFormat", 0);
  m_PreserveOriginalFormat = VyPreferenceValue<int>(settings, s_GroupName, L"PreserveOriginalFormat", 0);
  m_ForceOpenWithCodepage = VyPreferenceValue<int>(settings, s_GroupName, L"ForceOpenWithCodepage", 1);
  m_ForceOpenWithCtbPrintMode =
    VyPreferenceValue<int>(settings, s_GroupName, L"ForceOpenWithCtbPrintMode", 0);
  vyPreferenceImplLoad<QString>(CVyString(L"MetricTemplate"), QString(), m_MetricTemplate, s_GroupName,
                                settings);
  vyPreferenceImplLoad<QString>(CVyString(L"ImperialTemplate"), QString(), m_ImperialTemplate, s_GroupName,
                                settings);
  m_AutomaticPurgeUnspecifiedData =
    VyPreferenceValue<int>(settings, s_GroupName, L"AutomaticPurgeUnspecifiedData", 1);
  m_FullFilePathInTitleBar = VyPreferenceValue<int>(settings, s_GroupName, L"FullFilePathInTitleBar", 1);
}

void CVyPreferencesOpenSaveImpl::Save(CVySettingsImpl* settings)
{
  if (!settings)
    return;
  settings->Write<int>(s_GroupName, CVyString(L"FullCRCValidation"), m_FullCRCValidation);
  settings->Write<int>(s_GroupName, CVyString(L"AutoAudit"), m_AutoAudit);
  settings->Write<int>(s_GroupName, CVyString(L"ProxyImage"), m_ProxyImage);
  settings->Write<int>(s_GroupName, CVyString(L"SaveAsType"), m_SaveAsType);
  settings->Write<QString>(s_GroupName, CVyString(L"TempFileExtension"), m_TempFileExtension);
  settings->Write<int>(s_GroupName, CVyString(L"TryRecovery"), m_TryRecovery);
  settings->Write<int>(s_GroupName, CVyString(L"UseOriginalFormat"), m_UseOriginalFormat);
  settings->Write<int>(s_GroupName, CVyString(L"PreserveOriginalFormat"), m_PreserveOriginalFormat);
  settings->Write<int>(s_GroupName, CVyString(L"ForceOpenWithCodepage"), m_ForceOpenWithCodepage);
  settings->Write<int>(s_GroupName, CVyString(L"ForceOpenWithCtbPrintMode"), m_ForceOpenWithCtbPrintMode);
  settings->Write<QString>(s_GroupName, CVyString(L"MetricTemplate"), m_MetricTemplate);
  settings->Write<QString>(s_GroupName, CVyString(L"ImperialTemplate"), m_ImperialTemplate);
  settings->Write<int>(s_GroupName, CVyString(L"AutomaticPurgeUnspecifiedData"),
                       m_AutomaticPurgeUnspecifiedData);
  settings->Write<int>(s_GroupName, CVyString(L"FullFilePathInTitleBar"), m_FullFilePathInTitleBar);
}
