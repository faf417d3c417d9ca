#pragma once

#include <QString>

#include <cstdint>

#include "cvypreferences.h"
#include "cvystring.h"

class CVySettingsImpl;

// Command-line autocompletion. The switch is spelled "Midstring", the count "MidString".
// Settings group "preferences_autocomplete"; a key missing from the settings takes its default on Load.
class CVyPreferencesAutocompleteImpl : public CVyPreferencesAutocomplete
{
public:
  CVyPreferencesAutocompleteImpl() = default;
  ~CVyPreferencesAutocompleteImpl() override = default;

  bool GetAlias() const override { return m_Alias; }
  void SetAlias(const bool& value) override { m_Alias = value; }
  bool GetListDisplay() const override { return m_ListDisplay; }
  void SetListDisplay(const bool& value) override { m_ListDisplay = value; }
  bool GetMidstring() const override { return m_Midstring; }
  void SetMidstring(const bool& value) override { m_Midstring = value; }
  bool GetSystemVariable() const override { return m_SystemVariable; }
  void SetSystemVariable(const bool& value) override { m_SystemVariable = value; }
  bool GetCommandWithAlias() const override { return m_CommandWithAlias; }
  void SetCommandWithAlias(const bool& value) override { m_CommandWithAlias = value; }
  bool GetAutoCorrect() const override { return m_AutoCorrect; }
  void SetAutoCorrect(const bool& value) override { m_AutoCorrect = value; }
  int GetMidStringCharCount() const override { return m_MidStringCharCount; }
  void SetMidStringCharCount(const int& value) override { m_MidStringCharCount = value; }

  // Called by the preferences container alone.
  void Load(CVySettingsImpl* settings);
  void Save(CVySettingsImpl* settings);
  void Apply() {}

  static const CVyString s_GroupName;

private:
  bool m_Alias = true;
  bool m_ListDisplay = true;
  bool m_Midstring = true;
  bool m_SystemVariable = true;
  bool m_CommandWithAlias = true;
  bool m_AutoCorrect = true;
  int m_MidStringCharCount = 3;
};
