#include "preferences/cvypreferencesdynamicinputsimpl.h"

#include "preferences/cvypreferenceimplload.h"
#include "preferences/cvysettingsimpl.h"

const CVyString CVyPreferencesDynamicInputsImpl::s_GroupName(L"preferences_Dynamic_Inputs");

void CVyPreferencesDynamicInputsImpl::Load(CVySettingsImpl* settings)
{
  m_TooltipsTransparency = VyPreferenceValue<int>(settings, s_GroupName, L"TooltipsTransparency", 30);
  m_TooltipsSize = VyPreferenceValue<int>(settings, s_GroupName, L"TooltipsSize", 0);
}

void CVyPreferencesDynamicInputsImpl::Save(CVySettingsImpl* settings)
{
  if (!settings)
    return;
  settings->Write<int>(s_GroupName, CVyString(L"TooltipsTransparency"), m_TooltipsTransparency);
  settings->Write<int>(s_GroupName, CVyString(L"TooltipsSize"), m_TooltipsSize);
}
