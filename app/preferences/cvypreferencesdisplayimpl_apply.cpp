// The display page's setters that act on the running application, and its Apply operations.
#include "preferences/cvypreferencesdisplayimpl.h"

#include "cvyutils.h"
#include "preferences/cvypreferenceshost.h"

namespace
{
CVyPreferencesHost& host() { return CVyPreferencesHost::Get(); }

void updateToolbars()
{
  if (host().HasMainWindow())
    host().UpdateToolbarsInternals();
}

void updateCommandWindow()
{
  if (host().HasMainWindow())
    host().UpdateCommandWindowPreferences();
}
} // namespace

void CVyPreferencesDisplayImpl::SetDisplayScrollBars(const bool& value)
{
  m_DisplayScrollBars = value ? 1 : 0;
  const int count = host().GetDocumentCount();
  for (int index = 0; index < count; ++index)
    host().ShowScrollBars(index, value);
}

void CVyPreferencesDisplayImpl::SetDisplayLayoutTabs(const bool& value)
{
  m_DisplayLayoutTabs = value ? 1 : 0;
  // The tabs of the windows and the status bar's layout buttons take turns; both stay hidden
  // while a block is open in the block editor.
  const bool blockEditor = !host().GetBlockEditorName().isEmpty();
  const int count = host().GetDocumentCount();
  for (int index = 0; index < count; ++index)
    host().ShowTabBar(index, value && !blockEditor);
  if (host().HasMainWindow())
    host().ShowLayoutButtons(!value && !blockEditor);
}

void CVyPreferencesDisplayImpl::SetUseLargeToolbarsButtons(const bool& value)
{
  if (value == (m_UseLargeToolbarsButtons != 0))
    return;
  m_UseLargeToolbarsButtons = value ? 1 : 0;
  SyncToolbarIconSize();
  updateToolbars();
}

void CVyPreferencesDisplayImpl::SetTextFont(const CVyString& value)
{
  if (value == CVyString(m_TextFont))
    return;
  m_TextFont = value.toQString();
  updateCommandWindow();
}

void CVyPreferencesDisplayImpl::SetTextFontSize(const int& value)
{
  if (value == m_TextFontSize)
    return;
  m_TextFontSize = value;
  updateCommandWindow();
}

void CVyPreferencesDisplayImpl::SetTextWinBackgrndColor(const unsigned int& value)
{
  if (static_cast<int>(value) == m_TextWinBackgrndColor)
    return;
  m_TextWinBackgrndColor = static_cast<int>(value);
  updateCommandWindow();
}

void CVyPreferencesDisplayImpl::SetTextWinTextColor(const unsigned int& value)
{
  if (static_cast<int>(value) == m_TextWinTextColor)
    return;
  m_TextWinTextColor = static_cast<int>(value);
  updateCommandWindow();
}

void CVyPreferencesDisplayImpl::Apply()
{
  SyncToolbarIconSize();
  updateToolbars();
  updateCommandWindow();
}

void CVyPreferencesDisplayImpl::SyncToolbarIconSize() const
{
  CVyUtils::SetToolbarsIconSize(m_UseLargeToolbarsButtons ? m_LargeToolbarsIconSize : m_SmallToolbarsIconSize);
}

void CVyPreferencesDisplayImpl::ApplyUseLargeToolbarsButtons()
{
  SyncToolbarIconSize();
  updateToolbars();
}

void CVyPreferencesDisplayImpl::ApplyLargeToolbarsIconSize()
{
  SyncToolbarIconSize();
  updateToolbars();
}

void CVyPreferencesDisplayImpl::ApplySmallToolbarsIconSize()
{
  SyncToolbarIconSize();
  updateToolbars();
}
