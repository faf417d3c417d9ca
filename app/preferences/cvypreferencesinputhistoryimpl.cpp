#include "preferences/cvypreferencesinputhistoryimpl.h"

#include "preferences/cvypreferenceimplload.h"
#include "preferences/cvysettingsimpl.h"

const CVyString CVyPreferencesInputHistoryImpl::s_GroupName(L"preferences_InputHistory");

void CVyPreferencesInputHistoryImpl::Load(CVySettingsImpl* settings)
{
  m_Enabled = VyPreferenceValue<bool>(settings, s_GroupName, L"Enabled", true);
}

void CVyPreferencesInputHistoryImpl::Save(CVySettingsImpl* settings)
{
  if (!settings)
    return;
  settings->Write<bool>(s_GroupName, CVyString(L"Enabled"), m_Enabled);
}
