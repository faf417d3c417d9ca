#include "preferences/cvypreferencesadvancedatteditimpl.h"

#include "preferences/cvypreferenceimplload.h"
#include "preferences/cvysettingsimpl.h"

const CVyString CVyPreferencesAdvancedAttEditImpl::s_GroupName(L"preferences_advancedattedit");

void CVyPreferencesAdvancedAttEditImpl::Load(CVySettingsImpl* settings)
{
  m_HideProperties = VyPreferenceValue<bool>(settings, s_GroupName, L"HideProperties", true);
}

void CVyPreferencesAdvancedAttEditImpl::Save(CVySettingsImpl* settings)
{
  if (!settings)
    return;
  settings->Write<bool>(s_GroupName, CVyString(L"HideProperties"), m_HideProperties);
}
