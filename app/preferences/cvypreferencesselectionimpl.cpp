/*
 * Loads and saves a single selection setting, PickGroup, under one fixed group; the key must match
 * in both methods, and saving to a null store does nothing.
 */
#include "preferences/cvypreferencesselectionimpl.h"

#include "preferences/cvypreferenceimplload.h"
#include "preferences/cvysettingsimpl.h"

const CVyString CVyPreferencesSelectionImpl::s_GroupName(L"preferences_selection");

void CVyPreferencesSelectionImpl::Load(CVySettingsImpl* settings)
{
  m_PickGroup = VyPreferenceValue<int>(settings, s_GroupName, L"PickGroup", 0);
}

void CVyPreferencesSelectionImpl::Save(CVySettingsImpl* settings)
{
  if (!settings)
    return;
  settings->Write<int>(s_GroupName, CVyString(L"PickGroup"), m_PickGroup);
}
