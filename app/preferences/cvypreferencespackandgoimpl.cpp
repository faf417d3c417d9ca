#include "preferences/cvypreferencespackandgoimpl.h"

#include "preferences/cvypreferenceimplload.h"
#include "preferences/cvysettingsimpl.h"

const CVyString CVyPreferencesPackAndGoImpl::s_GroupName(L"preferences_packandgo");

void CVyPreferencesPackAndGoImpl::Load(CVySettingsImpl* settings)
{
  m_PackageType = VyPreferenceValue<int>(settings, s_GroupName, L"PackageType", 0);
  m_SaveFormat = VyPreferenceValue<int>(settings, s_GroupName, L"SaveFormat", 0);
  vyPreferenceImplLoad<QString>(CVyString(L"DestFolder"), QString(), m_DestFolder, s_GroupName, settings);
  vyPreferenceImplLoad<QString>(CVyString(L"DestFile"), QString(), m_DestFile, s_GroupName, settings);
  m_DestAction = VyPreferenceValue<int>(settings, s_GroupName, L"DestAction", 0);
  m_FilePathOption = VyPreferenceValue<int>(settings, s_GroupName, L"FilePathOption", 0);
  vyPreferenceImplLoad<QString>(CVyString(L"RootFolder"), QString(), m_RootFolder, s_GroupName, settings);
  m_BindXRef = VyPreferenceValue<int>(settings, s_GroupName, L"BindXRef", 0);
  m_BindType = VyPreferenceValue<int>(settings, s_GroupName, L"BindType", 0);
  m_PurgeDatabase = VyPreferenceValue<int>(settings, s_GroupName, L"PurgeDatabase", 0);
  m_IncludeFont = VyPreferenceValue<int>(settings, s_GroupName, L"IncludeFont", 0);
  m_IncludeUnloadedReferences =
    VyPreferenceValue<int>(settings, s_GroupName, L"IncludeUnloadedReferences", 0);
  m_IncludePrintConfigs = VyPreferenceValue<int>(settings, s_GroupName, L"IncludePrintConfigs", 1);
  vyPreferenceImplLoad<QString>(CVyString(L"SearchPath"), QString(), m_SearchPath, s_GroupName, settings);
}

void CVyPreferencesPackAndGoImpl::Save(CVySettingsImpl* settings)
{
  if (!settings)
    return;
  settings->Write<int>(s_GroupName, CVyString(L"PackageType"), m_PackageType);
  settings->Write<int>(s_GroupName, CVyString(L"SaveFormat"), m_SaveFormat);
  settings->Write<QString>(s_GroupName, CVyString(L"DestFolder"), m_DestFolder);
  settings->Write<QString>(s_GroupName, CVyString(L"DestFile"), m_DestFile);
  settings->Write<int>(s_GroupName, CVyString(L"DestAction"), m_DestAction);
  settings->Write<int>(s_GroupName, CVyString(L"FilePathOption"), m_FilePathOption);
  settings->Write<QString>(s_GroupName, CVyString(L"RootFolder"), m_RootFolder);
  settings->Write<int>(s_GroupName, CVyString(L"BindXRef"), m_BindXRef);
  settings->Write<int>(s_GroupName, CVyString(L"BindType"), m_BindType);
  settings->Write<int>(s_GroupName, CVyString(L"PurgeDatabase"), m_PurgeDatabase);
  settings->Write<int>(s_GroupName, CVyString(L"IncludeFont"), m_IncludeFont);
  settings->Write<int>(s_GroupName, CVyString(L"IncludeUnloadedReferences"), m_IncludeUnloadedReferences);
  settings->Write<int>(s_GroupName, CVyString(L"IncludePrintConfigs"), m_IncludePrintConfigs);
  settings->Write<QString>(s_GroupName, CVyString(L"SearchPath"), m_SearchPath);
}
