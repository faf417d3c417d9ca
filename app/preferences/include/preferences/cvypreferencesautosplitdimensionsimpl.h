#pragma once

#include <QString>

#include <cstdint>

#include "cvypreferences.h"
#include "cvystring.h"

class CVySettingsImpl;

// A page of one switch.
// Settings group "preferences_autosplitdimensions"; a key missing from the settings takes its default on Load.
class CVyPreferencesAutoSplitDimensionsImpl : public CVyPreferencesAutoSplitDimensions
{
public:
  CVyPreferencesAutoSplitDimensionsImpl() = default;
  ~CVyPreferencesAutoSplitDimensionsImpl() override = default;

  bool GetAutoSplitDimensionsEnabled() const override { return m_AutoSplitDimensionsEnabled; }
  void SetAutoSplitDimensionsEnabled(const bool& value) override { m_AutoSplitDimensionsEnabled = value; }

  // Called by the preferences container alone.
  void Load(CVySettingsImpl* settings);
  void Save(CVySettingsImpl* settings);
  void Apply() {}

  static const CVyString s_GroupName;

private:
  bool m_AutoSplitDimensionsEnabled = true;
};
