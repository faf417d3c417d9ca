#include "preferences/cvypreferencesdiscardduplicatessettingsimpl.h"

#include "preferences/cvypreferenceimplload.h"
#include "preferences/cvysettingsimpl.h"

const CVyString
  CVyPreferencesDiscardDuplicatesSettingsImpl::s_GroupName(L"preferences_DiscardDuplicates_settings");

void CVyPreferencesDiscardDuplicatesSettingsImpl::Load(CVySettingsImpl* settings)
{
  m_Tolerance = VyPreferenceValue<double>(settings, s_GroupName, L"Tolerance", 1e-06);
  m_IgnoreObjectProperties = static_cast<std::uint64_t>(
    VyPreferenceValue<long long>(settings, s_GroupName, L"IgnoreObjectProperties", 0));
  m_OptimizePolyline = VyPreferenceValue<bool>(settings, s_GroupName, L"OptimizePolyline", true);
  m_IgnorePolylineWidth = VyPreferenceValue<bool>(settings, s_GroupName, L"IgnorePolylineWidth", false);
  m_DonotBreakPolyline = VyPreferenceValue<bool>(settings, s_GroupName, L"DonotBreakPolyline", false);
  m_CombinePartialOverlap = VyPreferenceValue<bool>(settings, s_GroupName, L"CombinePartialOverlap", true);
  m_CombineEndtoEndAligned = VyPreferenceValue<bool>(settings, s_GroupName, L"CombineEndtoEndAligned", true);
  m_MaintainAssociativity = VyPreferenceValue<bool>(settings, s_GroupName, L"MaintainAssociativity", true);
}

void CVyPreferencesDiscardDuplicatesSettingsImpl::Save(CVySettingsImpl* settings)
{
  if (!settings)
    return;
  settings->Write<double>(s_GroupName, CVyString(L"Tolerance"), m_Tolerance);
  settings->Write<long long>(s_GroupName, CVyString(L"IgnoreObjectProperties"),
                             static_cast<long long>(m_IgnoreObjectProperties));
  settings->Write<bool>(s_GroupName, CVyString(L"OptimizePolyline"), m_OptimizePolyline);
  settings->Write<bool>(s_GroupName, CVyString(L"IgnorePolylineWidth"), m_IgnorePolylineWidth);
  settings->Write<bool>(s_GroupName, CVyString(L"DonotBreakPolyline"), m_DonotBreakPolyline);
  settings->Write<bool>(s_GroupName, CVyString(L"CombinePartialOverlap"), m_CombinePartialOverlap);
  settings->Write<bool>(s_GroupName, CVyString(L"CombineEndtoEndAligned"), m_CombineEndtoEndAligned);
  settings->Write<bool>(s_GroupName, CVyString(L"MaintainAssociativity"), m_MaintainAssociativity);
}
