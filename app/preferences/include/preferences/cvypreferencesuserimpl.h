/*
 * Keeps the user page's values between a settings store and the callers of the CVyPreferencesUser
 * interface. Load fills the fields, the setters change them in memory only, and Save hands them
 * back to a store. Flags are held as int and read as "not zero", whereas the values that the
 * interface itself types as int pass through unchanged.
 */
#pragma once

#include <QString>

#include <cstdint>

#include "cvypreferences.h"
#include "cvystring.h"

class CVySettingsImpl;

// The user page: keyboard scheme, hyperlink feedback, toggled languages, the command line prompt,
// paper units, layer toolbar filtering, drawing property names. The two lists stay single strings.
// Settings group "preferences_user"; a key missing from the settings takes its default on Load.
class CVyPreferencesUserImpl : public CVyPreferencesUser
{
public:
  CVyPreferencesUserImpl() = default;
  ~CVyPreferencesUserImpl() override = default;

  int GetKeyboardAccelerator() const override { return m_KeyboardAccelerator; }
  // Stored without a range check, as are the other int values of this page.
  void SetKeyboardAccelerator(const int& value) override { m_KeyboardAccelerator = value; }
  bool GetHyperlinkDisplayCursor() const override { return m_HyperlinkDisplayCursor != 0; }
  void SetHyperlinkDisplayCursor(const bool& value) override { m_HyperlinkDisplayCursor = value ? 1 : 0; }
  bool GetHyperlinkDisplayTooltip() const override { return m_HyperlinkDisplayTooltip != 0; }
  void SetHyperlinkDisplayTooltip(const bool& value) override { m_HyperlinkDisplayTooltip = value ? 1 : 0; }
  int GetSCMTimeValue() const override { return m_SCMTimeValue; }
  void SetSCMTimeValue(const int& value) override { m_SCMTimeValue = value; }
  CVyString GetToggleLanguages() const override { return CVyString(m_ToggleLanguages); }
  // Replaces the complete list; splitting it into entries and joining them again is left to the
  // callers.
  void SetToggleLanguages(const CVyString& value) override { m_ToggleLanguages = value.toQString(); }
  int GetUseFullPath() const override { return m_UseFullPath; }
  void SetUseFullPath(const int& value) override { m_UseFullPath = value; }
  int GetKeepPaperUnits() const override { return m_KeepPaperUnits; }
  void SetKeepPaperUnits(const int& value) override { m_KeepPaperUnits = value; }
  bool GetApplyFilterToLayersToolbar() const override { return m_ApplyFilterToLayersToolbar != 0; }
  void SetApplyFilterToLayersToolbar(const bool& value) override
  {
    m_ApplyFilterToLayersToolbar = value ? 1 : 0;
  }
  CVyString GetDrawingProperties() const override { return CVyString(m_DrawingProperties); }
  void SetDrawingProperties(const CVyString& value) override { m_DrawingProperties = value.toQString(); }
  bool GetAutoSaveOnSwitchingWorksapces() const override { return m_AutoSaveOnSwitchingWorksapces != 0; }
  // The override ties this spelling to the base class's virtual method, so renaming it here alone
  // would not compile.
  void SetAutoSaveOnSwitchingWorksapces(const bool& value) override
  {
    m_AutoSaveOnSwitchingWorksapces = value ? 1 : 0;
  }
  CVyString GetCmdLinePrompt() const override { return CVyString(m_CmdLinePrompt); }
  void SetCmdLinePrompt(const CVyString& value) override { m_CmdLinePrompt = value.toQString(); }

  // Called by the preferences container alone.
  void Load(CVySettingsImpl* settings);
  void Save(CVySettingsImpl* settings);
  // Has no effect; a value that was set is already visible through its getter.
  void Apply() {}

  static const CVyString s_GroupName;

private:
  int m_KeyboardAccelerator = 0;
  int m_HyperlinkDisplayCursor = 1;
  int m_HyperlinkDisplayTooltip = 1;
  int m_SCMTimeValue = 250;
  QString m_ToggleLanguages;
  QString m_CmdLinePrompt;
  int m_UseFullPath = 0;
  // The one field that starts negative. Its getter returns the int itself, so -1, 0 and 1 stay
  // distinct; read like the flags, with != 0, both -1 and 1 would become true.
  int m_KeepPaperUnits = -1;
  int m_ApplyFilterToLayersToolbar = 0;
  QString m_DrawingProperties;
  int m_AutoSaveOnSwitchingWorksapces = 0;
};
