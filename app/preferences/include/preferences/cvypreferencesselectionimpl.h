#pragma once

#include <QString>

#include <cstdint>

#include "cvypreferences.h"
#include "cvystring.h"

class CVySettingsImpl;

// The selection page: the pick-group flag.
// Settings group "preferences_selection"; a key missing from the settings takes its default on Load.
class CVyPreferencesSelectionImpl : public CVyPreferencesSelection
{
public:
  CVyPreferencesSelectionImpl() = default;
  ~CVyPreferencesSelectionImpl() override = default;

  bool GetPickGroup() const override { return m_PickGroup != 0; }
  void SetPickGroup(const bool& value) override { m_PickGroup = value ? 1 : 0; }

  // Called by the preferences container alone.
  void Load(CVySettingsImpl* settings);
  void Save(CVySettingsImpl* settings);
  void Apply() {}

  static const CVyString s_GroupName;

private:
  int m_PickGroup = 0;
};
