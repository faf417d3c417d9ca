#include "preferences/cvypreferencesautocompleteimpl.h"

#include "preferences/cvypreferenceimplload.h"
#include "preferences/cvysettingsimpl.h"

const CVyString CVyPreferencesAutocompleteImpl::s_GroupName(L"preferences_autocomplete");

void CVyPreferencesAutocompleteImpl::Load(CVySettingsImpl* settings)
{
  m_Alias = VyPreferenceValue<bool>(settings, s_GroupName, L"Alias", true);
  m_ListDisplay = VyPreferenceValue<bool>(settings, s_GroupName, L"ListDisplay", true);
  m_Midstring = VyPreferenceValue<bool>(settings, s_GroupName, L"Midstring", true);
  m_SystemVariable = VyPreferenceValue<bool>(settings, s_GroupName, L"SystemVariable", true);
  m_CommandWithAlias = VyPreferenceValue<bool>(settings, s_GroupName, L"CommandWithAlias", true);
  m_AutoCorrect = VyPreferenceValue<bool>(settings, s_GroupName, L"AutoCorrect", true);
  m_MidStringCharCount = VyPreferenceValue<int>(settings, s_GroupName, L"MidStringCharCount", 3);
}

void CVyPreferencesAutocompleteImpl::Save(CVySettingsImpl* settings)
{
  if (!settings)
    return;
  settings->Write<bool>(s_GroupName, CVyString(L"Alias"), m_Alias);
  settings->Write<bool>(s_GroupName, CVyString(L"ListDisplay"), m_ListDisplay);
  settings->Write<bool>(s_GroupName, CVyString(L"Midstring"), m_Midstring);
  settings->Write<bool>(s_GroupName, CVyString(L"SystemVariable"), m_SystemVariable);
  settings->Write<bool>(s_GroupName, CVyString(L"CommandWithAlias"), m_CommandWithAlias);
  settings->Write<bool>(s_GroupName, CVyString(L"AutoCorrect"), m_AutoCorrect);
  settings->Write<int>(s_GroupName, CVyString(L"MidStringCharCount"), m_MidStringCharCount);
}
