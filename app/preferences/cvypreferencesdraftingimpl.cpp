#include "preferences/cvypreferencesdraftingimpl.h"

#include "preferences/cvysettingsimpl.h"

const CVyString CVyPreferencesDraftingImpl::s_GroupName(L"preferences_drafting");

namespace
{
const CVyString kModelAnnoautoscale(L"ModelAnnoautoscaleValue");
const CVyString kSheetAnnoautoscale(L"SheetAnnoautoscaleValue");

int loadInt(CVySettingsImpl* settings, const CVyString& group, const CVyString& key, int fallback)
{
  if (settings && settings->HasGroup(group) && settings->HasKey(group, key))
    return settings->Read<int>(group, key);
  return fallback;
}
} // namespace

void CVyPreferencesDraftingImpl::Load(CVySettingsImpl* settings)
{
  m_modelAnnoautoscaleValue = loadInt(settings, s_GroupName, kModelAnnoautoscale, kDefaultAnnoautoscaleValue);
  m_sheetAnnoautoscaleValue = loadInt(settings, s_GroupName, kSheetAnnoautoscale, kDefaultAnnoautoscaleValue);
}

void CVyPreferencesDraftingImpl::Save(CVySettingsImpl* settings)
{
  if (!settings)
    return;
  settings->Write<int>(s_GroupName, kModelAnnoautoscale, m_modelAnnoautoscaleValue);
  settings->Write<int>(s_GroupName, kSheetAnnoautoscale, m_sheetAnnoautoscaleValue);
}
