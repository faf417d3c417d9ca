#pragma once

#include "cvystring.h"

class CVySettingsImpl;

// The drafting page of a profile's preferences, settings group "preferences_drafting". Values
// live in memory; the profile loads and saves them with its settings. No range checks.
class CVyPreferencesDraftingImpl
{
public:
  CVyPreferencesDraftingImpl() = default;
  virtual ~CVyPreferencesDraftingImpl() = default;

  // The annotation auto-scale values of model space and of the layouts.
  virtual int GetModelAnnoautoscaleValue() const { return m_modelAnnoautoscaleValue; }
  virtual void SetModelAnnoautoscaleValue(const int& value) { m_modelAnnoautoscaleValue = value; }
  virtual int GetSheetAnnoautoscaleValue() const { return m_sheetAnnoautoscaleValue; }
  virtual void SetSheetAnnoautoscaleValue(const int& value) { m_sheetAnnoautoscaleValue = value; }

  // A key missing from the settings resets its value to the default.
  void Load(CVySettingsImpl* settings);
  void Save(CVySettingsImpl* settings);
  void Apply() {}

  static const CVyString s_GroupName;
  static const int kDefaultAnnoautoscaleValue = -4;

private:
  int m_modelAnnoautoscaleValue = kDefaultAnnoautoscaleValue;
  int m_sheetAnnoautoscaleValue = kDefaultAnnoautoscaleValue;
};
