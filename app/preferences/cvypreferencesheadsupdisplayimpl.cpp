#include "preferences/cvypreferencesheadsupdisplayimpl.h"

#include "preferences/cvypreferenceimplload.h"
#include "preferences/cvysettingsimpl.h"

const CVyString CVyPreferencesHeadsUpDisplayImpl::s_GroupName(L"preferences_headsupdisplay");

void CVyPreferencesHeadsUpDisplayImpl::Load(CVySettingsImpl* settings)
{
  m_HeadsUpDisplayEnabled = VyPreferenceValue<bool>(settings, s_GroupName, L"HeadsUpDisplayEnabled", false);
}

void CVyPreferencesHeadsUpDisplayImpl::Save(CVySettingsImpl* settings)
{
  if (!settings)
    return;
  settings->Write<bool>(s_GroupName, CVyString(L"HeadsUpDisplayEnabled"), m_HeadsUpDisplayEnabled);
}
