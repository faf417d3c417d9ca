#include "preferences/cvypreferencesdisplayimpl.h"

#include "preferences/cvypreferenceimplload.h"
#include "preferences/cvysettingsimpl.h"

const CVyString CVyPreferencesDisplayImpl::s_GroupName(L"preferences_display");

void CVyPreferencesDisplayImpl::Load(CVySettingsImpl* settings)
{
  m_LayoutDisplayMargins = VyPreferenceValue<int>(settings, s_GroupName, L"LayoutDisplayMargins", 1);
  m_LayoutDisplayPaper = VyPreferenceValue<int>(settings, s_GroupName, L"LayoutDisplayPaper", 1);
  m_LayoutDisplayPaperShadow = VyPreferenceValue<int>(settings, s_GroupName, L"LayoutDisplayPaperShadow", 1);
  m_LayoutShowPlotSetup = VyPreferenceValue<int>(settings, s_GroupName, L"LayoutShowPlotSetup", 1);
  m_LayoutCreateViewport = VyPreferenceValue<int>(settings, s_GroupName, L"LayoutCreateViewport", 1);
  m_DisplayScrollBars = VyPreferenceValue<int>(settings, s_GroupName, L"DisplayScrollBars", 0);
  m_DisplayLayoutTabs = VyPreferenceValue<int>(settings, s_GroupName, L"DisplayLayoutTabs", 1);
  m_DisplayScreenMenu = VyPreferenceValue<int>(settings, s_GroupName, L"DisplayScreenMenu", 0);
  m_DisplayPaletteHideDelay = VyPreferenceValue<int>(settings, s_GroupName, L"DisplayPaletteHideDelay", 800);
  m_DisplayPaletteShowDelay = VyPreferenceValue<int>(settings, s_GroupName, L"DisplayPaletteShowDelay", 300);
  m_TrueColorImages = VyPreferenceValue<int>(settings, s_GroupName, L"TrueColorImages", 0);
  m_LineTypeShowDetails = VyPreferenceValue<int>(settings, s_GroupName, L"LineTypeShowDetails", 0);
  m_PropertiesWindowDisplayMode =
    VyPreferenceValue<int>(settings, s_GroupName, L"PropertiesWindowDisplayMode", 1);
  m_ColorComboBoxSortMode = VyPreferenceValue<int>(settings, s_GroupName, L"ColorComboBoxSortMode", 0);
  m_OptionsToolbarMode = VyPreferenceValue<int>(settings, s_GroupName, L"OptionsToolbarMode", 0);
  m_DisplayOptionToolbar = VyPreferenceValue<int>(settings, s_GroupName, L"DisplayOptionToolbar", 0);
  m_StyleMode = VyPreferenceValue<int>(settings, s_GroupName, L"StyleMode", 0);
  m_PaletteIcons = VyPreferenceValue<bool>(settings, s_GroupName, L"PaletteIcons", true);
  m_DockedVisibleLines = VyPreferenceValue<int>(settings, s_GroupName, L"DockedVisibleLines", 0);
  m_TextFontStyle = VyPreferenceValue<int>(settings, s_GroupName, L"TextFontStyle", 0);
  m_TextFontSize = VyPreferenceValue<int>(settings, s_GroupName, L"TextFontSize", 10);
  m_HistoryLines = VyPreferenceValue<int>(settings, s_GroupName, L"HistoryLines", 400);
  m_TextWinBackgrndColor = VyPreferenceValue<int>(settings, s_GroupName, L"TextWinBackgrndColor", 0xFFFFFF);
  m_TextWinTextColor = VyPreferenceValue<int>(settings, s_GroupName, L"TextWinTextColor", 0x000000);
  vyPreferenceImplLoad<QString>(CVyString(L"TextFont"), QStringLiteral("Courier"), m_TextFont, s_GroupName,
                                settings);
  m_UseLargeToolbarsButtons = VyPreferenceValue<int>(settings, s_GroupName, L"UseLargeToolbarsButtons", 0);
  m_LargeToolbarsIconSize = VyPreferenceValue<int>(settings, s_GroupName, L"LargeToolbarsIconSize", 24);
  m_SmallToolbarsIconSize = VyPreferenceValue<int>(settings, s_GroupName, L"SmallToolbarsIconSize", 20);
  SyncToolbarIconSize();
  m_LargeRibbonBigButtonIconSize =
    VyPreferenceValue<int>(settings, s_GroupName, L"LargeRibbonBigButtonIconSize", 32);
  m_SmallRibbonBigButtonIconSize =
    VyPreferenceValue<int>(settings, s_GroupName, L"SmallRibbonBigButtonIconSize", 32);
  m_LargeRibbonSmallButtonIconSize =
    VyPreferenceValue<int>(settings, s_GroupName, L"LargeRibbonSmallButtonIconSize", 24);
  m_SmallRibbonSmallButtonIconSize =
    VyPreferenceValue<int>(settings, s_GroupName, L"SmallRibbonSmallButtonIconSize", 20);
  m_RibbonCustomizeButtonVisible =
    VyPreferenceValue<int>(settings, s_GroupName, L"RibbonCustomizeButtonVisible", 1);
  m_RibbonDisplayMode = VyPreferenceValue<int>(settings, s_GroupName, L"RibbonDisplayMode", 0);
  m_RibbonMinimizedMode = VyPreferenceValue<int>(settings, s_GroupName, L"RibbonMinimizedMode", 0);
  m_RibbonWorkspaceVisible = VyPreferenceValue<int>(settings, s_GroupName, L"RibbonWorkspaceVisible", 1);
  m_GraphicsWinModelBackgrndColor =
    VyPreferenceValue<int>(settings, s_GroupName, L"GraphicsWinModelBackgrndColor", 0x000000);
  m_ModelCrosshairColor = VyPreferenceValue<int>(settings, s_GroupName, L"ModelCrosshairColor", 0xFFFFFF);
  m_GraphicsWinLayoutBackgrndColor =
    VyPreferenceValue<int>(settings, s_GroupName, L"GraphicsWinLayoutBackgrndColor", 0xFFFFFF);
  m_LayoutCrosshairColor = VyPreferenceValue<int>(settings, s_GroupName, L"LayoutCrosshairColor", 0x000000);
  m_AutoTrackingVecColor = VyPreferenceValue<int>(settings, s_GroupName, L"AutoTrackingVecColor", 0xFFFFFF);
  m_LayoutAutoTrackingVecColor =
    VyPreferenceValue<int>(settings, s_GroupName, L"LayoutAutoTrackingVecColor", 0x000000);
  m_RefeditBackgrndColor = VyPreferenceValue<int>(settings, s_GroupName, L"RefeditBackgrndColor", 0x5B5B5B);
  m_BEditBackgrndColor = VyPreferenceValue<int>(settings, s_GroupName, L"BEditBackgrndColor", 0x838383);
  m_CrosshairTintMode = VyPreferenceValue<int>(settings, s_GroupName, L"CrosshairTintMode", 1);
  m_CrosshairXAxisColor = VyPreferenceValue<int>(settings, s_GroupName, L"CrosshairXAxisColor", 0x0000FF);
  m_CrosshairYAxisColor = VyPreferenceValue<int>(settings, s_GroupName, L"CrosshairYAxisColor", 0x00FF00);
  m_CrosshairZAxisColor = VyPreferenceValue<int>(settings, s_GroupName, L"CrosshairZAxisColor", 0xFF0000);
  m_DynamicHighlightColor = VyPreferenceValue<int>(settings, s_GroupName, L"DynamicHighlightColor", 0x0080FF);
  m_SelectedEntityColor = VyPreferenceValue<int>(settings, s_GroupName, L"SelectedEntityColor", 0xFFA952);
  m_QuickInputBkgColor = VyPreferenceValue<int>(settings, s_GroupName, L"QuickInputBkgColor", 0x999999);
  m_QuickInputBorderColor = VyPreferenceValue<int>(settings, s_GroupName, L"QuickInputBorderColor", 0x000000);
  m_QuickInputTextColor = VyPreferenceValue<int>(settings, s_GroupName, L"QuickInputTextColor", 0x000000);
  m_QuickInputDimLinesColor =
    VyPreferenceValue<int>(settings, s_GroupName, L"QuickInputDimLinesColor", 0x999999);
  m_3DSnapMarkerColor = VyPreferenceValue<int>(settings, s_GroupName, L"3DSnapMarkerColor", 0xFFFF00);
  m_CLExtensionConstantWithViewport =
    VyPreferenceValue<int>(settings, s_GroupName, L"CLExtensionConstantWithViewport", 1);
  m_EntitySelectionHighlightOpacity =
    VyPreferenceValue<double>(settings, s_GroupName, L"EntitySelectionHighlightOpacity", 0.8);
  m_EntitySelectionHighlightThickness =
    VyPreferenceValue<double>(settings, s_GroupName, L"EntitySelectionHighlightThickness", 4.0);
  m_UseDashedEntitySelection = VyPreferenceValue<int>(settings, s_GroupName, L"UseDashedEntitySelection", 0);
  m_GripAlpha = VyPreferenceValue<int>(settings, s_GroupName, L"GripAlpha", 255);
  m_AngBaseTrackerActivationValue =
    VyPreferenceValue<bool>(settings, s_GroupName, L"AngBaseTrackerActivationValue", true);
}

void CVyPreferencesDisplayImpl::Save(CVySettingsImpl* settings)
{
  if (!settings)
    return;
  settings->Write<int>(s_GroupName, CVyString(L"LayoutDisplayMargins"), m_LayoutDisplayMargins);
  settings->Write<int>(s_GroupName, CVyString(L"LayoutDisplayPaper"), m_LayoutDisplayPaper);
  settings->Write<int>(s_GroupName, CVyString(L"LayoutDisplayPaperShadow"), m_LayoutDisplayPaperShadow);
  settings->Write<int>(s_GroupName, CVyString(L"LayoutShowPlotSetup"), m_LayoutShowPlotSetup);
  settings->Write<int>(s_GroupName, CVyString(L"LayoutCreateViewport"), m_LayoutCreateViewport);
  settings->Write<int>(s_GroupName, CVyString(L"DisplayScrollBars"), m_DisplayScrollBars);
  settings->Write<int>(s_GroupName, CVyString(L"DisplayLayoutTabs"), m_DisplayLayoutTabs);
  settings->Write<int>(s_GroupName, CVyString(L"DisplayScreenMenu"), m_DisplayScreenMenu);
  settings->Write<int>(s_GroupName, CVyString(L"DisplayPaletteHideDelay"), m_DisplayPaletteHideDelay);
  settings->Write<int>(s_GroupName, CVyString(L"DisplayPaletteShowDelay"), m_DisplayPaletteShowDelay);
  settings->Write<int>(s_GroupName, CVyString(L"TrueColorImages"), m_TrueColorImages);
  settings->Write<int>(s_GroupName, CVyString(L"LineTypeShowDetails"), m_LineTypeShowDetails);
  settings->Write<int>(s_GroupName, CVyString(L"PropertiesWindowDisplayMode"), m_PropertiesWindowDisplayMode);
  settings->Write<int>(s_GroupName, CVyString(L"ColorComboBoxSortMode"), m_ColorComboBoxSortMode);
  settings->Write<int>(s_GroupName, CVyString(L"OptionsToolbarMode"), m_OptionsToolbarMode);
  settings->Write<int>(s_GroupName, CVyString(L"DisplayOptionToolbar"), m_DisplayOptionToolbar);
  settings->Write<int>(s_GroupName, CVyString(L"StyleMode"), m_StyleMode);
  settings->Write<bool>(s_GroupName, CVyString(L"PaletteIcons"), m_PaletteIcons);
  settings->Write<int>(s_GroupName, CVyString(L"DockedVisibleLines"), m_DockedVisibleLines);
  settings->Write<int>(s_GroupName, CVyString(L"TextFontStyle"), m_TextFontStyle);
  settings->Write<int>(s_GroupName, CVyString(L"TextFontSize"), m_TextFontSize);
  settings->Write<int>(s_GroupName, CVyString(L"HistoryLines"), m_HistoryLines);
  settings->Write<int>(s_GroupName, CVyString(L"TextWinBackgrndColor"), m_TextWinBackgrndColor);
  settings->Write<int>(s_GroupName, CVyString(L"TextWinTextColor"), m_TextWinTextColor);
  settings->Write<QString>(s_GroupName, CVyString(L"TextFont"), m_TextFont);
  settings->Write<int>(s_GroupName, CVyString(L"UseLargeToolbarsButtons"), m_UseLargeToolbarsButtons);
  settings->Write<int>(s_GroupName, CVyString(L"LargeToolbarsIconSize"), m_LargeToolbarsIconSize);
  settings->Write<int>(s_GroupName, CVyString(L"SmallToolbarsIconSize"), m_SmallToolbarsIconSize);
  settings->Write<int>(s_GroupName, CVyString(L"LargeRibbonBigButtonIconSize"),
                       m_LargeRibbonBigButtonIconSize);
  settings->Write<int>(s_GroupName, CVyString(L"SmallRibbonBigButtonIconSize"),
                       m_SmallRibbonBigButtonIconSize);
  settings->Write<int>(s_GroupName, CVyString(L"LargeRibbonSmallButtonIconSize"),
                       m_LargeRibbonSmallButtonIconSize);
  settings->Write<int>(s_GroupName, CVyString(L"SmallRibbonSmallButtonIconSize"),
                       m_SmallRibbonSmallButtonIconSize);
  settings->Write<int>(s_GroupName, CVyString(L"RibbonDisplayMode"), m_RibbonDisplayMode);
  settings->Write<int>(s_GroupName, CVyString(L"RibbonMinimizedMode"), m_RibbonMinimizedMode);
  settings->Write<int>(s_GroupName, CVyString(L"RibbonWorkspaceVisible"), m_RibbonWorkspaceVisible);
  settings->Write<int>(s_GroupName, CVyString(L"GraphicsWinModelBackgrndColor"),
                       m_GraphicsWinModelBackgrndColor);
  settings->Write<int>(s_GroupName, CVyString(L"ModelCrosshairColor"), m_ModelCrosshairColor);
  settings->Write<int>(s_GroupName, CVyString(L"GraphicsWinLayoutBackgrndColor"),
                       m_GraphicsWinLayoutBackgrndColor);
  settings->Write<int>(s_GroupName, CVyString(L"LayoutCrosshairColor"), m_LayoutCrosshairColor);
  settings->Write<int>(s_GroupName, CVyString(L"AutoTrackingVecColor"), m_AutoTrackingVecColor);
  settings->Write<int>(s_GroupName, CVyString(L"LayoutAutoTrackingVecColor"), m_LayoutAutoTrackingVecColor);
  settings->Write<int>(s_GroupName, CVyString(L"RefeditBackgrndColor"), m_RefeditBackgrndColor);
  settings->Write<int>(s_GroupName, CVyString(L"BEditBackgrndColor"), m_BEditBackgrndColor);
  settings->Write<int>(s_GroupName, CVyString(L"CrosshairTintMode"), m_CrosshairTintMode);
  settings->Write<int>(s_GroupName, CVyString(L"CrosshairXAxisColor"), m_CrosshairXAxisColor);
  settings->Write<int>(s_GroupName, CVyString(L"CrosshairYAxisColor"), m_CrosshairYAxisColor);
  settings->Write<int>(s_GroupName, CVyString(L"CrosshairZAxisColor"), m_CrosshairZAxisColor);
  settings->Write<int>(s_GroupName, CVyString(L"DynamicHighlightColor"), m_DynamicHighlightColor);
  settings->Write<int>(s_GroupName, CVyString(L"SelectedEntityColor"), m_SelectedEntityColor);
  settings->Write<int>(s_GroupName, CVyString(L"QuickInputBkgColor"), m_QuickInputBkgColor);
  settings->Write<int>(s_GroupName, CVyString(L"QuickInputBorderColor"), m_QuickInputBorderColor);
  settings->Write<int>(s_GroupName, CVyString(L"QuickInputTextColor"), m_QuickInputTextColor);
  settings->Write<int>(s_GroupName, CVyString(L"QuickInputDimLinesColor"), m_QuickInputDimLinesColor);
  settings->Write<int>(s_GroupName, CVyString(L"3DSnapMarkerColor"), m_3DSnapMarkerColor);
  settings->Write<int>(s_GroupName, CVyString(L"CLExtensionConstantWithViewport"),
                       m_CLExtensionConstantWithViewport);
  settings->Write<double>(s_GroupName, CVyString(L"EntitySelectionHighlightOpacity"),
                          m_EntitySelectionHighlightOpacity);
  settings->Write<double>(s_GroupName, CVyString(L"EntitySelectionHighlightThickness"),
                          m_EntitySelectionHighlightThickness);
  settings->Write<int>(s_GroupName, CVyString(L"UseDashedEntitySelection"), m_UseDashedEntitySelection);
  settings->Write<int>(s_GroupName, CVyString(L"GripAlpha"), m_GripAlpha);
  settings->Write<bool>(s_GroupName, CVyString(L"AngBaseTrackerActivationValue"),
                        m_AngBaseTrackerActivationValue);
}
