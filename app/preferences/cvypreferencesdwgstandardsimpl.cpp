#include "preferences/cvypreferencesdwgstandardsimpl.h"

#include "preferences/cvypreferenceimplload.h"
#include "preferences/cvysettingsimpl.h"

const CVyString CVyPreferencesDwgStandardsImpl::s_GroupName(L"preferences_dwgstandards");

void CVyPreferencesDwgStandardsImpl::Load(CVySettingsImpl* settings)
{
  m_IsAutomaticallyFixedOn = VyPreferenceValue<bool>(settings, s_GroupName, L"IsAutomaticallyFixedOn", false);
  m_IsShowIgnoredIssuesOn = VyPreferenceValue<bool>(settings, s_GroupName, L"IsShowIgnoredIssuesOn", true);
  vyPreferenceImplLoad<QString>(CVyString(L"PreferredDwsFile"), QString(), m_PreferredDwsFile, s_GroupName,
                                settings);
}

void CVyPreferencesDwgStandardsImpl::Save(CVySettingsImpl* settings)
{
  if (!settings)
    return;
  settings->Write<bool>(s_GroupName, CVyString(L"IsAutomaticallyFixedOn"), m_IsAutomaticallyFixedOn);
  settings->Write<bool>(s_GroupName, CVyString(L"IsShowIgnoredIssuesOn"), m_IsShowIgnoredIssuesOn);
  settings->Write<QString>(s_GroupName, CVyString(L"PreferredDwsFile"), m_PreferredDwsFile);
}
