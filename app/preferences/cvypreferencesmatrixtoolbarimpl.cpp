#include "preferences/cvypreferencesmatrixtoolbarimpl.h"

#include "preferences/cvypreferenceimplload.h"
#include "preferences/cvysettingsimpl.h"

const CVyString CVyPreferencesMatrixToolbarImpl::s_GroupName(L"preferences_matrixtoolbar");

void CVyPreferencesMatrixToolbarImpl::Load(CVySettingsImpl* settings)
{
  m_ExtendedView = VyPreferenceValue<int>(settings, s_GroupName, L"ExtendedView", 1);
  m_PreferredColumnCount = VyPreferenceValue<int>(settings, s_GroupName, L"PreferredColumnCount", 1);
}

void CVyPreferencesMatrixToolbarImpl::Save(CVySettingsImpl* settings)
{
  if (!settings)
    return;
  settings->Write<int>(s_GroupName, CVyString(L"ExtendedView"), m_ExtendedView);
  settings->Write<int>(s_GroupName, CVyString(L"PreferredColumnCount"), m_PreferredColumnCount);
}
