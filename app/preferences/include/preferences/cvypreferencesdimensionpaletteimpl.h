#pragma once

#include <QString>

#include <cstdint>

#include "cvypreferences.h"
#include "cvystring.h"

class CVySettingsImpl;

// The dimension palette page.
// Settings group "preferences_dimensionpalette"; a key missing from the settings takes its default on Load.
class CVyPreferencesDimensionPaletteImpl : public CVyPreferencesDimensionPalette
{
public:
  CVyPreferencesDimensionPaletteImpl() = default;
  ~CVyPreferencesDimensionPaletteImpl() override = default;

  CVyString GetLibraryPath() const override { return CVyString(m_LibraryPath); }
  void SetLibraryPath(const CVyString& value) override { m_LibraryPath = value.toQString(); }
  bool GetDimensionPaletteEnabled() const override { return m_DimensionPaletteEnabled; }
  void SetDimensionPaletteEnabled(const bool& value) override { m_DimensionPaletteEnabled = value; }

  // Called by the preferences container alone.
  void Load(CVySettingsImpl* settings);
  void Save(CVySettingsImpl* settings);
  void Apply() {}

  static const CVyString s_GroupName;

private:
  QString m_LibraryPath;
  bool m_DimensionPaletteEnabled = true;
};
