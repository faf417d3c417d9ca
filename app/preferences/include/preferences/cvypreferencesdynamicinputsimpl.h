#pragma once

#include <QString>

#include <cstdint>

#include "cvypreferences.h"
#include "cvystring.h"

class CVySettingsImpl;

// The tooltips of dynamic input.
// Settings group "preferences_Dynamic_Inputs"; a key missing from the settings takes its default on Load.
class CVyPreferencesDynamicInputsImpl : public CVyPreferencesDynamicInputs
{
public:
  CVyPreferencesDynamicInputsImpl() = default;
  ~CVyPreferencesDynamicInputsImpl() override = default;

  int GetTooltipsTransparency() const override { return m_TooltipsTransparency; }
  void SetTooltipsTransparency(const int& value) override { m_TooltipsTransparency = value; }
  int GetTooltipsSize() const override { return m_TooltipsSize; }
  void SetTooltipsSize(const int& value) override { m_TooltipsSize = value; }

  // Called by the preferences container alone.
  void Load(CVySettingsImpl* settings);
  void Save(CVySettingsImpl* settings);
  void Apply() {}

  static const CVyString s_GroupName;

private:
  int m_TooltipsTransparency = 30;
  int m_TooltipsSize = 0;
};
