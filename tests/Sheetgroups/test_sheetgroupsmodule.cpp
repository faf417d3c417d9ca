// The "Sheetgroups" module as the SDK's loader meets it: its nine commands registered in order
// and taken back when it unloads, the sheet set service published while the main window lives,
// the poll restarted by the two status variables only.
#include <gtest/gtest.h>

#include <functional>

#include <QStringList>

#include "EdCommandStack.h"
#include "RxDynamicLinker.h"
#include "RxInit.h"
#include "RxSystemServices.h"
#include "StaticRxObject.h"
#include "Sheetgroups/Core/CVySheetGroupController.h"
#include "Sheetgroups/Module/CSheetgroupsModule.h"
#include "Sheetgroups/Service/CVySheetGroupInterfaceImpl.h"
#include "cvysheetgroupinterface.h"
#include "fakepalette.h"

FakePalette* FakePalette::s_last = nullptr;

namespace
{
QString qs(const OdString& s) { return QString::fromStdWString(s.str()); }

class Recorder : public OdEdCommandStackReactor
{
public:
  void commandAdded(OdEdCommand* command) override { added << qs(command->globalName()); }
  void commandWillBeRemoved(OdEdCommand* command) override { removed << qs(command->globalName()); }
  QStringList added, removed;
};

const QStringList kCommands = {"_SHEETSET",       "_HIDESHEETSET", "_NEWSHEETSET", "_OPENSHEETSET",      "_SSMATTACHDST",
                               "_SSMPLACEONSHEET", "_SSMCALLOUT",   "_VIEWLABLE",   "_EDITSHEETLISTTABLE"};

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
  OdStaticRxObject<Recorder> m_recorder;
};

TEST_F(SheetgroupsModuleTest, RegistersNineCommandsInOrderPublishesTheServiceAndTakesAllBack)
{
  ASSERT_FALSE(odrxDynamicLinker()->loadModule(L"Sheetgroups", false).isNull());
  EXPECT_EQ(m_recorder.added, kCommands);
  for (const QString& name : kCommands)
    EXPECT_FALSE(odedRegCmds()->lookupCmd(OdString(name.toStdWString())).isNull()) << name.toStdString();
  // The sheet set classes came along.
  EXPECT_FALSE(odrxDynamicLinker()->getModule(L"TD_Sm").isNull());

  CSheetgroupsModule* module = CSheetgroupsModule::Current();
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(GetVySheetSetInterface(), nullptr);
  module->editorReactor()->mainFrameCreated(nullptr);
  ASSERT_NE(GetVySheetSetInterface(), nullptr);
  EXPECT_EQ(GetVySheetSetInterface(), reinterpret_cast<CVySheetGroupInterface*>(module->editorReactor()->service()));
  // The service made the controller; the palette waits until it is needed, and a status
  // variable does not make it (it reads them when it starts its poll).
  ASSERT_NE(CVySheetGroupController::Instance(), nullptr);
  EXPECT_EQ(FakePalette::s_last, nullptr);
  module->editorReactor()->sysVarChanged(nullptr, OdString(L"SSMPOLLTIME"));
  EXPECT_EQ(FakePalette::s_last, nullptr);

  // SHEETSET makes the palette and shows the panel.
  odedRegCmds()->lookupCmd(L"_SHEETSET")->execute(nullptr);
  ASSERT_NE(FakePalette::s_last, nullptr);
  EXPECT_TRUE(FakePalette::s_last->visible);
  EXPECT_TRUE(FakePalette::s_last->opened.isEmpty());

  // Only the two status variables restart the poll.
  for (const wchar_t* name : {L"SSMAUTOOPEN", L"SSMSTATE", L"SSMPOLLTIME", L"SSMSHEETSTATUS", L"ssmpolltime"})
    module->editorReactor()->sysVarChanged(nullptr, OdString(name));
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
    module->documentReactor()->DocumentBecameCurrent(nullptr);
    EXPECT_EQ(FakePalette::s_last->listRefreshes - before, mode.refreshes);
  }
  CVySheetGroupController::s_bNoSSMPalette = false;
  CVySheetGroupController::s_bIsHiddenMode = false;

  module->editorReactor()->mainFrameDestroyed(nullptr);
  EXPECT_EQ(GetVySheetSetInterface(), nullptr);
  EXPECT_EQ(CVySheetGroupController::Instance(), nullptr);

  EXPECT_TRUE(odrxDynamicLinker()->unloadModule(L"Sheetgroups"));
  EXPECT_EQ(m_recorder.removed, kCommands);
  for (const QString& name : kCommands)
    EXPECT_TRUE(odedRegCmds()->lookupCmd(OdString(name.toStdWString())).isNull()) << name.toStdString();
  odrxDynamicLinker()->unloadModule(L"TD_Sm");
}

TEST_F(SheetgroupsModuleTest, StartupSheetSetOpensAfterTheServiceIsPublished)
{
  CVySheetGroupInterface::StartupSwitches switches;
  switches.sheetSetFile = QStringLiteral("/tmp/none/Project.dst");
  CVySheetGroupInterface::SetSheetGroupStartupSwitches(switches);
  ASSERT_FALSE(odrxDynamicLinker()->loadModule(L"Sheetgroups", false).isNull());
  CSheetgroupsModule* module = CSheetgroupsModule::Current();
  module->editorReactor()->mainFrameCreated(nullptr);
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
  CSheetgroupsModule* module = CSheetgroupsModule::Current();
  ASSERT_NE(module, nullptr);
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
     [module] { module->editorReactor()->service()->OpenSheetSetFile(CVyString(L"/tmp/none/A.dst"), true); },
     true},
    {"publish menu", [module] { module->editorReactor()->service()->PublishMenu(); }, true},
    {"status variable",
     [module] { module->editorReactor()->sysVarChanged(nullptr, OdString(L"SSMSHEETSTATUS")); }, false},
    {"drawing made current", [module] { module->documentReactor()->DocumentBecameCurrent(nullptr); }, false},
    {"drawing closing", [module] { module->documentReactor()->DocumentToBeDestroyed(nullptr); }, false},
    {"drawing closed", [module] { module->documentReactor()->DocumentDestroyed(nullptr, CVyString()); },
     false},
    {"open sheet sets listed", [module] { module->editorReactor()->service()->GetOpenedSheetSetFileList(); },
     false},
    {"sheet set of a drawing",
     [module] { module->editorReactor()->service()->GetCurrentDwgSheetSet(CVyString(L"/tmp/none/A.dwg")); },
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
    module->editorReactor()->mainFrameCreated(nullptr);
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
    module->editorReactor()->mainFrameDestroyed(nullptr);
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
