#include "preferences/cvypreferenceslayerstateimpl.h"

#include "preferences/cvypreferenceimplload.h"
#include "preferences/cvysettingsimpl.h"

const CVyString CVyPreferencesLayerStateImpl::s_GroupName(L"preferences_layerstate");

void CVyPreferencesLayerStateImpl::Load(CVySettingsImpl* settings)
{
  m_HideUnusedLayers = VyPreferenceValue<bool>(settings, s_GroupName, L"HideUnusedLayers", true);
  m_ViewPortOverrides = VyPreferenceValue<bool>(settings, s_GroupName, L"ViewPortOverrides", true);
  m_HideDeletedLayersArea = VyPreferenceValue<bool>(settings, s_GroupName, L"HideDeletedLayersArea", false);
}

void CVyPreferencesLayerStateImpl::Save(CVySettingsImpl* settings)
{
  if (!settings)
    return;
  settings->Write<bool>(s_GroupName, CVyString(L"HideUnusedLayers"), m_HideUnusedLayers);
  settings->Write<bool>(s_GroupName, CVyString(L"ViewPortOverrides"), m_ViewPortOverrides);
  settings->Write<bool>(s_GroupName, CVyString(L"HideDeletedLayersArea"), m_HideDeletedLayersArea);
}
