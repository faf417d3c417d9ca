// The preferences container: the order in which it loads its pages, the print settings page it
// picks for the active drawing's layout, what Apply reaches, and loading settings files of
// seeded mutations without a crash or a lost page.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QTemporaryDir>

#include <memory>
#include <random>
#include <vector>

#include "DbLayout.h"
#include "preferences/cvypreferenceshost.h"
#include "preferences/cvypreferencesimpl.h"
#include "preferences/cvysettingsimpl.h"
#include "support/files.h"
#include "support/sdk/drawingfixture.h"

namespace
{
// Records the groups the pages ask for, in order, once per run of the same group.
class RecordingSettings : public CVySettingsImpl
{
public:
  explicit RecordingSettings(const QString& file)
    : CVySettingsImpl(QSettings::UserScope, CVyString(file), false)
  {}
  using CVySettingsImpl::HasGroup;
  // Only neighbours are merged. Asking for A, A, B, A is recorded as A, B, A, which is why the
  // shared print group stands twice in the expected list, once before each print page.
  bool HasGroup(const CVyString& group) override
  {
    const QString name = group.toQString();
    if (asked.isEmpty() || asked.back() != name)
      asked.push_back(name);
    // Passes on the real answer, so the pages load just as they would from a plain store.
    return CVySettingsImpl::HasGroup(group);
  }
  QStringList asked;
};

class Container : public ::testing::Test
{
protected:
  void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
  // Only a path: the file does not exist until a test saves or writes it.
  QString file() const { return m_dir.filePath("profile.xml"); }
  QTemporaryDir m_dir;
  CVyPreferencesImpl prefs;
};

class PlotSettingsChoice : public DrawingTest
{
protected:
  CVyPreferencesImpl prefs;
};

// The three window calls share one counter, because the test only needs to know that none of them
// was made.
class CountingHost : public CVyPreferencesHost
{
public:
  // With a main window and one document reported, the lack of either cannot be the reason for a
  // window count of zero.
  bool HasMainWindow() override { return true; }
  void UpdateToolbarsInternals() override { ++toolbars; }
  void UpdateCommandWindowPreferences() override { ++commandWindow; }
  int GetDocumentCount() override { return 1; }
  void ShowScrollBars(int, bool) override { ++windows; }
  void ShowTabBar(int, bool) override { ++windows; }
  void ShowLayoutButtons(bool) override { ++windows; }
  int toolbars = 0;
  int commandWindow = 0;
  int windows = 0;
};
} // namespace

TEST_F(Container, LoadsItsPagesInItsFixedOrder)
{
  // Written by hand: the two dimension and entity move pages come after the dynamic input page,
  // the attribute editor before the multileaders, each print page after the shared print group.
  const QStringList expected = {"preferences_display",
                                "preferences_drafting",
                                "preferences_opensave",
                                "preferences_output",
                                "preferences_plotsettings",
                                "preferences_plotsettings_model",
                                "preferences_plotsettings",
                                "preferences_plotsettings_paper",
                                "preferences_selection",
                                "preferences_system",
                                "preferences_user",
                                "preferences_enterpoint",
                                "preferences_matrixtoolbar",
                                "preferences_hatch",
                                "preferences_packandgo",
                                "preferences_tablet",
                                "preferences_dimensionpalette",
                                "preferences_dwgstandards",
                                "preferences_designresources",
                                "preferences_DiscardDuplicates_settings",
                                "preferences_Dynamic_Inputs",
                                "preferences_dimensionmove",
                                "preferences_entmove",
                                "preferences_headsupdisplay",
                                "preferences_autosplitdimensions",
                                "preferences_layerstate",
                                "preferences_autocomplete",
                                "preferences_oleeditor",
                                "preferences_advancedattedit",
                                "preferences_MLeaderSettings",
                                "preferences_InputHistory",
                                "preferences_layer_pallete",
                                "preferences_CloudCommenting"};
  // There is no file yet, so no group exists, and each page must still ask for its own.
  RecordingSettings empty(file());
  empty.BeginLoad();
  prefs.Load(&empty);
  EXPECT_EQ(empty.asked, expected);

  // The same order with every group present.
  prefs.Save(&empty);
  // Drops whatever was recorded before, so the comparison covers the second load alone.
  empty.asked.clear();
  prefs.Load(&empty);
  EXPECT_EQ(empty.asked, expected);
}

TEST_F(Container, GettersAnswerTheSamePagesForTheContainersLife)
{
  CVyPreferences& kernel = prefs;
  EXPECT_EQ(kernel.System(), prefs.System());
  EXPECT_EQ(kernel.Display(), kernel.Display());
  // The two pages have different types, and the casts make their addresses comparable. Equal
  // addresses would mean that one getter hands out the other's page.
  EXPECT_NE(static_cast<void*>(kernel.Hatch()), static_cast<void*>(kernel.PackAndGo()));
  // Without an active drawing the sheet page answers.
  EXPECT_EQ(kernel.PlotSettings(), prefs.PaperSpacePlotSettings());
}

TEST_F(Container, ApplyReachesOnlyTheDisplayPagesCollaborators)
{
  CountingHost host;
  // Declared after the host, so it is destroyed first and the host outlives its registration.
  CVyPreferencesHostScope scope(&host);
  prefs.Apply();
  EXPECT_EQ(host.toolbars, 1);
  EXPECT_EQ(host.commandWindow, 1);
  EXPECT_EQ(host.windows, 0);
}

TEST_F(Container, NullSettingsGiveDefaultsAndWriteNothing)
{
  // Any value other than the default will do; with 100000 here the load below would prove nothing.
  prefs.System()->SetMaxArray(3);
  prefs.Save(nullptr);
  prefs.Load(nullptr);
  EXPECT_EQ(prefs.System()->GetMaxArray(), 100000);
}

TEST_F(PlotSettingsChoice, FollowsTheCurrentLayoutKind)
{
  EXPECT_EQ(prefs.PlotSettingsFor(nullptr), prefs.PaperSpacePlotSettings());

  db()->setCurrentLayout(OdString(L"Model"));
  // Checks the premise first: the current layout really is the model one, so the next line tests
  // the choice and not the drawing.
  ASSERT_TRUE(OdDbLayout::cast(db()->currentLayoutId().openObject(OdDb::kForRead))->modelType());
  EXPECT_EQ(prefs.PlotSettingsFor(db()), prefs.ModelSpacePlotSettings());

  const OdDbObjectId sheet = db()->findLayoutNamed(OdString(L"Layout1"));
  ASSERT_FALSE(sheet.isNull());
  db()->setCurrentLayout(sheet);
  EXPECT_EQ(prefs.PlotSettingsFor(db()), prefs.PaperSpacePlotSettings());
}

TEST_F(Container, SeededMutationsOfASettingsFileNeitherCrashNorLoseAPage)
{
  {
    // The inner block ends this store before the file is read back as the fixture.
    CVySettingsImpl store(QSettings::UserScope, CVyString(file()), false);
    store.BeginLoad();
    // The characters < & > have to be escaped in XML, which gives the mutations entities to
    // damage.
    prefs.User()->SetCmdLinePrompt(CVyString("Command <&>"));
    // Sets bits in both halves of a 64-bit number, so the file also holds a value too large for 32
    // bits.
    prefs.DiscardDuplicatesSettings()->SetIgnoreObjectProperties(0xF0000000F0000000ull);
    prefs.Save(&store);
    // A few groups of every value kind keep each round short.
    for (const CVyString& group : store.GetGroups(CVyString())) {
      // Some group names have capitals, such as preferences_DiscardDuplicates_settings, so they
      // are compared in lower case.
      const QString name = group.toQString().toLower();
      if (name != "preferences_user" && name != "preferences_discardduplicates_settings" &&
          name != "preferences_plotsettings_paper" && name != "preferences_tablet")
        store.RemoveGroup(group);
    }
    store.BeginSave();
    ASSERT_TRUE(store.EndSave());
  }
  const QByteArray fixture = noru::test::readFile(file());
  // An empty fixture would end each edit loop at once, and all rounds would pass without testing
  // anything.
  ASSERT_FALSE(fixture.isEmpty());

  // The standard fixes the output of this generator for a given seed, so a failing round comes
  // back on the next run.
  std::mt19937 random(4848);
  const char alphabet[] = "<>/=\"'&;#x0123456789-.eE \n\tabcdefghijklmnopqrstuvwxyz";
  for (int round = 0; round < 2000; ++round) {
    QByteArray bytes = fixture;
    const int edits = 1 + static_cast<int>(random() % 8);
    // One to eight edits. The check for empty bytes also keeps the remainder below from dividing
    // by zero after a cut at position 0.
    for (int e = 0; e < edits && !bytes.isEmpty(); ++e) {
      const int at = static_cast<int>(random() % static_cast<unsigned>(bytes.size()));
      switch (random() % 4) {
      case 0:
        // The size of the array counts the closing null, so one is taken off to keep it out of the
        // draw.
        bytes[at] = alphabet[random() % (sizeof(alphabet) - 1)];
        break;
      case 1:
        bytes.remove(at, 1 + static_cast<int>(random() % 40));
        break;
      case 2:
        // Repeats up to 30 bytes of the file at another place, which can double or nest parts of
        // tags.
        bytes.insert(at, bytes.mid(static_cast<int>(random() % static_cast<unsigned>(bytes.size())), 30));
        break;
      default:
        bytes.truncate(at);
        break;
      }
    }
    noru::test::writeFile(file(), bytes);
    CVySettingsImpl store(QSettings::UserScope, CVyString(file()), false);
    store.BeginLoad();
    CVyPreferencesImpl loaded;
    loaded.Load(&store);
    // Whatever was read, every page is there; now and then it saves again whole.
    ASSERT_NE(loaded.System(), nullptr);
    // Rounds 0, 50 and so on up to 1950 save again, 40 in all.
    if (round % 50 == 0) {
      loaded.Save(&store);
      // The display group was removed from the fixture, so its 60 keys come from this save. The
      // number has to change with the keys the page writes.
      EXPECT_EQ(store.GetKeys(CVyString(L"preferences_display")).size(), 60u);
    }
  }
}
