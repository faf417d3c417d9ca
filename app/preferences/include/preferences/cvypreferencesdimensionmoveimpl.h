#pragma once

#include <QString>

#include <cstdint>

#include "cvypreferences.h"
#include "cvystring.h"

class CVySettingsImpl;

// A page of one switch.
// Settings group "preferences_dimensionmove"; a key missing from the settings takes its default on Load.
class CVyPreferencesDimensionMoveImpl : public CVyPreferencesDimensionMove
{
public:
  CVyPreferencesDimensionMoveImpl() = default;
  ~CVyPreferencesDimensionMoveImpl() override = default;

  bool GetDimensionMoveEnabled() const override { return m_DimensionMoveEnabled; }
  void SetDimensionMoveEnabled(const bool& value) override { m_DimensionMoveEnabled = value; }

  // Called by the preferences container alone.
  void Load(CVySettingsImpl* settings);
  void Save(CVySettingsImpl* settings);
  void Apply() {}

  static const CVyString s_GroupName;

private:
  bool m_DimensionMoveEnabled = true;
};
