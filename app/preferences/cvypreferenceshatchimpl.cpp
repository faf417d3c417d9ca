#include "preferences/cvypreferenceshatchimpl.h"

#include "preferences/cvypreferenceimplload.h"
#include "preferences/cvysettingsimpl.h"

const CVyString CVyPreferencesHatchImpl::s_GroupName(L"preferences_hatch");

void CVyPreferencesHatchImpl::Load(CVySettingsImpl* settings)
{
  m_DefaultGradientColor = VyPreferenceValue<int>(settings, s_GroupName, L"DefaultGradientColor", 1);
}

void CVyPreferencesHatchImpl::Save(CVySettingsImpl* settings)
{
  if (!settings)
    return;
  settings->Write<int>(s_GroupName, CVyString(L"DefaultGradientColor"), m_DefaultGradientColor);
}
