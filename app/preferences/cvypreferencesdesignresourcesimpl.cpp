#include "preferences/cvypreferencesdesignresourcesimpl.h"

#include "preferences/cvypreferenceimplload.h"
#include "preferences/cvysettingsimpl.h"

const CVyString CVyPreferencesDesignResourcesImpl::s_GroupName(L"preferences_designresources");

void CVyPreferencesDesignResourcesImpl::Load(CVySettingsImpl* settings)
{
  m_ContentViewType = VyPreferenceValue<int>(settings, s_GroupName, L"ContentViewType", 0);
  vyPreferenceImplLoad<QString>(CVyString(L"LastAccessedLocation"), QString(), m_LastAccessedLocation,
                                s_GroupName, settings);
  vyPreferenceImplLoad<QString>(CVyString(L"HomeLocation"), QString(), m_HomeLocation, s_GroupName, settings);
  vyPreferenceImplLoad<QString>(CVyString(L"Favorites"), QString(), m_Favorites, s_GroupName, settings);
  vyPreferenceImplLoad<QString>(CVyString(L"Properties"), QString(), m_Properties, s_GroupName, settings);
  m_TreeVisibilty = VyPreferenceValue<bool>(settings, s_GroupName, L"TreeVisibilty", true);
  m_PreviewVisibilty = VyPreferenceValue<bool>(settings, s_GroupName, L"PreviewVisibilty", true);
  m_PortDesignLibraryFolders =
    VyPreferenceValue<bool>(settings, s_GroupName, L"PortDesignLibraryFolders", false);
  vyPreferenceImplLoad<QString>(CVyString(L"LastBrowsePath"), QString(), m_LastBrowsePath, s_GroupName,
                                settings);
}

void CVyPreferencesDesignResourcesImpl::Save(CVySettingsImpl* settings)
{
  if (!settings)
    return;
  settings->Write<int>(s_GroupName, CVyString(L"ContentViewType"), m_ContentViewType);
  settings->Write<QString>(s_GroupName, CVyString(L"LastAccessedLocation"), m_LastAccessedLocation);
  settings->Write<QString>(s_GroupName, CVyString(L"HomeLocation"), m_HomeLocation);
  settings->Write<QString>(s_GroupName, CVyString(L"Favorites"), m_Favorites);
  settings->Write<QString>(s_GroupName, CVyString(L"Properties"), m_Properties);
  settings->Write<bool>(s_GroupName, CVyString(L"TreeVisibilty"), m_TreeVisibilty);
  settings->Write<bool>(s_GroupName, CVyString(L"PreviewVisibilty"), m_PreviewVisibilty);
  settings->Write<bool>(s_GroupName, CVyString(L"PortDesignLibraryFolders"), m_PortDesignLibraryFolders);
  settings->Write<QString>(s_GroupName, CVyString(L"LastBrowsePath"), m_LastBrowsePath);
}
