#include "preferences/cvypreferencesentitymoveimpl.h"

#include "preferences/cvypreferenceimplload.h"
#include "preferences/cvysettingsimpl.h"

const CVyString CVyPreferencesEntityMoveImpl::s_GroupName(L"preferences_entmove");

void CVyPreferencesEntityMoveImpl::Load(CVySettingsImpl* settings)
{
  m_EntityMoveEnabled = VyPreferenceValue<bool>(settings, s_GroupName, L"EntityMoveEnabled", false);
}

void CVyPreferencesEntityMoveImpl::Save(CVySettingsImpl* settings)
{
  if (!settings)
    return;
  settings->Write<bool>(s_GroupName, CVyString(L"EntityMoveEnabled"), m_EntityMoveEnabled);
}
