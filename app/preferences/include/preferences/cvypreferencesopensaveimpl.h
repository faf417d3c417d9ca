#pragma once

#include <QString>

#include <cstdint>

#include "cvypreferences.h"
#include "cvystring.h"

class CVySettingsImpl;

// The open-save page: checks on open, the save format, recovery, code page and the templates of new
// drawings (the host services also read both templates from this group).
// Settings group "preferences_opensave"; a key missing from the settings takes its default on Load.
class CVyPreferencesOpenSaveImpl : public CVyPreferencesOpenSave
{
public:
  CVyPreferencesOpenSaveImpl() = default;
  ~CVyPreferencesOpenSaveImpl() override = default;

  bool GetFullCRCValidation() const override { return m_FullCRCValidation != 0; }
  void SetFullCRCValidation(const bool& value) override { m_FullCRCValidation = value ? 1 : 0; }
  CVyString GetTempFileExtension() const override { return CVyString(m_TempFileExtension); }
  void SetTempFileExtension(const CVyString& value) override { m_TempFileExtension = value.toQString(); }
  int GetProxyImage() const override { return m_ProxyImage; }
  void SetProxyImage(const int& value) override { m_ProxyImage = value; }
  bool GetAutoAudit() const override { return m_AutoAudit != 0; }
  void SetAutoAudit(const bool& value) override { m_AutoAudit = value ? 1 : 0; }
  int GetSaveAsType() const override { return m_SaveAsType; }
  void SetSaveAsType(const int& value) override { m_SaveAsType = value; }
  bool GetTryRecovery() const override { return m_TryRecovery != 0; }
  void SetTryRecovery(const bool& value) override { m_TryRecovery = value ? 1 : 0; }
  bool GetUseOriginalFormat() const override { return m_UseOriginalFormat != 0; }
  void SetUseOriginalFormat(const bool& value) override { m_UseOriginalFormat = value ? 1 : 0; }
  bool GetPreserveOriginalFormat() const override { return m_PreserveOriginalFormat != 0; }
  void SetPreserveOriginalFormat(const bool& value) override { m_PreserveOriginalFormat = value ? 1 : 0; }
  int GetForceOpenWithCodepage() const override { return m_ForceOpenWithCodepage; }
  void SetForceOpenWithCodepage(const int& value) override { m_ForceOpenWithCodepage = value; }
  bool GetForceOpenWithCtbPrintMode() const override { return m_ForceOpenWithCtbPrintMode != 0; }
  void SetForceOpenWithCtbPrintMode(const bool& value) override
  {
    m_ForceOpenWithCtbPrintMode = value ? 1 : 0;
  }
  bool GetAutomaticPurgeUnspecifiedData() const override { return m_AutomaticPurgeUnspecifiedData != 0; }
  void SetAutomaticPurgeUnspecifiedData(const bool& value) override
  {
    m_AutomaticPurgeUnspecifiedData = value ? 1 : 0;
  }
  bool GetFullFilePathInTitleBar() const override { return m_FullFilePathInTitleBar != 0; }
  void SetFullFilePathInTitleBar(const bool& value) override { m_FullFilePathInTitleBar = value ? 1 : 0; }
  CVyString GetMetricTemplate() const override { return CVyString(m_MetricTemplate); }
  void SetMetricTemplate(const CVyString& value) override { m_MetricTemplate = value.toQString(); }
  CVyString GetImperialTemplate() const override { return CVyString(m_ImperialTemplate); }
  void SetImperialTemplate(const CVyString& value) override { m_ImperialTemplate = value.toQString(); }

  // Called by the preferences container alone.
  void Load(CVySettingsImpl* settings);
  void Save(CVySettingsImpl* settings);
  void Apply() {}

  static const CVyString s_GroupName;

private:
  int m_FullCRCValidation = 0;
  int m_AutoAudit = 0;
  int m_ProxyImage = 1;
  int m_SaveAsType = 36;
  QString m_TempFileExtension;
  int m_TryRecovery = 1;
  int m_UseOriginalFormat = 0;
  int m_PreserveOriginalFormat = 0;
  int m_ForceOpenWithCodepage = 1;
  int m_ForceOpenWithCtbPrintMode = 0;
  QString m_MetricTemplate;
  QString m_ImperialTemplate;
  int m_AutomaticPurgeUnspecifiedData = 1;
  int m_FullFilePathInTitleBar = 1;
};
