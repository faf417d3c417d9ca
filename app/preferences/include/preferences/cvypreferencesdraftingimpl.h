#pragma once

#include <QString>

#include <cstdint>

#include "cvypreferences.h"
#include "cvystring.h"

class CVySettingsImpl;

// The drafting page: the snap marker, alignment point acquisition and the annotation auto-scale
// values of model space and of the layouts.
// Settings group "preferences_drafting"; a key missing from the settings takes its default on Load.
class CVyPreferencesDraftingImpl : public CVyPreferencesDrafting
{
public:
  CVyPreferencesDraftingImpl() = default;
  ~CVyPreferencesDraftingImpl() override = default;

  int GetDynaSnapMarkerColor() const override { return m_DynaSnapMarkerColor; }
  void SetDynaSnapMarkerColor(const int& value) override { m_DynaSnapMarkerColor = value; }
  int GetDynaSnapMarkerSize() const override { return m_DynaSnapMarkerSize; }
  void SetDynaSnapMarkerSize(const int& value) override { m_DynaSnapMarkerSize = value; }
  int GetAlignmentPointAcquisition() const override { return m_AlignmentPointAcquisition; }
  void SetAlignmentPointAcquisition(const int& value) override { m_AlignmentPointAcquisition = value; }
  int GetModelAnnoautoscaleValue() const override { return m_ModelAnnoautoscaleValue; }
  void SetModelAnnoautoscaleValue(const int& value) override { m_ModelAnnoautoscaleValue = value; }
  int GetSheetAnnoautoscaleValue() const override { return m_SheetAnnoautoscaleValue; }
  void SetSheetAnnoautoscaleValue(const int& value) override { m_SheetAnnoautoscaleValue = value; }

  // Called by the preferences container alone.
  void Load(CVySettingsImpl* settings);
  void Save(CVySettingsImpl* settings);
  void Apply() {}

  static const CVyString s_GroupName;
  static const int kDefaultAnnoautoscaleValue = -4;

private:
  int m_DynaSnapMarkerColor = 65535;
  int m_DynaSnapMarkerSize = 10;
  int m_AlignmentPointAcquisition = 0;
  int m_ModelAnnoautoscaleValue = -4;
  int m_SheetAnnoautoscaleValue = -4;
};
