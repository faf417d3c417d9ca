/*
 * Keeps the values of the system page in memory and serves them through the getters and setters of
 * the CVyPreferencesSystem interface. Load fills the fields from a settings store, the inline
 * setters change nothing but those fields, and Save hands values back to a store, so a value that
 * was set but not saved is gone with the object. On/off values are held as int and texts as
 * QString, and both are converted at the interface to bool and CVyString. The top-level window
 * mode stands apart, with no field here and its own set of record names.
 */
#pragma once

#include <QString>

#include <cstdint>

#include "cvypreferences.h"
#include "cvystring.h"

// The forward declaration is enough because only pointers to the store appear below; an inline
// body that called into it would need the full type.
class CVySettingsImpl;

// The system page: start-up dialog, warnings, help, support paths, scale list, array limit, update
// feed, the cap of the command output and the top-level window mode. Three values are read but
// never saved (performance monitor, default file location, 3D mouse).
// Settings group "preferences_system"; a key missing from the settings takes its default on Load.
class CVyPreferencesSystemImpl : public CVyPreferencesSystem
{
public:
  CVyPreferencesSystemImpl() = default;
  // The override proves that the base destructor is virtual, so deleting the page through a base
  // pointer also releases its QString members.
  ~CVyPreferencesSystemImpl() override = default;

  // Any nonzero number counts as true, here and in the other flag getters, while the setters store
  // just 1 or 0: a field holding 2 reads as true, and setting true again turns it into 1.
  bool GetDisplayOLEScale() const override { return m_DisplayOLEScale != 0; }
  void SetDisplayOLEScale(const bool& value) override { m_DisplayOLEScale = value ? 1 : 0; }
  bool GetStoreSQLIndex() const override { return m_StoreSQLIndex != 0; }
  void SetStoreSQLIndex(const bool& value) override { m_StoreSQLIndex = value ? 1 : 0; }
  bool GetTablesReadOnly() const override { return m_TablesReadOnly != 0; }
  void SetTablesReadOnly(const bool& value) override { m_TablesReadOnly = value ? 1 : 0; }
  bool GetEnableStartupDialog() const override { return m_EnableStartupDialog != 0; }
  void SetEnableStartupDialog(const bool& value) override { m_EnableStartupDialog = value ? 1 : 0; }
  bool GetBeepOnError() const override { return m_BeepOnError != 0; }
  void SetBeepOnError(const bool& value) override { m_BeepOnError = value ? 1 : 0; }
  bool GetShowWarningMessages() const override { return m_ShowWarningMessages != 0; }
  void SetShowWarningMessages(const bool& value) override { m_ShowWarningMessages = value ? 1 : 0; }
  CVyString GetHelpFileName() const override { return CVyString(m_HelpFileName); }
  void SetHelpFileName(const CVyString& value) override { m_HelpFileName = value.toQString(); }
  bool GetWebHelpEnable() const override { return m_WebHelpEnable != 0; }
  void SetWebHelpEnable(const bool& value) override { m_WebHelpEnable = value ? 1 : 0; }
  bool GetUsePerformanceMonitor() const override { return m_UsePerformanceMonitor != 0; }
  // The new value lasts until the next Load or the end of the object, since Save leaves this one
  // out.
  void SetUsePerformanceMonitor(const bool& value) override { m_UsePerformanceMonitor = value ? 1 : 0; }
  bool GetCheckBackBufferIssues() const override { return m_CheckBackBufferIssues != 0; }
  void SetCheckBackBufferIssues(const bool& value) override { m_CheckBackBufferIssues = value ? 1 : 0; }
  bool GetCheckForUpdates() const override { return m_CheckForUpdates != 0; }
  void SetCheckForUpdates(const bool& value) override { m_CheckForUpdates = value ? 1 : 0; }
  CVyString GetAdditionalSupportPaths() const override { return CVyString(m_AdditionalSupportPaths); }
  // Replaces the whole text; to add a path, a caller has to get the current text, extend it and
  // set the result.
  void SetAdditionalSupportPaths(const CVyString& value) override
  {
    m_AdditionalSupportPaths = value.toQString();
  }
  // Stays an int on both sides, so numbers other than 0 and 1 come back unchanged, which a flag
  // getter would reduce to true.
  int GetUseDefaultFileLocationSetting() const override { return m_UseDefaultFileLocationSetting; }
  bool GetLoadMFCUI() const override { return m_LoadMFCUI != 0; }
  void SetLoadMFCUI(const bool& value) override { m_LoadMFCUI = value ? 1 : 0; }
  // Kept in the fixed profile ("mac_ui"), not in this page's group; a new value takes effect once
  // the fixed profile has been saved.
  bool GetTopLevelMode() const override;
  // No field of this class backs the mode, so this pair cannot be a plain read and assignment like
  // its neighbours.
  void SetTopLevelMode(const bool& value) override;
  bool Get3DMousePlugged() const override { return m_3DMousePlugged != 0; }
  void Set3DMousePlugged(const bool& value) override { m_3DMousePlugged = value ? 1 : 0; }
  bool GetPrintDialogQuickPreview() const override { return m_PrintDialogQuickPreview != 0; }
  void SetPrintDialogQuickPreview(const bool& value) override { m_PrintDialogQuickPreview = value ? 1 : 0; }
  CVyString GetScaleListFileName() const override { return CVyString(m_ScaleListFileName); }
  void SetScaleListFileName(const CVyString& value) override { m_ScaleListFileName = value.toQString(); }
  bool GetScaleListIsMetric() const override { return m_ScaleListIsMetric != 0; }
  // Independent of the scale list's file name: setting either one leaves the other as it was.
  void SetScaleListIsMetric(const bool& value) override { m_ScaleListIsMetric = value ? 1 : 0; }
  bool GetScaleListRstDlgUseSystem() const override { return m_ScaleListRstDlgUseSystem != 0; }
  void SetScaleListRstDlgUseSystem(const bool& value) override { m_ScaleListRstDlgUseSystem = value ? 1 : 0; }
  int GetOutputMaxLineCount() const override { return m_OutputMaxLineCount; }
  void SetOutputMaxLineCount(const int& value) override;
  int GetMaxArray() const override { return m_MaxArray; }
  // No range check here: zero or a negative number is stored and returned as given, so code that
  // uses the limit has to cope with it.
  void SetMaxArray(const int& value) override { m_MaxArray = value; }
  int GetXNotifyTime() const override { return m_XNotifyTime; }
  void SetXNotifyTime(const int& value) override { m_XNotifyTime = value; }
  bool GetAppCastEnabled() const override { return m_AppCastEnabled != 0; }
  void SetAppCastEnabled(const bool& value) override { m_AppCastEnabled = value ? 1 : 0; }
  bool GetAppCastShowDialog() const override { return m_AppCastShowDialog != 0; }
  void SetAppCastShowDialog(const bool& value) override { m_AppCastShowDialog = value ? 1 : 0; }
  bool GetReportMissingXRefsEnabled() const override { return m_ReportMissingXRefsEnabled != 0; }
  void SetReportMissingXRefsEnabled(const bool& value) override
  {
    m_ReportMissingXRefsEnabled = value ? 1 : 0;
  }
  int GetSavedSystemLanguage() const override { return m_SavedSystemLanguage; }
  void SetSavedSystemLanguage(const int& value) override { m_SavedSystemLanguage = value; }
  void SetUseDefaultFileLocationSetting(const int& value) override
  {
    m_UseDefaultFileLocationSetting = value;
  }

  // Called by the preferences container alone.
  void Load(CVySettingsImpl* settings);
  void Save(CVySettingsImpl* settings);
  // Empty because the inline setters have already put their values in the fields, where the
  // getters find them at once.
  void Apply() {}

  // One object shared by all instances; not being inline, it needs its definition in exactly one
  // source file.
  static const CVyString s_GroupName;
  // The five names of the top-level window mode's record.
  struct TopLevelMode_Strings
  {
    CVyString group;
    CVyString key;
    CVyString nextKey;
    CVyString pageGroup;
    CVyString oldKey;
    // Having its own constructor, the struct is no aggregate and cannot be filled from a braced
    // list of five texts.
    TopLevelMode_Strings();
  };

private:
  // These initial values are what the getters answer until Load or a setter replaces them: a new
  // object gives true for GetDisplayOLEScale (1 != 0) and false for GetTablesReadOnly (0 != 0).
  int m_DisplayOLEScale = 1;
  int m_StoreSQLIndex = 1;
  int m_TablesReadOnly = 0;
  int m_EnableStartupDialog = 0;
  int m_BeepOnError = 0;
  int m_ShowWarningMessages = 0;
  QString m_HelpFileName;
  int m_WebHelpEnable = 0;
  int m_UsePerformanceMonitor = 0;
  int m_CheckBackBufferIssues = 1;
  int m_CheckForUpdates = 1;
  QString m_AdditionalSupportPaths;
  int m_LoadMFCUI = 0;
  int m_SavedSystemLanguage = 0;
  int m_UseDefaultFileLocationSetting = 0;
  int m_3DMousePlugged = 0;
  int m_PrintDialogQuickPreview = 0;
  QString m_ScaleListFileName;
  int m_ScaleListIsMetric = 1;
  int m_ScaleListRstDlgUseSystem = 0;
  int m_OutputMaxLineCount = 100;
  int m_MaxArray = 100000;
  int m_AppCastEnabled = 1;
  int m_AppCastShowDialog = 1;
  int m_ReportMissingXRefsEnabled = 1;
  int m_XNotifyTime = 5;
};
