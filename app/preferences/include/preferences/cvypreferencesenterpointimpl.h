#pragma once

#include <QString>

#include <cstdint>

#include "cvypreferences.h"
#include "cvystring.h"

class CVySettingsImpl;

// The point entry page.
// Settings group "preferences_enterpoint"; a key missing from the settings takes its default on Load.
class CVyPreferencesEnterpointImpl : public CVyPreferencesEnterpoint
{
public:
  CVyPreferencesEnterpointImpl() = default;
  ~CVyPreferencesEnterpointImpl() override = default;

  bool GetRemainOnScreen() const override { return m_RemainOnScreen != 0; }
  void SetRemainOnScreen(const bool& value) override { m_RemainOnScreen = value ? 1 : 0; }
  bool GetAngDistTogether() const override { return m_AngDistTogether != 0; }
  void SetAngDistTogether(const bool& value) override { m_AngDistTogether = value ? 1 : 0; }
  bool GetPresetRelativePoint() const override { return m_PresetRelativePoint != 0; }
  void SetPresetRelativePoint(const bool& value) override { m_PresetRelativePoint = value ? 1 : 0; }

  // Called by the preferences container alone.
  void Load(CVySettingsImpl* settings);
  void Save(CVySettingsImpl* settings);
  void Apply() {}

  static const CVyString s_GroupName;

private:
  int m_RemainOnScreen = 0;
  int m_AngDistTogether = 0;
  int m_PresetRelativePoint = 0;
};
