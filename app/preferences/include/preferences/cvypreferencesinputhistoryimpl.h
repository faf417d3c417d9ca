#pragma once

#include <QString>

#include <cstdint>

#include "cvypreferences.h"
#include "cvystring.h"

class CVySettingsImpl;

// The input history switch.
// Settings group "preferences_InputHistory"; a key missing from the settings takes its default on Load.
class CVyPreferencesInputHistoryImpl : public CVyPreferencesInputHistory
{
public:
  CVyPreferencesInputHistoryImpl() = default;
  ~CVyPreferencesInputHistoryImpl() override = default;

  bool GetEnabled() const override { return m_Enabled; }
  void SetEnabled(const bool& value) override { m_Enabled = value; }

  // Called by the preferences container alone.
  void Load(CVySettingsImpl* settings);
  void Save(CVySettingsImpl* settings);
  void Apply() {}

  static const CVyString s_GroupName;

private:
  bool m_Enabled = true;
};
