// Every page's values after loading settings without any preference group: the defaults as the
// options dialogs and the tools expect them, written out here by hand. A few pages also answer
// their defaults before any load, and a load without a key puts a changed value back.
#include "pagestest.h"

using namespace noru::test::preferences;

namespace
{
// The store has no groups, so no value in these tests can come from a file. Each one is a page's
// own default, left by its constructor or put there by the load.
class PageDefaults : public PagesTest
{
protected:
  // The base must run first, because it creates the store that the load reads.
  void SetUp() override
  {
    PagesTest::SetUp();
    prefs.Load(settings.get());
  }
};

// Keeps the long lists of expected texts short.
CVyString str(const char* text) { return CVyString(text); }
} // namespace

TEST_F(PageDefaults, System)
{
  // The page belongs to prefs, so this pointer stays good for the whole test and nothing here
  // frees it.
  CVyPreferencesSystem* s = prefs.System();
  EXPECT_TRUE(s->GetDisplayOLEScale());
  EXPECT_TRUE(s->GetStoreSQLIndex());
  EXPECT_FALSE(s->GetTablesReadOnly());
  EXPECT_FALSE(s->GetEnableStartupDialog());
  EXPECT_FALSE(s->GetBeepOnError());
  EXPECT_FALSE(s->GetShowWarningMessages());
  EXPECT_EQ(s->GetHelpFileName(), str(""));
  EXPECT_FALSE(s->GetWebHelpEnable());
  EXPECT_FALSE(s->GetUsePerformanceMonitor());
  EXPECT_TRUE(s->GetCheckBackBufferIssues());
  EXPECT_TRUE(s->GetCheckForUpdates());
  EXPECT_EQ(s->GetAdditionalSupportPaths(), str(""));
  EXPECT_FALSE(s->GetLoadMFCUI());
  EXPECT_EQ(s->GetSavedSystemLanguage(), 0);
  EXPECT_EQ(s->GetUseDefaultFileLocationSetting(), 0);
  EXPECT_FALSE(s->Get3DMousePlugged());
  EXPECT_FALSE(s->GetPrintDialogQuickPreview());
  EXPECT_EQ(s->GetScaleListFileName(), str(""));
  EXPECT_TRUE(s->GetScaleListIsMetric());
  EXPECT_FALSE(s->GetScaleListRstDlgUseSystem());
  EXPECT_EQ(s->GetOutputMaxLineCount(), 100);
  // The same number is expected after a load from null settings in the container tests and in the
  // last test below, so a new default has to be changed in all three places.
  EXPECT_EQ(s->GetMaxArray(), 100000);
  EXPECT_TRUE(s->GetAppCastEnabled());
  EXPECT_TRUE(s->GetAppCastShowDialog());
  EXPECT_TRUE(s->GetReportMissingXRefsEnabled());
  EXPECT_EQ(s->GetXNotifyTime(), 5);
}

TEST_F(PageDefaults, UserAndSelection)
{
  CVyPreferencesUser* u = prefs.User();
  EXPECT_EQ(u->GetKeyboardAccelerator(), 0);
  EXPECT_TRUE(u->GetHyperlinkDisplayCursor());
  EXPECT_TRUE(u->GetHyperlinkDisplayTooltip());
  EXPECT_EQ(u->GetSCMTimeValue(), 250);
  // Compared as one text, so order and separators count: 23 numbers from 0 to 22, without blanks.
  EXPECT_EQ(u->GetToggleLanguages(), str("0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22"));
  EXPECT_EQ(u->GetCmdLinePrompt(), str(""));
  EXPECT_EQ(u->GetUseFullPath(), 0);
  // Minus one and not zero, so a load that fell back to a plain zero would fail here.
  EXPECT_EQ(u->GetKeepPaperUnits(), -1);
  EXPECT_FALSE(u->GetApplyFilterToLayersToolbar());
  // The long list is checked by its length, its number of parts and both ends. 35 names need 34
  // semicolons, which leaves 306 of the 340 characters for the names. Renaming, adding or removing
  // one usually changes the length as well.
  const QString properties = u->GetDrawingProperties().toQString();
  EXPECT_EQ(properties.size(), 340);
  // A semicolon at the end would add an empty part and give 36.
  EXPECT_EQ(properties.split(';').size(), 35);
  EXPECT_TRUE(properties.startsWith("Description;PartNo;Number;"));
  EXPECT_TRUE(properties.endsWith(";Author;Owner;Source"));
  EXPECT_FALSE(u->GetAutoSaveOnSwitchingWorksapces());
  EXPECT_FALSE(prefs.Selection()->GetPickGroup());
}

TEST_F(PageDefaults, Output)
{
  CVyPreferencesOutput* o = prefs.Output();
  // This alert is a number while the paper size alert below is a switch, hence the two kinds of
  // check.
  EXPECT_EQ(o->GetPrinterSpoolAlert(), 0);
  EXPECT_TRUE(o->GetPrinterPaperSizeAlert());
  EXPECT_FALSE(o->GetPlotLegacy());
  EXPECT_FALSE(o->GetUseLastPlotSettings());
  EXPECT_EQ(o->GetDefaultOutputDevice(), str(""));
  EXPECT_EQ(o->GetDefaultPlotStyleTable(), str(""));
  EXPECT_TRUE(o->GetAutoSavePlotLog());
  EXPECT_TRUE(o->GetSaveContinuousPlotLog());
  EXPECT_EQ(o->GetRecentPrinterName(), str(""));
  EXPECT_FALSE(o->GetSaveChangesToLayout());
  EXPECT_EQ(o->GetBatchPrintOutputPath(), str(""));
  EXPECT_FALSE(o->GetPlotStampDisplayPlotStamp());
  EXPECT_FALSE(o->GetPlotStampDisplayDrawingName());
  EXPECT_FALSE(o->GetPlotStampDisplayLayoutName());
  EXPECT_FALSE(o->GetPlotStampDisplayDate());
  EXPECT_FALSE(o->GetPlotStampDisplayLoginName());
  EXPECT_FALSE(o->GetPlotStampDisplayPlotDeviceName());
  EXPECT_FALSE(o->GetPlotStampDisplayPaperSize());
  EXPECT_FALSE(o->GetPlotStampDisplayPlotScale());
  EXPECT_EQ(o->GetPlotStampUserFields(), str(""));
  EXPECT_FALSE(o->GetPlotStampWriteToLogFile());
  EXPECT_EQ(o->GetPlotStampLogFilePath(), str("plot.log"));
  // Location and relativity do not start at zero, unlike the orientation between them, so the
  // three cannot share one fallback.
  EXPECT_EQ(o->GetPlotStampLocation(), 2);
  EXPECT_EQ(o->GetPlotStampOrientation(), 0);
  EXPECT_FALSE(o->GetPlotStampUpsideDown());
  EXPECT_EQ(o->GetPlotStampRelativity(), 1);
  // Doubles are compared to within four units in the last place. Fractions such as 2.54 have no
  // exact binary form, so this allows for rounding but not for a different setting.
  EXPECT_DOUBLE_EQ(o->GetPlotStampOffsetX(), 2.54);
  EXPECT_DOUBLE_EQ(o->GetPlotStampOffsetY(), 2.54);
  // The pixel values are settings of their own and not conversions: 2.54 and 5.08 both stand
  // beside a pixel value of 10.0, which no single factor could give.
  EXPECT_DOUBLE_EQ(o->GetPlotStampPixelOffsetX(), 10.0);
  EXPECT_DOUBLE_EQ(o->GetPlotStampPixelOffsetY(), 10.0);
  EXPECT_EQ(o->GetPlotStampFontName(), str("Tahoma"));
  EXPECT_DOUBLE_EQ(o->GetPlotStampFontSize(), 5.08);
  EXPECT_DOUBLE_EQ(o->GetPlotStampPixelFontSize(), 10.0);
  EXPECT_FALSE(o->GetPlotStampOnSingleLine());
  EXPECT_EQ(o->GetPlotStampUnits(), 0);
  EXPECT_EQ(o->GetPlotStampFile(), str(""));
}

TEST_F(PageDefaults, OpenSaveAndDrafting)
{
  CVyPreferencesOpenSave* o = prefs.OpenSave();
  EXPECT_FALSE(o->GetFullCRCValidation());
  EXPECT_FALSE(o->GetAutoAudit());
  EXPECT_EQ(o->GetProxyImage(), 1);
  // The number itself is what gets stored, so another value here changes what users without a
  // saved setting start with.
  EXPECT_EQ(o->GetSaveAsType(), 36);
  EXPECT_EQ(o->GetTempFileExtension(), str("vl$"));
  EXPECT_TRUE(o->GetTryRecovery());
  EXPECT_FALSE(o->GetUseOriginalFormat());
  EXPECT_FALSE(o->GetPreserveOriginalFormat());
  EXPECT_EQ(o->GetForceOpenWithCodepage(), 1);
  EXPECT_FALSE(o->GetForceOpenWithCtbPrintMode());
  EXPECT_EQ(o->GetMetricTemplate(), str(""));
  EXPECT_EQ(o->GetImperialTemplate(), str(""));
  EXPECT_TRUE(o->GetAutomaticPurgeUnspecifiedData());
  EXPECT_TRUE(o->GetFullFilePathInTitleBar());

  CVyPreferencesDrafting* d = prefs.Drafting();
  EXPECT_EQ(d->GetDynaSnapMarkerColor(), 65535);
  EXPECT_EQ(d->GetDynaSnapMarkerSize(), 10);
  EXPECT_EQ(d->GetAlignmentPointAcquisition(), 0);
  // Model and sheet have separate settings that merely start out equal, so both are checked.
  EXPECT_EQ(d->GetModelAnnoautoscaleValue(), -4);
  EXPECT_EQ(d->GetSheetAnnoautoscaleValue(), -4);
}

// The pages of few values answer the same before any load: their constructors give the defaults.
void expectSmallPageDefaults(CVyPreferencesImpl& p)
{
  // Takes the preferences as a parameter, so the same expectations can run on loaded and on new
  // ones.
  CVyPreferencesTablet* t = p.Tablet();
  // Eighteen texts, a left and a right one for the window and for each of the eight sections,
  // share one default. The braced list lives as long as the loop, so the reference stays valid.
  for (const CVyString& value :
       {t->GetWindowLeft(), t->GetWindowRight(), t->GetSectOneLeft(), t->GetSectOneRight(),
        t->GetSectTwoLeft(), t->GetSectTwoRight(), t->GetSectThreeLeft(), t->GetSectThreeRight(),
        t->GetSectFourLeft(), t->GetSectFourRight(), t->GetSectFifthLeft(), t->GetSectFifthRight(),
        t->GetSectSixthLeft(), t->GetSectSixthRight(), t->GetSectSeventhLeft(), t->GetSectSeventhRight(),
        t->GetSectEighthLeft(), t->GetSectEighthRight()})
    EXPECT_EQ(value, CVyString("0,0"));
  EXPECT_EQ(p.DimensionPalette()->GetLibraryPath(), CVyString(""));
  EXPECT_TRUE(p.DimensionPalette()->GetDimensionPaletteEnabled());
  EXPECT_TRUE(p.DimensionMove()->GetDimensionMoveEnabled());
  // Entity move and the heads-up display start switched off among neighbours that start switched
  // on, so one common fallback for the small pages would be caught.
  EXPECT_FALSE(p.EntityMove()->GetEntityMoveEnabled());
  EXPECT_FALSE(p.HeadsUpDisplay()->GetHeadsUpDisplayEnabled());
  EXPECT_TRUE(p.AutoSplitDimensions()->GetAutoSplitDimensionsEnabled());
  EXPECT_TRUE(p.OLEEditor()->GetInPlaceEditorEnabled());
  EXPECT_TRUE(p.LayerPallete()->GetIsolateLayerBehavior());
  EXPECT_TRUE(p.LayerPallete()->GetIsoLayerBehaviorViewPort());
}

TEST_F(PageDefaults, SmallPagesLoadedAndNew)
{
  // These have been through the load in SetUp, while the new ones below have not. A default
  // changed in the constructor but not in the load, or the other way round, makes one of the two
  // calls fail.
  expectSmallPageDefaults(prefs);
  CVyPreferencesImpl fresh;
  expectSmallPageDefaults(fresh);
}

TEST_F(PageDefaults, ToolPages)
{
  EXPECT_FALSE(prefs.Enterpoint()->GetRemainOnScreen());
  EXPECT_FALSE(prefs.Enterpoint()->GetAngDistTogether());
  EXPECT_FALSE(prefs.Enterpoint()->GetPresetRelativePoint());
  EXPECT_TRUE(prefs.MatrixToolbar()->GetExtendedView());
  // The suffix keeps both sides unsigned, which avoids a warning about comparing signed with
  // unsigned numbers.
  EXPECT_EQ(prefs.MatrixToolbar()->GetPreferredColumnCount(), 1u);
  EXPECT_EQ(prefs.Hatch()->GetDefaultGradientColor(), 1);

  CVyPreferencesPackAndGo* p = prefs.PackAndGo();
  EXPECT_EQ(p->GetPackageType(), 0);
  EXPECT_EQ(p->GetSaveFormat(), 0);
  EXPECT_EQ(p->GetDestFolder(), str(""));
  EXPECT_EQ(p->GetDestFile(), str(""));
  EXPECT_EQ(p->GetDestAction(), 0);
  EXPECT_EQ(p->GetFilePathOption(), 0);
  EXPECT_EQ(p->GetRootFolder(), str(""));
  EXPECT_FALSE(p->GetBindXRef());
  EXPECT_EQ(p->GetBindType(), 0);
  EXPECT_FALSE(p->GetPurgeDatabase());
  EXPECT_FALSE(p->GetIncludeFont());
  EXPECT_FALSE(p->GetIncludeUnloadedReferences());
  // The only one of the three include options here that starts switched on.
  EXPECT_TRUE(p->GetIncludePrintConfigs());
  EXPECT_EQ(p->GetSearchPath(), str(""));

  EXPECT_FALSE(prefs.StandardCompliantDwg()->GetIsAutomaticallyFixedOn());
  // The two switches of this page start opposite to each other, so mixing up their keys or members
  // would show.
  EXPECT_TRUE(prefs.StandardCompliantDwg()->GetIsShowIgnoredIssuesOn());
  EXPECT_EQ(prefs.StandardCompliantDwg()->GetPreferredDwsFile(), str(""));

  CVyPreferencesDesignResources* r = prefs.DesignResources();
  EXPECT_EQ(r->GetContentViewType(), 0u);
  EXPECT_EQ(r->GetLastAccessedLocation(), str(""));
  EXPECT_EQ(r->GetHomeLocation(), str(""));
  EXPECT_EQ(r->GetFavorites(), str(""));
  EXPECT_EQ(r->GetProperties(), str(""));
  EXPECT_TRUE(r->GetTreeVisibilty());
  EXPECT_TRUE(r->GetPreviewVisibilty());
  EXPECT_FALSE(r->GetPortDesignLibraryFolders());
  EXPECT_EQ(r->GetLastBrowsePath(), str(""));

  CVyPreferencesDiscardDuplicatesSettings* d = prefs.DiscardDuplicatesSettings();
  // The comparison allows only rounding in the last digits. A check with a fixed margin of, say,
  // 0.00001 would accept zero as well.
  EXPECT_DOUBLE_EQ(d->GetTolerance(), 0.000001);
  // No bit is set at the start. The container tests store a value in this setting that needs all
  // 64 bits, so it must not be narrowed.
  EXPECT_EQ(d->GetIgnoreObjectProperties(), 0u);
  EXPECT_TRUE(d->GetOptimizePolyline());
  EXPECT_FALSE(d->GetIgnorePolylineWidth());
  EXPECT_FALSE(d->GetDonotBreakPolyline());
  EXPECT_TRUE(d->GetCombinePartialOverlap());
  EXPECT_TRUE(d->GetCombineEndtoEndAligned());
  EXPECT_TRUE(d->GetMaintainAssociativity());
}

TEST_F(PageDefaults, InputAndAnnotationPages)
{
  // Both numbers belong to the same page but start differently, 30 and 0, so swapped keys would be
  // noticed.
  EXPECT_EQ(prefs.DynamicInputs()->GetTooltipsTransparency(), 30);
  EXPECT_EQ(prefs.DynamicInputs()->GetTooltipsSize(), 0);
  EXPECT_TRUE(prefs.LayerStateSettings()->GetHideUnusedLayers());
  EXPECT_TRUE(prefs.LayerStateSettings()->GetViewPortOverrides());
  // The odd one out of the three layer state switches: it starts off while the other two start on.
  EXPECT_FALSE(prefs.LayerStateSettings()->GetHideDeletedLayersArea());
  EXPECT_TRUE(prefs.AdvancedAttEdit()->GetHideProperties());

  CVyPreferencesAutocomplete* a = prefs.AutocompleteSettings();
  EXPECT_TRUE(a->GetAlias());
  EXPECT_TRUE(a->GetListDisplay());
  EXPECT_TRUE(a->GetMidstring());
  EXPECT_TRUE(a->GetSystemVariable());
  EXPECT_TRUE(a->GetCommandWithAlias());
  EXPECT_TRUE(a->GetAutoCorrect());
  EXPECT_EQ(a->GetMidStringCharCount(), 3);

  CVyPreferencesMLeaderSettings* m = prefs.MLeaderSettings();
  EXPECT_EQ(m->GetLeaderOptions(), 0);
  EXPECT_EQ(m->GetLeaderType(), 0);
  EXPECT_EQ(m->GetLeaderContentType(), 0);
  // The other whole numbers of this page start at zero, so this one shows that the page does not
  // simply clear its members.
  EXPECT_EQ(m->GetLeaderVertex(), 2);
  EXPECT_DOUBLE_EQ(m->GetLeaderStartAngle(), 0.0);
  EXPECT_DOUBLE_EQ(m->GetLeaderEndAngle(), 0.0);
  EXPECT_EQ(m->GetLeaderBlockName(), str(""));
  EXPECT_TRUE(m->GetLeaderLandingLine());
  // The last test changes this to 1.5 and expects 8.0 back after a load, so the two places go
  // together.
  EXPECT_DOUBLE_EQ(m->GetLeaderLandingLineLength(), 8.0);

  EXPECT_TRUE(prefs.InputHistory()->GetEnabled());
  // The default is not zero, which is why the last test can use 0 as its changed value.
  EXPECT_EQ(prefs.CloudCommenting()->GetFilter(), 6059);
}

TEST_F(PageDefaults, PlotSettingsOfBothLayoutKinds)
{
  // Takes both pages by name, because the general getter picks only one of them by the active
  // drawing. The casts give the two entries the same pointer type, which the braced list needs to
  // deduce its element type.
  for (CVyPreferencesPlotSettings* p :
       {static_cast<CVyPreferencesPlotSettings*>(prefs.ModelSpacePlotSettings()),
        static_cast<CVyPreferencesPlotSettings*>(prefs.PaperSpacePlotSettings())}) {
    EXPECT_TRUE(p->GetUseLayersPDF());
    EXPECT_EQ(p->GetPlotCfgName(), str(""));
    EXPECT_EQ(p->GetCanonicalMediaName(), str(""));
    // The standard scale is in use, yet the custom scale still starts at 1 to 1 and not at 0 to 0,
    // so its denominator is never zero by default.
    EXPECT_TRUE(p->GetUseStandardScale());
    EXPECT_EQ(p->GetStdScaleType(), 0);
    EXPECT_DOUBLE_EQ(p->GetCustomPrintScaleNumerator(), 1.0);
    EXPECT_DOUBLE_EQ(p->GetCustomPrintScaleDenominator(), 1.0);
    EXPECT_EQ(p->GetPlotType(), 0);
    EXPECT_EQ(p->GetPlotViewHandle(), 0u);
    EXPECT_DOUBLE_EQ(p->GetPlotWindowAreaXMin(), 0.0);
    EXPECT_DOUBLE_EQ(p->GetPlotWindowAreaYMax(), 0.0);
    EXPECT_DOUBLE_EQ(p->GetPlotWindowAreaZMax(), 0.0);
    EXPECT_TRUE(p->GetPlotCentered());
    EXPECT_EQ(p->GetPlotRotation(), 0);
    EXPECT_TRUE(p->GetPrintLineweights());
    EXPECT_EQ(p->GetShadePlotResLevel(), 0);
    EXPECT_EQ(p->GetShadePlotCustomDPI(), 0);
    EXPECT_TRUE(p->GetPrintToFile());
    EXPECT_FALSE(p->GetPrintStamp());
    EXPECT_EQ(p->GetPlotPaperUnits(), 0);
    EXPECT_DOUBLE_EQ(p->GetPrintOffsetX(), 0.0);
    EXPECT_DOUBLE_EQ(p->GetPrintOffsetY(), 0.0);
    EXPECT_EQ(p->GetCurrentStyleSheet(), str(""));
    EXPECT_TRUE(p->GetPlotPlotStyles());
    EXPECT_FALSE(p->GetUsePlotTransparency());
    EXPECT_FALSE(p->GetScaleLineWeight());
    EXPECT_FALSE(p->GetReplacePDFwithPC3());
    EXPECT_EQ(p->GetPaperImageOrigin(), OdGePoint2d(0.0, 0.0));
  }
}

TEST_F(PageDefaults, Display)
{
  CVyPreferencesDisplay* d = prefs.Display();
  EXPECT_TRUE(d->GetLayoutDisplayMargins());
  EXPECT_TRUE(d->GetLayoutDisplayPaper());
  EXPECT_TRUE(d->GetLayoutDisplayPaperShadow());
  EXPECT_TRUE(d->GetLayoutShowPlotSetup());
  EXPECT_TRUE(d->GetLayoutCreateViewport());
  // Scroll bars start hidden while the layout tabs below start visible.
  EXPECT_FALSE(d->GetDisplayScrollBars());
  EXPECT_TRUE(d->GetDisplayLayoutTabs());
  EXPECT_FALSE(d->GetDisplayScreenMenu());
  // Hiding and showing have delays of their own, 800 and 300, so swapped keys would show up here.
  EXPECT_EQ(d->GetDisplayPaletteHideDelay(), 800);
  EXPECT_EQ(d->GetDisplayPaletteShowDelay(), 300);
  EXPECT_FALSE(d->GetTrueColorImages());
  EXPECT_FALSE(d->GetLineTypeShowDetails());
  EXPECT_EQ(d->GetPropertiesWindowDisplayMode(), 1);
  EXPECT_FALSE(d->GetColorComboBoxSortMode());
  EXPECT_EQ(d->GetOptionsToolbarMode(), 0);
  EXPECT_FALSE(d->GetDisplayOptionToolbar());
  EXPECT_EQ(d->GetStyleMode(), CVyUIStyle::kClassic);
  EXPECT_TRUE(d->GetPaletteIcons());
  EXPECT_EQ(d->GetDockedVisibleLines(), 0);
  EXPECT_EQ(d->GetTextFontStyle(), 0);
  EXPECT_EQ(d->GetTextFontSize(), 10);
  EXPECT_EQ(d->GetHistoryLines(), 400);
  // Black text on a white command window, never black on black.
  EXPECT_EQ(d->GetTextWinBackgrndColor(), 0xFFFFFFu);
  EXPECT_EQ(d->GetTextWinTextColor(), 0x000000u);
  EXPECT_EQ(d->GetTextFont(), str("Courier"));
  EXPECT_FALSE(d->GetUseLargeToolbarsButtons());
  // Large and small differ for toolbars and for small ribbon buttons, 24 against 20. For big
  // ribbon buttons both sizes are 32, so the equal pair further down is intended by this test.
  EXPECT_EQ(d->GetLargeToolbarsIconSize(), 24);
  EXPECT_EQ(d->GetSmallToolbarsIconSize(), 20);
  EXPECT_EQ(d->GetLargeRibbonBigButtonIconSize(), 32);
  EXPECT_EQ(d->GetSmallRibbonBigButtonIconSize(), 32);
  EXPECT_EQ(d->GetLargeRibbonSmallButtonIconSize(), 24);
  EXPECT_EQ(d->GetSmallRibbonSmallButtonIconSize(), 20);
  EXPECT_TRUE(d->GetRibbonCustomizeButtonVisible());
  EXPECT_FALSE(d->GetRibbonDisplayMode());
  EXPECT_FALSE(d->GetRibbonMinimizedMode());
  EXPECT_TRUE(d->GetRibbonWorkspaceVisible());
  // Model space starts as white on black and layouts as black on white. Crosshair and tracking
  // colours follow the background of their own space, so a changed background needs its two
  // partners looked at as well, or they may vanish against it.
  EXPECT_EQ(d->GetGraphicsWinModelBackgrndColor(), 0x000000u);
  EXPECT_EQ(d->GetModelCrosshairColor(), 0xFFFFFFu);
  EXPECT_EQ(d->GetGraphicsWinLayoutBackgrndColor(), 0xFFFFFFu);
  EXPECT_EQ(d->GetLayoutCrosshairColor(), 0x000000u);
  EXPECT_EQ(d->GetAutoTrackingVecColor(), 0xFFFFFFu);
  EXPECT_EQ(d->GetLayoutAutoTrackingVecColor(), 0x000000u);
  // All three bytes are equal in this grey and the next, so for them the byte order makes no
  // difference.
  EXPECT_EQ(d->GetRefeditBackgrndColor(), 0x5B5B5Bu);
  EXPECT_EQ(d->GetBEditBackgrndColor(), 0x838383u);
  EXPECT_TRUE(d->GetCrosshairTintMode());
  // 0x00BBGGRR: red, green and blue axes.
  EXPECT_EQ(d->GetCrosshairXAxisColor(), 0x0000FFu);
  EXPECT_EQ(d->GetCrosshairYAxisColor(), 0x00FF00u);
  EXPECT_EQ(d->GetCrosshairZAxisColor(), 0xFF0000u);
  // Blue comes first in this byte order: blue 00, green 80, red FF make orange. Read with red
  // first, the same number would be a blue.
  EXPECT_EQ(d->GetDynamicHighlightColor(), 0x0080FFu);
  // By the same order this is blue FF, green A9 and red 52, a light blue and not an orange.
  EXPECT_EQ(d->GetSelectedEntityColor(), 0xFFA952u);
  EXPECT_EQ(d->GetQuickInputBkgColor(), 0x999999u);
  EXPECT_EQ(d->GetQuickInputBorderColor(), 0x000000u);
  EXPECT_EQ(d->GetQuickInputTextColor(), 0x000000u);
  EXPECT_EQ(d->GetQuickInputDimLinesColor(), 0x999999u);
  // Blue and green are full and red is zero, which makes cyan. Read with red first it would be
  // yellow.
  EXPECT_EQ(d->Get3DSnapMarkerColor(), 0xFFFF00u);
  EXPECT_TRUE(d->GetCLExtensionConstantWithViewport());
  // Opacity is a fraction here, while the grip alpha below is a whole number, so the two are not
  // on the same scale.
  EXPECT_DOUBLE_EQ(d->GetEntitySelectionHighlightOpacity(), 0.8);
  EXPECT_DOUBLE_EQ(d->GetEntitySelectionHighlightThickness(), 4.0);
  EXPECT_FALSE(d->GetUseDashedEntitySelection());
  EXPECT_EQ(d->GetGripAlpha(), 255);
  EXPECT_TRUE(d->GetAngBaseTrackerActivationValue());
}

TEST_F(PageDefaults, LoadingWithoutAKeyPutsTheDefaultBack)
{
  // Each value is first moved away from its default, with numbers, texts and a double among them.
  // The load in SetUp cannot show this, since a page that skipped missing keys would still hold
  // its constructor values then.
  prefs.System()->SetMaxArray(7);
  prefs.User()->SetCmdLinePrompt(CVyString("Ready"));
  prefs.Tablet()->SetSectFifthLeft(CVyString("5,5"));
  prefs.CloudCommenting()->SetFilter(0);
  prefs.MLeaderSettings()->SetLeaderLandingLineLength(1.5);
  // Reads the same store, which has no keys because nothing was saved. Each page therefore has to
  // assign its default for a missing key instead of leaving the member alone, or settings from
  // before the load would live on.
  prefs.Load(settings.get());
  EXPECT_EQ(prefs.System()->GetMaxArray(), 100000);
  EXPECT_EQ(prefs.User()->GetCmdLinePrompt(), CVyString(""));
  EXPECT_EQ(prefs.Tablet()->GetSectFifthLeft(), CVyString("0,0"));
  EXPECT_EQ(prefs.CloudCommenting()->GetFilter(), 6059);
  EXPECT_DOUBLE_EQ(prefs.MLeaderSettings()->GetLeaderLandingLineLength(), 8.0);
}
