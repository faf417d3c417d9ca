/*
 * Callers read and write the settings of a profile through these abstract interfaces, which hold
 * no data: apart from the defaulted destructors the functions are pure virtual. A caller that has
 * a CVyPreferences asks it for a page, then calls the getter or setter of one value on that page.
 * Storing, range checks and telling others about a change belong to the class that implements the
 * page. Setters return nothing, so a caller that must know what was kept reads the value back.
 * Callers are compiled against the order of the virtual functions, so a new value goes after the
 * last one of its page and a new page accessor after the last accessor.
 */
#pragma once

#include <cstdint>

#include "Ge/GePoint2d.h"
#include "corekernel_export.h"
#include "cvystring.h"
#include "cvyuistyle.h"

// The preference pages of a profile as the program's callers see them: one interface a page, with
// a getter and a setter a value, in the order the callers rely on. Names keep their historical
// spellings (Worksapces, Visibilty, Pallete). Colours are 0x00BBGGRR. Main thread only.

class COREKERNEL_EXPORT CVyPreferencesDisplay
{
public:
  // The virtual destructor lets an implementation be deleted through this interface. It also takes
  // its place in the virtual table, here ahead of the values, so moving it shifts the slot of each
  // function after it for callers that are already built.
  virtual ~CVyPreferencesDisplay() = default;
  // The pattern of the pages: a const getter that returns by value, and a setter that takes a
  // const reference. An override must repeat that reference exactly. A version taking plain bool
  // hides the setter instead of implementing it and leaves the class abstract, which the override
  // keyword reports at the right line.
  virtual bool GetLayoutDisplayMargins() const = 0;
  virtual void SetLayoutDisplayMargins(const bool& value) = 0;
  virtual bool GetLayoutDisplayPaper() const = 0;
  virtual void SetLayoutDisplayPaper(const bool& value) = 0;
  virtual bool GetLayoutDisplayPaperShadow() const = 0;
  virtual void SetLayoutDisplayPaperShadow(const bool& value) = 0;
  virtual bool GetLayoutShowPlotSetup() const = 0;
  virtual void SetLayoutShowPlotSetup(const bool& value) = 0;
  virtual bool GetLayoutCreateViewport() const = 0;
  virtual void SetLayoutCreateViewport(const bool& value) = 0;
  virtual bool GetDisplayScrollBars() const = 0;
  virtual void SetDisplayScrollBars(const bool& value) = 0;
  virtual bool GetDisplayScreenMenu() const = 0;
  virtual void SetDisplayScreenMenu(const bool& value) = 0;
  virtual bool GetDisplayLayoutTabs() const = 0;
  virtual void SetDisplayLayoutTabs(const bool& value) = 0;
  // The hide delay stands before the show delay, and both have the same signature. Exchanging the
  // two pairs would still compile, and built callers would then read one delay as the other.
  virtual int GetDisplayPaletteHideDelay() const = 0;
  virtual void SetDisplayPaletteHideDelay(const int& value) = 0;
  virtual int GetDisplayPaletteShowDelay() const = 0;
  virtual void SetDisplayPaletteShowDelay(const int& value) = 0;
  virtual bool GetTrueColorImages() const = 0;
  virtual void SetTrueColorImages(const bool& value) = 0;
  virtual int GetDockedVisibleLines() const = 0;
  virtual void SetDockedVisibleLines(const int& value) = 0;
  // Red sits in the low byte: red 255, green 128, blue 0 is 0x000080FF. Qt's QRgb holds the same
  // opaque colour as 0xFFFF8000, so a QRgb passed straight in swaps red and blue and fills the top
  // byte. Take the channels apart and put them together again when crossing between the two.
  virtual unsigned int GetGraphicsWinModelBackgrndColor() const = 0;
  virtual void SetGraphicsWinModelBackgrndColor(const unsigned int& value) = 0;
  // The crosshair colour of model space. Its layout counterpart is not the next pair but follows
  // the text window colours, so code that handles both spaces has to name both values.
  virtual unsigned int GetModelCrosshairColor() const = 0;
  virtual void SetModelCrosshairColor(const unsigned int& value) = 0;
  virtual unsigned int GetGraphicsWinLayoutBackgrndColor() const = 0;
  virtual void SetGraphicsWinLayoutBackgrndColor(const unsigned int& value) = 0;
  virtual unsigned int GetTextWinBackgrndColor() const = 0;
  virtual void SetTextWinBackgrndColor(const unsigned int& value) = 0;
  virtual unsigned int GetTextWinTextColor() const = 0;
  virtual void SetTextWinTextColor(const unsigned int& value) = 0;
  virtual unsigned int GetLayoutCrosshairColor() const = 0;
  virtual void SetLayoutCrosshairColor(const unsigned int& value) = 0;
  virtual unsigned int GetAutoTrackingVecColor() const = 0;
  virtual void SetAutoTrackingVecColor(const unsigned int& value) = 0;
  virtual unsigned int GetLayoutAutoTrackingVecColor() const = 0;
  virtual void SetLayoutAutoTrackingVecColor(const unsigned int& value) = 0;
  // The text font is spread over three values: name, style and size. No call sets them together,
  // so a change of font passes through states that mix old and new, and a reader that reacts after
  // the first setter sees such a mix.
  virtual CVyString GetTextFont() const = 0;
  virtual void SetTextFont(const CVyString& value) = 0;
  virtual int GetTextFontStyle() const = 0;
  virtual void SetTextFontStyle(const int& value) = 0;
  virtual int GetTextFontSize() const = 0;
  virtual void SetTextFontSize(const int& value) = 0;
  virtual int GetHistoryLines() const = 0;
  virtual void SetHistoryLines(const int& value) = 0;
  virtual bool GetCrosshairTintMode() const = 0;
  virtual void SetCrosshairTintMode(const bool& value) = 0;
  // The three axis colours are values of their own beside the model and layout crosshair colours
  // and the tint mode. Writing one through this interface says nothing about the others, so a
  // caller that resets the crosshair's look has to write each of them.
  virtual unsigned int GetCrosshairXAxisColor() const = 0;
  virtual void SetCrosshairXAxisColor(const unsigned int& value) = 0;
  virtual unsigned int GetCrosshairYAxisColor() const = 0;
  virtual void SetCrosshairYAxisColor(const unsigned int& value) = 0;
  virtual unsigned int GetCrosshairZAxisColor() const = 0;
  virtual void SetCrosshairZAxisColor(const unsigned int& value) = 0;
  virtual unsigned int GetDynamicHighlightColor() const = 0;
  virtual void SetDynamicHighlightColor(const unsigned int& value) = 0;
  virtual unsigned int GetSelectedEntityColor() const = 0;
  virtual void SetSelectedEntityColor(const unsigned int& value) = 0;
  virtual bool GetUseLargeToolbarsButtons() const = 0;
  virtual void SetUseLargeToolbarsButtons(const bool& value) = 0;
  virtual bool GetDisplayOptionToolbar() const = 0;
  virtual void SetDisplayOptionToolbar(const bool& value) = 0;
  virtual bool GetLineTypeShowDetails() const = 0;
  virtual void SetLineTypeShowDetails(const bool& value) = 0;
  // A mode passed as a plain int: the compiler accepts any number here, so the caller that casts
  // an enum to it and back is responsible for the range. Compare GetStyleMode, which has an enum
  // type.
  virtual int GetPropertiesWindowDisplayMode() const = 0;
  virtual void SetPropertiesWindowDisplayMode(const int& value) = 0;
  // The large and the small icon size are two stored values next to the flag of
  // GetUseLargeToolbarsButtons. A caller can therefore switch the flag without overwriting either
  // size.
  virtual int GetLargeToolbarsIconSize() const = 0;
  virtual void SetLargeToolbarsIconSize(const int& value) = 0;
  virtual int GetSmallToolbarsIconSize() const = 0;
  virtual void SetSmallToolbarsIconSize(const int& value) = 0;
  // Four ribbon sizes with identical signatures: large or small ribbon, each with a big and a
  // small button. LargeRibbonSmallButton and SmallRibbonBigButton are easily confused, and the
  // compiler can't tell them apart.
  virtual int GetLargeRibbonBigButtonIconSize() const = 0;
  virtual void SetLargeRibbonBigButtonIconSize(const int& value) = 0;
  virtual int GetSmallRibbonBigButtonIconSize() const = 0;
  virtual void SetSmallRibbonBigButtonIconSize(const int& value) = 0;
  virtual int GetLargeRibbonSmallButtonIconSize() const = 0;
  virtual void SetLargeRibbonSmallButtonIconSize(const int& value) = 0;
  virtual int GetSmallRibbonSmallButtonIconSize() const = 0;
  virtual void SetSmallRibbonSmallButtonIconSize(const int& value) = 0;
  virtual bool GetColorComboBoxSortMode() const = 0;
  virtual void SetColorComboBoxSortMode(const bool& value) = 0;
  virtual unsigned int GetRefeditBackgrndColor() const = 0;
  virtual void SetRefeditBackgrndColor(const unsigned int& value) = 0;
  virtual unsigned int GetBEditBackgrndColor() const = 0;
  virtual void SetBEditBackgrndColor(const unsigned int& value) = 0;
  virtual int GetOptionsToolbarMode() const = 0;
  virtual void SetOptionsToolbarMode(const int& value) = 0;
  virtual bool GetRibbonCustomizeButtonVisible() const = 0;
  virtual void SetRibbonCustomizeButtonVisible(const bool& value) = 0;
  // A bool in spite of the word mode in its name, whereas GetOptionsToolbarMode just above is an
  // int. A mode number passed here collapses: both 1 and 2 arrive as true.
  virtual bool GetRibbonDisplayMode() const = 0;
  virtual void SetRibbonDisplayMode(const bool& value) = 0;
  virtual bool GetRibbonMinimizedMode() const = 0;
  virtual void SetRibbonMinimizedMode(const bool& value) = 0;
  virtual bool GetRibbonWorkspaceVisible() const = 0;
  virtual void SetRibbonWorkspaceVisible(const bool& value) = 0;
  // The style travels as CVyUIStyle::UIStyle, the reason this header includes cvyuistyle.h. The
  // compiler rejects a bare integer here, so a number read from storage needs a checked cast
  // first.
  virtual CVyUIStyle::UIStyle GetStyleMode() const = 0;
  virtual void SetStyleMode(const CVyUIStyle::UIStyle& value) = 0;
  virtual unsigned int GetQuickInputBkgColor() const = 0;
  virtual void SetQuickInputBkgColor(const unsigned int& value) = 0;
  virtual unsigned int GetQuickInputBorderColor() const = 0;
  virtual void SetQuickInputBorderColor(const unsigned int& value) = 0;
  virtual unsigned int GetQuickInputTextColor() const = 0;
  virtual void SetQuickInputTextColor(const unsigned int& value) = 0;
  virtual unsigned int GetQuickInputDimLinesColor() const = 0;
  virtual void SetQuickInputDimLinesColor(const unsigned int& value) = 0;
  virtual bool GetCLExtensionConstantWithViewport() const = 0;
  virtual void SetCLExtensionConstantWithViewport(const bool& value) = 0;
  // Opacity and thickness are doubles and can carry fractions. GetGripAlpha further down is an
  // int, so the two kinds of transparency can't be copied into each other without a conversion.
  virtual double GetEntitySelectionHighlightOpacity() const = 0;
  virtual void SetEntitySelectionHighlightOpacity(const double& value) = 0;
  virtual double GetEntitySelectionHighlightThickness() const = 0;
  virtual void SetEntitySelectionHighlightThickness(const double& value) = 0;
  virtual unsigned int Get3DSnapMarkerColor() const = 0;
  virtual void Set3DSnapMarkerColor(const unsigned int& value) = 0;
  virtual bool GetUseDashedEntitySelection() const = 0;
  virtual void SetUseDashedEntitySelection(const bool& value) = 0;
  // An int, so fractions don't survive: SetGripAlpha(0.5) compiles, makes a temporary int from 0.5
  // and passes 0. Scale a fraction to the integer range in use before calling.
  virtual int GetGripAlpha() const = 0;
  virtual void SetGripAlpha(const int& value) = 0;
  // The name says value, but the type is bool: an angle or a count passed here becomes true for
  // any number except zero.
  virtual bool GetAngBaseTrackerActivationValue() const = 0;
  virtual void SetAngBaseTrackerActivationValue(const bool& value) = 0;
  // The last pair of the page. A new display value goes below it, even when it belongs by subject
  // with an earlier group, since a pair put in between would move the slots of those after it.
  virtual bool GetPaletteIcons() const = 0;
  virtual void SetPaletteIcons(const bool& value) = 0;
};

// Drafting aids. The snap marker colour is a signed int here, while the colours of the Display
// page are unsigned int. A value whose top byte is zero, up to 0x00FFFFFF (16777215), converts
// between the two types unchanged.
class COREKERNEL_EXPORT CVyPreferencesDrafting
{
public:
  virtual ~CVyPreferencesDrafting() = default;
  virtual int GetDynaSnapMarkerColor() const = 0;
  virtual void SetDynaSnapMarkerColor(const int& value) = 0;
  virtual int GetDynaSnapMarkerSize() const = 0;
  virtual void SetDynaSnapMarkerSize(const int& value) = 0;
  virtual int GetAlignmentPointAcquisition() const = 0;
  virtual void SetAlignmentPointAcquisition(const int& value) = 0;
  // Model and sheet each keep their own number, and it is signed. A caller has to pick the pair
  // that fits the space it works in, and shouldn't reduce the number to on or off, because writing
  // the reduced value back would lose it.
  virtual int GetModelAnnoautoscaleValue() const = 0;
  virtual void SetModelAnnoautoscaleValue(const int& value) = 0;
  virtual int GetSheetAnnoautoscaleValue() const = 0;
  virtual void SetSheetAnnoautoscaleValue(const int& value) = 0;
};

class COREKERNEL_EXPORT CVyPreferencesDimensionPalette
{
public:
  virtual ~CVyPreferencesDimensionPalette() = default;
  // Strings come back by value. Keep the result in a CVyString variable before taking a pointer to
  // its characters, because the returned temporary ends with the full expression and the pointer
  // with it.
  virtual CVyString GetLibraryPath() const = 0;
  virtual void SetLibraryPath(const CVyString& value) = 0;
  virtual bool GetDimensionPaletteEnabled() const = 0;
  virtual void SetDimensionPaletteEnabled(const bool& value) = 0;
};

// A page with a single switch. It has the same shape as CVyPreferencesEntityMove but is an
// unrelated type, so the compiler stops one page from being passed where the other is expected.
class COREKERNEL_EXPORT CVyPreferencesDimensionMove
{
public:
  virtual ~CVyPreferencesDimensionMove() = default;
  virtual bool GetDimensionMoveEnabled() const = 0;
  virtual void SetDimensionMoveEnabled(const bool& value) = 0;
};

class COREKERNEL_EXPORT CVyPreferencesEntityMove
{
public:
  virtual ~CVyPreferencesEntityMove() = default;
  virtual bool GetEntityMoveEnabled() const = 0;
  virtual void SetEntityMoveEnabled(const bool& value) = 0;
};

// Another page with one switch. Being a page of its own, it can gain further values at its end
// without moving a slot in any other page.
class COREKERNEL_EXPORT CVyPreferencesHeadsUpDisplay
{
public:
  virtual ~CVyPreferencesHeadsUpDisplay() = default;
  virtual bool GetHeadsUpDisplayEnabled() const = 0;
  virtual void SetHeadsUpDisplayEnabled(const bool& value) = 0;
};

class COREKERNEL_EXPORT CVyPreferencesOLEEditor
{
public:
  virtual ~CVyPreferencesOLEEditor() = default;
  virtual bool GetInPlaceEditorEnabled() const = 0;
  virtual void SetInPlaceEditorEnabled(const bool& value) = 0;
};

// What happens when drawings are opened and saved. Most values are independent switches, with a
// few numbers and strings between them, so look at the type of a value before treating it as on or
// off.
class COREKERNEL_EXPORT CVyPreferencesOpenSave
{
public:
  virtual ~CVyPreferencesOpenSave() = default;
  virtual bool GetFullCRCValidation() const = 0;
  virtual void SetFullCRCValidation(const bool& value) = 0;
  virtual CVyString GetTempFileExtension() const = 0;
  virtual void SetTempFileExtension(const CVyString& value) = 0;
  virtual int GetProxyImage() const = 0;
  virtual void SetProxyImage(const int& value) = 0;
  virtual bool GetAutoAudit() const = 0;
  virtual void SetAutoAudit(const bool& value) = 0;
  virtual int GetSaveAsType() const = 0;
  virtual void SetSaveAsType(const int& value) = 0;
  virtual bool GetTryRecovery() const = 0;
  virtual void SetTryRecovery(const bool& value) = 0;
  // UseOriginalFormat and PreserveOriginalFormat are two stored flags with similar names. Setting
  // one does not set the other through this interface, so four combinations are possible, and a
  // caller has to test the one it means.
  virtual bool GetUseOriginalFormat() const = 0;
  virtual void SetUseOriginalFormat(const bool& value) = 0;
  virtual bool GetPreserveOriginalFormat() const = 0;
  virtual void SetPreserveOriginalFormat(const bool& value) = 0;
  // A number, though the ForceOpenWithCtbPrintMode pair beside it is a switch.
  // SetForceOpenWithCodepage(true) compiles and passes 1 as the code page value.
  virtual int GetForceOpenWithCodepage() const = 0;
  virtual void SetForceOpenWithCodepage(const int& value) = 0;
  virtual bool GetForceOpenWithCtbPrintMode() const = 0;
  virtual void SetForceOpenWithCtbPrintMode(const bool& value) = 0;
  virtual bool GetAutomaticPurgeUnspecifiedData() const = 0;
  virtual void SetAutomaticPurgeUnspecifiedData(const bool& value) = 0;
  virtual bool GetFullFilePathInTitleBar() const = 0;
  virtual void SetFullFilePathInTitleBar(const bool& value) = 0;
  // The metric and the imperial template are kept side by side. A change of units can thus choose
  // between them without overwriting the other path.
  virtual CVyString GetMetricTemplate() const = 0;
  virtual void SetMetricTemplate(const CVyString& value) = 0;
  virtual CVyString GetImperialTemplate() const = 0;
  virtual void SetImperialTemplate(const CVyString& value) = 0;
};

// Defaults for plotting in general, followed by the settings of the plot stamp. The values that
// describe a plot of the current layout kind, such as device, paper, scale and area, are on
// CVyPreferencesPlotSettings.
class COREKERNEL_EXPORT CVyPreferencesOutput
{
public:
  virtual ~CVyPreferencesOutput() = default;
  virtual CVyString GetDefaultOutputDevice() const = 0;
  virtual void SetDefaultOutputDevice(const CVyString& value) = 0;
  // The spool alert is an int, the paper size alert after it a bool. Passing the spool alert
  // through a bool on the way, for example from a check box, turns a stored 2 into 1.
  virtual int GetPrinterSpoolAlert() const = 0;
  virtual void SetPrinterSpoolAlert(const int& value) = 0;
  virtual bool GetPrinterPaperSizeAlert() const = 0;
  virtual void SetPrinterPaperSizeAlert(const bool& value) = 0;
  virtual bool GetPlotLegacy() const = 0;
  virtual void SetPlotLegacy(const bool& value) = 0;
  virtual bool GetUseLastPlotSettings() const = 0;
  virtual void SetUseLastPlotSettings(const bool& value) = 0;
  virtual CVyString GetDefaultPlotStyleTable() const = 0;
  virtual void SetDefaultPlotStyleTable(const CVyString& value) = 0;
  virtual bool GetAutoSavePlotLog() const = 0;
  virtual void SetAutoSavePlotLog(const bool& value) = 0;
  virtual bool GetSaveContinuousPlotLog() const = 0;
  virtual void SetSaveContinuousPlotLog(const bool& value) = 0;
  virtual CVyString GetRecentPrinterName() const = 0;
  virtual void SetRecentPrinterName(const CVyString& value) = 0;
  virtual bool GetSaveChangesToLayout() const = 0;
  virtual void SetSaveChangesToLayout(const bool& value) = 0;
  virtual CVyString GetBatchPrintOutputPath() const = 0;
  virtual void SetBatchPrintOutputPath(const CVyString& value) = 0;
  // Start of the plot stamp values. This one is the switch for the stamp itself, and the seven
  // Display flags after it choose its parts. The page of CVyPreferencesPlotSettings has a separate
  // PrintStamp flag, so code that turns stamping on or off must know which of the two its reader
  // asks.
  virtual bool GetPlotStampDisplayPlotStamp() const = 0;
  virtual void SetPlotStampDisplayPlotStamp(const bool& value) = 0;
  virtual bool GetPlotStampDisplayDrawingName() const = 0;
  virtual void SetPlotStampDisplayDrawingName(const bool& value) = 0;
  virtual bool GetPlotStampDisplayLayoutName() const = 0;
  virtual void SetPlotStampDisplayLayoutName(const bool& value) = 0;
  virtual bool GetPlotStampDisplayDate() const = 0;
  virtual void SetPlotStampDisplayDate(const bool& value) = 0;
  virtual bool GetPlotStampDisplayLoginName() const = 0;
  virtual void SetPlotStampDisplayLoginName(const bool& value) = 0;
  virtual bool GetPlotStampDisplayPlotDeviceName() const = 0;
  virtual void SetPlotStampDisplayPlotDeviceName(const bool& value) = 0;
  virtual bool GetPlotStampDisplayPaperSize() const = 0;
  virtual void SetPlotStampDisplayPaperSize(const bool& value) = 0;
  virtual bool GetPlotStampDisplayPlotScale() const = 0;
  virtual void SetPlotStampDisplayPlotScale(const bool& value) = 0;
  // One string stands for the user fields together. There is no setter for a single field, so
  // changing one means reading the whole string, editing it and writing it back; writing the new
  // field alone drops the rest.
  virtual CVyString GetPlotStampUserFields() const = 0;
  virtual void SetPlotStampUserFields(const CVyString& value) = 0;
  virtual bool GetPlotStampWriteToLogFile() const = 0;
  virtual void SetPlotStampWriteToLogFile(const bool& value) = 0;
  // The path of the stamp's log, a different string from GetPlotStampFile at the end of the page.
  // Both are plain CVyString values, so mixing them up goes unnoticed at compile time.
  virtual CVyString GetPlotStampLogFilePath() const = 0;
  virtual void SetPlotStampLogFilePath(const CVyString& value) = 0;
  virtual int GetPlotStampLocation() const = 0;
  virtual void SetPlotStampLocation(const int& value) = 0;
  virtual int GetPlotStampOrientation() const = 0;
  virtual void SetPlotStampOrientation(const int& value) = 0;
  virtual bool GetPlotStampUpsideDown() const = 0;
  virtual void SetPlotStampUpsideDown(const bool& value) = 0;
  virtual int GetPlotStampRelativity() const = 0;
  virtual void SetPlotStampRelativity(const int& value) = 0;
  // The offset exists twice, here and as a pixel offset below, and both are doubles. The interface
  // promises no conversion between them, so a caller that changes one form should write the other
  // too if readers may use it.
  virtual double GetPlotStampOffsetX() const = 0;
  virtual void SetPlotStampOffsetX(const double& value) = 0;
  virtual double GetPlotStampOffsetY() const = 0;
  virtual void SetPlotStampOffsetY(const double& value) = 0;
  virtual double GetPlotStampPixelOffsetX() const = 0;
  virtual void SetPlotStampPixelOffsetX(const double& value) = 0;
  virtual double GetPlotStampPixelOffsetY() const = 0;
  virtual void SetPlotStampPixelOffsetY(const double& value) = 0;
  virtual CVyString GetPlotStampFontName() const = 0;
  virtual void SetPlotStampFontName(const CVyString& value) = 0;
  // As with the offsets, the font size has a second, pixel form with its own setter. Setting this
  // one should not be taken to update the other.
  virtual double GetPlotStampFontSize() const = 0;
  virtual void SetPlotStampFontSize(const double& value) = 0;
  virtual double GetPlotStampPixelFontSize() const = 0;
  virtual void SetPlotStampPixelFontSize(const double& value) = 0;
  virtual bool GetPlotStampOnSingleLine() const = 0;
  virtual void SetPlotStampOnSingleLine(const bool& value) = 0;
  virtual int GetPlotStampUnits() const = 0;
  virtual void SetPlotStampUnits(const int& value) = 0;
  virtual CVyString GetPlotStampFile() const = 0;
  virtual void SetPlotStampFile(const CVyString& value) = 0;
};

// The values of one plot setup. CVyPreferences::PlotSettings picks the page at the moment it is
// called, so fetch the pointer once for a group of related setters; fetching it again for each one
// could spread the group over two pages if the layout kind changes in between.
class COREKERNEL_EXPORT CVyPreferencesPlotSettings
{
public:
  virtual ~CVyPreferencesPlotSettings() = default;
  virtual CVyString GetPlotCfgName() const = 0;
  virtual void SetPlotCfgName(const CVyString& value) = 0;
  virtual CVyString GetCanonicalMediaName() const = 0;
  virtual void SetCanonicalMediaName(const CVyString& value) = 0;
  // Says whether the standard scale type or the custom numerator and denominator count. All of
  // them stay stored, so a reader tests this flag first, and a writer that sets a custom scale has
  // to clear it.
  virtual bool GetUseStandardScale() const = 0;
  virtual void SetUseStandardScale(const bool& value) = 0;
  virtual int GetStdScaleType() const = 0;
  virtual void SetStdScaleType(const int& value) = 0;
  // The custom scale is a quotient kept as two doubles: numerator 1 and denominator 50 give 1 / 50
  // = 0.02. Nothing in the signature rules out a denominator of 0, so check it before dividing.
  virtual double GetCustomPrintScaleNumerator() const = 0;
  virtual void SetCustomPrintScaleNumerator(const double& value) = 0;
  virtual double GetCustomPrintScaleDenominator() const = 0;
  virtual void SetCustomPrintScaleDenominator(const double& value) = 0;
  virtual int GetPlotType() const = 0;
  virtual void SetPlotType(const int& value) = 0;
  // A database handle as a 64-bit number, not an object id. A handle has meaning only within its
  // own drawing and has to be looked up there, and it must not pass through a 32-bit variable on
  // the way.
  virtual std::uint64_t GetPlotViewHandle() const = 0;
  virtual void SetPlotViewHandle(const std::uint64_t& value) = 0;
  // The alternation of getter and setter stops here: four getters come first, then the four
  // setters. The order within each group is X minimum, X maximum, Y minimum, Y maximum, not corner
  // by corner. An implementation or a table of slots written by the usual pattern would be wrong
  // from the second function on.
  virtual double GetPlotWindowAreaXMin() const = 0;
  virtual double GetPlotWindowAreaXMax() const = 0;
  virtual double GetPlotWindowAreaYMin() const = 0;
  virtual double GetPlotWindowAreaYMax() const = 0;
  // Each edge is written by its own call, so the window can be inverted for a moment. Moving X
  // from 0..10 to 20..30 with the minimum first gives 20..10 until the maximum is set. Code that
  // reacts to single setters must tolerate that.
  virtual void SetPlotWindowAreaXMin(const double& value) = 0;
  virtual void SetPlotWindowAreaXMax(const double& value) = 0;
  virtual void SetPlotWindowAreaYMin(const double& value) = 0;
  virtual void SetPlotWindowAreaYMax(const double& value) = 0;
  // The Z range follows the same grouping as X and Y, two getters and then two setters, but stands
  // after the complete X and Y block instead of inside it.
  virtual double GetPlotWindowAreaZMin() const = 0;
  virtual double GetPlotWindowAreaZMax() const = 0;
  virtual void SetPlotWindowAreaZMin(const double& value) = 0;
  virtual void SetPlotWindowAreaZMax(const double& value) = 0;
  virtual bool GetPlotCentered() const = 0;
  virtual void SetPlotCentered(const bool& value) = 0;
  virtual int GetPlotRotation() const = 0;
  virtual void SetPlotRotation(const int& value) = 0;
  virtual bool GetPrintLineweights() const = 0;
  virtual void SetPrintLineweights(const bool& value) = 0;
  // The shade mode of the plot: kept in memory only.
  virtual int GetShadePlot() const = 0;
  virtual void SetShadePlot(const int& value) = 0;
  // The resolution level and the custom DPI are two ints that can be set in either order. A DPI
  // stored here stays beside the level, so a reader looks at the level as well before using the
  // number.
  virtual int GetShadePlotResLevel() const = 0;
  virtual void SetShadePlotResLevel(const int& value) = 0;
  virtual int GetShadePlotCustomDPI() const = 0;
  virtual void SetShadePlotCustomDPI(const int& value) = 0;
  virtual bool GetPrintToFile() const = 0;
  virtual void SetPrintToFile(const bool& value) = 0;
  virtual bool GetPrintStamp() const = 0;
  virtual void SetPrintStamp(const bool& value) = 0;
  virtual int GetPlotPaperUnits() const = 0;
  virtual void SetPlotPaperUnits(const int& value) = 0;
  // For the print offsets the setter comes before its getter, the reverse of the other pairs.
  // Putting them in the usual order would look harmless but would exchange two slots, and a built
  // caller would then run the wrong function.
  virtual void SetPrintOffsetX(const double& value) = 0;
  virtual double GetPrintOffsetX() const = 0;
  virtual void SetPrintOffsetY(const double& value) = 0;
  virtual double GetPrintOffsetY() const = 0;
  virtual CVyString GetCurrentStyleSheet() const = 0;
  virtual void SetCurrentStyleSheet(const CVyString& value) = 0;
  virtual bool GetPlotPlotStyles() const = 0;
  virtual void SetPlotPlotStyles(const bool& value) = 0;
  virtual bool GetUsePlotTransparency() const = 0;
  virtual void SetUsePlotTransparency(const bool& value) = 0;
  // The origin travels as one OdGePoint2d, so both coordinates change in one call, unlike the plot
  // window and the print offsets, where X and Y are set separately.
  virtual OdGePoint2d GetPaperImageOrigin() const = 0;
  virtual void SetPaperImageOrigin(const OdGePoint2d& origin) = 0;
  virtual bool GetScaleLineWeight() const = 0;
  virtual void SetScaleLineWeight(const bool& value) = 0;
  virtual bool GetUseLayersPDF() const = 0;
  virtual void SetUseLayersPDF(const bool& value) = 0;
  virtual bool GetReplacePDFwithPC3() const = 0;
  virtual void SetReplacePDFwithPC3(const bool& value) = 0;
};

class COREKERNEL_EXPORT CVyPreferencesSelection
{
public:
  virtual ~CVyPreferencesSelection() = default;
  virtual bool GetPickGroup() const = 0;
  virtual void SetPickGroup(const bool& value) = 0;
};

// Settings of the program as a whole. The layout differs from the other pages: the destructor is
// not the first function, and the getter and setter of one value stand far apart. Keep both where
// they are.
class COREKERNEL_EXPORT CVyPreferencesSystem
{
public:
  virtual bool GetDisplayOLEScale() const = 0;
  virtual void SetDisplayOLEScale(const bool& value) = 0;
  virtual bool GetStoreSQLIndex() const = 0;
  virtual void SetStoreSQLIndex(const bool& value) = 0;
  virtual bool GetTablesReadOnly() const = 0;
  virtual void SetTablesReadOnly(const bool& value) = 0;
  virtual bool GetEnableStartupDialog() const = 0;
  virtual void SetEnableStartupDialog(const bool& value) = 0;
  virtual bool GetBeepOnError() const = 0;
  virtual void SetBeepOnError(const bool& value) = 0;
  virtual bool GetShowWarningMessages() const = 0;
  virtual void SetShowWarningMessages(const bool& value) = 0;
  virtual CVyString GetHelpFileName() const = 0;
  virtual void SetHelpFileName(const CVyString& value) = 0;
  virtual bool GetWebHelpEnable() const = 0;
  virtual void SetWebHelpEnable(const bool& value) = 0;
  virtual bool GetUsePerformanceMonitor() const = 0;
  virtual void SetUsePerformanceMonitor(const bool& value) = 0;
  virtual bool GetCheckBackBufferIssues() const = 0;
  virtual void SetCheckBackBufferIssues(const bool& value) = 0;
  virtual bool GetCheckForUpdates() const = 0;
  virtual void SetCheckForUpdates(const bool& value) = 0;
  // The paths form a single string, and the setter replaces it whole. To add a folder, read the
  // current string, extend it and write it back, or the paths already there are lost.
  virtual CVyString GetAdditionalSupportPaths() const = 0;
  virtual void SetAdditionalSupportPaths(const CVyString& value) = 0;
  // Only the getter stands here; its setter is the last function of the page. Moving the setter up
  // beside it would shift the slots of everything between the two.
  virtual int GetUseDefaultFileLocationSetting() const = 0;
  virtual bool GetLoadMFCUI() const = 0;
  virtual void SetLoadMFCUI(const bool& value) = 0;
  // Code that branches on this mode should still test CVyMainFrame::GetWorkspace, which answers
  // null in top-level mode; a stored preference alone doesn't prove that a workspace exists at the
  // moment.
  virtual bool GetTopLevelMode() const = 0;
  virtual void SetTopLevelMode(const bool& value) = 0;
  virtual bool Get3DMousePlugged() const = 0;
  virtual void Set3DMousePlugged(const bool& value) = 0;
  virtual bool GetPrintDialogQuickPreview() const = 0;
  virtual void SetPrintDialogQuickPreview(const bool& value) = 0;
  virtual CVyString GetScaleListFileName() const = 0;
  virtual void SetScaleListFileName(const CVyString& value) = 0;
  virtual bool GetScaleListIsMetric() const = 0;
  virtual void SetScaleListIsMetric(const bool& value) = 0;
  virtual bool GetScaleListRstDlgUseSystem() const = 0;
  virtual void SetScaleListRstDlgUseSystem(const bool& value) = 0;
  virtual int GetOutputMaxLineCount() const = 0;
  virtual void SetOutputMaxLineCount(const int& value) = 0;
  virtual int GetMaxArray() const = 0;
  virtual void SetMaxArray(const int& value) = 0;
  virtual int GetXNotifyTime() const = 0;
  virtual void SetXNotifyTime(const int& value) = 0;
  // Two independent flags, one for the app cast itself and one for its dialog. The first can be on
  // while the second is off, so test both before showing something.
  virtual bool GetAppCastEnabled() const = 0;
  virtual void SetAppCastEnabled(const bool& value) = 0;
  virtual bool GetAppCastShowDialog() const = 0;
  virtual void SetAppCastShowDialog(const bool& value) = 0;
  virtual bool GetReportMissingXRefsEnabled() const = 0;
  virtual void SetReportMissingXRefsEnabled(const bool& value) = 0;
  // The destructor keeps this place in the middle of the values on purpose of the slot order: with
  // it moved to the top, as on the other pages, every function above it would move down for built
  // callers.
  virtual ~CVyPreferencesSystem() = default;
  virtual int GetSavedSystemLanguage() const = 0;
  virtual void SetSavedSystemLanguage(const int& value) = 0;
  // The setter that belongs to GetUseDefaultFileLocationSetting far above. It takes an int, so
  // values other than 0 and 1 can be stored. New system values go below it.
  virtual void SetUseDefaultFileLocationSetting(const int& value) = 0;
};

class COREKERNEL_EXPORT CVyPreferencesUser
{
public:
  virtual ~CVyPreferencesUser() = default;
  virtual int GetKeyboardAccelerator() const = 0;
  virtual void SetKeyboardAccelerator(const int& value) = 0;
  virtual bool GetHyperlinkDisplayCursor() const = 0;
  virtual void SetHyperlinkDisplayCursor(const bool& value) = 0;
  virtual bool GetHyperlinkDisplayTooltip() const = 0;
  virtual void SetHyperlinkDisplayTooltip(const bool& value) = 0;
  virtual int GetSCMTimeValue() const = 0;
  virtual void SetSCMTimeValue(const int& value) = 0;
  virtual CVyString GetToggleLanguages() const = 0;
  virtual void SetToggleLanguages(const CVyString& value) = 0;
  // An int despite the yes-or-no sound of its name, as is GetKeepPaperUnits after it. Copying
  // either through a bool would turn a 2 into 1 when it is written back.
  virtual int GetUseFullPath() const = 0;
  virtual void SetUseFullPath(const int& value) = 0;
  virtual int GetKeepPaperUnits() const = 0;
  virtual void SetKeepPaperUnits(const int& value) = 0;
  virtual bool GetApplyFilterToLayersToolbar() const = 0;
  virtual void SetApplyFilterToLayersToolbar(const bool& value) = 0;
  virtual CVyString GetDrawingProperties() const = 0;
  virtual void SetDrawingProperties(const CVyString& value) = 0;
  // The spelling is part of the interface: correcting it here breaks each caller and
  // implementation that uses the name, though the slot would stay the same.
  virtual bool GetAutoSaveOnSwitchingWorksapces() const = 0;
  virtual void SetAutoSaveOnSwitchingWorksapces(const bool& value) = 0;
  virtual CVyString GetCmdLinePrompt() const = 0;
  virtual void SetCmdLinePrompt(const CVyString& value) = 0;
};

// Three independent switches of the point entry window, each read and written alone, so a dialog
// that applies them together makes three calls.
class COREKERNEL_EXPORT CVyPreferencesEnterpoint
{
public:
  virtual ~CVyPreferencesEnterpoint() = default;
  virtual bool GetRemainOnScreen() const = 0;
  virtual void SetRemainOnScreen(const bool& value) = 0;
  virtual bool GetAngDistTogether() const = 0;
  virtual void SetAngDistTogether(const bool& value) = 0;
  virtual bool GetPresetRelativePoint() const = 0;
  virtual void SetPresetRelativePoint(const bool& value) = 0;
};

class COREKERNEL_EXPORT CVyPreferencesMatrixToolbar
{
public:
  virtual ~CVyPreferencesMatrixToolbar() = default;
  virtual bool GetExtendedView() const = 0;
  virtual void SetExtendedView(const bool& value) = 0;
  // The count is unsigned, so a negative number meant as "no preference" does not survive: with a
  // 32-bit unsigned int, -1 arrives as 4294967295.
  virtual unsigned int GetPreferredColumnCount() const = 0;
  virtual void SetPreferredColumnCount(const unsigned int& value) = 0;
};

class COREKERNEL_EXPORT CVyPreferencesHatch
{
public:
  virtual ~CVyPreferencesHatch() = default;
  // Only 16 bits wide, so it can't hold a colour in the 0x00BBGGRR form of the Display page:
  // 0x00FF8040 passed here would be cut to 0x8040. Don't copy colours between the two pages.
  virtual unsigned short GetDefaultGradientColor() const = 0;
  virtual void SetDefaultGradientColor(const unsigned short& value) = 0;
};

// The remembered choices for packing a drawing. The content of a sheet set to be packed does not
// pass through here; CVyPackAndGoSSMInfo carries that.
class COREKERNEL_EXPORT CVyPreferencesPackAndGo
{
public:
  virtual ~CVyPreferencesPackAndGo() = default;
  // This and the other choices of the page are unsigned short, not enums. An int outside 0 to
  // 65535 wraps without an error: -1 arrives as 65535 and 65536 as 0, so check the range before
  // the call.
  virtual unsigned short GetPackageType() const = 0;
  virtual void SetPackageType(const unsigned short& value) = 0;
  virtual unsigned short GetSaveFormat() const = 0;
  virtual void SetSaveFormat(const unsigned short& value) = 0;
  // Folder and file name of the target are two strings set by two calls, and GetRootFolder is a
  // third, separate one. After changing the folder alone, the old file name still stands.
  virtual CVyString GetDestFolder() const = 0;
  virtual void SetDestFolder(const CVyString& value) = 0;
  virtual CVyString GetDestFile() const = 0;
  virtual void SetDestFile(const CVyString& value) = 0;
  virtual unsigned short GetDestAction() const = 0;
  virtual void SetDestAction(const unsigned short& value) = 0;
  virtual unsigned short GetFilePathOption() const = 0;
  virtual void SetFilePathOption(const unsigned short& value) = 0;
  virtual CVyString GetRootFolder() const = 0;
  virtual void SetRootFolder(const CVyString& value) = 0;
  // Whether references are bound and how they are bound are separate values. The bind type stays
  // stored while binding is off, so a reader tests this flag before it uses the type.
  virtual bool GetBindXRef() const = 0;
  virtual void SetBindXRef(const bool& value) = 0;
  virtual unsigned short GetBindType() const = 0;
  virtual void SetBindType(const unsigned short& value) = 0;
  virtual bool GetPurgeDatabase() const = 0;
  virtual void SetPurgeDatabase(const bool& value) = 0;
  virtual bool GetIncludeFont() const = 0;
  virtual void SetIncludeFont(const bool& value) = 0;
  virtual bool GetIncludeUnloadedReferences() const = 0;
  virtual void SetIncludeUnloadedReferences(const bool& value) = 0;
  virtual bool GetIncludePrintConfigs() const = 0;
  virtual void SetIncludePrintConfigs(const bool& value) = 0;
  virtual CVyString GetSearchPath() const = 0;
  virtual void SetSearchPath(const CVyString& value) = 0;
};

// The standards page, reached through CVyPreferences::StandardCompliantDwg; the accessor doesn't
// share the name of the class, which matters when searching for its users.
class COREKERNEL_EXPORT CVyPreferencesDwgStandards
{
public:
  virtual ~CVyPreferencesDwgStandards() = default;
  virtual bool GetIsAutomaticallyFixedOn() const = 0;
  virtual void SetIsAutomaticallyFixedOn(const bool& value) = 0;
  virtual bool GetIsShowIgnoredIssuesOn() const = 0;
  virtual void SetIsShowIgnoredIssuesOn(const bool& value) = 0;
  virtual CVyString GetPreferredDwsFile() const = 0;
  virtual void SetPreferredDwsFile(const CVyString& value) = 0;
};

class COREKERNEL_EXPORT CVyPreferencesDesignResources
{
public:
  virtual ~CVyPreferencesDesignResources() = default;
  virtual unsigned int GetContentViewType() const = 0;
  virtual void SetContentViewType(const unsigned int& value) = 0;
  // The last accessed location, the home location and the last browse path at the end of the page
  // are three separate strings. Following the user to a new place doesn't change the home location
  // unless its own setter is called.
  virtual CVyString GetLastAccessedLocation() const = 0;
  virtual void SetLastAccessedLocation(const CVyString& value) = 0;
  virtual CVyString GetHomeLocation() const = 0;
  virtual void SetHomeLocation(const CVyString& value) = 0;
  // The favourites are one string, so there is no call to add or remove a single entry: read it,
  // change it and write the whole back.
  virtual CVyString GetFavorites() const = 0;
  virtual void SetFavorites(const CVyString& value) = 0;
  virtual bool GetTreeVisibilty() const = 0;
  virtual void SetTreeVisibilty(const bool& value) = 0;
  virtual bool GetPreviewVisibilty() const = 0;
  virtual void SetPreviewVisibilty(const bool& value) = 0;
  virtual bool GetPortDesignLibraryFolders() const = 0;
  virtual void SetPortDesignLibraryFolders(const bool& value) = 0;
  virtual CVyString GetProperties() const = 0;
  virtual void SetProperties(const CVyString& value) = 0;
  virtual CVyString GetLastBrowsePath() const = 0;
  virtual void SetLastBrowsePath(const CVyString& value) = 0;
};

// Nine pairs of strings, one for the window and eight for the sections, each with a left and a
// right side. The two sides are set by separate calls, so between them a pair can hold a new left
// and an old right side.
class COREKERNEL_EXPORT CVyPreferencesTablet
{
public:
  virtual ~CVyPreferencesTablet() = default;
  virtual CVyString GetWindowLeft() const = 0;
  virtual void SetWindowLeft(const CVyString& value) = 0;
  virtual CVyString GetWindowRight() const = 0;
  virtual void SetWindowRight(const CVyString& value) = 0;
  virtual CVyString GetSectOneLeft() const = 0;
  virtual void SetSectOneLeft(const CVyString& value) = 0;
  virtual CVyString GetSectOneRight() const = 0;
  virtual void SetSectOneRight(const CVyString& value) = 0;
  virtual CVyString GetSectTwoLeft() const = 0;
  virtual void SetSectTwoLeft(const CVyString& value) = 0;
  virtual CVyString GetSectTwoRight() const = 0;
  virtual void SetSectTwoRight(const CVyString& value) = 0;
  virtual CVyString GetSectThreeLeft() const = 0;
  virtual void SetSectThreeLeft(const CVyString& value) = 0;
  virtual CVyString GetSectThreeRight() const = 0;
  virtual void SetSectThreeRight(const CVyString& value) = 0;
  virtual CVyString GetSectFourLeft() const = 0;
  virtual void SetSectFourLeft(const CVyString& value) = 0;
  virtual CVyString GetSectFourRight() const = 0;
  virtual void SetSectFourRight(const CVyString& value) = 0;
  // From here on the section names use ordinals: One, Two, Three and Four are followed by Fifth,
  // Sixth, Seventh and Eighth. Code that generates or maps these names needs a list, as no single
  // pattern fits all eight.
  virtual CVyString GetSectFifthLeft() const = 0;
  virtual void SetSectFifthLeft(const CVyString& value) = 0;
  virtual CVyString GetSectFifthRight() const = 0;
  virtual void SetSectFifthRight(const CVyString& value) = 0;
  virtual CVyString GetSectSixthLeft() const = 0;
  virtual void SetSectSixthLeft(const CVyString& value) = 0;
  virtual CVyString GetSectSixthRight() const = 0;
  virtual void SetSectSixthRight(const CVyString& value) = 0;
  virtual CVyString GetSectSeventhLeft() const = 0;
  virtual void SetSectSeventhLeft(const CVyString& value) = 0;
  virtual CVyString GetSectSeventhRight() const = 0;
  virtual void SetSectSeventhRight(const CVyString& value) = 0;
  virtual CVyString GetSectEighthLeft() const = 0;
  virtual void SetSectEighthLeft(const CVyString& value) = 0;
  virtual CVyString GetSectEighthRight() const = 0;
  virtual void SetSectEighthRight(const CVyString& value) = 0;
};

class COREKERNEL_EXPORT CVyPreferencesDiscardDuplicatesSettings
{
public:
  virtual ~CVyPreferencesDiscardDuplicatesSettings() = default;
  virtual double GetTolerance() const = 0;
  virtual void SetTolerance(const double& value) = 0;
  // Kept in 64 bits. A detour through a 32-bit variable drops the upper half: 0x100000001 would
  // come back as 1.
  virtual std::uint64_t GetIgnoreObjectProperties() const = 0;
  virtual void SetIgnoreObjectProperties(const std::uint64_t& value) = 0;
  virtual bool GetOptimizePolyline() const = 0;
  virtual void SetOptimizePolyline(const bool& value) = 0;
  virtual bool GetIgnorePolylineWidth() const = 0;
  virtual void SetIgnorePolylineWidth(const bool& value) = 0;
  // The flag has a negative sense: true forbids breaking. A check box worded the positive way has
  // to invert the value both when it reads and when it writes.
  virtual bool GetDonotBreakPolyline() const = 0;
  virtual void SetDonotBreakPolyline(const bool& value) = 0;
  virtual bool GetCombinePartialOverlap() const = 0;
  virtual void SetCombinePartialOverlap(const bool& value) = 0;
  virtual bool GetCombineEndtoEndAligned() const = 0;
  virtual void SetCombineEndtoEndAligned(const bool& value) = 0;
  virtual bool GetMaintainAssociativity() const = 0;
  virtual void SetMaintainAssociativity(const bool& value) = 0;
};

// The page is reached through CVyPreferences::LayerStateSettings, not through an accessor with the
// name of the class. Its three flags are independent of one another.
class COREKERNEL_EXPORT CVyPreferencesLayerStateManager
{
public:
  virtual ~CVyPreferencesLayerStateManager() = default;
  virtual bool GetHideUnusedLayers() const = 0;
  virtual void SetHideUnusedLayers(const bool& value) = 0;
  virtual bool GetViewPortOverrides() const = 0;
  virtual void SetViewPortOverrides(const bool& value) = 0;
  virtual bool GetHideDeletedLayersArea() const = 0;
  virtual void SetHideDeletedLayersArea(const bool& value) = 0;
};

class COREKERNEL_EXPORT CVyPreferencesDynamicInputs
{
public:
  virtual ~CVyPreferencesDynamicInputs() = default;
  // Transparency and size of the tooltips are whole numbers with the same signature, so a fraction
  // such as 0.5 is cut to 0 on the way in, and swapped calls are not noticed by the compiler.
  virtual int GetTooltipsTransparency() const = 0;
  virtual void SetTooltipsTransparency(const int& value) = 0;
  virtual int GetTooltipsSize() const = 0;
  virtual void SetTooltipsSize(const int& value) = 0;
};

class COREKERNEL_EXPORT CVyPreferencesAutocomplete
{
public:
  virtual ~CVyPreferencesAutocomplete() = default;
  virtual bool GetAlias() const = 0;
  virtual void SetAlias(const bool& value) = 0;
  virtual bool GetListDisplay() const = 0;
  virtual void SetListDisplay(const bool& value) = 0;
  // The switch for matching inside a name. The number of characters that goes with it is a
  // separate value at the end of the page, spelled MidString with a capital S, so a search for one
  // spelling misses the other unless it ignores case.
  virtual bool GetMidstring() const = 0;
  virtual void SetMidstring(const bool& value) = 0;
  virtual bool GetSystemVariable() const = 0;
  virtual void SetSystemVariable(const bool& value) = 0;
  virtual bool GetCommandWithAlias() const = 0;
  virtual void SetCommandWithAlias(const bool& value) = 0;
  virtual bool GetAutoCorrect() const = 0;
  virtual void SetAutoCorrect(const bool& value) = 0;
  // An int that stays stored while Midstring is off. Nothing in the type excludes zero or a
  // negative count, so a reader that uses it as a length should check it.
  virtual int GetMidStringCharCount() const = 0;
  virtual void SetMidStringCharCount(const int& value) = 0;
};

class COREKERNEL_EXPORT CVyPreferencesAdvancedAttEdit
{
public:
  virtual ~CVyPreferencesAdvancedAttEdit() = default;
  virtual bool GetHideProperties() const = 0;
  virtual void SetHideProperties(const bool& value) = 0;
};

class COREKERNEL_EXPORT CVyPreferencesMLeaderSettings
{
public:
  virtual ~CVyPreferencesMLeaderSettings() = default;
  virtual int GetLeaderOptions() const = 0;
  virtual void SetLeaderOptions(const int& value) = 0;
  virtual int GetLeaderType() const = 0;
  virtual void SetLeaderType(const int& value) = 0;
  virtual int GetLeaderContentType() const = 0;
  virtual void SetLeaderContentType(const int& value) = 0;
  virtual int GetLeaderVertex() const = 0;
  virtual void SetLeaderVertex(const int& value) = 0;
  virtual double GetLeaderStartAngle() const = 0;
  virtual void SetLeaderStartAngle(const double& value) = 0;
  virtual double GetLeaderEndAngle() const = 0;
  virtual void SetLeaderEndAngle(const double& value) = 0;
  // The block is kept by name, not by object id, because a preference outlives the drawing in
  // which an id is valid. Whoever uses the name has to look it up in the current drawing and be
  // ready for a block that isn't there.
  virtual CVyString GetLeaderBlockName() const = 0;
  virtual void SetLeaderBlockName(const CVyString& value) = 0;
  // The landing line's switch and its length are stored apart, so turning the line off keeps the
  // length for the next time it is turned on.
  virtual bool GetLeaderLandingLine() const = 0;
  virtual void SetLeaderLandingLine(const bool& value) = 0;
  virtual double GetLeaderLandingLineLength() const = 0;
  virtual void SetLeaderLandingLineLength(const double& value) = 0;
};

class COREKERNEL_EXPORT CVyPreferencesAutoSplitDimensions
{
public:
  virtual ~CVyPreferencesAutoSplitDimensions() = default;
  virtual bool GetAutoSplitDimensionsEnabled() const = 0;
  virtual void SetAutoSplitDimensionsEnabled(const bool& value) = 0;
};

// One switch with the bare name Enabled; the page it is called on gives it its meaning, so keep
// the page's type visible where the call is made.
class COREKERNEL_EXPORT CVyPreferencesInputHistory
{
public:
  virtual ~CVyPreferencesInputHistory() = default;
  virtual bool GetEnabled() const = 0;
  virtual void SetEnabled(const bool& value) = 0;
};

class COREKERNEL_EXPORT CVyPreferencesLayerPallete
{
public:
  virtual ~CVyPreferencesLayerPallete() = default;
  // Two flags with nearly the same name: this one says IsolateLayer, the next IsoLayer with
  // ViewPort at its end. They are separate values, and a reader may need both to decide.
  virtual bool GetIsolateLayerBehavior() const = 0;
  virtual void SetIsolateLayerBehavior(const bool& value) = 0;
  virtual bool GetIsoLayerBehaviorViewPort() const = 0;
  virtual void SetIsoLayerBehaviorViewPort(const bool& value) = 0;
};

class COREKERNEL_EXPORT CVyPreferencesCloudCommenting
{
public:
  virtual ~CVyPreferencesCloudCommenting() = default;
  // The filter is an int, not a flag: copying it through a bool would lose any value other than 0
  // and 1.
  virtual int GetFilter() const = 0;
  virtual void SetFilter(const int& value) = 0;
};

// The pages of one profile. A getter never answers null, and its page lives as long as the
// preferences; PlotSettings answers the page of the active drawing's current layout kind.
class COREKERNEL_EXPORT CVyPreferences
{
public:
  // Destroying the preferences ends the lives of the pages too, so a caller must let go of its
  // page pointers before that and must not delete a page itself, even though the pages have public
  // destructors.
  virtual ~CVyPreferences() = default;
  // The accessors are not const, so a const CVyPreferences can't hand out its pages, not even for
  // reading. Code that should only read can be given a pointer to a const page instead, since the
  // getters of the pages are const.
  virtual CVyPreferencesDisplay* Display() = 0;
  virtual CVyPreferencesDrafting* Drafting() = 0;
  virtual CVyPreferencesDimensionPalette* DimensionPalette() = 0;
  virtual CVyPreferencesDimensionMove* DimensionMove() = 0;
  virtual CVyPreferencesEntityMove* EntityMove() = 0;
  virtual CVyPreferencesHeadsUpDisplay* HeadsUpDisplay() = 0;
  virtual CVyPreferencesOLEEditor* OLEEditor() = 0;
  virtual CVyPreferencesOpenSave* OpenSave() = 0;
  virtual CVyPreferencesOutput* Output() = 0;
  // The one accessor whose answer depends on the state of the program. A pointer kept from before
  // a change of drawing or layout still points to a living page, but perhaps to that of the other
  // layout kind, so ask again after such a change.
  virtual CVyPreferencesPlotSettings* PlotSettings() = 0;
  virtual CVyPreferencesSelection* Selection() = 0;
  virtual CVyPreferencesSystem* System() = 0;
  virtual CVyPreferencesUser* User() = 0;
  virtual CVyPreferencesEnterpoint* Enterpoint() = 0;
  virtual CVyPreferencesMatrixToolbar* MatrixToolbar() = 0;
  virtual CVyPreferencesHatch* Hatch() = 0;
  virtual CVyPreferencesPackAndGo* PackAndGo() = 0;
  virtual CVyPreferencesDwgStandards* StandardCompliantDwg() = 0;
  virtual CVyPreferencesDesignResources* DesignResources() = 0;
  virtual CVyPreferencesTablet* Tablet() = 0;
  virtual CVyPreferencesDiscardDuplicatesSettings* DiscardDuplicatesSettings() = 0;
  virtual CVyPreferencesLayerStateManager* LayerStateSettings() = 0;
  virtual CVyPreferencesDynamicInputs* DynamicInputs() = 0;
  virtual CVyPreferencesAutocomplete* AutocompleteSettings() = 0;
  virtual CVyPreferencesAdvancedAttEdit* AdvancedAttEdit() = 0;
  virtual CVyPreferencesMLeaderSettings* MLeaderSettings() = 0;
  virtual CVyPreferencesAutoSplitDimensions* AutoSplitDimensions() = 0;
  virtual CVyPreferencesInputHistory* InputHistory() = 0;
  virtual CVyPreferencesLayerPallete* LayerPallete() = 0;
  // The last accessor. A new page gets its own interface above and its accessor below this line;
  // put in between, it would make built callers receive a page of another type.
  virtual CVyPreferencesCloudCommenting* CloudCommenting() = 0;
};
