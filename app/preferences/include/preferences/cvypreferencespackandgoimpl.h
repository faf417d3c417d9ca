#pragma once

#include <QString>

#include <cstdint>

#include "cvypreferences.h"
#include "cvystring.h"

class CVySettingsImpl;

// The pack-and-go page: how a drawing is packed with the files it depends on.
// Settings group "preferences_packandgo"; a key missing from the settings takes its default on Load.
class CVyPreferencesPackAndGoImpl : public CVyPreferencesPackAndGo
{
public:
  CVyPreferencesPackAndGoImpl() = default;
  ~CVyPreferencesPackAndGoImpl() override = default;

  unsigned short GetPackageType() const override
  {
    return static_cast<unsigned short>(m_PackageType & 0xFFFF);
  }
  void SetPackageType(const unsigned short& value) override { m_PackageType = static_cast<int>(value); }
  unsigned short GetSaveFormat() const override { return static_cast<unsigned short>(m_SaveFormat & 0xFFFF); }
  void SetSaveFormat(const unsigned short& value) override { m_SaveFormat = static_cast<int>(value); }
  CVyString GetDestFolder() const override { return CVyString(m_DestFolder); }
  void SetDestFolder(const CVyString& value) override { m_DestFolder = value.toQString(); }
  CVyString GetDestFile() const override { return CVyString(m_DestFile); }
  void SetDestFile(const CVyString& value) override { m_DestFile = value.toQString(); }
  unsigned short GetDestAction() const override { return static_cast<unsigned short>(m_DestAction & 0xFFFF); }
  void SetDestAction(const unsigned short& value) override { m_DestAction = static_cast<int>(value); }
  unsigned short GetFilePathOption() const override
  {
    return static_cast<unsigned short>(m_FilePathOption & 0xFFFF);
  }
  void SetFilePathOption(const unsigned short& value) override { m_FilePathOption = static_cast<int>(value); }
  CVyString GetRootFolder() const override { return CVyString(m_RootFolder); }
  void SetRootFolder(const CVyString& value) override { m_RootFolder = value.toQString(); }
  bool GetBindXRef() const override { return m_BindXRef != 0; }
  void SetBindXRef(const bool& value) override { m_BindXRef = value ? 1 : 0; }
  unsigned short GetBindType() const override { return static_cast<unsigned short>(m_BindType & 0xFFFF); }
  void SetBindType(const unsigned short& value) override { m_BindType = static_cast<int>(value); }
  bool GetPurgeDatabase() const override { return m_PurgeDatabase != 0; }
  void SetPurgeDatabase(const bool& value) override { m_PurgeDatabase = value ? 1 : 0; }
  bool GetIncludeFont() const override { return m_IncludeFont != 0; }
  void SetIncludeFont(const bool& value) override { m_IncludeFont = value ? 1 : 0; }
  bool GetIncludeUnloadedReferences() const override { return m_IncludeUnloadedReferences != 0; }
  void SetIncludeUnloadedReferences(const bool& value) override
  {
    m_IncludeUnloadedReferences = value ? 1 : 0;
  }
  bool GetIncludePrintConfigs() const override { return m_IncludePrintConfigs != 0; }
  void SetIncludePrintConfigs(const bool& value) override { m_IncludePrintConfigs = value ? 1 : 0; }
  CVyString GetSearchPath() const override { return CVyString(m_SearchPath); }
  void SetSearchPath(const CVyString& value) override { m_SearchPath = value.toQString(); }

  // Called by the preferences container alone.
  void Load(CVySettingsImpl* settings);
  void Save(CVySettingsImpl* settings);
  void Apply() {}

  static const CVyString s_GroupName;

private:
  int m_PackageType = 0;
  int m_SaveFormat = 0;
  QString m_DestFolder;
  QString m_DestFile;
  int m_DestAction = 0;
  int m_FilePathOption = 0;
  QString m_RootFolder;
  int m_BindXRef = 0;
  int m_BindType = 0;
  int m_PurgeDatabase = 0;
  int m_IncludeFont = 0;
  int m_IncludeUnloadedReferences = 0;
  int m_IncludePrintConfigs = 1;
  QString m_SearchPath;
};
