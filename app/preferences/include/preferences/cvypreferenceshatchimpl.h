#pragma once

#include <QString>

#include <cstdint>

#include "cvypreferences.h"
#include "cvystring.h"

class CVySettingsImpl;

// The hatch page: the default gradient colour, a 16-bit value.
// Settings group "preferences_hatch"; a key missing from the settings takes its default on Load.
class CVyPreferencesHatchImpl : public CVyPreferencesHatch
{
public:
  CVyPreferencesHatchImpl() = default;
  ~CVyPreferencesHatchImpl() override = default;

  unsigned short GetDefaultGradientColor() const override
  {
    return static_cast<unsigned short>(m_DefaultGradientColor & 0xFFFF);
  }
  void SetDefaultGradientColor(const unsigned short& value) override
  {
    m_DefaultGradientColor = static_cast<int>(value);
  }

  // Called by the preferences container alone.
  void Load(CVySettingsImpl* settings);
  void Save(CVySettingsImpl* settings);
  void Apply() {}

  static const CVyString s_GroupName;

private:
  int m_DefaultGradientColor = 1;
};
