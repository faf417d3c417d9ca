/*
 * Carries the user page's values between member fields and one fixed group of a settings store.
 * Two of them are lists kept as a single string, one separated by commas and one by semicolons,
 * and they are neither split nor checked here. Load supplies the defaults and Save writes back the
 * same set of keys.
 */
#include "preferences/cvypreferencesuserimpl.h"

#include "preferences/cvypreferenceimplload.h"
#include "preferences/cvysettingsimpl.h"

const CVyString CVyPreferencesUserImpl::s_GroupName(L"preferences_user");

// Defaults exist only here. Once Save has run, they are stored like chosen values, so changing a
// default later does not reach a store that was already saved.
void CVyPreferencesUserImpl::Load(CVySettingsImpl* settings)
{
  m_KeyboardAccelerator = VyPreferenceValue<int>(settings, s_GroupName, L"KeyboardAccelerator", 0);
  m_HyperlinkDisplayCursor = VyPreferenceValue<int>(settings, s_GroupName, L"HyperlinkDisplayCursor", 1);
  m_HyperlinkDisplayTooltip = VyPreferenceValue<int>(settings, s_GroupName, L"HyperlinkDisplayTooltip", 1);
  m_SCMTimeValue = VyPreferenceValue<int>(settings, s_GroupName, L"SCMTimeValue", 250);
  // The default lists the 23 numbers from 0 to 22. A saved list wins as a whole, so a number added
  // to this default does not appear for users who have one stored.
  vyPreferenceImplLoad<QString>(CVyString(L"ToggleLanguages"),
                                QStringLiteral("0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22"),
                                m_ToggleLanguages, s_GroupName, settings);
  vyPreferenceImplLoad<QString>(CVyString(L"CmdLinePrompt"), QString(), m_CmdLinePrompt, s_GroupName,
                                settings);
  m_UseFullPath = VyPreferenceValue<int>(settings, s_GroupName, L"UseFullPath", 0);
  // The fallback is -1, which differs from both 0 and 1. A plain test for non-zero would treat it
  // as on.
  m_KeepPaperUnits = VyPreferenceValue<int>(settings, s_GroupName, L"KeepPaperUnits", -1);
  m_ApplyFilterToLayersToolbar =
    VyPreferenceValue<int>(settings, s_GroupName, L"ApplyFilterToLayersToolbar", 0);
  // The literal pieces join into one string of 35 names. Each piece but the last must end with a
  // semicolon: without the one after Cost, the list would contain CostMakeOrBuy as a single name.
  vyPreferenceImplLoad<QString>(
    CVyString(L"DrawingProperties"),
    QStringLiteral("Description;PartNo;Number;Revision;Material;Weight;Finish;StockSize;UnitOfMeasure;Cost;"
                   "MakeOrBuy;LeadTime;CheckedBy;CheckedDate;DrawnBy;DrawnDate;EngineeringApproval;"
                   "EngAppDate;ManufacturingApproval;MfgAppDate;QAApproval;QAAppDate;Vendor;VendorNo;Client;"
                   "Project;Status;DateCompleted;CompanyName;Department;Division;Group;Author;Owner;Source"),
    m_DrawingProperties, s_GroupName, settings);
  m_AutoSaveOnSwitchingWorksapces =
    VyPreferenceValue<int>(settings, s_GroupName, L"AutoSaveOnSwitchingWorksapces", 0);
}

// Writes the lists as whole strings, replacing what was stored rather than merging with it.
void CVyPreferencesUserImpl::Save(CVySettingsImpl* settings)
{
  if (!settings)
    return;
  settings->Write<int>(s_GroupName, CVyString(L"KeyboardAccelerator"), m_KeyboardAccelerator);
  settings->Write<int>(s_GroupName, CVyString(L"HyperlinkDisplayCursor"), m_HyperlinkDisplayCursor);
  settings->Write<int>(s_GroupName, CVyString(L"HyperlinkDisplayTooltip"), m_HyperlinkDisplayTooltip);
  settings->Write<int>(s_GroupName, CVyString(L"SCMTimeValue"), m_SCMTimeValue);
  settings->Write<QString>(s_GroupName, CVyString(L"ToggleLanguages"), m_ToggleLanguages);
  settings->Write<QString>(s_GroupName, CVyString(L"CmdLinePrompt"), m_CmdLinePrompt);
  settings->Write<int>(s_GroupName, CVyString(L"UseFullPath"), m_UseFullPath);
  settings->Write<int>(s_GroupName, CVyString(L"KeepPaperUnits"), m_KeepPaperUnits);
  settings->Write<int>(s_GroupName, CVyString(L"ApplyFilterToLayersToolbar"), m_ApplyFilterToLayersToolbar);
  settings->Write<QString>(s_GroupName, CVyString(L"DrawingProperties"), m_DrawingProperties);
  // The key is spelled exactly as in Load. A change on one side only would make the saved value
  // return as 0.
  settings->Write<int>(s_GroupName, CVyString(L"AutoSaveOnSwitchingWorksapces"),
                       m_AutoSaveOnSwitchingWorksapces);
}
