#include "preferences/cvypreferencesdimensionpaletteimpl.h"

#include "preferences/cvypreferenceimplload.h"
#include "preferences/cvysettingsimpl.h"

const CVyString CVyPreferencesDimensionPaletteImpl::s_GroupName(L"preferences_dimensionpalette");

void CVyPreferencesDimensionPaletteImpl::Load(CVySettingsImpl* settings)
{
  vyPreferenceImplLoad<QString>(CVyString(L"LibraryPath"), QString(), m_LibraryPath, s_GroupName, settings);
  m_DimensionPaletteEnabled =
    VyPreferenceValue<bool>(settings, s_GroupName, L"DimensionPaletteEnabled", true);
}

void CVyPreferencesDimensionPaletteImpl::Save(CVySettingsImpl* settings)
{
  if (!settings)
    return;
  settings->Write<QString>(s_GroupName, CVyString(L"LibraryPath"), m_LibraryPath);
  settings->Write<bool>(s_GroupName, CVyString(L"DimensionPaletteEnabled"), m_DimensionPaletteEnabled);
}
