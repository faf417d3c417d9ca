#include "preferences/cvypreferencesautosplitdimensionsimpl.h"

#include "preferences/cvypreferenceimplload.h"
#include "preferences/cvysettingsimpl.h"

const CVyString CVyPreferencesAutoSplitDimensionsImpl::s_GroupName(L"preferences_autosplitdimensions");

void CVyPreferencesAutoSplitDimensionsImpl::Load(CVySettingsImpl* settings)
{
  m_AutoSplitDimensionsEnabled =
    VyPreferenceValue<bool>(settings, s_GroupName, L"AutoSplitDimensionsEnabled", true);
}

void CVyPreferencesAutoSplitDimensionsImpl::Save(CVySettingsImpl* settings)
{
  if (!settings)
    return;
  settings->Write<bool>(s_GroupName, CVyString(L"AutoSplitDimensionsEnabled"), m_AutoSplitDimensionsEnabled);
}
