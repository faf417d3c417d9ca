#include "preferences/cvypreferencesplotsettingsimpl.h"

#include "preferences/cvypreferenceimplload.h"
#include "preferences/cvysettingsimpl.h"

const CVyString CVyPreferencesPlotSettingsImpl::s_GroupName(L"preferences_plotsettings");

void CVyPreferencesPlotSettingsImpl::LoadUseLayersPDF(CVySettingsImpl* settings)
{
  m_UseLayersPDF = VyPreferenceValue<int>(settings, s_GroupName, L"UseLayersPDF", 1);
}

void CVyPreferencesPlotSettingsImpl::SaveUseLayersPDF(CVySettingsImpl* settings)
{
  if (settings)
    settings->Write<int>(s_GroupName, CVyString(L"UseLayersPDF"), m_UseLayersPDF);
}
