// The UI manager's work on the main window's parts: copies of the main window's keyboard
// shortcuts on a window made later (the second command window), and the toolbars of the
// customisation groups taking a new LOCKUI.
#include <memory>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QShortcut>
#include <QSignalSpy>
#include <QToolBar>
#include <QTest>

#include "customisation/cvyuiimpl.h"
#include "mainwindow/cvycommandline.h"
#include "mainwindow/cvycommandwindow.h"
#include "mainwindow/cvydocumentwindowmanager.h"
#include "mainwindow/cvymainwindowimpl.h"
#include "StaticRxObject.h"
#include "support/documents/drawingtestsupport.h"
#include "support/hostservices/vartestsupport.h"

using namespace noru::test::hostservices;

namespace noru::test::customisation
{
namespace
{
// Stands in as the system services for UIManagerTest. Both pointers are borrowed from the fixture,
// and a null frame is how a test says that there is no main window.
class UIHub : public VarTestHub
{
public:
  CVyUI* ui = nullptr;
  CVyMainFrame* frame = nullptr;
  CVyUI* GetVyUI() override { return ui; }
  CVyMainFrame* GetMainFrame() override { return frame; }
};

// Toolbar items, a group holding them and a manager whose groups are those the test gives.
class ToolbarItem : public CVyUIToolbarItem
{
public:
  // The UID doubles as the name, so GetUID and GetName give the same text and a test has one
  // string to choose per item.
  explicit ToolbarItem(const wchar_t* uid) : m_uid(uid) {}
  CVyString GetUID() const override { return m_uid; }
  void SetUID(const CVyString& uid) override { m_uid = uid; }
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

// Holds borrowed pointers: the items live in the test's own scope and must outlast the calls that
// walk the collection. Items keep the order in which they were added, and one added twice is
// listed twice.
class Toolbars : public CVyUIToolbarItemCollection
{
public:
  std::vector<CVyUIToolbarItem*> items;
  bool Add(CVyUIToolbarItem* item) override
  {
    items.push_back(item);
    return true;
  }
  bool Remove(CVyUIToolbarItem*) override { return false; }
  int GetCount() const override { return static_cast<int>(items.size()); }
  CVyUIToolbarItem* GetItem(int index) const override
  {
    // The range is checked on the signed index before the cast, so -1 gives null instead of
    // turning into a huge size_t.
    return index >= 0 && index < GetCount() ? items[static_cast<size_t>(index)] : nullptr;
  }
};

// A group whose sole content is its toolbars. The other collections are null, so code that walks a
// group through this class has to accept null from their getters.
class Group : public CVyUIGroup
{
public:
  explicit Group(const wchar_t* name) : m_name(name) {}
  Toolbars toolbars;
  CVyString GetName() const override { return m_name; }
  CVyString GetFileName() const override { return CVyString(); }
  bool IsBaseGroup() const override { return false; }
  CVyUIItemDefinitionCollection* GetUIItemDefinitions() override { return nullptr; }
  CVyUIToolbarItemCollection* GetToolbars() override { return &toolbars; }
  CVyUIMenuItemCollection* GetMenus() override { return nullptr; }
  CVyUIMenuItemCollection* GetContextMenus() override { return nullptr; }
  CVyUIDoubleClickActionsCollection* GetDoubleClickActions() override { return nullptr; }
  CVyUIAcceleratorsCollection* GetAccelerators() override { return nullptr; }
  CVyUITabletMenuCollection* GetTabletMenus() override { return nullptr; }
  CVyUITempOverrideKeyCollection* GetTempOverrideKeys() override { return nullptr; }
  CVyUIImageItemCollection* GetImageItems() override { return nullptr; }
  bool IsRuntimeGroup() const override { return false; }

private:
  CVyString m_name;
};

// Walks its own copy of the group list, so a change to GroupsUI::groups after the iterator was
// made does not disturb a walk under way.
class GroupIterator : public CVyUIIterator
{
public:
  explicit GroupIterator(std::vector<CVyUIGroup*> groups) : m_groups(std::move(groups)) {}
  bool Done() const override { return m_at >= m_groups.size(); }
  void Next() override { ++m_at; }
  void Rewind() override { m_at = 0; }
  // The pointer passes through void* as a CVyUIGroup*, so the receiver has to cast it back to
  // exactly that type. Past the end it is null rather than a read beyond the vector.
  void* GetItem() const override { return Done() ? nullptr : m_groups[m_at]; }

private:
  std::vector<CVyUIGroup*> m_groups;
  size_t m_at = 0;
};

class GroupsUI : public CVyUIImpl
{
public:
  std::vector<CVyUIGroup*> groups;
  // A fresh iterator is allocated for each call and no pointer to it is kept here, so releasing it
  // falls to the caller.
  CVyUIIterator* CreateGroupIterator() override { return new GroupIterator(groups); }
};

class UIManagerTest : public HostVarsTest
{
protected:
  void SetUp() override
  {
    HostVarsTest::SetUp();
    // The base set-up has to come first because host is read here. The hub is installed before the
    // window is built, so services asked for during construction come from this hub, with frame
    // still null until the window exists.
    uiHub.host = host.get();
    uiHub.ui = &ui;
    SetVySystemServices(&uiHub);
    window = std::make_unique<CVyMainWindowImpl>();
    uiHub.frame = window.get();
  }
  void TearDown() override
  {
    // The window goes before the base class takes down what it was built on. In a test that
    // already moved the window out, the reset does nothing.
    window.reset();
    uiHub.frame = nullptr;
    HostVarsTest::TearDown();
  }
  // Presses the keys where the widget has the focus in its active window.
  static void pressIn(QWidget* window, QWidget* focus, int key, Qt::KeyboardModifiers modifiers)
  {
    // The order matters: Qt matches a shortcut against the active window and the focus widget, so
    // the window is shown and activated before the focus is set and the key is sent.
    window->show();
    QApplication::setActiveWindow(window);
    focus->setFocus();
    QTest::keyClick(focus, static_cast<Qt::Key>(key), modifiers);
  }
  static int shortcutsFor(QWidget* widget, const QKeySequence& key)
  {
    int count = 0;
    // findChildren searches the whole tree below the widget, so shortcuts of nested children count
    // too, disabled ones included. The shortcut of a QAction is not a QShortcut object and is not
    // counted.
    for (QShortcut* shortcut : widget->findChildren<QShortcut*>())
      count += shortcut->key() == key ? 1 : 0;
    return count;
  }

  UIHub uiHub;
  GroupsUI ui;
  std::unique_ptr<CVyMainWindowImpl> window;
};
} // namespace

TEST_F(UIManagerTest, SecondCommandWindowRunsTheMainWindowsShortcutsWhileItIsActive)
{
  const QKeySequence shortcutKey(Qt::CTRL | Qt::SHIFT | Qt::Key_K);
  const QKeySequence actionKey(Qt::CTRL | Qt::SHIFT | Qt::Key_J);
  auto* shortcut = new QShortcut(shortcutKey, window.get());
  QSignalSpy pressed(shortcut, &QShortcut::activated);
  auto* action = new QAction(window.get());
  action->setShortcut(actionKey);
  // Being the action's parent is not enough: its shortcut works in a window after addAction has
  // tied the two together.
  window->addAction(action);
  QSignalSpy triggered(action, &QAction::triggered);

  // With a document the second window's line is enabled and takes the focus.
  OdStaticRxObject<noru::test::documents::FakeDocument> document;
  window->GetCommandWindow()->SwitchDocumentContext(&document);
  window->GetCommandWindow()->ShowSecondWindow(true);
  CVyCommandWindow* second = window->GetCommandWindow()->GetSecondCommandWindow();
  ASSERT_NE(second, nullptr);
  // The key goes to the second window while the spies watch the originals in the main window, so a
  // count of 1 shows that the copy passed the press on exactly once.
  pressIn(second, second->GetCommandLine(), Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(pressed.count(), 1);
  pressIn(second, second->GetCommandLine(), Qt::Key_J, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(triggered.count(), 1);

  // Asked again, the window keeps one copy of each key, and a press still runs once.
  ui.CreateShortcutsForWidget(second);
  EXPECT_EQ(shortcutsFor(second, shortcutKey), 1);
  // The original of this key is a QAction, yet its copy is found as a QShortcut.
  EXPECT_EQ(shortcutsFor(second, actionKey), 1);
  pressIn(second, second->GetCommandLine(), Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(pressed.count(), 2);

  // A disabled original stays quiet in the copy too.
  shortcut->setEnabled(false);
  action->setEnabled(false);
  pressIn(second, second->GetCommandLine(), Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
  pressIn(second, second->GetCommandLine(), Qt::Key_J, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(pressed.count(), 2);
  EXPECT_EQ(triggered.count(), 1);
  // The document is a local of this test while the main window lives until TearDown, so the window
  // is taken off the document before it goes out of scope.
  window->GetCommandWindow()->ShowSecondWindow(false);
  window->GetCommandWindow()->SwitchDocumentContext(nullptr);
}

TEST_F(UIManagerTest, TopLevelDocumentFramesGetTheCopiesToo)
{
  const QKeySequence key(Qt::Key_F8);
  auto* shortcut = new QShortcut(key, window.get());
  QSignalSpy pressed(shortcut, &QShortcut::activated);
  CVyDocumentWindowManager topLevel(window.get(), true);
  auto* drawing = new QWidget;
  // No call to CreateShortcutsForWidget is made here: the shortcut exists before AddWindow, and
  // the frame comes back already carrying its copy.
  QWidget* frame = topLevel.AddWindow(drawing);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(shortcutsFor(frame, key), 1);
  // The focus is on the drawing inside the frame, so the copy has to work for the frame's children
  // as well.
  pressIn(frame, drawing, Qt::Key_F8, Qt::NoModifier);
  EXPECT_EQ(pressed.count(), 1);
}

TEST_F(UIManagerTest, CopiesBelongToTheWidgetAndTheWidgetsOwnKeysWin)
{
  const QKeySequence taken(Qt::CTRL | Qt::Key_F9);
  const QKeySequence free(Qt::Key_F7);
  auto* mainTaken = new QShortcut(taken, window.get());
  auto* mainFree = new QShortcut(free, window.get());
  QSignalSpy mainTakenPressed(mainTaken, &QShortcut::activated);

  auto widget = std::make_unique<QWidget>();
  // The widget's own shortcut must be there before the copies are asked for, since that is what
  // keeps the main window's Ctrl+F9 from being copied.
  auto* own = new QShortcut(taken, widget.get());
  QSignalSpy ownPressed(own, &QShortcut::activated);
  ui.CreateShortcutsForWidget(widget.get());
  EXPECT_EQ(shortcutsFor(widget.get(), taken), 1);
  EXPECT_EQ(shortcutsFor(widget.get(), free), 1);
  pressIn(widget.get(), widget.get(), Qt::Key_F9, Qt::ControlModifier);
  // Two enabled shortcuts on one key in the same place would make Qt emit activatedAmbiguously
  // instead of activated, so a needless copy would leave this count at 0.
  EXPECT_EQ(ownPressed.count(), 1);
  EXPECT_EQ(mainTakenPressed.count(), 0);

  // The copy is named like every runtime shortcut and goes when its original goes.
  QShortcut* copy = widget->findChild<QShortcut*>(QStringLiteral("F7"));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->parent(), widget.get());
  EXPECT_EQ(copy->context(), Qt::WidgetWithChildrenShortcut);
  delete mainFree;
  // Objects given to deleteLater are not removed by ordinary event processing outside an event
  // loop, so their deletion events are sent by hand before counting. The copy pointer must not be
  // used after this.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(shortcutsFor(widget.get(), free), 0);

  // Nothing for no widget or for the main window itself.
  ui.CreateShortcutsForWidget(nullptr);
  ui.CreateShortcutsForWidget(window.get());
  // The one match is the original itself; a copy onto the main window would make it 2.
  EXPECT_EQ(shortcutsFor(window.get(), taken), 1);
}

TEST_F(UIManagerTest, ToolbarsOfTheGroupsTakeLOCKUI)
{
  Group group(L"MYGROUP");
  ToolbarItem draw(L"TB_DRAW");
  ToolbarItem missing(L"TB_NONE"); // no toolbar was made for it
  // The item without a toolbar comes first, so the update has to carry on past it to reach the
  // Draw bar.
  group.toolbars.Add(&missing);
  group.toolbars.Add(&draw);
  ui.groups = {&group};
  QToolBar* bar = window->addToolBar(QStringLiteral("Draw"));
  // The object name is in lower case while the group and UID are in upper case, so finding the bar
  // must not depend on case.
  bar->setObjectName(QStringLiteral("mygroup_tb_draw"));
  QToolBar* other = window->addToolBar(QStringLiteral("Other"));
  other->setObjectName(QStringLiteral("somebody_else"));
  EXPECT_EQ(CVyUIImpl::ToolbarObjectName(&group, &draw), CVyString(L"MYGROUP_TB_DRAW"));

  // In these rows the bar is locked when bit 1 is set: 5 is 4 + 1 and locks, 4 alone does not. The
  // closing 0 follows a locked state, so it also shows that the bar becomes movable again.
  const struct
  {
    short lockui;
    bool movable;
  } rows[] = {{1, false}, {4, true}, {5, false}, {0, true}};
  for (const auto& row : rows) {
    host->setLOCKUI(row.lockui);
    ui.OnLOCKUIChanged();
    EXPECT_EQ(bar->isMovable(), row.movable) << row.lockui;
    EXPECT_TRUE(other->isMovable()) << row.lockui;
  }

  // Without a main window nothing is touched.
  host->setLOCKUI(1);
  // The window is moved out and the hub's frame cleared before it is destroyed, so the hub does
  // not hand out a dying window. Both toolbars go with it, which leaves the call's plain return as
  // the thing tested.
  std::unique_ptr<CVyMainWindowImpl> gone = std::move(window);
  uiHub.frame = nullptr;
  gone.reset();
  ui.OnLOCKUIChanged();
}

// Updates asked for in a row are served by one run of the deferred update; a reload tells the
// reactors around it; once up to date, a further run does nothing.
TEST_F(UIManagerTest, DeferredUpdatesRunOnceAndReloadTellsTheReactors)
{
  class Reactor : public CVyUIReactor
  {
  public:
    int aboutToReload = 0;
    int reloaded = 0;
    void OnInterfaceAboutToReload() override { ++aboutToReload; }
    void OnInterfaceReloaded() override { ++reloaded; }
  } reactor;
  ui.AddUIReactor(&reactor);
  // Added twice on purpose: the counts of 1 below show that a reactor is told once per reload, and
  // the single removal later is enough to silence it.
  ui.AddUIReactor(&reactor);
  int runs = 0;
  QObject::connect(window.get(), &CVyMainWindowImpl::deferredUpdateRequested, window.get(), [&] {
    ++runs;
    ui.DoUpdate();
  });
  // The plain update comes first and the reload second, so the one run that serves both must still
  // do the reload.
  ui.Update(false);
  ui.Update(true);
  QCoreApplication::processEvents();
  // The second pass gives a further queued run the chance to show itself before the count is
  // checked.
  QCoreApplication::processEvents();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(reactor.aboutToReload, 1);
  EXPECT_EQ(reactor.reloaded, 1);
  ui.DoUpdate();
  EXPECT_EQ(reactor.reloaded, 1);
  ui.RemoveUIReactor(&reactor);
  ui.Update(true);
  QCoreApplication::processEvents();
  // The second run proves that the update did happen, so the unchanged reactor count comes from
  // the removal.
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(reactor.reloaded, 1);
}
} // namespace noru::test::customisation
