#pragma once

#include <QString>

#include <cstdint>

#include "cvypreferences.h"
#include "cvystring.h"

class CVySettingsImpl;

// The tool matrix page. The per-toolbar entries under "toolbars/" of the same group are the UI
// manager's and are left alone here.
// Settings group "preferences_matrixtoolbar"; a key missing from the settings takes its default on Load.
class CVyPreferencesMatrixToolbarImpl : public CVyPreferencesMatrixToolbar
{
public:
  CVyPreferencesMatrixToolbarImpl() = default;
  ~CVyPreferencesMatrixToolbarImpl() override = default;

  bool GetExtendedView() const override { return m_ExtendedView != 0; }
  void SetExtendedView(const bool& value) override { m_ExtendedView = value ? 1 : 0; }
  unsigned int GetPreferredColumnCount() const override
  {
    return static_cast<unsigned int>(m_PreferredColumnCount);
  }
  void SetPreferredColumnCount(const unsigned int& value) override
  {
    m_PreferredColumnCount = static_cast<int>(value);
  }

  // Called by the preferences container alone.
  void Load(CVySettingsImpl* settings);
  void Save(CVySettingsImpl* settings);
  void Apply() {}

  static const CVyString s_GroupName;

private:
  int m_ExtendedView = 1;
  int m_PreferredColumnCount = 1;
};
