#pragma once

#include <QString>

#include <cstdint>

#include "cvypreferences.h"
#include "cvystring.h"

class CVySettingsImpl;

// A page of one switch.
// Settings group "preferences_oleeditor"; a key missing from the settings takes its default on Load.
class CVyPreferencesOLEEditorImpl : public CVyPreferencesOLEEditor
{
public:
  CVyPreferencesOLEEditorImpl() = default;
  ~CVyPreferencesOLEEditorImpl() override = default;

  bool GetInPlaceEditorEnabled() const override { return m_InPlaceEditorEnabled; }
  void SetInPlaceEditorEnabled(const bool& value) override { m_InPlaceEditorEnabled = value; }

  // Called by the preferences container alone.
  void Load(CVySettingsImpl* settings);
  void Save(CVySettingsImpl* settings);
  void Apply() {}

  static const CVyString s_GroupName;

private:
  bool m_InPlaceEditorEnabled = true;
};
