// What the pages keep and write: stored values of another type through the store's conversion,
// keys that are read but never saved, the narrowed and the 64-bit values, texts kept as given, the
// shared print key, and one write of every saved key when defaults are saved.
#include "pagestest.h"

#include <QVariant>

#include <cstdint>

using namespace noru::test::preferences;

namespace
{
using PageValues = PagesTest;

// The stored() helper takes raw text instead of a CVyString, so the calls to it spell this group
// name out again.
const CVyString kSystem(L"preferences_system");

// Reads the key as a bare variant, past the pages, so a test sees the type and number that lie in
// the store and not what a getter makes of them.
QVariant stored(CVySettingsImpl& s, const wchar_t* group, const wchar_t* key)
{
  return s.Read<QVariant>(CVyString(group), CVyString(key));
}
} // namespace

// The mismatched values must be in the store before Load, which is where the pages pick them up. A
// stored true answers 1 to an integer getter, the text "3" answers 3.0, and the integer 1 answers
// true. Texts with no number in them ("abc", "far", "x") answer zero.
TEST_F(PageValues, StoredValuesOfAnotherTypeGoThroughTheStoresConversion)
{
  settings->Write<bool>(CVyString(L"preferences_opensave"), CVyString(L"SaveAsType"), true);
  settings->Write<QString>(CVyString(L"preferences_opensave"), CVyString(L"ProxyImage"),
                           QStringLiteral("abc"));
  settings->Write<QString>(CVyString(L"preferences_output"), CVyString(L"PlotStampOffsetX"),
                           QStringLiteral("3"));
  settings->Write<QString>(CVyString(L"preferences_output"), CVyString(L"PlotStampOffsetY"),
                           QStringLiteral("far"));
  settings->Write<int>(CVyString(L"preferences_entmove"), CVyString(L"EntityMoveEnabled"), 1);
  settings->Write<QString>(CVyString(L"preferences_Dynamic_Inputs"), CVyString(L"TooltipsSize"),
                           QStringLiteral("x"));
  prefs.Load(settings.get());

  EXPECT_EQ(prefs.OpenSave()->GetSaveAsType(), 1);
  // A present key that does not convert is zero, not the default.
  EXPECT_EQ(prefs.OpenSave()->GetProxyImage(), 0);
  EXPECT_DOUBLE_EQ(prefs.Output()->GetPlotStampOffsetX(), 3.0);
  EXPECT_DOUBLE_EQ(prefs.Output()->GetPlotStampOffsetY(), 0.0);
  EXPECT_TRUE(prefs.EntityMove()->GetEntityMoveEnabled());
  EXPECT_EQ(prefs.DynamicInputs()->GetTooltipsSize(), 0);

  // Switches of the newer pages are written back as booleans.
  prefs.Save(settings.get());
  // The key went in as the integer 1, so finding a boolean here shows that Save wrote the page's
  // own value over it.
  EXPECT_EQ(stored(*settings, L"preferences_entmove", L"EntityMoveEnabled").type(), QVariant::Bool);
}

// The getters answer true for any of these nonzero numbers, but the pages must hold on to the
// number itself. If they kept a plain bool, loading 7 and saving would write 1 and lose the stored
// value.
TEST_F(PageValues, IntegerSwitchesKeepTheirStoredNumberUntilASetterRuns)
{
  settings->Write<int>(kSystem, CVyString(L"DisplayOLEScale"), 7);
  settings->Write<int>(CVyString(L"preferences_selection"), CVyString(L"PickGroup"), 2);
  prefs.Load(settings.get());
  EXPECT_TRUE(prefs.System()->GetDisplayOLEScale());
  EXPECT_TRUE(prefs.Selection()->GetPickGroup());

  prefs.Save(settings.get());
  EXPECT_EQ(stored(*settings, L"preferences_system", L"DisplayOLEScale").toInt(), 7);
  EXPECT_EQ(stored(*settings, L"preferences_selection", L"PickGroup").toInt(), 2);

  // Both getters answered true already, yet the setters still have to act. One that returned early
  // on an unchanged answer would leave 7 and 2 in the store.
  prefs.System()->SetDisplayOLEScale(true);
  prefs.Selection()->SetPickGroup(true);
  prefs.Save(settings.get());
  EXPECT_EQ(stored(*settings, L"preferences_system", L"DisplayOLEScale").toInt(), 1);
  EXPECT_EQ(stored(*settings, L"preferences_selection", L"PickGroup").toInt(), 1);
}

// Whether the key is present decides, not whether its text has content: a user who cleared the
// text must not get the default back after a load.
TEST_F(PageValues, AnEmptyStoredTextIsNotTheDefault)
{
  settings->Write<QString>(CVyString(L"preferences_user"), CVyString(L"ToggleLanguages"), QString());
  prefs.Load(settings.get());
  EXPECT_EQ(prefs.User()->GetToggleLanguages(), CVyString(""));
}

// The setters change only the running pages. After the restart the three switches answer their
// defaults again and the location setting answers the stored 4, not the 9 set in between.
TEST_F(PageValues, KeysReadButNeverSaved)
{
  settings->Write<int>(kSystem, CVyString(L"UseDefaultFileLocationSetting"), 4);
  prefs.Load(settings.get());
  prefs.System()->Set3DMousePlugged(true);
  prefs.System()->SetUsePerformanceMonitor(true);
  prefs.System()->SetUseDefaultFileLocationSetting(9);
  prefs.Display()->SetRibbonCustomizeButtonVisible(false);

  auto next = restarted();
  EXPECT_FALSE(next->System()->Get3DMousePlugged());
  EXPECT_FALSE(next->System()->GetUsePerformanceMonitor());
  EXPECT_EQ(next->System()->GetUseDefaultFileLocationSetting(), 4);
  EXPECT_TRUE(next->Display()->GetRibbonCustomizeButtonVisible());
  // The keys must be missing altogether. Comparing values alone would also pass if a save had
  // written the default under them.
  EXPECT_FALSE(settings->HasKey(kSystem, CVyString(L"3DMousePlugged")));
  EXPECT_FALSE(
    settings->HasKey(CVyString(L"preferences_display"), CVyString(L"RibbonCustomizeButtonVisible")));
}

// The setter has no effect on this page: 2 loads as kDarkGrey, setting kDark leaves that answer,
// and the save writes 2 back.
TEST_F(PageValues, TheStyleModeStaysWhatWasLoaded)
{
  settings->Write<int>(CVyString(L"preferences_display"), CVyString(L"StyleMode"), 2);
  prefs.Load(settings.get());
  prefs.Display()->SetStyleMode(CVyUIStyle::kDark);
  EXPECT_EQ(prefs.Display()->GetStyleMode(), CVyUIStyle::kDarkGrey);
  prefs.Save(settings.get());
  EXPECT_EQ(stored(*settings, L"preferences_display", L"StyleMode").toInt(), 2);
}

// Only the low 16 bits are answered, and unsigned: 70000 is 65536 + 4464 and gives 4464, 65537
// gives 1, and 65535 comes back as 65535, not as -1.
TEST_F(PageValues, SixteenBitValuesAnswerTheirLowBits)
{
  settings->Write<int>(CVyString(L"preferences_packandgo"), CVyString(L"PackageType"), 70000);
  settings->Write<int>(CVyString(L"preferences_hatch"), CVyString(L"DefaultGradientColor"), 65537);
  prefs.Load(settings.get());
  EXPECT_EQ(prefs.PackAndGo()->GetPackageType(), 70000 & 0xFFFF);
  EXPECT_EQ(prefs.Hatch()->GetDefaultGradientColor(), 1);
  prefs.PackAndGo()->SetBindType(65535);
  EXPECT_EQ(prefs.PackAndGo()->GetBindType(), 65535);
}

// The cases sit at the edges of narrower types. 0x7FFFFFFF is the largest signed 32-bit value;
// 0x80000000 would turn into 0xFFFFFFFF80000000 if it passed through one. The third value uses the
// upper half, and the last has all bits set.
TEST_F(PageValues, IgnoredObjectPropertiesKeepAll64Bits)
{
  struct Case
  {
    std::uint64_t value;
  };
  for (const Case c : {Case{0x80000000ull}, Case{0x7FFFFFFFull}, Case{0x123456789ABCDEF0ull}, Case{~0ull}}) {
    prefs.DiscardDuplicatesSettings()->SetIgnoreObjectProperties(c.value);
    // Asking the running page first separates the two ways to fail: a wrong value here was lost in
    // the setter, a wrong value below on the way through the store.
    EXPECT_EQ(prefs.DiscardDuplicatesSettings()->GetIgnoreObjectProperties(), c.value);
    auto next = restarted();
    EXPECT_EQ(next->DiscardDuplicatesSettings()->GetIgnoreObjectProperties(), c.value) << std::hex << c.value;
  }
}

// Pages do not judge what they are given. A tablet text that is no point, a negative file type, a
// marker size of zero and a negative font size all have to come back unchanged.
TEST_F(PageValues, TextsAndNumbersSurviveARestartUnchecked)
{
  prefs.Tablet()->SetSectSeventhRight(CVyString("not,a;point"));
  prefs.OpenSave()->SetMetricTemplate(CVyString("/templates/metric.dwt"));
  prefs.OpenSave()->SetSaveAsType(-3);
  prefs.Drafting()->SetDynaSnapMarkerSize(0);
  prefs.Output()->SetPlotStampFontSize(-5.5);
  prefs.CloudCommenting()->SetFilter(0);
  prefs.MLeaderSettings()->SetLeaderBlockName(CVyString(" "));
  // This handle has its top bit set and is above the signed 64-bit range, so it must be stored and
  // read as unsigned.
  prefs.ModelSpacePlotSettings()->SetPlotViewHandle(0xFEDCBA9876543210ull);
  prefs.PaperSpacePlotSettings()->SetPaperImageOrigin(OdGePoint2d(1.5, -2.0));
  prefs.PaperSpacePlotSettings()->SetPrintOffsetY(12.25);

  auto next = restarted();
  EXPECT_EQ(next->Tablet()->GetSectSeventhRight(), CVyString("not,a;point"));
  EXPECT_EQ(next->OpenSave()->GetMetricTemplate(), CVyString("/templates/metric.dwt"));
  // The host services read the template under its lower-case name.
  EXPECT_EQ(settings->Read<QString>(CVyString(L"preferences_opensave"), CVyString(L"metrictemplate")),
            QStringLiteral("/templates/metric.dwt"));
  EXPECT_EQ(next->OpenSave()->GetSaveAsType(), -3);
  EXPECT_EQ(next->Drafting()->GetDynaSnapMarkerSize(), 0);
  EXPECT_DOUBLE_EQ(next->Output()->GetPlotStampFontSize(), -5.5);
  EXPECT_EQ(next->CloudCommenting()->GetFilter(), 0);
  EXPECT_EQ(next->MLeaderSettings()->GetLeaderBlockName(), CVyString(" "));
  EXPECT_EQ(next->ModelSpacePlotSettings()->GetPlotViewHandle(), 0xFEDCBA9876543210ull);
  EXPECT_EQ(next->PaperSpacePlotSettings()->GetPaperImageOrigin(), OdGePoint2d(1.5, -2.0));
  EXPECT_DOUBLE_EQ(next->PaperSpacePlotSettings()->GetPrintOffsetY(), 12.25);
  // Only the sheet page was given an offset. The zero here shows that the two pages keep this
  // value under separate keys.
  EXPECT_DOUBLE_EQ(next->ModelSpacePlotSettings()->GetPrintOffsetY(), 0.0);
}

// The blank from construction and the value a load finds in an empty store differ, so the first
// check has to run before Load.
TEST_F(PageValues, ANewMultileaderPageHasABlankBlockNameUntilLoaded)
{
  EXPECT_EQ(prefs.MLeaderSettings()->GetLeaderBlockName(), CVyString(" "));
  prefs.Load(settings.get());
  EXPECT_EQ(prefs.MLeaderSettings()->GetLeaderBlockName(), CVyString(""));
}

TEST_F(PageValues, PrintSettingsOfTheTwoLayoutKinds)
{
  CVyPreferencesPlotSettings* model = prefs.ModelSpacePlotSettings();
  CVyPreferencesPlotSettings* paper = prefs.PaperSpacePlotSettings();
  // The model page ignores this setter at once, without any save or load; the sheet page takes it
  // and keeps it over the restart.
  model->SetScaleLineWeight(true);
  paper->SetScaleLineWeight(true);
  EXPECT_FALSE(model->GetScaleLineWeight());
  EXPECT_TRUE(paper->GetScaleLineWeight());

  // Both share one stored key; the sheet page is saved last and decides it.
  model->SetUseLayersPDF(true);
  paper->SetUseLayersPDF(false);
  // The model page does not save this value, so the 3 is gone after the restart and no key for it
  // appears in the model group.
  model->SetShadePlot(3);
  auto next = restarted();
  EXPECT_FALSE(next->ModelSpacePlotSettings()->GetUseLayersPDF());
  EXPECT_FALSE(next->PaperSpacePlotSettings()->GetUseLayersPDF());
  EXPECT_TRUE(next->PaperSpacePlotSettings()->GetScaleLineWeight());
  EXPECT_EQ(next->ModelSpacePlotSettings()->GetShadePlot(), 0);
  EXPECT_FALSE(settings->HasKey(CVyString(L"preferences_plotsettings_model"), CVyString(L"ScaleLineWeight")));
  EXPECT_FALSE(settings->HasKey(CVyString(L"preferences_plotsettings_model"), CVyString(L"ShadePlot")));
  EXPECT_FALSE(settings->HasKey(CVyString(L"preferences_plotsettings_model"), CVyString(L"UseLayersPDF")));
}

// Nothing is stored beforehand, so each key counted here comes from the one Save. The counts are
// exact: a page that gains or loses a saved key needs its row and the total changed with it.
TEST_F(PageValues, SavingDefaultsWritesEverySavedKeyOfEveryGroup)
{
  prefs.Load(settings.get());
  prefs.Save(settings.get());
  struct Group
  {
    const wchar_t* name;
    std::size_t keys;
  };
  const Group groups[] = {
    {L"preferences_display", 60},
    {L"preferences_drafting", 5},
    {L"preferences_dimensionpalette", 2},
    {L"preferences_dimensionmove", 1},
    {L"preferences_entmove", 1},
    {L"preferences_headsupdisplay", 1},
    {L"preferences_oleeditor", 1},
    {L"preferences_opensave", 14},
    {L"preferences_output", 36},
    {L"preferences_plotsettings", 1},
    {L"preferences_plotsettings_model", 30},
    {L"preferences_plotsettings_paper", 31},
    {L"preferences_selection", 1},
    {L"preferences_system", 23},
    {L"preferences_user", 11},
    {L"preferences_enterpoint", 3},
    {L"preferences_matrixtoolbar", 2},
    {L"preferences_hatch", 1},
    {L"preferences_packandgo", 14},
    {L"preferences_dwgstandards", 3},
    {L"preferences_designresources", 9},
    {L"preferences_tablet", 18},
    {L"preferences_DiscardDuplicates_settings", 8},
    {L"preferences_layerstate", 3},
    {L"preferences_Dynamic_Inputs", 2},
    {L"preferences_autocomplete", 7},
    {L"preferences_advancedattedit", 1},
    {L"preferences_MLeaderSettings", 9},
    {L"preferences_autosplitdimensions", 1},
    {L"preferences_InputHistory", 1},
    {L"preferences_layer_pallete", 2},
    {L"preferences_CloudCommenting", 1},
  };
  std::size_t total = 0;
  for (const Group& g : groups) {
    EXPECT_EQ(settings->GetKeys(CVyString(g.name)).size(), g.keys)
      << QString::fromWCharArray(g.name).toStdString();
    total += g.keys;
  }
  // The loop looks only at groups it knows by name. This comparison catches a group that was saved
  // but has no row.
  EXPECT_EQ(settings->GetGroups(CVyString()).size(), std::size(groups));
  // The total adds up the table's own numbers, not the store's, so it guards the rows against a
  // careless edit.
  EXPECT_EQ(total, 303u);
}
