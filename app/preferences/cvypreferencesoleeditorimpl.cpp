#include "preferences/cvypreferencesoleeditorimpl.h"

#include "preferences/cvypreferenceimplload.h"
#include "preferences/cvysettingsimpl.h"

const CVyString CVyPreferencesOLEEditorImpl::s_GroupName(L"preferences_oleeditor");

void CVyPreferencesOLEEditorImpl::Load(CVySettingsImpl* settings)
{
  m_InPlaceEditorEnabled = VyPreferenceValue<bool>(settings, s_GroupName, L"InPlaceEditorEnabled", true);
}

void CVyPreferencesOLEEditorImpl::Save(CVySettingsImpl* settings)
{
  if (!settings)
    return;
  settings->Write<bool>(s_GroupName, CVyString(L"InPlaceEditorEnabled"), m_InPlaceEditorEnabled);
}
