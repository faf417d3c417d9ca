// The two interfaces on a real main window: the start-up workspace's menus with no drawing, the
// current workspace's (titles without their "~" and "!." marks) once a drawing is created, the
// status bar with them; the clean screen; and the save-workspace dialog's name checks.
#include <memory>

#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include "cvytestutils.h"
#include "customisation/cvydlgnewworkspace.h"
#include "customisation/cvyuidockablewindowcollectionimpl.h"
#include "customisation/cvyuiimpl.h"
#include "customisation/cvyuiworkspaceimpl.h"
#include "cvydocumentmanager.h"
#include "docking/cvydockwidgetimpl.h"
#include "mainwindow/cvymainwindowimpl.h"
#include "mainwindow/cvytoolbarimpl.h"
#include "mainwindow/cvytoolbarsimpl.h"
#include "preferences/cvypreferencesdisplayimpl.h"
#include "preferences/cvypreferencesimpl.h"
#include "preferences/cvysettingsimpl.h"
#include "support/customisation/uifilestestsupport.h"

namespace noru::test::customisation
{
namespace
{
QStringList titles(QMenuBar* bar)
{
  QStringList texts;
  for (QAction* action : bar->actions())
    if (action->menu() && action->isVisible())
      texts << action->text() + (action->isEnabled() ? QString() : QStringLiteral("(off)"));
  return texts;
}

class InterfaceStateTest : public UIFilesTest
{
protected:
  void SetUp() override
  {
    UIFilesTest::SetUp();
    put("Default Files/StartupMenu/en/menu.xml", groupText("STARTUP", "{s}", "<menu UID=\"S1\" name=\"Start\"/>"));
    const QString main =
      put("user/UI/main.xml", groupText("MAIN", "{m}",
                                        "<menu UID=\"M1\" name=\"~&amp;Edit\"/><menu UID=\"M2\" name=\"!.&amp;View\"/>"
                                        "<menu UID=\"M3\" name=\"&amp;Draw\"/>"));
    put("user/Workspace/w.xml",
        "<workspace><workspace><name workspace_name=\"Mine\"/><root_menu_items>"
        "<menu group_id=\"{m}\" uid=\"M1\"/><menu group_id=\"{m}\" uid=\"M2\"/><menu group_id=\"{m}\" uid=\"M3\"/>"
        "<menu group_id=\"{m}\" uid=\"M3\"/></root_menu_items><root_toolbar_items>"
        "<toolbar group_id=\"{m}\" uid=\"TB1\"/></root_toolbar_items></workspace></workspace>");
    useMenuFile(main);
    useWorkspaceFolder(path("user/Workspace"));
    profile->SetCurrentWorkspace(CVyString(L"Mine"));
    // The status bar and palettes answer only with the interface on.
    CVyTestUtils::SetGUIEnabled(true);
    window = std::make_unique<CVyMainWindowImpl>();
    uiHub.mainFrame = window.get();
    window->show();
    window->SetInitialized(true);
    ui.LoadInterface();
    ui.CreateMenu(window->GetMenuBar());
    ui.CreateToolBars();
  }
  void TearDown() override
  {
    ui.ClearInterface();
    uiHub.mainFrame = nullptr;
    window.reset();
    UIFilesTest::TearDown();
  }
  bool statusBarShown() const
  {
    auto* snap = window->findChild<QToolButton*>(QStringLiteral("SNAP"));
    return snap && !snap->isHidden();
  }
  bool toolbarShown()
  {
    CVyToolBarImpl* toolBar = window->GetToolBarsImpl()->Find(CVyString(L"{m}_TB1"));
    return toolBar && window->GetToolBarsImpl()->IsVisible(toolBar->GetUIToolBarItem());
  }

  std::unique_ptr<CVyMainWindowImpl> window;
};
} // namespace

TEST_F(InterfaceStateTest, TheFirstDrawingShowsTheWorkspaceAndClosingTheLastGoesBack)
{
  EXPECT_EQ(ui.GetLayoutState(), -1);
  ui.SwitchUILayout(true, false);
  EXPECT_EQ(ui.GetLayoutState(), 0);
  EXPECT_EQ(titles(window->GetMenuBar()), QStringList{QStringLiteral("Start")});
  EXPECT_FALSE(statusBarShown());
  EXPECT_FALSE(toolbarShown());

  CVyDocumentManagerReactor* events = ui.DocumentReactor();
  events->DocumentCreated(nullptr);
  EXPECT_EQ(ui.GetLayoutState(), 1);
  // Disabled "~", checked "!." shown without their marks; the same menu twice is added once.
  EXPECT_EQ(titles(window->GetMenuBar()),
            (QStringList{QStringLiteral("&Edit(off)"), QStringLiteral("&View"), QStringLiteral("&Draw")}));
  EXPECT_TRUE(statusBarShown());
  EXPECT_TRUE(toolbarShown());
  // A second drawing changes nothing.
  events->DocumentCreated(nullptr);
  EXPECT_EQ(titles(window->GetMenuBar()).size(), 3);

  // The last drawing closed (the document count is 0 here): the start-up interface again.
  events->DocumentDestroyed(nullptr, CVyString());
  EXPECT_EQ(ui.GetLayoutState(), 0);
  EXPECT_EQ(titles(window->GetMenuBar()), QStringList{QStringLiteral("Start")});
  EXPECT_FALSE(statusBarShown());
  EXPECT_FALSE(toolbarShown());

  // Without a main window nothing switches.
  uiHub.mainFrame = nullptr;
  std::unique_ptr<CVyMainWindowImpl> gone = std::move(window);
  gone.reset();
  ui.SwitchUILayout(false, true);
  EXPECT_EQ(ui.GetLayoutState(), 0);
}

TEST_F(InterfaceStateTest, CleanScreenHidesToolbarsAndEveryPaletteButTheCommandWindow)
{
  ui.SwitchUILayout(false, false);
  ASSERT_TRUE(toolbarShown());
  std::vector<QWidget*> palettes;
  for (CVyDockWidgetImpl* frame : window->GetDockWidgetList()) {
    frame->GetVyWidget()->show();
    palettes.push_back(frame->GetVyWidget());
  }
  ASSERT_FALSE(palettes.empty());
  auto isCommandWindow = [this](QWidget* widget) {
    for (CVyDockWidgetImpl* frame : window->GetDockWidgetList())
      if (frame->GetVyWidget() == widget)
        return frame->GetObjectName().equalNoCase(CVyString(L"CommandWindow"));
    return false;
  };

  ui.SetCleanScreenState(true);
  EXPECT_TRUE(ui.GetCleanScreenState());
  EXPECT_FALSE(toolbarShown());
  EXPECT_EQ(ui.GetVisibleToolbarCollection(), nullptr);
  int commandWindows = 0;
  for (QWidget* palette : palettes) {
    EXPECT_EQ(palette->isHidden(), !isCommandWindow(palette)) << palette->objectName().toStdString();
    commandWindows += isCommandWindow(palette) ? 1 : 0;
  }
  EXPECT_EQ(commandWindows, 1);
  ui.SetCleanScreenState(true);
  EXPECT_TRUE(ui.GetCleanScreenState());

  ui.SetCleanScreenState(false);
  EXPECT_FALSE(ui.GetCleanScreenState());
  EXPECT_TRUE(toolbarShown());
  for (QWidget* palette : palettes)
    EXPECT_FALSE(palette->isHidden()) << palette->objectName().toStdString();
}

// The tool matrix content goes to and comes from the settings given, which need not be the
// current profile's: a toolbar out of the matrix loses its group there, and only there.
TEST_F(InterfaceStateTest, ToolMatrixContentIsKeptInTheGivenSettings)
{
  CVySettingsImpl other(QSettings::UserScope, CVyString(path("other.xml")), false);
  CVySettingsImpl* current = profile->GetSettingsImpl();
  ASSERT_NE(current, nullptr);
  const CVyString group(L"preferences_matrixtoolbar/toolbars/TB1");
  CVyUIToolbarItem* item = ui.GetBaseGroup()->GetToolbars()->GetItem(0);
  ASSERT_NE(item, nullptr);

  other.Write<int>(group, CVyString(L"index"), 3);
  other.Write<int>(group, CVyString(L"expanded"), 0);
  ui.LoadToolMatrixContent(&other);
  EXPECT_TRUE(item->IsInMatrixToolbar());
  EXPECT_EQ(item->GetMatrixToolbarIndex(), 3);
  EXPECT_FALSE(item->IsExpanded());
  // No "visible": shown in the matrix.
  EXPECT_TRUE(item->IsVisibleInMatrixToolbar());

  item->SetVisibleInMatrixToolbar(false);
  item->SetMatrixToolbarIndex(5);
  ui.SaveToolMatrixContent(&other);
  EXPECT_EQ(other.Read<int>(group, CVyString(L"index")), 5);
  EXPECT_EQ(other.Read<int>(group, CVyString(L"visible")), 0);

  // Out of the matrix: its group goes from the given settings; the current profile's stay.
  current->Write<int>(group, CVyString(L"index"), 1);
  item->SetInMatrixToolbar(false);
  ui.SaveToolMatrixContent(&other);
  EXPECT_FALSE(other.HasGroup(group));
  EXPECT_TRUE(current->HasGroup(group));
  ui.LoadToolMatrixContent(&other);
  EXPECT_FALSE(item->IsInMatrixToolbar());
}

// A record binds to the live palette of its name and lets go of it when the palette goes; a
// workspace's records are made for the palettes its file did not name, hidden.
TEST_F(InterfaceStateTest, PaletteRecordsFollowTheLiveFramesAndForgetOnesThatGo)
{
  std::vector<CVyDockWidgetImpl*> frames = window->GetDockWidgetList();
  ASSERT_FALSE(frames.empty());
  CVyDockWidgetImpl* frame = frames.front();
  CVyUIDockableWindowImpl record(CVyString(frame->GetObjectName().toQString().toUpper()));
  ASSERT_TRUE(record.IsSetWidget());
  EXPECT_EQ(record.GetName(), CVyString(frame->GetVyWidget()->windowTitle()));
  // The frame's areas limit the orientation.
  if (auto* dock = qobject_cast<QDockWidget*>(frame->GetVyWidget())) {
    dock->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    EXPECT_EQ(record.GetAvailableOrientations(), 3);
    EXPECT_FALSE(record.SetOrientation(4));
    EXPECT_TRUE(record.SetOrientation(2));
  }
  record.SetShow(false);
  EXPECT_FALSE(record.GetData().visible);

  auto* workspace = dynamic_cast<CVyUIWorkspaceImpl*>(ui.GetCurrentWorkspace());
  ASSERT_NE(workspace, nullptr);
  CVyUIDockableWindowCollectionImpl* records = workspace->GetDockableWindows();
  ASSERT_EQ(records->GetCount(), static_cast<int>(frames.size()));
  for (int i = 0; i < records->GetCount(); ++i)
    EXPECT_FALSE(records->GetItem(i)->GetShow());

  delete frame->GetVyWidget();
  EXPECT_FALSE(record.IsSetWidget());
  EXPECT_EQ(record.frame(), nullptr);
  record.hideWidget();
  EXPECT_FALSE(record.GetData().visible);
  EXPECT_EQ(record.GetAvailableOrientations(), 31);
  EXPECT_FALSE(record.SetOrientation(32));
}

TEST_F(InterfaceStateTest, ToolbarIconSizeFollowsTheProfilesLargeButtonsChoice)
{
  CVyPreferencesDisplayImpl* display = profile->GetPreferencesImpl()->Display();
  display->SetUseLargeToolbarsButtons(false);
  EXPECT_EQ(CVyUIImpl::GetToolbarIconSize(), QSize(20, 20));
  EXPECT_EQ(CVyUIImpl::GetRibbonSmallButtonIconSize(), QSize(20, 20));
  display->SetUseLargeToolbarsButtons(true);
  EXPECT_EQ(CVyUIImpl::GetToolbarIconSize(), QSize(24, 24));
  EXPECT_EQ(CVyUIImpl::GetRibbonBigButtonIconSize(), QSize(32, 32));
  profiles.ProfileSetCurrent(static_cast<CVyProfileImpl*>(nullptr));
  EXPECT_EQ(CVyUIImpl::GetToolbarIconSize(), QSize(-1, -1));
  profiles.ProfileSetCurrent(profile);
}

// Each row: the text typed, the answer to a question, whether the dialog accepts, and the start
// of the message shown (empty: none).
TEST_F(InterfaceStateTest, SaveWorkspaceDialogChecksTheTrimmedName)
{
  // "Classic Default" is registered as the reserved name.
  auto* reserved = ui.CreateWorkspace(CVyString(L"Classic Default"), CVyString());
  ASSERT_TRUE(ui.AddWorkspace(reserved));
  const struct
  {
    const char* typed;
    int answer;
    bool accepted;
    const char* message;
  } rows[] = {
    {"Mine", 1, true, "The workspace name \"Mine\" is already exists."},
    {"Mine", 2, false, "The workspace name \"Mine\" is already exists."},
    {"  Mine ", 2, false, "The workspace name \"Mine\" is already exists."},
    {"mine", 1, true, ""},
    {"Classic Default", 1, false, "The workspace name \"Classic Default\" is reserved."},
    {" Classic Default ", 1, false, "The workspace name \"Classic Default\" is reserved."},
    {"New one", 1, true, ""},
    {"   ", 1, false, "The following characters are not valid"},
    {"a,b", 1, false, "The following characters are not valid"},
    {"a`b", 1, false, "The following characters are not valid"},
    {"a/b", 1, false, "The following characters are not valid"},
  };
  for (const auto& row : rows) {
    CVyDlgNewWorkspace dialog(window.get());
    // The existing workspaces but the start-up one are offered; the current one is proposed.
    EXPECT_EQ(dialog.form().newWorkspaceName->count(), 2);
    EXPECT_EQ(dialog.form().newWorkspaceName->currentText(), QStringLiteral("Mine"));
    dialog.form().newWorkspaceName->setEditText(QString::fromLatin1(row.typed));
    uiHub.messages.clear();
    uiHub.messageAnswer = row.answer;
    dialog.setResult(QDialog::Rejected);
    dialog.saveButton()->click();
    EXPECT_EQ(dialog.result() == QDialog::Accepted, row.accepted) << row.typed;
    const QString shown = uiHub.messages.isEmpty() ? QString() : uiHub.messages.first().section(QLatin1Char('|'), 1);
    EXPECT_TRUE(*row.message ? shown.startsWith(QString::fromLatin1(row.message)) : shown.isEmpty())
      << row.typed << ": " << shown.toStdString();
    if (row.accepted)
      EXPECT_EQ(dialog.getNewWSpaceName(), CVyString(QString::fromLatin1(row.typed).trimmed()));
  }
  uiHub.messageAnswer = 1;
  EXPECT_EQ(CVyDlgNewWorkspace(window.get()).windowTitle(), QStringLiteral("Save workspace"));
}
} // namespace noru::test::customisation
