/*
 * Keeps the corner positions of a tablet window and of eight sections as text, a left and a right
 * string for each, which makes 2 + 8 * 2 = 18 values. Loading and saving pass the strings through
 * unchanged: they are not split into numbers or checked here. Both methods use one fixed group and
 * the same 18 keys. Code that needs coordinates has to parse the text itself and be ready for
 * malformed input from the store.
 */
#include "preferences/cvypreferencestabletimpl.h"

#include "preferences/cvypreferenceimplload.h"
#include "preferences/cvysettingsimpl.h"

// All 18 keys live under this name; changing it would make every saved position fall back to
// "0,0".
const CVyString CVyPreferencesTabletImpl::s_GroupName(L"preferences_tablet");

// Replaces all 18 fields, so positions set before the load and not saved are lost. The pairs are
// independent: a store that has only one side of a pair yields that side and "0,0" for the other.
void CVyPreferencesTabletImpl::Load(CVySettingsImpl* settings)
{
  // The fallback is "0,0" and not an empty string, so a value that was never saved still has two
  // parts around a comma. With both sides at the fallback, left and right are the same point.
  vyPreferenceImplLoad<QString>(CVyString(L"WindowLeft"), QStringLiteral("0,0"), m_WindowLeft, s_GroupName,
                                settings);
  vyPreferenceImplLoad<QString>(CVyString(L"WindowRight"), QStringLiteral("0,0"), m_WindowRight, s_GroupName,
                                settings);
  vyPreferenceImplLoad<QString>(CVyString(L"SectOneLeft"), QStringLiteral("0,0"), m_SectOneLeft, s_GroupName,
                                settings);
  vyPreferenceImplLoad<QString>(CVyString(L"SectOneRight"), QStringLiteral("0,0"), m_SectOneRight,
                                s_GroupName, settings);
  vyPreferenceImplLoad<QString>(CVyString(L"SectTwoLeft"), QStringLiteral("0,0"), m_SectTwoLeft, s_GroupName,
                                settings);
  vyPreferenceImplLoad<QString>(CVyString(L"SectTwoRight"), QStringLiteral("0,0"), m_SectTwoRight,
                                s_GroupName, settings);
  vyPreferenceImplLoad<QString>(CVyString(L"SectThreeLeft"), QStringLiteral("0,0"), m_SectThreeLeft,
                                s_GroupName, settings);
  vyPreferenceImplLoad<QString>(CVyString(L"SectThreeRight"), QStringLiteral("0,0"), m_SectThreeRight,
                                s_GroupName, settings);
  vyPreferenceImplLoad<QString>(CVyString(L"SectFourLeft"), QStringLiteral("0,0"), m_SectFourLeft,
                                s_GroupName, settings);
  vyPreferenceImplLoad<QString>(CVyString(L"SectFourRight"), QStringLiteral("0,0"), m_SectFourRight,
                                s_GroupName, settings);
  // The key names change pattern here, from One, Two, Three, Four to Fifth, Sixth, Seventh,
  // Eighth. These spellings are the stored names, so making them uniform would cut the link to
  // positions already saved.
  vyPreferenceImplLoad<QString>(CVyString(L"SectFifthLeft"), QStringLiteral("0,0"), m_SectFifthLeft,
                                s_GroupName, settings);
  vyPreferenceImplLoad<QString>(CVyString(L"SectFifthRight"), QStringLiteral("0,0"), m_SectFifthRight,
                                s_GroupName, settings);
  vyPreferenceImplLoad<QString>(CVyString(L"SectSixthLeft"), QStringLiteral("0,0"), m_SectSixthLeft,
                                s_GroupName, settings);
  vyPreferenceImplLoad<QString>(CVyString(L"SectSixthRight"), QStringLiteral("0,0"), m_SectSixthRight,
                                s_GroupName, settings);
  vyPreferenceImplLoad<QString>(CVyString(L"SectSeventhLeft"), QStringLiteral("0,0"), m_SectSeventhLeft,
                                s_GroupName, settings);
  vyPreferenceImplLoad<QString>(CVyString(L"SectSeventhRight"), QStringLiteral("0,0"), m_SectSeventhRight,
                                s_GroupName, settings);
  vyPreferenceImplLoad<QString>(CVyString(L"SectEighthLeft"), QStringLiteral("0,0"), m_SectEighthLeft,
                                s_GroupName, settings);
  vyPreferenceImplLoad<QString>(CVyString(L"SectEighthRight"), QStringLiteral("0,0"), m_SectEighthRight,
                                s_GroupName, settings);
}

// Writes every field that Load fills, including those still at "0,0", so after a first save the
// fallbacks are stored as ordinary values. A later change of a fallback in Load then has no effect
// on such a store.
void CVyPreferencesTabletImpl::Save(CVySettingsImpl* settings)
{
  // Returns before the first write when there is no store, so the fields stay as they are and the
  // caller is not told.
  if (!settings)
    return;
  settings->Write<QString>(s_GroupName, CVyString(L"WindowLeft"), m_WindowLeft);
  settings->Write<QString>(s_GroupName, CVyString(L"WindowRight"), m_WindowRight);
  settings->Write<QString>(s_GroupName, CVyString(L"SectOneLeft"), m_SectOneLeft);
  settings->Write<QString>(s_GroupName, CVyString(L"SectOneRight"), m_SectOneRight);
  settings->Write<QString>(s_GroupName, CVyString(L"SectTwoLeft"), m_SectTwoLeft);
  settings->Write<QString>(s_GroupName, CVyString(L"SectTwoRight"), m_SectTwoRight);
  settings->Write<QString>(s_GroupName, CVyString(L"SectThreeLeft"), m_SectThreeLeft);
  settings->Write<QString>(s_GroupName, CVyString(L"SectThreeRight"), m_SectThreeRight);
  settings->Write<QString>(s_GroupName, CVyString(L"SectFourLeft"), m_SectFourLeft);
  settings->Write<QString>(s_GroupName, CVyString(L"SectFourRight"), m_SectFourRight);
  // Must keep the same spelling as in Load, as must the keys after it; a mismatch would show up
  // only as a position returning to "0,0".
  settings->Write<QString>(s_GroupName, CVyString(L"SectFifthLeft"), m_SectFifthLeft);
  settings->Write<QString>(s_GroupName, CVyString(L"SectFifthRight"), m_SectFifthRight);
  settings->Write<QString>(s_GroupName, CVyString(L"SectSixthLeft"), m_SectSixthLeft);
  settings->Write<QString>(s_GroupName, CVyString(L"SectSixthRight"), m_SectSixthRight);
  settings->Write<QString>(s_GroupName, CVyString(L"SectSeventhLeft"), m_SectSeventhLeft);
  settings->Write<QString>(s_GroupName, CVyString(L"SectSeventhRight"), m_SectSeventhRight);
  settings->Write<QString>(s_GroupName, CVyString(L"SectEighthLeft"), m_SectEighthLeft);
  settings->Write<QString>(s_GroupName, CVyString(L"SectEighthRight"), m_SectEighthRight);
}
