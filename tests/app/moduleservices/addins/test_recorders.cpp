// The usage recorders: what reaches the service's sink for a loaded add-in, a failed command
// and the first document's workspace, and when nothing does.
#include "addintestsupport.h"
#include "cvyui.h"
#include "moduleservices/cvyapplicationsimpl.h"
#include "moduleservices/cvyciprecorders.h"

namespace noru::test::moduleservices
{
namespace
{
using Fields = std::vector<std::tuple<QString, QString, int, QString>>;

// Turns an event into tuples, which compare with a plain == against the lists the tests spell out.
Fields fieldsOf(const QList<CVyCIP::Field>& event)
{
  Fields fields;
  for (const CVyCIP::Field& f : event)
    fields.emplace_back(f.event, f.field, f.number, f.value);
  return fields;
}

// Installs the service for the length of a block. The destructor takes it out even when a failed
// ASSERT leaves the test early, so no later test meets a pointer to a service that is gone.
class CipScope
{
public:
  explicit CipScope(CVyCIP* service) { SetVyCIP(service); }
  ~CipScope() { SetVyCIP(nullptr); }
};

class RecorderTest : public AddInTest
{
protected:
  // The service is started here but not installed. A test that wants it reached through the global
  // adds a CipScope.
  void SetUp() override
  {
    AddInTest::SetUp();
    cip.Start();
  }
  CVyCIP cip;
};

TEST_F(RecorderTest, ALoadedAddInIsRecordedWithItsNameAndKind)
{
  // Declared before the registry, so the service is still installed when the registry is destroyed
  // at the end of the inner block.
  CipScope scope(&cip);
  {
    CVyApplicationsImpl registry;
    ASSERT_NE(registry.LoadApplication(&first, CVyString(makeFile("tools.lsp"))), nullptr);
    // One load makes one event holding both fields, not one event for each field.
    ASSERT_EQ(cip.Events().size(), 1);
    EXPECT_EQ(fieldsOf(cip.Events()[0]), (Fields{{"Plugin", "Name", 1, "TOOLS.LSP"}, {"Plugin", "Type", 2, "LISP"}}));

    // A name without an extension has no known kind. The event is still sent with both fields, the
    // kind being empty.
    CVyAppInfoImpl unknown(L"/x/thing");
    registry.GetPluginRecorder()->OnPluginLoaded(&unknown);
    ASSERT_EQ(cip.Events().size(), 2);
    EXPECT_EQ(fieldsOf(cip.Events()[1]), (Fields{{"Plugin", "Name", 1, "THING"}, {"Plugin", "Type", 2, ""}}));
  }
  // The registry took its recorder back from the service when it went.
  cip.Stop();
}

TEST_F(RecorderTest, WithoutServiceNothingIsRecordedAndNoRecorderIsHandedOut)
{
  // The service is running but no CipScope installs it, so the registry finds none.
  CVyApplicationsImpl registry;
  EXPECT_EQ(registry.GetPluginRecorder(), nullptr);
  // Loading does not depend on the service: the add-in loads although nothing is recorded.
  EXPECT_NE(registry.LoadApplication(&first, CVyString(makeFile("tools.lsp"))), nullptr);
  EXPECT_EQ(GetCIPExceptionRecorder(), nullptr);
}

TEST_F(RecorderTest, AFailedCommandIsRecordedOnlyWhileTheServiceCollects)
{
  CipScope scope(&cip);
  CVyCIPExceptionRecorder* recorder = GetCIPExceptionRecorder();
  ASSERT_NE(recorder, nullptr);
  // Asking again answers the same recorder and not a second one, which the removal at the end of
  // this test relies on.
  EXPECT_EQ(GetCIPExceptionRecorder(), recorder);
  recorder->RecordException(&first, L"_LINE", L"Invalid input");
  ASSERT_EQ(cip.Events().size(), 1);
  EXPECT_EQ(fieldsOf(cip.Events()[0]),
            (Fields{{"Exception", "Name", 1, "_LINE"}, {"Exception", "Description", 2, "Invalid input"}}));

  // The recorder pointer stays usable after this. The call below is simply dropped, so the count
  // remains 1.
  cip.Stop(); // the sink is gone
  recorder->RecordException(&first, L"_ARC", L"x");
  EXPECT_EQ(cip.Events().size(), 1);
  // The service goes with the fixture while the recorder is a shared one, so the two are parted
  // first.
  cip.RemoveRecorder(recorder);
}

TEST_F(RecorderTest, TheInterfaceRecorderSendsNothingWithoutAWorkspace)
{
  CipScope scope(&cip);
  CVyCIPUIRecorder recorder;
  // Neither call sends anything, for different reasons: this one comes before StartRecording, the
  // next finds no current workspace to describe.
  recorder.DocumentCreated(&first); // not recording
  recorder.StartRecording();
  recorder.DocumentCreated(&first);
  recorder.StopRecording();
  EXPECT_TRUE(cip.Events().isEmpty());
}
// ---- The interface recorder ----

class Toolbar : public CVyUIToolbarItem
{
public:
  // One text serves as both UID and name, so the expected events hold whichever of the two the
  // recorder reads.
  explicit Toolbar(const wchar_t* uid) : m_uid(uid) {}
  CVyString GetUID() const override { return m_uid; }
  void SetUID(const CVyString&) override {}
  CVyString GetName() const override { return m_uid; }
  void SetName(const CVyString&) override {}
  bool IsObsolete() const override { return false; }
  void SetObsolete(bool) override {}
  bool IsRuntime() const override { return false; }
  void SetOwnerGroup(CVyUIGroup*) override {}
  void SetDefinition(CVyUIItemDefinition*) override {}
  CVyUIItemDefinition* GetDefinition() const override { return nullptr; }

private:
  CVyString m_uid;
};

class Toolbars : public CVyUIToolbarItemCollection
{
public:
  // Borrowed pointers: the test owns the items and fills this list directly, since Add takes
  // nothing and answers false.
  std::vector<CVyUIToolbarItem*> items;
  bool Add(CVyUIToolbarItem*) override { return false; }
  bool Remove(CVyUIToolbarItem*) override { return false; }
  int GetCount() const override { return static_cast<int>(items.size()); }
  // The index is not checked, so a caller must stay below GetCount.
  CVyUIToolbarItem* GetItem(int index) const override { return items[static_cast<size_t>(index)]; }
};

class Panel : public CVyUIDockableWindow
{
public:
  // The shown flag decides whether the recorder reports the panel. As with the toolbar, name and
  // object name are the same text.
  Panel(const wchar_t* name, bool shown) : m_name(name), m_shown(shown) {}
  bool GetShow() const override { return m_shown; }
  void SetShow(bool show) override { m_shown = show; }
  CVyString GetName() const override { return m_name; }
  CVyString GetObjectName() const override { return m_name; }
  bool GetOnTop() const override { return false; }
  void SetOnTop(bool) override {}

private:
  CVyString m_name;
  bool m_shown;
};

class Panels : public CVyUIDockableWindowCollection
{
public:
  // Filled directly by the test and not owned, like the toolbar list.
  std::vector<CVyUIDockableWindow*> items;
  int GetCount() const override { return static_cast<int>(items.size()); }
  CVyUIDockableWindow* GetItem(int index) const override { return items[static_cast<size_t>(index)]; }
};

class Workspace : public CVyUIWorkspace
{
public:
  // The collections live inside the workspace, so the pointers handed out by GetToolbars and
  // GetDockableWindows are good as long as it is.
  Toolbars toolbars;
  Panels panels;
  CVyString GetName() const override { return L"Drafting"; }
  void SetName(const CVyString&) override {}
  CVyString GetFileName() const override { return CVyString(); }
  void SetFileName(const CVyString&) override {}
  CVyString GetDescription() const override { return CVyString(); }
  void SetDescription(const CVyString&) override {}
  // There are no menus in this workspace; the expected events have no entry for them.
  CVyUIMenuItemCollection* GetMenus() override { return nullptr; }
  CVyUIToolbarItemCollection* GetToolbars() override { return &toolbars; }
  CVyUIDockableWindowCollection* GetDockableWindows() override { return &panels; }
  bool GetStatusBarVisible() const override { return true; }
  void SetStatusBarVisible(bool) override {}
};

// The UI manager as far as the recorder asks it: its current workspace.
class UI : public CVyUI
{
public:
  // Null stands for no current workspace. A test must set it before the document event, since the
  // recorder asks for it then.
  CVyUIWorkspace* current = nullptr;
  void LoadInterface() override {}
  void SaveInterface() override {}
  bool LoadResourceFile(const CVyString&, CVyUIGroup**) override { return false; }
  CVyUIGroup* GetStartUpGroup() override { return nullptr; }
  CVyUIWorkspace* GetStartUpWorkspace() override { return nullptr; }
  CVyUIGroup* GetGroup(const CVyString&) override { return nullptr; }
  CVyUIIterator* CreateGroupIterator() override { return nullptr; }
  CVyUIWorkspace* GetWorkspace(const CVyString&) override { return nullptr; }
  CVyUIIterator* CreateWorkspaceIterator() override { return nullptr; }
  CVyUIWorkspace* GetCurrentWorkspace() override { return current; }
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

// The test hub with one difference: it hands out a UI whose current workspace the test can choose.
class UIHub : public Hub
{
public:
  UI ui;
  CVyUI* GetVyUI() override { return &ui; }
};

TEST_F(RecorderTest, TheFirstDocumentRecordsTheWorkspaceItsToolbarsAndShownPanelsOnce)
{
  UIHub uiHub;
  // The services are global and uiHub is a local, so the fixture's hub is put back further down
  // before uiHub goes out of scope. Checks that could leave the test early must not come between.
  SetVySystemServices(&uiHub);
  CipScope scope(&cip);
  Workspace workspace;
  Toolbar draw(L"TB_DRAW"), modify(L"TB_MODIFY");
  // One panel is shown and one is not, so that the expected list proves hidden panels are left
  // out.
  Panel properties(L"PropertiesPanel", true), hidden(L"LayersPanel", false);
  workspace.toolbars.items = {&draw, &modify};
  workspace.panels.items = {&properties, &hidden};
  uiHub.ui.current = &workspace;

  CVyCIPUIRecorder recorder;
  recorder.StartRecording();
  recorder.DocumentCreated(&first);
  // The second document must add nothing: the workspace is described once for a recording, not for
  // each document.
  recorder.DocumentCreated(&second);
  recorder.StopRecording();
  SetVySystemServices(&hub);

  std::vector<Fields> events;
  for (const QList<CVyCIP::Field>& event : cip.Events())
    events.push_back(fieldsOf(event));
  // The workspace comes first, then the toolbars in the order of their collection, then the shown
  // panel. Each is an event of its own with a single field, numbered 1. "LayersPanel" is hidden
  // and absent.
  EXPECT_EQ(events, (std::vector<Fields>{{{"Workspace", "Name", 1, "Drafting"}},
                                         {{"Toolbar", "Name", 1, "TB_DRAW"}},
                                         {{"Toolbar", "Name", 1, "TB_MODIFY"}},
                                         {{"DockWidget", "Name", 1, "PropertiesPanel"}}}));
}
} // namespace
} // namespace noru::test::moduleservices
