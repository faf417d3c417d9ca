#include "preferences/cvypreferencesdimensionmoveimpl.h"

#include "preferences/cvypreferenceimplload.h"
#include "preferences/cvysettingsimpl.h"

const CVyString CVyPreferencesDimensionMoveImpl::s_GroupName(L"preferences_dimensionmove");

void CVyPreferencesDimensionMoveImpl::Load(CVySettingsImpl* settings)
{
  m_DimensionMoveEnabled = VyPreferenceValue<bool>(settings, s_GroupName, L"DimensionMoveEnabled", true);
}

void CVyPreferencesDimensionMoveImpl::Save(CVySettingsImpl* settings)
{
  if (!settings)
    return;
  settings->Write<bool>(s_GroupName, CVyString(L"DimensionMoveEnabled"), m_DimensionMoveEnabled);
}
