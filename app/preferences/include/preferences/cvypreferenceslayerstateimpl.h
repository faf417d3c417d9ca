#pragma once

#include <QString>

#include <cstdint>

#include "cvypreferences.h"
#include "cvystring.h"

class CVySettingsImpl;

// The layer state manager page.
// Settings group "preferences_layerstate"; a key missing from the settings takes its default on Load.
class CVyPreferencesLayerStateImpl : public CVyPreferencesLayerStateManager
{
public:
  CVyPreferencesLayerStateImpl() = default;
  ~CVyPreferencesLayerStateImpl() override = default;

  bool GetHideUnusedLayers() const override { return m_HideUnusedLayers; }
  void SetHideUnusedLayers(const bool& value) override { m_HideUnusedLayers = value; }
  bool GetViewPortOverrides() const override { return m_ViewPortOverrides; }
  void SetViewPortOverrides(const bool& value) override { m_ViewPortOverrides = value; }
  bool GetHideDeletedLayersArea() const override { return m_HideDeletedLayersArea; }
  void SetHideDeletedLayersArea(const bool& value) override { m_HideDeletedLayersArea = value; }

  // Called by the preferences container alone.
  void Load(CVySettingsImpl* settings);
  void Save(CVySettingsImpl* settings);
  void Apply() {}

  static const CVyString s_GroupName;

private:
  bool m_HideUnusedLayers = true;
  bool m_ViewPortOverrides = true;
  bool m_HideDeletedLayersArea = false;
};
