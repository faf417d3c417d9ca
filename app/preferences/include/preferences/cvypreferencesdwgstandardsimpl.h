#pragma once

#include <QString>

#include <cstdint>

#include "cvypreferences.h"
#include "cvystring.h"

class CVySettingsImpl;

// The drawing standards page.
// Settings group "preferences_dwgstandards"; a key missing from the settings takes its default on Load.
class CVyPreferencesDwgStandardsImpl : public CVyPreferencesDwgStandards
{
public:
  CVyPreferencesDwgStandardsImpl() = default;
  ~CVyPreferencesDwgStandardsImpl() override = default;

  bool GetIsAutomaticallyFixedOn() const override { return m_IsAutomaticallyFixedOn; }
  void SetIsAutomaticallyFixedOn(const bool& value) override { m_IsAutomaticallyFixedOn = value; }
  bool GetIsShowIgnoredIssuesOn() const override { return m_IsShowIgnoredIssuesOn; }
  void SetIsShowIgnoredIssuesOn(const bool& value) override { m_IsShowIgnoredIssuesOn = value; }
  CVyString GetPreferredDwsFile() const override { return CVyString(m_PreferredDwsFile); }
  void SetPreferredDwsFile(const CVyString& value) override { m_PreferredDwsFile = value.toQString(); }

  // Called by the preferences container alone.
  void Load(CVySettingsImpl* settings);
  void Save(CVySettingsImpl* settings);
  void Apply() {}

  static const CVyString s_GroupName;

private:
  bool m_IsAutomaticallyFixedOn = false;
  bool m_IsShowIgnoredIssuesOn = true;
  QString m_PreferredDwsFile;
};
