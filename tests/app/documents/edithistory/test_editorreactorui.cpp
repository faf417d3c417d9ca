// The editor reactor's rows that reach the interface: LOCKUI goes to the main window and to the
// UI manager, PICKADD to the properties palette, LANGUAGE with a main window saves the
// customisation and forgets the menu file for the next start.
#include <QSignalSpy>

#include "cvyprofile.h"
#include "cvyprofilemanager.h"
#include "cvypropertieswindow.h"
#include "cvyselectionsetimplprivate.h"
#include "DbBlockTableRecord.h"
#include "DbLine.h"
#include "cvyexpressionparser.h"
#include "cvytestutils.h"
#include "cvyui.h"
#include "documents/cvyeditorreactorimpl.h"
#include "fakesystemservices.h"
#include "services/cvysystemfilesimpl.h"
#include "support/documents/drawingtestsupport.h"

using namespace noru::test;
using namespace noru::test::documents;

namespace
{
// Counts what the reactor asks of the UI manager; the rest answers nothing.
class CountingUI : public CVyUI
{
public:
  int lockChanges = 0;
  int saves = 0;
  void OnLOCKUIChanged() override { ++lockChanges; }
  void SaveInterface() override { ++saves; }

  void LoadInterface() override {}
  bool LoadResourceFile(const CVyString&, CVyUIGroup**) override { return false; }
  CVyUIGroup* GetStartUpGroup() override { return nullptr; }
  CVyUIWorkspace* GetStartUpWorkspace() override { return nullptr; }
  CVyUIGroup* GetGroup(const CVyString&) override { return nullptr; }
  CVyUIIterator* CreateGroupIterator() override { return nullptr; }
  CVyUIWorkspace* GetWorkspace(const CVyString&) override { return nullptr; }
  CVyUIIterator* CreateWorkspaceIterator() override { return nullptr; }
  CVyUIWorkspace* GetCurrentWorkspace() override { return nullptr; }
  bool SetCurrentWorkspace(CVyUIWorkspace*) override { return false; }
  CVyString CreateUniqueID() override { return CVyString(); }
  bool CheckEvents(bool, bool, bool, bool) override { return false; }
  void ResetEvents() override {}
  void Update(bool) override {}
  void UpdateMenu() override {}
  void SetCleanScreenState(bool) override {}
  void AddUIReactor(CVyUIReactor*) override {}
  void RemoveUIReactor(CVyUIReactor*) override {}
  void setBlockAppleMenuActions(bool) override {}
  bool isMacMenuVisible() override { return false; }
  void setHideFloatingToolbars(bool) override {}
  CVyUIGroup* GetBaseGroup() override { return nullptr; }
  CVyUIWorkspaceCollection* GetWorkspaceCollection() override { return nullptr; }
  void UpdateDockMenu() override {}
};

// A main window with a properties palette, counting its own LOCKUI reactions.
class PaletteFrame : public FakeMainFrame
{
public:
  // Kept apart from the UI manager's counter of the same name, so a test can tell which of the two
  // was reached.
  int lockChanges = 0;
  CVyPropertiesWindow properties;
  void OnLOCKUIChanged() override { ++lockChanges; }
  // The accessor is const but hands out a changeable palette, hence the cast. The palette is a
  // member, so it lives as long as the frame and callers must not delete it.
  CVyPropertiesWindow* GetPropertiesWindow() const override
  {
    return const_cast<CVyPropertiesWindow*>(&properties);
  }
};

class MenuFiles : public CVySystemFilesImpl
{
public:
  std::vector<CVyString> set;
  void SetMenuFile(const CVyString& file) override
  {
    set.push_back(file);
    // The base class still does its work; the override only adds a record of each name in the
    // order of the calls.
    CVySystemFilesImpl::SetMenuFile(file);
  }
};

class FilesProfile : public CVyProfile
{
public:
  MenuFiles files;
  CVyString GetName() const override { return CVyString(L"test"); }
  CVySettings* GetSettings() override { return nullptr; }
  CVySystemFiles* GetSystemFiles() override { return &files; }
};

// The current and the fixed profile are the same object, so a menu file set through either one
// ends up in the same record.
class Profiles : public CVyProfileManager
{
public:
  FilesProfile profile;
  CVyProfile* ProfileGetCurrent() override { return &profile; }
  CVyProfile* ProfileGetFixed() override { return &profile; }
  void addReactor(CVyProfileManagerReactor*) override {}
  void removeReactor(CVyProfileManagerReactor*) override {}
  CVyString GetUserVersion() override { return CVyString(); }
};

// Gives the reactor a way to the recorders: GetVyUI leads to the counters, and GetVyProfileManager
// leads through the profile to the menu files. Tests read the results straight from these members.
class InterfaceHub : public DrawingTestHub
{
public:
  CountingUI ui;
  Profiles profiles;
  CVyUI* GetVyUI() override { return &ui; }
  CVyProfileManager* GetVyProfileManager() override { return &profiles; }
};

class EditorReactorInterfaceTest : public DrawingTest
{
protected:
  void SetUp() override
  {
    DrawingTest::SetUp();
    // The GUI switch is shared by the whole process, so its former value is kept and put back in
    // TearDown.
    guiWas = CVyTestUtils::IsGUIEnabled();
    CVyTestUtils::SetGUIEnabled(true);
    // Only the host is carried over from the base fixture. The pick-first test therefore passes
    // the document's context to the reactor itself.
    interfaceHub.host = host.get();
    SetVySystemServices(&interfaceHub);
    frame.properties.show();
  }
  void TearDown() override
  {
    // The frame leaves the hub before the base tear-down runs, so nothing done there can reach it.
    interfaceHub.mainFrame = nullptr;
    CVyTestUtils::SetGUIEnabled(guiWas);
    DrawingTest::TearDown();
  }
  // Calls the reactor directly and with no drawing, so none of the rows tested through it may
  // depend on a database.
  void changed(const wchar_t* name) { reactor.sysVarChanged(nullptr, OdString(name)); }

  InterfaceHub interfaceHub;
  PaletteFrame frame;
  OdStaticRxObject<CVyEditorReactorImpl> reactor;
  bool guiWas = false;
};
} // namespace

TEST_F(EditorReactorInterfaceTest, LOCKUIReachesTheUIManagerAlwaysAndTheMainWindowWhenThereIsOne)
{
  changed(L"LOCKUI");
  EXPECT_EQ(interfaceHub.ui.lockChanges, 1);
  // The frame exists as a member from the start, but the reactor cannot reach it until the hub
  // hands it out.
  EXPECT_EQ(frame.lockChanges, 0);

  interfaceHub.mainFrame = &frame;
  changed(L"LOCKUI");
  changed(L"LOCKUI");
  // One change without the window and two with it: the UI manager counts 3, the window 2.
  EXPECT_EQ(interfaceHub.ui.lockChanges, 3);
  EXPECT_EQ(frame.lockChanges, 2);

  // Names compare exactly.
  changed(L"lockui");
  EXPECT_EQ(interfaceHub.ui.lockChanges, 3);
}

TEST_F(EditorReactorInterfaceTest, PICKADDRefreshesThePropertiesPaletteOfTheMainWindow)
{
  QSignalSpy refreshed(&frame.properties, &CVyPropertiesWindow::propertiesUpdated);
  changed(L"PICKADD"); // no main window yet
  EXPECT_EQ(refreshed.count(), 0);

  interfaceHub.mainFrame = &frame;
  changed(L"PICKADD");
  EXPECT_EQ(refreshed.count(), 1);
  changed(L"PICKADD");
  EXPECT_EQ(refreshed.count(), 2);
  // A name with the same beginning must not refresh the palette, so the count stays at 2.
  changed(L"PICKFIRST");
  EXPECT_EQ(refreshed.count(), 2);
  EXPECT_EQ(interfaceHub.ui.lockChanges, 0);

  // A main window without a palette has nothing to refresh.
  FakeMainFrame bare;
  interfaceHub.mainFrame = &bare;
  changed(L"PICKADD");
  EXPECT_EQ(refreshed.count(), 2);
}

TEST_F(EditorReactorInterfaceTest, LANGUAGEWithAMainWindowSavesTheCustomisationAndForgetsTheMenuFile)
{
  MenuFiles& files = interfaceHub.profiles.profile.files;
  changed(L"LANGUAGE"); // no main window: only the translations change
  EXPECT_EQ(interfaceHub.ui.saves, 0);
  EXPECT_TRUE(files.set.empty());

  interfaceHub.mainFrame = &frame;
  changed(L"LANGUAGE");
  EXPECT_EQ(interfaceHub.ui.saves, 1);
  // The menu file is forgotten by setting an empty name, and that happens once. The call without a
  // main window left no entry.
  EXPECT_EQ(files.set, (std::vector<CVyString>{CVyString()}));
}

// A top-level command starts with the pick-first set empty unless it takes or keeps it; emptying
// a set that held something refreshes the properties palette.
TEST_F(EditorReactorInterfaceTest, ATopLevelCommandEmptiesThePickfirstSetUnlessItTakesIt)
{
  CVyDatabaseImplPtr db = newDrawing();
  FakeDocument& document = openDocument(db.get());
  CVySelectionSetImplPrivate pickfirst(&document, true);
  // The document only borrows the selection set, which is a local here, so the pointer is taken
  // back at the end of the test.
  document.mainSelection = &pickfirst;
  interfaceHub.mainFrame = &frame;
  QSignalSpy refreshed(&frame.properties, &CVyPropertiesWindow::propertiesUpdated);
  class Command : public OdEdCommand
  {
  public:
    // Returned by flags(), so one command object can play every row of the table.
    OdInt32 flagWord = 0;
    const OdString groupName() const override { return OdString(L"TEST"); }
    const OdString globalName() const override { return OdString(L"MOVE"); }
    OdInt32 flags() const override { return flagWord; }
    void execute(OdEdCommandContext*) override {}
  };
  OdStaticRxObject<Command> command;
  OdDbLinePtr entity = OdDbLine::createObject();
  // The set holds object ids, so the line has to be in a drawing before it has one to add.
  const OdDbObjectId line = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite))
                              ->appendOdDbEntity(entity.get());
  // A parser that prohibits changes of the pick-first set marks its tokens.
  class Parser : public CVyExpressionParser
  {
  public:
    using CVyExpressionParser::CVyExpressionParser;
    void ProcessToken(const OdResBufPtr&, OdResBufPtr&) override {}
  } prohibiting(&document, OdResBufPtr());
  prohibiting.ProhibitSelectionSetModifications(true);

  // The depth is the number of command tokens on the context. One token is a top-level command and
  // empties the set; two or three mean a nested one and leave it, except that depth 3 under lisp
  // counts as top-level again. At depth 1 a prohibiting token, the flag 0x00000002 or the flag
  // 0x04000000 each keeps the set, while 0x01000000 does not.
  struct Case
  {
    int depth;
    bool lisp;
    bool tokenAllowsChanges;
    OdInt32 flags;
    bool cleared;
  } cases[] = {
    {1, false, true, 0, true},
    {2, false, true, 0, false},
    {3, true, true, 0, true},
    {3, false, true, 0, false},
    {1, false, false, 0, false},
    {1, false, true, 0x00000002, false},
    {1, false, true, 0x04000000, false},
    {1, false, true, 0x01000000, true},
  };
  // The spy is never reset, so this is a running total of the expected refreshes. Three rows empty
  // the set, and it ends at 3.
  int refreshes = 0;
  for (const Case& c : cases) {
    // Starts each row with exactly one line in the set, whatever the row before left. Clearing it
    // here refreshes nothing; otherwise the count below would run ahead.
    pickfirst.Clear();
    pickfirst.Add(line);
    document.context.tokens.assign(static_cast<std::size_t>(c.depth), CVyCommandToken(L"MOVE", nullptr));
    // Only the newest token carries the parser, and with it the ban on changing the set.
    if (!c.tokenAllowsChanges)
      document.context.tokens.back() = CVyCommandToken(L"MOVE", &prohibiting);
    document.context.lisp = c.lisp;
    command.flagWord = c.flags;
    reactor.commandWillStart(&command, &document.context);
    EXPECT_EQ(pickfirst.IsEmpty(), c.cleared) << c.depth << " " << c.flags;
    refreshes += c.cleared ? 1 : 0;
    EXPECT_EQ(refreshed.count(), refreshes);
  }
  // An empty set is cleared without a refresh.
  pickfirst.Clear();
  // The same state as the first row of the table, so the empty set is the only difference and the
  // reason that the count stays.
  document.context.tokens.assign(1, CVyCommandToken(L"MOVE", nullptr));
  document.context.lisp = false;
  command.flagWord = 0;
  reactor.commandWillStart(&command, &document.context);
  EXPECT_EQ(refreshed.count(), refreshes);
  document.context.tokens.clear();
  document.mainSelection = nullptr;
}
