#pragma once

#include <QString>

#include <cstdint>

#include "cvypreferences.h"
#include "cvystring.h"
#include "cvyuistyle.h"

class CVySettingsImpl;

// The display page: layouts, scroll bars and tabs, palettes, the command window's font and colours,
// toolbar and ribbon icon sizes and the drawing area's colours (0x00BBGGRR). The window, toolbar and
// command window setters act at once when their value changes; Apply brings toolbars and command
// window in line after a load.
// Settings group "preferences_display"; a key missing from the settings takes its default on Load.
class CVyPreferencesDisplayImpl : public CVyPreferencesDisplay
{
public:
  CVyPreferencesDisplayImpl() = default;
  ~CVyPreferencesDisplayImpl() override = default;

  bool GetLayoutDisplayMargins() const override { return m_LayoutDisplayMargins != 0; }
  void SetLayoutDisplayMargins(const bool& value) override { m_LayoutDisplayMargins = value ? 1 : 0; }
  bool GetLayoutDisplayPaper() const override { return m_LayoutDisplayPaper != 0; }
  void SetLayoutDisplayPaper(const bool& value) override { m_LayoutDisplayPaper = value ? 1 : 0; }
  bool GetLayoutDisplayPaperShadow() const override { return m_LayoutDisplayPaperShadow != 0; }
  void SetLayoutDisplayPaperShadow(const bool& value) override { m_LayoutDisplayPaperShadow = value ? 1 : 0; }
  bool GetLayoutShowPlotSetup() const override { return m_LayoutShowPlotSetup != 0; }
  void SetLayoutShowPlotSetup(const bool& value) override { m_LayoutShowPlotSetup = value ? 1 : 0; }
  bool GetLayoutCreateViewport() const override { return m_LayoutCreateViewport != 0; }
  void SetLayoutCreateViewport(const bool& value) override { m_LayoutCreateViewport = value ? 1 : 0; }
  bool GetDisplayScrollBars() const override { return m_DisplayScrollBars != 0; }
  void SetDisplayScrollBars(const bool& value) override;
  bool GetDisplayScreenMenu() const override { return m_DisplayScreenMenu != 0; }
  void SetDisplayScreenMenu(const bool& value) override { m_DisplayScreenMenu = value ? 1 : 0; }
  bool GetDisplayLayoutTabs() const override { return m_DisplayLayoutTabs != 0; }
  void SetDisplayLayoutTabs(const bool& value) override;
  int GetDisplayPaletteHideDelay() const override { return m_DisplayPaletteHideDelay; }
  void SetDisplayPaletteHideDelay(const int& value) override { m_DisplayPaletteHideDelay = value; }
  int GetDisplayPaletteShowDelay() const override { return m_DisplayPaletteShowDelay; }
  void SetDisplayPaletteShowDelay(const int& value) override { m_DisplayPaletteShowDelay = value; }
  bool GetTrueColorImages() const override { return m_TrueColorImages != 0; }
  void SetTrueColorImages(const bool& value) override { m_TrueColorImages = value ? 1 : 0; }
  int GetDockedVisibleLines() const override { return m_DockedVisibleLines; }
  void SetDockedVisibleLines(const int& value) override { m_DockedVisibleLines = value; }
  unsigned int GetGraphicsWinModelBackgrndColor() const override
  {
    return static_cast<unsigned int>(m_GraphicsWinModelBackgrndColor);
  }
  void SetGraphicsWinModelBackgrndColor(const unsigned int& value) override
  {
    m_GraphicsWinModelBackgrndColor = static_cast<int>(value);
  }
  unsigned int GetModelCrosshairColor() const override
  {
    return static_cast<unsigned int>(m_ModelCrosshairColor);
  }
  void SetModelCrosshairColor(const unsigned int& value) override
  {
    m_ModelCrosshairColor = static_cast<int>(value);
  }
  unsigned int GetGraphicsWinLayoutBackgrndColor() const override
  {
    return static_cast<unsigned int>(m_GraphicsWinLayoutBackgrndColor);
  }
  void SetGraphicsWinLayoutBackgrndColor(const unsigned int& value) override
  {
    m_GraphicsWinLayoutBackgrndColor = static_cast<int>(value);
  }
  unsigned int GetTextWinBackgrndColor() const override
  {
    return static_cast<unsigned int>(m_TextWinBackgrndColor);
  }
  void SetTextWinBackgrndColor(const unsigned int& value) override;
  unsigned int GetTextWinTextColor() const override { return static_cast<unsigned int>(m_TextWinTextColor); }
  void SetTextWinTextColor(const unsigned int& value) override;
  unsigned int GetLayoutCrosshairColor() const override
  {
    return static_cast<unsigned int>(m_LayoutCrosshairColor);
  }
  void SetLayoutCrosshairColor(const unsigned int& value) override
  {
    m_LayoutCrosshairColor = static_cast<int>(value);
  }
  unsigned int GetAutoTrackingVecColor() const override
  {
    return static_cast<unsigned int>(m_AutoTrackingVecColor);
  }
  void SetAutoTrackingVecColor(const unsigned int& value) override
  {
    m_AutoTrackingVecColor = static_cast<int>(value);
  }
  unsigned int GetLayoutAutoTrackingVecColor() const override
  {
    return static_cast<unsigned int>(m_LayoutAutoTrackingVecColor);
  }
  void SetLayoutAutoTrackingVecColor(const unsigned int& value) override
  {
    m_LayoutAutoTrackingVecColor = static_cast<int>(value);
  }
  CVyString GetTextFont() const override { return CVyString(m_TextFont); }
  void SetTextFont(const CVyString& value) override;
  int GetTextFontStyle() const override { return m_TextFontStyle; }
  void SetTextFontStyle(const int& value) override { m_TextFontStyle = value; }
  int GetTextFontSize() const override { return m_TextFontSize; }
  void SetTextFontSize(const int& value) override;
  int GetHistoryLines() const override { return m_HistoryLines; }
  void SetHistoryLines(const int& value) override { m_HistoryLines = value; }
  bool GetCrosshairTintMode() const override { return m_CrosshairTintMode != 0; }
  void SetCrosshairTintMode(const bool& value) override { m_CrosshairTintMode = value ? 1 : 0; }
  unsigned int GetCrosshairXAxisColor() const override
  {
    return static_cast<unsigned int>(m_CrosshairXAxisColor);
  }
  void SetCrosshairXAxisColor(const unsigned int& value) override
  {
    m_CrosshairXAxisColor = static_cast<int>(value);
  }
  unsigned int GetCrosshairYAxisColor() const override
  {
    return static_cast<unsigned int>(m_CrosshairYAxisColor);
  }
  void SetCrosshairYAxisColor(const unsigned int& value) override
  {
    m_CrosshairYAxisColor = static_cast<int>(value);
  }
  unsigned int GetCrosshairZAxisColor() const override
  {
    return static_cast<unsigned int>(m_CrosshairZAxisColor);
  }
  void SetCrosshairZAxisColor(const unsigned int& value) override
  {
    m_CrosshairZAxisColor = static_cast<int>(value);
  }
  unsigned int GetDynamicHighlightColor() const override
  {
    return static_cast<unsigned int>(m_DynamicHighlightColor);
  }
  void SetDynamicHighlightColor(const unsigned int& value) override
  {
    m_DynamicHighlightColor = static_cast<int>(value);
  }
  unsigned int GetSelectedEntityColor() const override
  {
    return static_cast<unsigned int>(m_SelectedEntityColor);
  }
  void SetSelectedEntityColor(const unsigned int& value) override
  {
    m_SelectedEntityColor = static_cast<int>(value);
  }
  bool GetUseLargeToolbarsButtons() const override { return m_UseLargeToolbarsButtons != 0; }
  void SetUseLargeToolbarsButtons(const bool& value) override;
  bool GetDisplayOptionToolbar() const override { return m_DisplayOptionToolbar != 0; }
  void SetDisplayOptionToolbar(const bool& value) override { m_DisplayOptionToolbar = value ? 1 : 0; }
  bool GetLineTypeShowDetails() const override { return m_LineTypeShowDetails != 0; }
  void SetLineTypeShowDetails(const bool& value) override { m_LineTypeShowDetails = value ? 1 : 0; }
  int GetPropertiesWindowDisplayMode() const override { return m_PropertiesWindowDisplayMode; }
  void SetPropertiesWindowDisplayMode(const int& value) override { m_PropertiesWindowDisplayMode = value; }
  int GetLargeToolbarsIconSize() const override { return m_LargeToolbarsIconSize; }
  void SetLargeToolbarsIconSize(const int& value) override { m_LargeToolbarsIconSize = value; }
  int GetSmallToolbarsIconSize() const override { return m_SmallToolbarsIconSize; }
  void SetSmallToolbarsIconSize(const int& value) override { m_SmallToolbarsIconSize = value; }
  int GetLargeRibbonBigButtonIconSize() const override { return m_LargeRibbonBigButtonIconSize; }
  void SetLargeRibbonBigButtonIconSize(const int& value) override { m_LargeRibbonBigButtonIconSize = value; }
  int GetSmallRibbonBigButtonIconSize() const override { return m_SmallRibbonBigButtonIconSize; }
  void SetSmallRibbonBigButtonIconSize(const int& value) override { m_SmallRibbonBigButtonIconSize = value; }
  int GetLargeRibbonSmallButtonIconSize() const override { return m_LargeRibbonSmallButtonIconSize; }
  void SetLargeRibbonSmallButtonIconSize(const int& value) override
  {
    m_LargeRibbonSmallButtonIconSize = value;
  }
  int GetSmallRibbonSmallButtonIconSize() const override { return m_SmallRibbonSmallButtonIconSize; }
  void SetSmallRibbonSmallButtonIconSize(const int& value) override
  {
    m_SmallRibbonSmallButtonIconSize = value;
  }
  bool GetColorComboBoxSortMode() const override { return m_ColorComboBoxSortMode != 0; }
  void SetColorComboBoxSortMode(const bool& value) override { m_ColorComboBoxSortMode = value ? 1 : 0; }
  unsigned int GetRefeditBackgrndColor() const override
  {
    return static_cast<unsigned int>(m_RefeditBackgrndColor);
  }
  void SetRefeditBackgrndColor(const unsigned int& value) override
  {
    m_RefeditBackgrndColor = static_cast<int>(value);
  }
  unsigned int GetBEditBackgrndColor() const override
  {
    return static_cast<unsigned int>(m_BEditBackgrndColor);
  }
  void SetBEditBackgrndColor(const unsigned int& value) override
  {
    m_BEditBackgrndColor = static_cast<int>(value);
  }
  int GetOptionsToolbarMode() const override { return m_OptionsToolbarMode; }
  void SetOptionsToolbarMode(const int& value) override { m_OptionsToolbarMode = value; }
  bool GetRibbonCustomizeButtonVisible() const override { return m_RibbonCustomizeButtonVisible != 0; }
  void SetRibbonCustomizeButtonVisible(const bool& value) override
  {
    m_RibbonCustomizeButtonVisible = value ? 1 : 0;
  }
  bool GetRibbonDisplayMode() const override { return m_RibbonDisplayMode != 0; }
  void SetRibbonDisplayMode(const bool& value) override { m_RibbonDisplayMode = value ? 1 : 0; }
  bool GetRibbonMinimizedMode() const override { return m_RibbonMinimizedMode != 0; }
  void SetRibbonMinimizedMode(const bool& value) override { m_RibbonMinimizedMode = value ? 1 : 0; }
  bool GetRibbonWorkspaceVisible() const override { return m_RibbonWorkspaceVisible != 0; }
  void SetRibbonWorkspaceVisible(const bool& value) override { m_RibbonWorkspaceVisible = value ? 1 : 0; }
  CVyUIStyle::UIStyle GetStyleMode() const override { return static_cast<CVyUIStyle::UIStyle>(m_StyleMode); }
  // The style is the main window's to choose; the page keeps what it loaded.
  void SetStyleMode(const CVyUIStyle::UIStyle&) override {}
  unsigned int GetQuickInputBkgColor() const override
  {
    return static_cast<unsigned int>(m_QuickInputBkgColor);
  }
  void SetQuickInputBkgColor(const unsigned int& value) override
  {
    m_QuickInputBkgColor = static_cast<int>(value);
  }
  unsigned int GetQuickInputBorderColor() const override
  {
    return static_cast<unsigned int>(m_QuickInputBorderColor);
  }
  void SetQuickInputBorderColor(const unsigned int& value) override
  {
    m_QuickInputBorderColor = static_cast<int>(value);
  }
  unsigned int GetQuickInputTextColor() const override
  {
    return static_cast<unsigned int>(m_QuickInputTextColor);
  }
  void SetQuickInputTextColor(const unsigned int& value) override
  {
    m_QuickInputTextColor = static_cast<int>(value);
  }
  unsigned int GetQuickInputDimLinesColor() const override
  {
    return static_cast<unsigned int>(m_QuickInputDimLinesColor);
  }
  void SetQuickInputDimLinesColor(const unsigned int& value) override
  {
    m_QuickInputDimLinesColor = static_cast<int>(value);
  }
  bool GetCLExtensionConstantWithViewport() const override { return m_CLExtensionConstantWithViewport != 0; }
  void SetCLExtensionConstantWithViewport(const bool& value) override
  {
    m_CLExtensionConstantWithViewport = value ? 1 : 0;
  }
  double GetEntitySelectionHighlightOpacity() const override { return m_EntitySelectionHighlightOpacity; }
  void SetEntitySelectionHighlightOpacity(const double& value) override
  {
    m_EntitySelectionHighlightOpacity = value;
  }
  double GetEntitySelectionHighlightThickness() const override { return m_EntitySelectionHighlightThickness; }
  void SetEntitySelectionHighlightThickness(const double& value) override
  {
    m_EntitySelectionHighlightThickness = value;
  }
  unsigned int Get3DSnapMarkerColor() const override
  {
    return static_cast<unsigned int>(m_3DSnapMarkerColor);
  }
  void Set3DSnapMarkerColor(const unsigned int& value) override
  {
    m_3DSnapMarkerColor = static_cast<int>(value);
  }
  bool GetUseDashedEntitySelection() const override { return m_UseDashedEntitySelection != 0; }
  void SetUseDashedEntitySelection(const bool& value) override { m_UseDashedEntitySelection = value ? 1 : 0; }
  int GetGripAlpha() const override { return m_GripAlpha; }
  void SetGripAlpha(const int& value) override { m_GripAlpha = value; }
  bool GetAngBaseTrackerActivationValue() const override { return m_AngBaseTrackerActivationValue; }
  void SetAngBaseTrackerActivationValue(const bool& value) override
  {
    m_AngBaseTrackerActivationValue = value;
  }
  bool GetPaletteIcons() const override { return m_PaletteIcons; }
  void SetPaletteIcons(const bool& value) override { m_PaletteIcons = value; }

  // Called by the preferences container alone.
  void Load(CVySettingsImpl* settings);
  void Save(CVySettingsImpl* settings);

  static const CVyString s_GroupName;
  void Apply();
  // Each rebuilds the toolbars when the main window exists.
  void ApplyUseLargeToolbarsButtons();
  void ApplyLargeToolbarsIconSize();
  void ApplySmallToolbarsIconSize();
  // The kernel's toolbar icon size is this preference's: large or small as chosen.
  void SyncToolbarIconSize() const;

private:
  int m_LayoutDisplayMargins = 1;
  int m_LayoutDisplayPaper = 1;
  int m_LayoutDisplayPaperShadow = 1;
  int m_LayoutShowPlotSetup = 1;
  int m_LayoutCreateViewport = 1;
  int m_DisplayScrollBars = 0;
  int m_DisplayLayoutTabs = 1;
  int m_DisplayScreenMenu = 0;
  int m_DisplayPaletteHideDelay = 800;
  int m_DisplayPaletteShowDelay = 300;
  int m_TrueColorImages = 0;
  int m_LineTypeShowDetails = 0;
  int m_PropertiesWindowDisplayMode = 1;
  int m_ColorComboBoxSortMode = 0;
  int m_OptionsToolbarMode = 0;
  int m_DisplayOptionToolbar = 0;
  int m_StyleMode = 0;
  bool m_PaletteIcons = true;
  int m_DockedVisibleLines = 0;
  int m_TextFontStyle = 0;
  int m_TextFontSize = 10;
  int m_HistoryLines = 400;
  int m_TextWinBackgrndColor = 0xFFFFFF;
  int m_TextWinTextColor = 0x000000;
  QString m_TextFont = QStringLiteral("Courier");
  int m_UseLargeToolbarsButtons = 0;
  int m_LargeToolbarsIconSize = 24;
  int m_SmallToolbarsIconSize = 20;
  int m_LargeRibbonBigButtonIconSize = 32;
  int m_SmallRibbonBigButtonIconSize = 32;
  int m_LargeRibbonSmallButtonIconSize = 24;
  int m_SmallRibbonSmallButtonIconSize = 20;
  int m_RibbonCustomizeButtonVisible = 1;
  int m_RibbonDisplayMode = 0;
  int m_RibbonMinimizedMode = 0;
  int m_RibbonWorkspaceVisible = 1;
  int m_GraphicsWinModelBackgrndColor = 0x000000;
  int m_ModelCrosshairColor = 0xFFFFFF;
  int m_GraphicsWinLayoutBackgrndColor = 0xFFFFFF;
  int m_LayoutCrosshairColor = 0x000000;
  int m_AutoTrackingVecColor = 0xFFFFFF;
  int m_LayoutAutoTrackingVecColor = 0x000000;
  int m_RefeditBackgrndColor = 0x5B5B5B;
  int m_BEditBackgrndColor = 0x838383;
  int m_CrosshairTintMode = 1;
  int m_CrosshairXAxisColor = 0x0000FF;
  int m_CrosshairYAxisColor = 0x00FF00;
  int m_CrosshairZAxisColor = 0xFF0000;
  int m_DynamicHighlightColor = 0x0080FF;
  int m_SelectedEntityColor = 0xFFA952;
  int m_QuickInputBkgColor = 0x999999;
  int m_QuickInputBorderColor = 0x000000;
  int m_QuickInputTextColor = 0x000000;
  int m_QuickInputDimLinesColor = 0x999999;
  int m_3DSnapMarkerColor = 0xFFFF00;
  int m_CLExtensionConstantWithViewport = 1;
  double m_EntitySelectionHighlightOpacity = 0.8;
  double m_EntitySelectionHighlightThickness = 4.0;
  int m_UseDashedEntitySelection = 0;
  int m_GripAlpha = 255;
  bool m_AngBaseTrackerActivationValue = true;
};
