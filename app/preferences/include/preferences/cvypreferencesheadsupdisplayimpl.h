#pragma once

#include <QString>

#include <cstdint>

#include "cvypreferences.h"
#include "cvystring.h"

class CVySettingsImpl;

// A page of one switch.
// Settings group "preferences_headsupdisplay"; a key missing from the settings takes its default on Load.
class CVyPreferencesHeadsUpDisplayImpl : public CVyPreferencesHeadsUpDisplay
{
public:
  CVyPreferencesHeadsUpDisplayImpl() = default;
  ~CVyPreferencesHeadsUpDisplayImpl() override = default;

  bool GetHeadsUpDisplayEnabled() const override { return m_HeadsUpDisplayEnabled; }
  void SetHeadsUpDisplayEnabled(const bool& value) override { m_HeadsUpDisplayEnabled = value; }

  // Called by the preferences container alone.
  void Load(CVySettingsImpl* settings);
  void Save(CVySettingsImpl* settings);
  void Apply() {}

  static const CVyString s_GroupName;

private:
  bool m_HeadsUpDisplayEnabled = false;
};
