/*
 * Copies the system page's values between member fields and the fixed group of a settings store.
 * Loading fills the fields directly and acts on nothing else; saving writes fields back under the
 * same keys. The same class also has values that reach outside this group: its top-level window
 * mode lives in the fixed profile, and the setter for the output line count also changes open
 * documents. Both depend on what is done here, the first on the group name and the second on the
 * stored count.
 */
#include "preferences/cvypreferencessystemimpl.h"

#include "preferences/cvypreferenceimplload.h"
#include "preferences/cvysettingsimpl.h"

// GetTopLevelMode also looks in this group for the older TopLevelMode key before moving it to the
// fixed profile. Renaming the group would lose both the saved page values and that move.
const CVyString CVyPreferencesSystemImpl::s_GroupName(L"preferences_system");

// Fields are assigned directly, not through setters, so a load has no side effects on open
// documents. Each call names its own fallback, and nothing in this method limits the range of what
// was stored.
void CVyPreferencesSystemImpl::Load(CVySettingsImpl* settings)
{
  m_DisplayOLEScale = VyPreferenceValue<int>(settings, s_GroupName, L"DisplayOLEScale", 1);
  m_StoreSQLIndex = VyPreferenceValue<int>(settings, s_GroupName, L"StoreSQLIndex", 1);
  m_TablesReadOnly = VyPreferenceValue<int>(settings, s_GroupName, L"TablesReadOnly", 0);
  m_EnableStartupDialog = VyPreferenceValue<int>(settings, s_GroupName, L"EnableStartupDialog", 0);
  m_BeepOnError = VyPreferenceValue<int>(settings, s_GroupName, L"BeepOnError", 0);
  m_ShowWarningMessages = VyPreferenceValue<int>(settings, s_GroupName, L"ShowWarningMessages", 0);
  // The fallback is a null QString, for which isEmpty() is true, so code using this name has to
  // allow for an empty one.
  vyPreferenceImplLoad<QString>(CVyString(L"HelpFileName"), QString(), m_HelpFileName, s_GroupName, settings);
  m_WebHelpEnable = VyPreferenceValue<int>(settings, s_GroupName, L"WebHelpEnable", 0);
  m_UsePerformanceMonitor = VyPreferenceValue<int>(settings, s_GroupName, L"UsePerformanceMonitor", 0);
  m_CheckBackBufferIssues = VyPreferenceValue<int>(settings, s_GroupName, L"CheckBackBufferIssues", 1);
  m_CheckForUpdates = VyPreferenceValue<int>(settings, s_GroupName, L"CheckForUpdates", 1);
  vyPreferenceImplLoad<QString>(CVyString(L"AdditionalSupportPaths"), QString(), m_AdditionalSupportPaths,
                                s_GroupName, settings);
  m_LoadMFCUI = VyPreferenceValue<int>(settings, s_GroupName, L"LoadMFCUI", 0);
  m_SavedSystemLanguage = VyPreferenceValue<int>(settings, s_GroupName, L"SavedSystemLanguage", 0);
  m_UseDefaultFileLocationSetting =
    VyPreferenceValue<int>(settings, s_GroupName, L"UseDefaultFileLocationSetting", 0);
  m_3DMousePlugged = VyPreferenceValue<int>(settings, s_GroupName, L"3DMousePlugged", 0);
  m_PrintDialogQuickPreview = VyPreferenceValue<int>(settings, s_GroupName, L"PrintDialogQuickPreview", 0);
  vyPreferenceImplLoad<QString>(CVyString(L"ScaleListFileName"), QString(), m_ScaleListFileName, s_GroupName,
                                settings);
  m_ScaleListIsMetric = VyPreferenceValue<int>(settings, s_GroupName, L"ScaleListIsMetric", 1);
  m_ScaleListRstDlgUseSystem = VyPreferenceValue<int>(settings, s_GroupName, L"ScaleListRstDlgUseSystem", 0);
  // Sets the field only; SetOutputMaxLineCount is what passes the limit to the open output
  // documents. There it becomes QTextDocument's maximum block count: with 100, adding a 101st
  // block drops the oldest one, while 0 or a negative number means no limit.
  m_OutputMaxLineCount = VyPreferenceValue<int>(settings, s_GroupName, L"OutputMaxLineCount", 100);
  // The stored number is taken as it is, so code that relies on this limit must itself cope with
  // zero or a negative value.
  m_MaxArray = VyPreferenceValue<int>(settings, s_GroupName, L"MaxArray", 100000);
  m_AppCastEnabled = VyPreferenceValue<int>(settings, s_GroupName, L"AppCastEnabled", 1);
  m_AppCastShowDialog = VyPreferenceValue<int>(settings, s_GroupName, L"AppCastShowDialog", 1);
  m_ReportMissingXRefsEnabled =
    VyPreferenceValue<int>(settings, s_GroupName, L"ReportMissingXRefsEnabled", 1);
  m_XNotifyTime = VyPreferenceValue<int>(settings, s_GroupName, L"XNotifyTime", 5);
}

// Writes into the store it is given and leaves finishing the save to the caller. The top-level
// window mode is not written here: GetTopLevelMode removes its old key from this group, and
// writing it again would bring the old entry back.
void CVyPreferencesSystemImpl::Save(CVySettingsImpl* settings)
{
  // Null is accepted and skipped, so nothing is written and no failure is reported.
  if (!settings)
    return;
  settings->Write<int>(s_GroupName, CVyString(L"DisplayOLEScale"), m_DisplayOLEScale);
  settings->Write<int>(s_GroupName, CVyString(L"StoreSQLIndex"), m_StoreSQLIndex);
  settings->Write<int>(s_GroupName, CVyString(L"TablesReadOnly"), m_TablesReadOnly);
  settings->Write<int>(s_GroupName, CVyString(L"EnableStartupDialog"), m_EnableStartupDialog);
  settings->Write<int>(s_GroupName, CVyString(L"BeepOnError"), m_BeepOnError);
  settings->Write<int>(s_GroupName, CVyString(L"ShowWarningMessages"), m_ShowWarningMessages);
  settings->Write<QString>(s_GroupName, CVyString(L"HelpFileName"), m_HelpFileName);
  settings->Write<int>(s_GroupName, CVyString(L"WebHelpEnable"), m_WebHelpEnable);
  settings->Write<int>(s_GroupName, CVyString(L"CheckBackBufferIssues"), m_CheckBackBufferIssues);
  settings->Write<int>(s_GroupName, CVyString(L"CheckForUpdates"), m_CheckForUpdates);
  settings->Write<QString>(s_GroupName, CVyString(L"AdditionalSupportPaths"), m_AdditionalSupportPaths);
  settings->Write<int>(s_GroupName, CVyString(L"LoadMFCUI"), m_LoadMFCUI);
  settings->Write<int>(s_GroupName, CVyString(L"SavedSystemLanguage"), m_SavedSystemLanguage);
  settings->Write<int>(s_GroupName, CVyString(L"PrintDialogQuickPreview"), m_PrintDialogQuickPreview);
  settings->Write<QString>(s_GroupName, CVyString(L"ScaleListFileName"), m_ScaleListFileName);
  settings->Write<int>(s_GroupName, CVyString(L"ScaleListIsMetric"), m_ScaleListIsMetric);
  settings->Write<int>(s_GroupName, CVyString(L"ScaleListRstDlgUseSystem"), m_ScaleListRstDlgUseSystem);
  // Writes the field as last loaded or set. SetOutputMaxLineCount does not save by itself, so a
  // new limit reaches the store only through this line.
  settings->Write<int>(s_GroupName, CVyString(L"OutputMaxLineCount"), m_OutputMaxLineCount);
  settings->Write<int>(s_GroupName, CVyString(L"MaxArray"), m_MaxArray);
  settings->Write<int>(s_GroupName, CVyString(L"AppCastEnabled"), m_AppCastEnabled);
  settings->Write<int>(s_GroupName, CVyString(L"AppCastShowDialog"), m_AppCastShowDialog);
  settings->Write<int>(s_GroupName, CVyString(L"ReportMissingXRefsEnabled"), m_ReportMissingXRefsEnabled);
  settings->Write<int>(s_GroupName, CVyString(L"XNotifyTime"), m_XNotifyTime);
}
