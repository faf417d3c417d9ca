// The hub's main-window hooks and the nested locking of the user interface: the order of the
// other areas' steps, the editor's variable events once the window exists, and DisableUI's count
// with what each call does to the docks, the status bar, the drawing tabs, the toolbars, the
// native menus and the active document's tab bar.
#include <gtest/gtest.h>

#include <QMainWindow>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "Editor.h"
#include "RxInit.h"
#include "StaticRxObject.h"
#include "cvysystemservicesimpl.h"
#include "cvyuimenumac.h"

#include "support/services/hubtestsupport.h"

namespace
{
using Names = std::vector<std::string>;
using noru::test::services::HostServices;
using noru::test::services::RecordingHost;

// A main frame whose widget is a real main window, so that its state can be taken and restored.
class Frame : public noru::test::FakeMainFrame
{
public:
  // The pointer is to a member, so it stays valid as long as the frame does and must not be
  // deleted by whoever receives it.
  QWidget* GetVyWidget() override { return &window; }
  QMainWindow window;
};

// The main window's lockable parts as plain widgets.
class LockHost : public RecordingHost
{
public:
  bool GetLockableParts(LockableParts& parts) override
  {
    // With no main frame the call returns false and leaves the struct untouched, so the docks,
    // window, status bar and drawing tabs are out of the caller's reach.
    if (!mainFrame)
      return false;
    parts.docks = {{QStringLiteral("commandwindow"), &commandDock, true, &secondLine},
                   {QStringLiteral("Properties"), &propertiesDock, false, nullptr}};
    parts.window = &window;
    parts.statusBar = &statusBar;
    parts.drawingTabs = &drawingTabs;
    return true;
  }
  // Only the flag is recorded and no widget changes, so disabled() cannot show toolbars; tests
  // compare toolbarCalls instead.
  void SetToolBarsDisabled(bool disable) override { toolbarCalls.push_back(disable); }
  // This does not depend on mainFrame, so the document tab bar is still found, and locked, when
  // there is no main window.
  QWidget* GetActiveDocumentTabBar() override { return &documentTabs; }

  // None of these widgets has a parent. Qt disables children along with their parent, so without
  // this independence one disabled part could make another look locked.
  QWidget commandDock, secondLine, propertiesDock, window, statusBar, drawingTabs, documentTabs;
  std::vector<bool> toolbarCalls;
};

// The hub with host services of the test's own, for FILETABSTATE.
class Hub : public CVySystemServicesImpl
{
public:
  explicit Hub(CVySystemServicesHost* host) : CVySystemServicesImpl(host) {}
  // Null until a test fills hostServices. The nesting cases run that way and still expect the
  // drawing tabs to lock.
  OdDbHostAppServices* GetHostAppServices() override { return hostServices.get(); }
  OdSmartPtr<HostServices> hostServices;
};

class HubMainFrame : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // The count is static and outlives each hub, so a test that ends with a disable outstanding
    // would otherwise shift the counts of the next one.
    CVySystemServicesImpl::ResetDisableUICount();
    m_host.mainFrame = &m_frame;
    m_hub = std::make_unique<Hub>(&m_host);
  }
  void TearDown() override
  {
    m_hub.reset();
    CVySystemServicesImpl::ResetDisableUICount();
    // The menu object is shared by the whole process as well, and some tests end with the menus
    // still disabled.
    CVyUIMenuMac::instance()->setMenusDisabled(false);
  }

  // Which of the parts are disabled now, in a fixed order.
  std::string disabled()
  {
    // Each disabled part adds its word and a space in this fixed order, so expected strings need
    // the same order and the trailing space: two locked command widgets give "cmd second ".
    std::string s;
    const std::pair<const char*, QWidget*> parts[] = {
      {"cmd ", &m_host.commandDock},  {"second ", &m_host.secondLine}, {"props ", &m_host.propertiesDock},
      {"status ", &m_host.statusBar}, {"tabs ", &m_host.drawingTabs},  {"doctabs ", &m_host.documentTabs}};
    for (const auto& part : parts)
      if (!part.second->isEnabled())
        s += part.first;
    // The menus and the main window have no entry in the list above: the menus report through
    // their own flag, the window through its context menu policy.
    if (CVyUIMenuMac::instance()->areMenusDisabled())
      s += "menus ";
    if (m_host.window.contextMenuPolicy() == Qt::NoContextMenu)
      s += "nocontext ";
    return s;
  }

  // The hub is given a raw pointer to the host, and the host one to the frame, so both are
  // declared before the hub and outlive it.
  Frame m_frame;
  LockHost m_host;
  std::unique_ptr<Hub> m_hub;
};

TEST_F(HubMainFrame, HooksRunTheAreasStepsInTheirOrder)
{
  // All four hooks append to one list, so the comparison checks the order across the calls as well
  // as within each.
  m_hub->OnMainFrameCreated();
  m_hub->OnArxDllInitialized();
  m_hub->OnMainFrameAboutToDestroy();
  m_hub->OnArxDllUninitialized();
  EXPECT_EQ(m_host.steps,
            (Names{"ProfileManagerMainFrameCreated", "LoadDocumentWindowSettings", "CreateMenuAndToolBars",
                   "MainWindowLayoutsFromWorkspace", "LoadUISettings", "LoadToolBarLayout", "ApplyMainWindowLayout",
                   "SwitchUILayout", "InitializeApplications", "SaveDocumentWindowSettings", "DestroyDocuments",
                   "ProfileManagerMainFrameAboutToDestroy", "SaveUIInterface", "UninitializeApplications"}));
}

TEST_F(HubMainFrame, WithoutAMainWindowTheWindowStepsAreLeftOut)
{
  m_host.mainFrame = nullptr;
  m_hub->OnMainFrameCreated();
  m_hub->OnMainFrameAboutToDestroy();
  // Three steps drop out for want of a window: LoadDocumentWindowSettings, CreateMenuAndToolBars
  // and SaveDocumentWindowSettings. InitializeApplications and UninitializeApplications are
  // missing because the two Arx hooks are not called here.
  EXPECT_EQ(m_host.steps, (Names{"ProfileManagerMainFrameCreated", "MainWindowLayoutsFromWorkspace", "LoadUISettings",
                                 "LoadToolBarLayout", "ApplyMainWindowLayout", "SwitchUILayout", "DestroyDocuments",
                                 "ProfileManagerMainFrameAboutToDestroy", "SaveUIInterface"}));
}

// Records the editor's variable events.
class EditorReactor : public OdEditorReactor
{
public:
  void sysVarWillChange(OdDbDatabase* db, const OdString& name) override
  {
    heard.push_back("will " + name.toUtf8() + (db ? " (drawing)" : ""));
  }
  void sysVarChanged(OdDbDatabase* db, const OdString& name) override
  {
    heard.push_back("changed " + name.toUtf8() + (db ? " (drawing)" : ""));
  }
  Names heard;
};

TEST_F(HubMainFrame, ReactorsHearTheModesOnceTheWindowExists)
{
  // The editor exists only between odInitialize and odUninitialize, and the services object has to
  // outlive both calls.
  OdStaticRxObject<OdRxSystemServices> services;
  odInitialize(&services);
  {
    OdStaticRxObject<EditorReactor> reactor;
    odedEditor()->addReactor(&reactor);
    m_hub->OnMainFrameCreated();
    // The reactor lives on the stack of the inner block, so it is taken off the editor before it
    // is destroyed and before the SDK is shut down.
    odedEditor()->removeReactor(&reactor);
    // DYNASNAP, OSMODE and DYNMODE come as pairs of will and changed, LOCKUI as a changed alone;
    // none carries the "(drawing)" mark, so the events come with a null database.
    EXPECT_EQ(reactor.heard, (Names{"will DYNASNAP", "changed DYNASNAP", "will OSMODE", "changed OSMODE",
                                    "will DYNMODE", "changed DYNMODE", "changed LOCKUI"}));
  }
  odUninitialize();
}

// ---- DisableUI -------------------------------------------------------------------------------

struct LockCall
{
  bool disable;
  int countAfter;
  // In the format of disabled(); an empty string means nothing is locked.
  const char* disabledAfter;
};

struct LockCase
{
  const char* name;
  std::vector<LockCall> calls;
};

class HubDisableUI : public HubMainFrame, public ::testing::WithParamInterface<LockCase>
{
};

TEST_P(HubDisableUI, OnlyTheOutermostCallsChangeTheInterface)
{
  int step = 0;
  for (const LockCall& call : GetParam().calls) {
    // All four flags are true, so what differs between the calls is the nesting alone.
    m_hub->DisableUI(call.disable, true, true, true);
    EXPECT_EQ(CVySystemServicesImpl::DisableUICount(), call.countAfter) << "call " << step;
    EXPECT_EQ(disabled(), call.disabledAfter) << "call " << step;
    ++step;
  }
}

const char* const kAll = "cmd second props status tabs doctabs menus nocontext ";

// In the first case the count runs 1, 2, 1, 0: the parts lock on the step from 0 to 1, stay locked
// at the inner enable, and are released on the step from 1 to 0.
INSTANTIATE_TEST_SUITE_P(
  Nesting, HubDisableUI,
  ::testing::Values(
    LockCase{"TwiceDisabledNeedsTwoEnables", {{true, 1, kAll}, {true, 2, kAll}, {false, 1, kAll}, {false, 0, ""}}},
    // An enable with nothing outstanding leaves -1: the next disable only brings it back to 0.
    LockCase{"EnableFirstSwallowsTheNextDisable", {{false, -1, ""}, {true, 0, ""}, {true, 1, kAll}, {false, 0, ""}}}),
  [](const ::testing::TestParamInfo<LockCase>& info) { return std::string(info.param.name); });

TEST_F(HubMainFrame, WithoutTheCommandWindowItsDockAndTheMenusStayEnabled)
{
  m_hub->DisableUI(true, false, true, true);
  // Against kAll, "cmd ", "second " and "menus " are gone: the false second argument spares both
  // command widgets and the native menus together.
  EXPECT_EQ(disabled(), "props status tabs doctabs nocontext ");
  m_hub->DisableUI(false, false, true, true);
  EXPECT_EQ(disabled(), "");
  EXPECT_EQ(m_host.toolbarCalls, (std::vector<bool>{true, false}));
}

TEST_F(HubMainFrame, DrawingTabsAreLeftWhileFileTabsAreOffOrNotAsked)
{
  m_hub->hostServices = OdRxObjectImpl<HostServices>::createObject();
  m_hub->hostServices->setFILETABSTATE(0);
  // The third argument asks for the drawing tabs, but FILETABSTATE 0 leaves them enabled; the
  // false fourth argument spares the status bar.
  m_hub->DisableUI(true, true, true, false);
  EXPECT_EQ(disabled(), "cmd second props doctabs menus nocontext ");
  m_hub->DisableUI(false, true, true, false);

  m_hub->hostServices->setFILETABSTATE(1);
  // Now FILETABSTATE would allow the tabs, but the third argument is false; the status bar is
  // asked for again and locks.
  m_hub->DisableUI(true, true, false, true);
  EXPECT_EQ(disabled(), "cmd second props status doctabs menus nocontext ");
  m_hub->DisableUI(false, true, false, true);
  EXPECT_EQ(disabled(), "");
}

TEST_F(HubMainFrame, WithoutAMainWindowOnlyToolbarsMenusAndTheDocumentTabsChange)
{
  m_host.mainFrame = nullptr;
  m_hub->DisableUI(true, true, true, true);
  EXPECT_EQ(disabled(), "doctabs menus ");
  // No enable follows, so the count stays at 1 and the menus stay disabled until TearDown resets
  // them.
  EXPECT_EQ(m_host.toolbarCalls, (std::vector<bool>{true}));
}

TEST_F(HubMainFrame, AnActiveXServerLeavesTheNativeMenus)
{
  m_host.activeX = true;
  m_hub->DisableUI(true, true, true, true);
  // The same call without ActiveX gives kAll; here "menus " is the one part missing.
  EXPECT_EQ(disabled(), "cmd second props status tabs doctabs nocontext ");
}
} // namespace
