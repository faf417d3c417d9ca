#pragma once

#include <QString>

#include <cstdint>

#include "cvypreferences.h"
#include "cvystring.h"

class CVySettingsImpl;

// The advanced attribute editor page.
// Settings group "preferences_advancedattedit"; a key missing from the settings takes its default on Load.
class CVyPreferencesAdvancedAttEditImpl : public CVyPreferencesAdvancedAttEdit
{
public:
  CVyPreferencesAdvancedAttEditImpl() = default;
  ~CVyPreferencesAdvancedAttEditImpl() override = default;

  bool GetHideProperties() const override { return m_HideProperties; }
  void SetHideProperties(const bool& value) override { m_HideProperties = value; }

  // Called by the preferences container alone.
  void Load(CVySettingsImpl* settings);
  void Save(CVySettingsImpl* settings);
  void Apply() {}

  static const CVyString s_GroupName;

private:
  bool m_HideProperties = true;
};
