#pragma once

#include <QString>

#include <cstdint>

#include "cvypreferences.h"
#include "cvystring.h"

class CVySettingsImpl;

// The isolate behaviour of the layer palette ("Pallete" is the interface's spelling).
// Settings group "preferences_layer_pallete"; a key missing from the settings takes its default on Load.
class CVyPreferencesLayerPalleteImpl : public CVyPreferencesLayerPallete
{
public:
  CVyPreferencesLayerPalleteImpl() = default;
  ~CVyPreferencesLayerPalleteImpl() override = default;

  bool GetIsolateLayerBehavior() const override { return m_IsolateLayerBehavior; }
  void SetIsolateLayerBehavior(const bool& value) override { m_IsolateLayerBehavior = value; }
  bool GetIsoLayerBehaviorViewPort() const override { return m_IsoLayerBehaviorViewPort; }
  void SetIsoLayerBehaviorViewPort(const bool& value) override { m_IsoLayerBehaviorViewPort = value; }

  // Called by the preferences container alone.
  void Load(CVySettingsImpl* settings);
  void Save(CVySettingsImpl* settings);
  void Apply() {}

  static const CVyString s_GroupName;

private:
  bool m_IsolateLayerBehavior = true;
  bool m_IsoLayerBehaviorViewPort = true;
};
