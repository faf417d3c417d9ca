#include "preferences/cvypreferenceslayerpalleteimpl.h"

#include "preferences/cvypreferenceimplload.h"
#include "preferences/cvysettingsimpl.h"

const CVyString CVyPreferencesLayerPalleteImpl::s_GroupName(L"preferences_layer_pallete");

void CVyPreferencesLayerPalleteImpl::Load(CVySettingsImpl* settings)
{
  m_IsolateLayerBehavior = VyPreferenceValue<bool>(settings, s_GroupName, L"IsolateLayerBehavior", true);
  m_IsoLayerBehaviorViewPort =
    VyPreferenceValue<bool>(settings, s_GroupName, L"IsoLayerBehaviorViewPort", true);
}

void CVyPreferencesLayerPalleteImpl::Save(CVySettingsImpl* settings)
{
  if (!settings)
    return;
  settings->Write<bool>(s_GroupName, CVyString(L"IsolateLayerBehavior"), m_IsolateLayerBehavior);
  settings->Write<bool>(s_GroupName, CVyString(L"IsoLayerBehaviorViewPort"), m_IsoLayerBehaviorViewPort);
}
