#pragma once

#include "cvypreferences.h"
#include "cvystring.h"

class CVySettingsImpl;

// What the model-space and the sheet print settings share: "UseLayersPDF", kept in the group
// "preferences_plotsettings". Each variant holds its own copy in memory, and both load and save
// the one stored key, so the variant saved last decides it.
class CVyPreferencesPlotSettingsImpl : public CVyPreferencesPlotSettings
{
public:
  CVyPreferencesPlotSettingsImpl() = default;
  ~CVyPreferencesPlotSettingsImpl() override = default;

  bool GetUseLayersPDF() const override { return m_UseLayersPDF != 0; }
  void SetUseLayersPDF(const bool& value) override { m_UseLayersPDF = value ? 1 : 0; }

  // Only the shared key; the variants' own Load and Save call them first.
  void Load(CVySettingsImpl* settings) { LoadUseLayersPDF(settings); }
  void Save(CVySettingsImpl* settings) { SaveUseLayersPDF(settings); }
  void Apply() {}

  static const CVyString s_GroupName;

protected:
  void LoadUseLayersPDF(CVySettingsImpl* settings);
  void SaveUseLayersPDF(CVySettingsImpl* settings);

private:
  int m_UseLayersPDF = 1;
};
