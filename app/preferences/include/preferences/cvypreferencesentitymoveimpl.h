#pragma once

#include <QString>

#include <cstdint>

#include "cvypreferences.h"
#include "cvystring.h"

class CVySettingsImpl;

// A page of one switch.
// Settings group "preferences_entmove"; a key missing from the settings takes its default on Load.
class CVyPreferencesEntityMoveImpl : public CVyPreferencesEntityMove
{
public:
  CVyPreferencesEntityMoveImpl() = default;
  ~CVyPreferencesEntityMoveImpl() override = default;

  bool GetEntityMoveEnabled() const override { return m_EntityMoveEnabled; }
  void SetEntityMoveEnabled(const bool& value) override { m_EntityMoveEnabled = value; }

  // Called by the preferences container alone.
  void Load(CVySettingsImpl* settings);
  void Save(CVySettingsImpl* settings);
  void Apply() {}

  static const CVyString s_GroupName;

private:
  bool m_EntityMoveEnabled = false;
};
