#pragma once

#include "preferences/cvypreferencesplotsettingsimpl.h"

// The print settings of the model layout, in the settings group "preferences_plotsettings_model".
class CVyModelSpacePreferencesPlotSettingsImpl : public CVyPreferencesPlotSettingsImpl
{
public:
  CVyModelSpacePreferencesPlotSettingsImpl() : CVyPreferencesPlotSettingsImpl(s_GroupName, false) {}
  ~CVyModelSpacePreferencesPlotSettingsImpl() override = default;

  // Called by the preferences container alone.
  void Load(CVySettingsImpl* settings) { LoadPage(settings); }
  void Save(CVySettingsImpl* settings) { SavePage(settings); }

  static const CVyString s_GroupName;
};
