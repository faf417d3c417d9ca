// The "Sheetgroups" module as the SDK's loader meets it: its nine commands registered in order
// and taken back when it unloads, the sheet set service published while the main window lives,
// the poll restarted by the two status variables only.
#include <gtest/gtest.h>

#include <QStringList>

#include "EdCommandStack.h"
#include "RxDynamicLinker.h"
#include "RxInit.h"
#include "RxSystemServices.h"
#include "StaticRxObject.h"
#include "Sheetgroups/Core/CVySheetGroupController.h"
#include "Sheetgroups/Module/CSheetgroupsModule.h"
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
  // The service made the controller and its palette.
  ASSERT_NE(CVySheetGroupController::Instance(), nullptr);
  ASSERT_NE(FakePalette::s_last, nullptr);
  EXPECT_TRUE(FakePalette::s_last->opened.isEmpty());

  // Only the two status variables restart the poll.
  for (const wchar_t* name : {L"SSMAUTOOPEN", L"SSMSTATE", L"SSMPOLLTIME", L"SSMSHEETSTATUS", L"ssmpolltime"})
    module->editorReactor()->sysVarChanged(nullptr, OdString(name));
  EXPECT_EQ(FakePalette::s_last->pollRestarts, 2);

  // SHEETSET shows the panel and HIDESHEETSET hides it.
  odedRegCmds()->lookupCmd(L"_SHEETSET")->execute(nullptr);
  EXPECT_TRUE(FakePalette::s_last->visible);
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
  EXPECT_NE(GetVySheetSetInterface(), nullptr);
  CVySheetGroupInterface::SetSheetGroupStartupSwitches({});
  // Unloading while the main window is still there withdraws the service too.
  EXPECT_TRUE(odrxDynamicLinker()->unloadModule(L"Sheetgroups"));
  EXPECT_EQ(GetVySheetSetInterface(), nullptr);
  odrxDynamicLinker()->unloadModule(L"TD_Sm");
}
} // namespace
