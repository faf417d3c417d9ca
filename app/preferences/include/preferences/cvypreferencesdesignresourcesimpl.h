#pragma once

#include <QString>

#include <cstdint>

#include "cvypreferences.h"
#include "cvystring.h"

class CVySettingsImpl;

// The design resources browser page ("Visibilty" is the interface's spelling).
// Settings group "preferences_designresources"; a key missing from the settings takes its default on Load.
class CVyPreferencesDesignResourcesImpl : public CVyPreferencesDesignResources
{
public:
  CVyPreferencesDesignResourcesImpl() = default;
  ~CVyPreferencesDesignResourcesImpl() override = default;

  unsigned int GetContentViewType() const override { return static_cast<unsigned int>(m_ContentViewType); }
  void SetContentViewType(const unsigned int& value) override { m_ContentViewType = static_cast<int>(value); }
  CVyString GetLastAccessedLocation() const override { return CVyString(m_LastAccessedLocation); }
  void SetLastAccessedLocation(const CVyString& value) override
  {
    m_LastAccessedLocation = value.toQString();
  }
  CVyString GetHomeLocation() const override { return CVyString(m_HomeLocation); }
  void SetHomeLocation(const CVyString& value) override { m_HomeLocation = value.toQString(); }
  CVyString GetFavorites() const override { return CVyString(m_Favorites); }
  void SetFavorites(const CVyString& value) override { m_Favorites = value.toQString(); }
  bool GetTreeVisibilty() const override { return m_TreeVisibilty; }
  void SetTreeVisibilty(const bool& value) override { m_TreeVisibilty = value; }
  bool GetPreviewVisibilty() const override { return m_PreviewVisibilty; }
  void SetPreviewVisibilty(const bool& value) override { m_PreviewVisibilty = value; }
  bool GetPortDesignLibraryFolders() const override { return m_PortDesignLibraryFolders; }
  void SetPortDesignLibraryFolders(const bool& value) override { m_PortDesignLibraryFolders = value; }
  CVyString GetProperties() const override { return CVyString(m_Properties); }
  void SetProperties(const CVyString& value) override { m_Properties = value.toQString(); }
  CVyString GetLastBrowsePath() const override { return CVyString(m_LastBrowsePath); }
  void SetLastBrowsePath(const CVyString& value) override { m_LastBrowsePath = value.toQString(); }

  // Called by the preferences container alone.
  void Load(CVySettingsImpl* settings);
  void Save(CVySettingsImpl* settings);
  void Apply() {}

  static const CVyString s_GroupName;

private:
  int m_ContentViewType = 0;
  QString m_LastAccessedLocation;
  QString m_HomeLocation;
  QString m_Favorites;
  QString m_Properties;
  bool m_TreeVisibilty = true;
  bool m_PreviewVisibilty = true;
  bool m_PortDesignLibraryFolders = false;
  QString m_LastBrowsePath;
};
