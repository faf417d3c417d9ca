#pragma once

#include "preferences/cvypreferencesplotsettingsimpl.h"

// The print settings of sheet layouts, in the settings group "preferences_plotsettings_paper".
class CVyPaperSpacePreferencesPlotSettingsImpl : public CVyPreferencesPlotSettingsImpl
{
public:
  CVyPaperSpacePreferencesPlotSettingsImpl() : CVyPreferencesPlotSettingsImpl(s_GroupName, true) {}
  ~CVyPaperSpacePreferencesPlotSettingsImpl() override = default;

  // Called by the preferences container alone.
  void Load(CVySettingsImpl* settings) { LoadPage(settings); }
  void Save(CVySettingsImpl* settings) { SavePage(settings); }

  static const CVyString s_GroupName;
};
