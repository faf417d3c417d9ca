// The "Sheetgroups" module as the SDK's loader meets it: its nine commands registered in order
// and taken back when it unloads, the sheet set service published while the main window lives,
// the poll restarted by the two status variables only.
#include <gtest/gtest.h>

#include "support/sdk/commandrecorder.h"

#include <functional>

#include <QStringList>

#include "EdCommandStack.h"
#include "RxDynamicLinker.h"
#include "RxInit.h"
#include "RxSystemServices.h"
#include "StaticRxObject.h"
#include "Sheetgroups/Core/CVySheetGroupController.h"
#include "Sheetgroups/Core/CVySheetViewsRefresh.h"
#include "Sheetgroups/Dialogs/CVyDlgSheetGroupProperty.h"
#include "Sheetgroups/Module/CVySSMReactors.h"
#include "Sheetgroups/Module/VySheetgroupsModuleRegistry.h"
#include "Sheetgroups/Placement/CSheetgroupsPlacement.h"
#include "Sheetgroups/Service/CVySheetGroupInterfaceImpl.h"
#include "cvysheetgroupinterface.h"
#include "fakepalette.h"

FakePalette* FakePalette::s_last = nullptr;

namespace
{
const QStringList kCommands = {"_SHEETSET",       "_HIDESHEETSET", "_NEWSHEETSET", "_OPENSHEETSET",      "_SSMATTACHDST",
                               "_SSMPLACEONSHEET", "_SSMCALLOUT",   "_VIEWLABLE",   "_EDITSHEETLISTTABLE"};

// A command of someone else's under the name of the module's fifth one.
class Taken : public OdEdCommand
{
public:
  const OdString groupName() const override { return OdString(L"OTHER"); }
  const OdString globalName() const override { return OdString(L"_SSMATTACHDST"); }
  void execute(OdEdCommandContext*) override {}
};

class SheetgroupsModuleTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    odInitialize(&m_services);
    odrxSetModuleSearchPath({OdString(QStringLiteral(NORU_TEST_MODULE_DIR).toStdWString())});
    CVyPaletteSheetGroup::SetMaker([] { return new FakePalette(); });
    odedRegCmds()->addReactor(&m_recorder);
  }
  void TearDown() override
  {
    odedRegCmds()->removeReactor(&m_recorder);
    CVyPaletteSheetGroup::SetMaker({});
    odrxSetModuleSearchPath({});
    odUninitialize();
  }
  OdStaticRxObject<OdRxSystemServices> m_services;
  OdStaticRxObject<noru::test::CommandRecorder> m_recorder;
};

TEST_F(SheetgroupsModuleTest, RegistersNineCommandsInOrderPublishesTheServiceAndTakesAllBack)
{
  ASSERT_FALSE(odrxDynamicLinker()->loadModule(L"Sheetgroups", false).isNull());
  EXPECT_EQ(m_recorder.added, kCommands);
  for (const QString& name : kCommands)
    EXPECT_FALSE(odedRegCmds()->lookupCmd(OdString(name.toStdWString())).isNull()) << name.toStdString();
  // The sheet set classes came along.
  EXPECT_FALSE(odrxDynamicLinker()->getModule(L"TD_Sm").isNull());

  ASSERT_NE(VySheetgroupsModuleRegistry::EditorReactor(), nullptr);
  EXPECT_EQ(GetVySheetSetInterface(), nullptr);
  VySheetgroupsModuleRegistry::EditorReactor()->mainFrameCreated(nullptr);
  ASSERT_NE(GetVySheetSetInterface(), nullptr);
  EXPECT_EQ(GetVySheetSetInterface(), reinterpret_cast<CVySheetGroupInterface*>(
                                        VySheetgroupsModuleRegistry::EditorReactor()->service()));
  // The service made the controller; the palette waits until it is needed, and a status
  // variable does not make it (it reads them when it starts its poll).
  ASSERT_NE(CVySheetGroupController::Instance(), nullptr);
  EXPECT_EQ(FakePalette::s_last, nullptr);
  VySheetgroupsModuleRegistry::EditorReactor()->sysVarChanged(nullptr, OdString(L"SSMPOLLTIME"));
  EXPECT_EQ(FakePalette::s_last, nullptr);

  // SHEETSET makes the palette and shows the panel.
  odedRegCmds()->lookupCmd(L"_SHEETSET")->execute(nullptr);
  ASSERT_NE(FakePalette::s_last, nullptr);
  EXPECT_TRUE(FakePalette::s_last->visible);
  EXPECT_TRUE(FakePalette::s_last->opened.isEmpty());

  // Only the two status variables restart the poll.
  for (const wchar_t* name : {L"SSMAUTOOPEN", L"SSMSTATE", L"SSMPOLLTIME", L"SSMSHEETSTATUS", L"ssmpolltime"})
    VySheetgroupsModuleRegistry::EditorReactor()->sysVarChanged(nullptr, OdString(name));
  EXPECT_EQ(FakePalette::s_last->pollRestarts, 2);

  // HIDESHEETSET hides it.
  odedRegCmds()->lookupCmd(L"_HIDESHEETSET")->execute(nullptr);
  EXPECT_FALSE(FakePalette::s_last->visible);
  EXPECT_TRUE(CVySheetGroupController::s_bNoSSMPalette);
  CVySheetGroupController::s_bNoSSMPalette = false;

  // A drawing made current refreshes the sheet list, unless the palette is suppressed or the
  // program runs hidden.
  struct Mode
  {
    bool noPalette, hidden;
    int refreshes;
  } modes[] = {{false, false, 1}, {true, false, 0}, {false, true, 0}};
  for (const Mode& mode : modes) {
    CVySheetGroupController::s_bNoSSMPalette = mode.noPalette;
    CVySheetGroupController::s_bIsHiddenMode = mode.hidden;
    const int before = FakePalette::s_last->listRefreshes;
    VySheetgroupsModuleRegistry::DocumentReactor()->DocumentBecameCurrent(nullptr);
    EXPECT_EQ(FakePalette::s_last->listRefreshes - before, mode.refreshes);
  }
  CVySheetGroupController::s_bNoSSMPalette = false;
  CVySheetGroupController::s_bIsHiddenMode = false;

  VySheetgroupsModuleRegistry::EditorReactor()->mainFrameDestroyed(nullptr);
  EXPECT_EQ(GetVySheetSetInterface(), nullptr);
  EXPECT_EQ(CVySheetGroupController::Instance(), nullptr);

  EXPECT_TRUE(odrxDynamicLinker()->unloadModule(L"Sheetgroups"));
  EXPECT_EQ(m_recorder.removed, kCommands);
  for (const QString& name : kCommands)
    EXPECT_TRUE(odedRegCmds()->lookupCmd(OdString(name.toStdWString())).isNull()) << name.toStdString();
  odrxDynamicLinker()->unloadModule(L"TD_Sm");
}

// The palette's seams (its dialogs for the sheet set properties and the layout import, the
// previewing tracker of place on sheet, the sheet views tab's refresh) come and go with the
// module, whether or not a palette was ever made.
TEST_F(SheetgroupsModuleTest, TheRegistryInstallsThePaletteSeamsAndTakesThemBack)
{
  struct Seam
  {
    const char* name;
    bool (*filled)();
  };
  const Seam seams[] = {
    {"sheet view dialogs", &CVyDlgSheetGroupProperty::HasSheetViewDialogs},
    {"import layout runner", &CVySheetGroupInterfaceImpl::HasImportLayoutRunner},
    {"place on sheet tracker", &CVyMVPlaceOnSheetTracker::HasMaker},
    {"sheet views refresh", &CVySheetViewsRefresh::HasSheetUpdater},
  };
  for (const Seam& seam : seams)
    EXPECT_FALSE(seam.filled()) << seam.name << " before Init";
  VySheetgroupsModuleRegistry::Init();
  ASSERT_TRUE(VySheetgroupsModuleRegistry::IsInitialized());
  EXPECT_EQ(FakePalette::s_last, nullptr) << "no palette made";
  for (const Seam& seam : seams)
    EXPECT_TRUE(seam.filled()) << seam.name << " after Init";
  VySheetgroupsModuleRegistry::Uninit();
  for (const Seam& seam : seams)
    EXPECT_FALSE(seam.filled()) << seam.name << " after Uninit";
  // Loaded and unloaded as the program does, with its palette shown in between.
  ASSERT_FALSE(odrxDynamicLinker()->loadModule(L"Sheetgroups", false).isNull());
  VySheetgroupsModuleRegistry::EditorReactor()->mainFrameCreated(nullptr);
  odedRegCmds()->lookupCmd(L"_SHEETSET")->execute(nullptr);
  ASSERT_NE(FakePalette::s_last, nullptr);
  for (const Seam& seam : seams)
    EXPECT_TRUE(seam.filled()) << seam.name << " while loaded";
  VySheetgroupsModuleRegistry::EditorReactor()->mainFrameDestroyed(nullptr);
  for (const Seam& seam : seams)
    EXPECT_TRUE(seam.filled()) << seam.name << " after the main window went";
  EXPECT_TRUE(odrxDynamicLinker()->unloadModule(L"Sheetgroups"));
  for (const Seam& seam : seams)
    EXPECT_FALSE(seam.filled()) << seam.name << " after unloading";
  odrxDynamicLinker()->unloadModule(L"TD_Sm");
}

TEST_F(SheetgroupsModuleTest, ALoadThatFailsHalfWayTakesBackWhatItDid)
{
  // No maker installed: the module's own goes in first, and must go again.
  CVyPaletteSheetGroup::SetMaker({});
  OdStaticRxObject<Taken> taken;
  odedRegCmds()->addCommand(&taken);
  m_recorder.added.clear();
  EXPECT_ANY_THROW(VySheetgroupsModuleRegistry::Init());
  EXPECT_FALSE(VySheetgroupsModuleRegistry::IsInitialized());
  EXPECT_EQ(VySheetgroupsModuleRegistry::EditorReactor(), nullptr);
  EXPECT_EQ(m_recorder.added, kCommands.mid(0, 4));
  EXPECT_EQ(m_recorder.removed, kCommands.mid(0, 4));
  EXPECT_FALSE(CVyPaletteSheetGroup::HasMaker());
  EXPECT_FALSE(VySheetgroupsModuleRegistry::OwnsPaletteMaker());
  EXPECT_EQ(odedRegCmds()->lookupCmd(L"_SSMATTACHDST").get(), static_cast<OdEdCommand*>(&taken));
  odedRegCmds()->removeCmd(&taken);
  // Then it loads as usual.
  VySheetgroupsModuleRegistry::Init();
  for (const QString& name : kCommands)
    EXPECT_FALSE(odedRegCmds()->lookupCmd(OdString(name.toStdWString())).isNull()) << name.toStdString();
  EXPECT_TRUE(VySheetgroupsModuleRegistry::OwnsPaletteMaker());
  VySheetgroupsModuleRegistry::Uninit();
  EXPECT_FALSE(CVyPaletteSheetGroup::HasMaker());
  odrxDynamicLinker()->unloadModule(L"TD_Sm");
}

TEST_F(SheetgroupsModuleTest, StartupSheetSetOpensAfterTheServiceIsPublished)
{
  CVySheetGroupInterface::StartupSwitches switches;
  switches.sheetSetFile = QStringLiteral("/tmp/none/Project.dst");
  CVySheetGroupInterface::SetSheetGroupStartupSwitches(switches);
  ASSERT_FALSE(odrxDynamicLinker()->loadModule(L"Sheetgroups", false).isNull());
  ASSERT_NE(VySheetgroupsModuleRegistry::EditorReactor(), nullptr);
  VySheetgroupsModuleRegistry::EditorReactor()->mainFrameCreated(nullptr);
  ASSERT_NE(FakePalette::s_last, nullptr);
  EXPECT_EQ(FakePalette::s_last->opened, QStringList{switches.sheetSetFile});
  EXPECT_EQ(FakePalette::s_last->listeners, 1);
  EXPECT_NE(GetVySheetSetInterface(), nullptr);
  CVySheetGroupInterface::SetSheetGroupStartupSwitches({});
  // Unloading while the main window is still there withdraws the service too.
  EXPECT_TRUE(odrxDynamicLinker()->unloadModule(L"Sheetgroups"));
  EXPECT_EQ(GetVySheetSetInterface(), nullptr);
  odrxDynamicLinker()->unloadModule(L"TD_Sm");
}

// The palette is made when first needed, not with the main window: once by each path that needs
// it, with the list listener of the service connected; the paths that only concern the sheet sets
// a palette has open leave it unmade.
TEST_F(SheetgroupsModuleTest, ThePaletteIsMadeOnceByThePathsThatNeedItAndGetsTheListener)
{
  int made = 0;
  CVyPaletteSheetGroup::SetMaker([&made] {
    ++made;
    return new FakePalette();
  });
  ASSERT_FALSE(odrxDynamicLinker()->loadModule(L"Sheetgroups", false).isNull());
  ASSERT_NE(VySheetgroupsModuleRegistry::EditorReactor(), nullptr);
  auto command = [](const wchar_t* name) {
    return [name] { odedRegCmds()->lookupCmd(name)->execute(nullptr); };
  };
  struct Path
  {
    const char* name;
    std::function<void()> run;
    bool makes;
  };
  const Path paths[] = {
    {"SHEETSET", command(L"_SHEETSET"), true},
    {"HIDESHEETSET", command(L"_HIDESHEETSET"), true},
    {"OPENSHEETSET", command(L"_OPENSHEETSET"), true},
    {"open a sheet set file",
     [] {
       VySheetgroupsModuleRegistry::EditorReactor()->service()->OpenSheetSetFile(
         CVyString(L"/tmp/none/A.dst"), true);
     },
     true},
    {"publish menu", [] { VySheetgroupsModuleRegistry::EditorReactor()->service()->PublishMenu(); }, true},
    {"status variable",
     [] {
       VySheetgroupsModuleRegistry::EditorReactor()->sysVarChanged(nullptr, OdString(L"SSMSHEETSTATUS"));
     },
     false},
    {"drawing made current",
     [] { VySheetgroupsModuleRegistry::DocumentReactor()->DocumentBecameCurrent(nullptr); }, false},
    {"drawing closing",
     [] { VySheetgroupsModuleRegistry::DocumentReactor()->DocumentToBeDestroyed(nullptr); }, false},
    {"drawing closed",
     [] { VySheetgroupsModuleRegistry::DocumentReactor()->DocumentDestroyed(nullptr, CVyString()); }, false},
    {"open sheet sets listed",
     [] { VySheetgroupsModuleRegistry::EditorReactor()->service()->GetOpenedSheetSetFileList(); }, false},
    {"sheet set of a drawing",
     [] {
       VySheetgroupsModuleRegistry::EditorReactor()->service()->GetCurrentDwgSheetSet(
         CVyString(L"/tmp/none/A.dwg"));
     },
     false},
    {"placement disabling the palette",
     [] {
       CVySheetGroupController::Get()->SetEnablePalette(false);
       CVySheetGroupController::Get()->SetEnablePalette(true);
     },
     false},
  };
  for (const Path& path : paths) {
    SCOPED_TRACE(path.name);
    made = 0;
    VySheetgroupsModuleRegistry::EditorReactor()->mainFrameCreated(nullptr);
    EXPECT_EQ(made, 0);
    path.run();
    path.run();
    EXPECT_EQ(made, path.makes ? 1 : 0);
    if (path.makes) {
      ASSERT_NE(FakePalette::s_last, nullptr);
      ASSERT_EQ(FakePalette::s_last->connected.size(), 1u);
      // The listener is the service's: a closed list empties its sheet set memo.
      CVySheetGroupInterfaceImpl::VisibleSheetSets()[OdString(L"a.dwg#Layout1")] = dst::OdSmDatabasePtr();
      FakePalette::s_last->connected.front()(nullptr, 5);
      EXPECT_TRUE(CVySheetGroupInterfaceImpl::VisibleSheetSets().empty());
    }
    CVySheetGroupController::s_bNoSSMPalette = false;
    VySheetgroupsModuleRegistry::EditorReactor()->mainFrameDestroyed(nullptr);
    EXPECT_EQ(FakePalette::s_last, nullptr);
  }
  EXPECT_TRUE(odrxDynamicLinker()->unloadModule(L"Sheetgroups"));
  odrxDynamicLinker()->unloadModule(L"TD_Sm");
}

// A listener connected after the palette was made reaches it too, and a palette made while the
// panel is disabled starts disabled.
TEST_F(SheetgroupsModuleTest, TheControllerConnectsListenersAndTheEnabledStateToThePaletteItMakes)
{
  struct Recording : FakePalette
  {
    void setPanelEnabled(bool on) override { enabled = on; }
    bool enabled = true;
  };
  CVyPaletteSheetGroup::SetMaker([] { return new Recording(); });
  CVySheetGroupController* controller = CVySheetGroupController::Get();
  int heard = 0;
  controller->ConnectListUpdated([&heard](dst::OdSmDatabase*, int) { ++heard; });
  controller->SetEnablePalette(false);
  EXPECT_EQ(controller->GetBuiltWidget(), nullptr);
  auto* palette = static_cast<Recording*>(controller->GetWidget());
  ASSERT_NE(palette, nullptr);
  EXPECT_EQ(controller->GetBuiltWidget(), palette);
  EXPECT_EQ(controller->GetWidget(), palette);
  EXPECT_FALSE(palette->enabled);
  controller->ConnectListUpdated([&heard](dst::OdSmDatabase*, int) { heard += 10; });
  ASSERT_EQ(palette->connected.size(), 2u);
  for (const auto& listener : palette->connected)
    listener(nullptr, 0);
  EXPECT_EQ(heard, 11);
  CVySheetGroupController::Destroy();
  // Without a maker there is no palette, and asking again does not try again.
  CVyPaletteSheetGroup::SetMaker({});
  EXPECT_EQ(CVySheetGroupController::Get()->GetWidget(), nullptr);
  CVyPaletteSheetGroup::SetMaker([] { return new FakePalette(); });
  EXPECT_EQ(CVySheetGroupController::Get()->GetWidget(), nullptr);
  CVySheetGroupController::Destroy();
}
} // namespace
