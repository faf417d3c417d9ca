#include "preferences/cvypreferencesdraftingimpl.h"

#include "preferences/cvypreferenceimplload.h"
#include "preferences/cvysettingsimpl.h"

const CVyString CVyPreferencesDraftingImpl::s_GroupName(L"preferences_drafting");

void CVyPreferencesDraftingImpl::Load(CVySettingsImpl* settings)
{
  m_DynaSnapMarkerColor = VyPreferenceValue<int>(settings, s_GroupName, L"DynaSnapMarkerColor", 65535);
  m_DynaSnapMarkerSize = VyPreferenceValue<int>(settings, s_GroupName, L"DynaSnapMarkerSize", 10);
  m_AlignmentPointAcquisition =
    VyPreferenceValue<int>(settings, s_GroupName, L"AlignmentPointAcquisition", 0);
  m_ModelAnnoautoscaleValue = VyPreferenceValue<int>(settings, s_GroupName, L"ModelAnnoautoscaleValue", -4);
  m_SheetAnnoautoscaleValue = VyPreferenceValue<int>(settings, s_GroupName, L"SheetAnnoautoscaleValue", -4);
}

void CVyPreferencesDraftingImpl::Save(CVySettingsImpl* settings)
{
  if (!settings)
    return;
  settings->Write<int>(s_GroupName, CVyString(L"DynaSnapMarkerColor"), m_DynaSnapMarkerColor);
  settings->Write<int>(s_GroupName, CVyString(L"DynaSnapMarkerSize"), m_DynaSnapMarkerSize);
  settings->Write<int>(s_GroupName, CVyString(L"AlignmentPointAcquisition"), m_AlignmentPointAcquisition);
  settings->Write<int>(s_GroupName, CVyString(L"ModelAnnoautoscaleValue"), m_ModelAnnoautoscaleValue);
  settings->Write<int>(s_GroupName, CVyString(L"SheetAnnoautoscaleValue"), m_SheetAnnoautoscaleValue);
}
