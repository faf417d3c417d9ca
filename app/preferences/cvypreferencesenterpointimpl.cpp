#include "preferences/cvypreferencesenterpointimpl.h"

#include "preferences/cvypreferenceimplload.h"
#include "preferences/cvysettingsimpl.h"

const CVyString CVyPreferencesEnterpointImpl::s_GroupName(L"preferences_enterpoint");

void CVyPreferencesEnterpointImpl::Load(CVySettingsImpl* settings)
{
  m_RemainOnScreen = VyPreferenceValue<int>(settings, s_GroupName, L"RemainOnScreen", 0);
  m_AngDistTogether = VyPreferenceValue<int>(settings, s_GroupName, L"AngDistTogether", 0);
  m_PresetRelativePoint = VyPreferenceValue<int>(settings, s_GroupName, L"PresetRelativePoint", 0);
}

void CVyPreferencesEnterpointImpl::Save(CVySettingsImpl* settings)
{
  if (!settings)
    return;
  settings->Write<int>(s_GroupName, CVyString(L"RemainOnScreen"), m_RemainOnScreen);
  settings->Write<int>(s_GroupName, CVyString(L"AngDistTogether"), m_AngDistTogether);
  settings->Write<int>(s_GroupName, CVyString(L"PresetRelativePoint"), m_PresetRelativePoint);
}
