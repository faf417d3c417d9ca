// The two interfaces of the main window: the start-up workspace's while no drawing is open, the
// current workspace's while drawings are open, switched as the document manager reports.
#include <QStatusBar>
#include <QWidget>

#include "cvyaccessors.h"
#include "cvydocumentmanager.h"
#include "cvysystemservices.h"
#include "customisation/cvyuidockablewindowcollectionimpl.h"
#include "customisation/cvyuigroupimpl.h"
#include "customisation/cvyuiimpl.h"
#include "customisation/cvyuitoolbaritemimpl.h"
#include "customisation/cvyuiworkspaceimpl.h"
#include "docking/cvydockwidgetimpl.h"
#include "mainwindow/cvydocumentwindowmanager.h"
#include "mainwindow/cvymainwindowimpl.h"
#include "mainwindow/cvymainwindowlayout.h"
#include "mainwindow/cvymatrixtoolbar.h"
#include "mainwindow/cvystatusbarimpl.h"
#include "mainwindow/cvytoolbarimpl.h"
#include "mainwindow/cvytoolbarsimpl.h"
#include "preferences/cvypreferencesdisplayimpl.h"
#include "preferences/cvypreferencesimpl.h"
#include "preferences/cvyprofileimpl.h"
#include "preferences/cvysettingsimpl.h"
#include "cvyprofilemanager.h"
#include "startup/cvyapplication.h"

namespace
{
// Null while there is no application object, and also if the application has no main window to
// give, so the methods below test the result first.
CVyMainWindowImpl* mainWindow() { return GetApp() ? GetApp()->GetMainFrameImpl() : nullptr; }

// False without a window or a document window manager, so such a case is treated like a window
// that is not in top-level mode.
bool topLevelMode(CVyMainWindowImpl* window)
{
  CVyDocumentWindowManager* manager = window ? window->GetDocumentWindowManager() : nullptr;
  return manager && manager->IsTopLevelMode();
}

// The window must not be null, as SwitchUILayout has made sure by then. A status bar of another
// class is left alone.
void showStatusBar(CVyMainWindowImpl* window, bool show)
{
  if (auto* bar = dynamic_cast<CVyStatusBarImpl*>(window->GetStatusBar()))
    bar->SetVisible(show);
}

// Shown on the window, also while the window itself is not on screen yet.
bool toolbarShown(CVyToolBarsImpl* registry, CVyUIToolbarItem* item)
{
  // The registry is asked by object name. An item with no toolbar in the registry counts as not
  // shown.
  CVyToolBarImpl* toolBar = item ? registry->Find(item->GetObjectName()) : nullptr;
  if (!toolBar)
    return false;
  // In the matrix the item's own flag decides, whatever the state of the toolbar's widget.
  if (item->IsInMatrixToolbar())
    return item->IsVisibleInMatrixToolbar();
  // isHidden() tells whether the widget itself was hidden; isVisible() would be false for every
  // toolbar until the window that holds it is shown.
  return toolBar->GetWidget() && !toolBar->GetWidget()->isHidden();
}

// The settings group of one toolbar, keyed by its UID: "T1" gives
// "preferences_matrixtoolbar/toolbars/T1". Saving and loading both build the path here, so they
// meet in the same group.
CVyString matrixGroupOf(CVyUIToolbarItem* item)
{
  CVyString group(L"preferences_matrixtoolbar/toolbars/");
  group += item->GetUID();
  return group;
}

// The toolbars of the registered groups, in registry order (the start-up group left out).
template <class Visit>
void forEachGroupToolbar(CVyUIImpl& ui, Visit visit)
{
  std::unique_ptr<CVyUIIterator> groups(ui.CreateGroupIterator(false));
  for (; !groups->Done(); groups->Next()) {
    auto* group = static_cast<CVyUIGroup*>(groups->GetItem());
    CVyUIToolbarItemCollection* toolbars = group ? group->GetToolbars() : nullptr;
    for (int i = 0; toolbars && i < toolbars->GetCount(); ++i)
      if (CVyUIToolbarItem* item = toolbars->GetItem(i))
        visit(item);
  }
}

// The current profile's settings, or null if a link on the way is missing. Saving and loading the
// matrix take null as nothing to do.
CVySettingsImpl* profileSettings()
{
  CVySystemServices* hub = GetVySystemServices();
  CVyProfileManager* profiles = hub ? hub->GetVyProfileManager() : nullptr;
  auto* profile = profiles ? dynamic_cast<CVyProfileImpl*>(profiles->ProfileGetCurrent()) : nullptr;
  return profile ? profile->GetSettingsImpl() : nullptr;
}

// Without a document manager the count is 0, the same as with no drawing open.
int documentCount()
{
  CVySystemServices* hub = GetVySystemServices();
  CVyDocumentManager* documents = hub ? hub->GetVyDocumentManager() : nullptr;
  return documents ? documents->GetDocumentCount() : 0;
}

bool exiting()
{
  CVySystemServices* hub = GetVySystemServices();
  return hub && hub->IsApplicationExiting();
}
} // namespace

// Turns the document manager's reports into layout switches. The CVyUIImpl owns this object
// through a unique_ptr, so addRef and release do nothing: a count reaching zero must not delete
// it.
class CVyUIImpl::DocumentEvents : public CVyDocumentManagerReactor
{
public:
  explicit DocumentEvents(CVyUIImpl& ui) : m_ui(ui) {}
  void addRef() override {}
  void release() override {}
  void DocumentCreated(CVyDocument*) override { m_ui.onDocumentCreated(); }
  void DocumentCreateCanceled(CVyDocument*) override
  {
    // The failed drawing still counts.
    if (documentCount() == 1 && !exiting())
      m_ui.onLastDocumentGone();
  }
  // Here the closed drawing has already left the count, so the last one shows as 0, where a
  // cancelled creation shows as 1. While the program exits no switch is made.
  void DocumentDestroyed(CVyDocument*, const CVyString&) override
  {
    if (documentCount() == 0 && !exiting())
      m_ui.onLastDocumentGone();
  }

private:
  CVyUIImpl& m_ui;
};

// Made on the first request and the same object from then on; the caller must not delete it.
CVyDocumentManagerReactor* CVyUIImpl::DocumentReactor()
{
  if (!m_documentEvents)
    m_documentEvents = std::make_unique<DocumentEvents>(*this);
  return m_documentEvents.get();
}

void CVyUIImpl::onDocumentCreated()
{
  // The first drawing of the process finds no document arrangement on screen to capture in
  // top-level mode.
  static bool firstDocumentSeen = false;
  CVyMainWindowImpl* window = mainWindow();
  const bool store = firstDocumentSeen || !window ? true : !topLevelMode(window);
  // Only the change from no drawing to one has an effect: for a second drawing the state is
  // already 1 and SwitchUILayout returns at once.
  SwitchUILayout(false, store);
  firstDocumentSeen = true;
}

void CVyUIImpl::onLastDocumentGone()
{
  CVyMainWindowImpl* window = mainWindow();
  if (window && !topLevelMode(window))
    if (CVyDocumentWindowManager* manager = window->GetDocumentWindowManager())
      manager->Reset();
  SwitchUILayout(true, true);
}

// The start-up workspace also stands in when a drawing is open but no current workspace is set.
// Null if neither exists.
CVyUIMenuItemCollection* CVyUIImpl::GetVisibleMenuCollection()
{
  if (m_layoutState == 1 && m_currentWorkspace)
    return m_currentWorkspace->GetMenus();
  return m_startUpWorkspace ? m_startUpWorkspace->GetMenus() : nullptr;
}

// Chosen as the menus are, except that a clean screen gives null, which showToolbars takes as an
// empty list.
CVyUIToolbarItemCollection* CVyUIImpl::GetVisibleToolbarCollection()
{
  if (m_cleanScreen)
    return nullptr;
  if (m_layoutState == 1 && m_currentWorkspace)
    return m_currentWorkspace->GetToolbars();
  return m_startUpWorkspace ? m_startUpWorkspace->GetToolbars() : nullptr;
}

// Gives a name to each toolbar item that has none, the start-up group's included, and leaves
// existing names alone. No toolbar is made here, but the registry finds toolbars by these names
// and showToolbars skips unnamed items, so this has to run first.
bool CVyUIImpl::CreateToolBars()
{
  CVyMainWindowImpl* window = mainWindow();
  CVyToolBarsImpl* registry = window ? window->GetToolBarsImpl() : nullptr;
  if (!registry)
    return true;
  std::unique_ptr<CVyUIIterator> groups(CreateGroupIterator(true));
  for (; !groups->Done(); groups->Next()) {
    auto* group = static_cast<CVyUIGroup*>(groups->GetItem());
    CVyUIToolbarItemCollection* toolbars = group ? group->GetToolbars() : nullptr;
    for (int i = 0; toolbars && i < toolbars->GetCount(); ++i) {
      auto* item = dynamic_cast<CVyUIToolbarItemImpl*>(toolbars->GetItem(i));
      if (!item || item->IsObsolete())
        continue;
      if (item->GetObjectName().isEmpty())
        item->SetObjectName(ToolbarObjectName(group, item));
    }
  }
  return true;
}

// Hides what is not wanted, then shows what is. A valid record of the drawing layout outranks the
// workspace's list: a listed toolbar recorded as hidden stays hidden, an unlisted one recorded as
// visible is shown, and one without a record follows the list. With no drawing open there are no
// records and the list alone decides.
void CVyUIImpl::showToolbars(CVyUIToolbarItemCollection* shown)
{
  CVyMainWindowImpl* window = mainWindow();
  CVyToolBarsImpl* registry = window ? window->GetToolBarsImpl() : nullptr;
  if (!registry)
    return;
  CreateToolBars();
  // With a drawing open the toolbars the user hid stay hidden and those the user showed stay
  // shown, as the drawing layout recorded them.
  const CVyToolBarLayout::Map* records = m_layoutState == 1 ? &registry->Layout(1).Records() : nullptr;
  auto recorded = [records](CVyUIToolbarItem* item) -> const ToolBarData* {
    if (!records)
      return nullptr;
    // The records are keyed by the lower-case name, so "Draw" is looked up as "draw"; a key in
    // another case would never be found.
    const auto found = records->find(CVyString(item->GetObjectName().toQString().toLower()));
    return found != records->end() && found->second.valid ? &found->second : nullptr;
  };
  auto listed = [shown](CVyUIToolbarItem* item) {
    for (int i = 0; shown && item && i < shown->GetCount(); ++i)
      if (shown->GetItem(i) == item)
        return true;
    return false;
  };
  auto wanted = [&](CVyUIToolbarItem* item) {
    const ToolBarData* record = recorded(item);
    return record ? record->visible : listed(item);
  };
  // Only collected in this loop and hidden in one call after it. Matrix toolbars are left out,
  // since RestoreToolMatrix sets their visibility.
  std::vector<CVyToolBarImpl*> hide;
  for (CVyToolBarImpl* toolBar : registry->ToolBars()) {
    CVyUIToolbarItem* item = toolBar->GetUIToolBarItem();
    if (item && !wanted(item) && !item->IsInMatrixToolbar() && toolbarShown(registry, item))
      hide.push_back(toolBar);
  }
  registry->SetVisibleImpl(hide, false, 0, -1);
  std::vector<CVyUIToolbarItem*> show;
  for (int i = 0; shown && i < shown->GetCount(); ++i)
    show.push_back(shown->GetItem(i));
  // A toolbar the user opened need not be in the workspace's list, so those of the other groups
  // are added as candidates; the test of wanted() below then drops the ones with no record of
  // being visible.
  if (records)
    forEachGroupToolbar(*this, [&](CVyUIToolbarItem* item) {
      if (!listed(item))
        show.push_back(item);
    });
  for (CVyUIToolbarItem* item : show) {
    if (!item || item->IsObsolete() || item->GetObjectName().isEmpty() || !wanted(item) ||
        toolbarShown(registry, item))
      continue;
    registry->SetVisibleImpl(item, true, 0);
  }
}

// Brings the window to the workspace's state in a fixed order: palettes hidden for want of a
// drawing come back first, then toolbars and the matrix, and last the palettes the workspace
// names, so that its word on them prevails over the first step.
void CVyUIImpl::applyWorkspaceSettings()
{
  CVyMainWindowImpl* window = mainWindow();
  if (!window)
    return;
  // A palette destroyed in the meantime has left a null QPointer and is skipped.
  for (const QPointer<QWidget>& palette : m_hiddenForNoDocument)
    if (palette)
      palette->show();
  m_hiddenForNoDocument.clear();
  showToolbars(GetVisibleToolbarCollection());
  if (!m_cleanScreen) {
    // Loading sets the flags and places on the items, and restoring reads them from there, so the
    // order matters.
    LoadToolMatrixContent(profileSettings());
    RestoreToolMatrix();
  }
  // A workspace switched to shows or hides the palettes its file names as it says and docks them
  // where it was saved with them; the others stay as they are. At the start the profile's
  // arrangement, the user's last, stays.
  if (auto* workspace = dynamic_cast<CVyUIWorkspaceImpl*>(m_currentWorkspace);
      workspace && !m_cleanScreen && m_placePalettes) {
    CVyUIDockableWindowCollectionImpl* records = workspace->GetDockableWindowsImpl();
    for (int i = 0; i < records->GetCount(); ++i) {
      CVyUIDockableWindowImpl* record = records->GetItem(i);
      // The record finds its palette by object name the first time it is needed; if none is found,
      // frame() is tested below before use.
      if (!record->IsSetWidget())
        record->SetWidget(record->GetObjectName());
      CVyDockWidgetImpl* frame = record->frame();
      // The command line is never taken away by a workspace: a record made for a palette the
      // file did not name says hidden.
      if (frame && !(frame->GetObjectName().equalNoCase(CVyString(L"CommandWindow")) && !record->GetShow()))
        frame->GetVyWidget()->setVisible(record->GetShow());
      if (frame)
        record->Place();
    }
    // Cleared so that later calls, such as the next opening of a first drawing, leave the palettes
    // where the user has put them. In a clean screen this block is not entered, so the request
    // stays pending.
    m_placePalettes = false;
  }
}

// Hides the palettes that are not marked as visible without a drawing and remembers them for
// applyWorkspaceSettings to show again. Without a start-up workspace the window stays as it is.
void CVyUIImpl::applyNoDocSettings()
{
  CVyMainWindowImpl* window = mainWindow();
  if (!window || !m_startUpWorkspace)
    return;
  for (CVyDockWidgetImpl* frame : window->GetDockWidgetList()) {
    QWidget* widget = frame->GetVyWidget();
    // A palette already hidden is not remembered, or the next drawing would open one that the user
    // had closed.
    if (!widget || frame->GetVisibleOnNoDocument() || widget->isHidden())
      continue;
    widget->hide();
    m_hiddenForNoDocument.emplace_back(widget);
  }
  showToolbars(GetVisibleToolbarCollection());
}

// Layout state 0 is no drawing and 1 is drawings open; a call for the state already in force
// returns at once. With a start-up group, going to 0 saves the arrangement and applies the
// start-up one; otherwise the workspace's is applied.
void CVyUIImpl::SwitchUILayout(bool noDocument, bool storeLayout)
{
  if ((noDocument && m_layoutState == 0) || (!noDocument && m_layoutState == 1))
    return;
  CVyMainWindowImpl* window = mainWindow();
  if (!window)
    return;
  // Set before any other step, because showToolbars and the choice of menus and toolbars read it.
  // Without a window it is left unchanged, so a later call can still make the switch.
  m_layoutState = noDocument ? 0 : 1;
  CVyMainWindowLayout* layout = vyMainWindowLayout(CVyMainWindowLayout::DocumentLayout);
  if (noDocument && m_startUpGroup) {
    // Captured before applyNoDocSettings hides anything; taken afterwards, the drawing layout
    // would record those palettes and toolbars as hidden.
    if (storeLayout && layout) {
      layout->getFrom(window, CVyMainWindowLayout::All, CVyMainWindowLayout::DocumentLayout);
      SaveToolMatrixContent(profileSettings());
    }
    applyNoDocSettings();
    window->ShowTextWindow(false);
    showStatusBar(window, false);
  }
  UpdateMenu();
  UpdateDockMenu();
  // Without a start-up group this also runs when the last drawing goes, and the status bar stays
  // on.
  if (!(noDocument && m_startUpGroup)) {
    applyWorkspaceSettings();
    showStatusBar(window, true);
  }
}

// Puts the toolbars flagged for the matrix into it and sets their visibility, from the flags and
// places that LoadToolMatrixContent left on the items.
void CVyUIImpl::RestoreToolMatrix()
{
  CVyMainWindowImpl* window = mainWindow();
  CVyToolBarsImpl* registry = window ? window->GetToolBarsImpl() : nullptr;
  if (!registry)
    return;
  auto* matrix = qobject_cast<CVyMatrixToolbar*>(window->GetMatrixToolbar());
  std::vector<CVyUIToolbarItem*> items;
  forEachGroupToolbar(*this, [&items](CVyUIToolbarItem* item) {
    if (item->IsInMatrixToolbar() && !item->IsObsolete() && !item->GetObjectName().isEmpty())
      items.push_back(item);
  });
  // In the order of their places, so that each one finds those before it in the matrix.
  std::stable_sort(items.begin(), items.end(), [](CVyUIToolbarItem* a, CVyUIToolbarItem* b) {
    // The sort is stable, so items with the same index keep their registry order.
    return a->GetMatrixToolbarIndex() < b->GetMatrixToolbarIndex();
  });
  std::vector<CVyToolBarImpl*> show, hide;
  for (CVyUIToolbarItem* item : items) {
    const bool visible = item->IsVisibleInMatrixToolbar();
    // Only missing toolbars are inserted, so repeated calls do not add one twice.
    if (matrix && !matrix->HasToolbar(item->GetUID()))
      matrix->InsertToolbar(item, item->GetMatrixToolbarIndex());
    (visible ? show : hide).push_back(registry->FindOrCreate(item));
  }
  registry->SetVisibleImpl(hide, false, 0, -1);
  registry->SetVisibleImpl(show, true, 0, -1);
  // Laid out again only when it holds toolbars: a rebuild of the empty matrix shows its view
  // switch also where the panel is tabbed.
  if (matrix && !items.empty()) {
    // Visibility is handed to the matrix before the layout is updated.
    for (CVyUIToolbarItem* item : items)
      matrix->setToolbarVisible(item->GetUID(), item->IsVisibleInMatrixToolbar());
    matrix->UpdateLayout();
  }
}

// With the records cleared, showToolbars finds none and falls back on the workspace's own list.
void CVyUIImpl::RestoreCurrentWorkspace()
{
  CVyMainWindowImpl* window = mainWindow();
  if (!window)
    return;
  // The workspace's own toolbars and palettes, not what the user made of them since.
  if (CVyToolBarsImpl* registry = window->GetToolBarsImpl())
    registry->Layout(1).Records().clear();
  if (!m_cleanScreen && m_layoutState == 1)
    applyWorkspaceSettings();
  // Done outside the condition, so the matrix is also renewed in a clean screen or with no drawing
  // open.
  LoadToolMatrixContent(profileSettings());
  RestoreToolMatrix();
}

// Hiding remembers the toolbars it takes away, and showing brings back just those. Hide and show
// have to alternate: each hide starts the list afresh, and toolbars already hidden are not
// collected again.
void CVyUIImpl::setHideFloatingToolbars(bool hide)
{
  if (!hide) {
    for (const QPointer<QWidget>& widget : m_hiddenToolbars)
      if (widget)
        widget->show();
    m_hiddenToolbars.clear();
    return;
  }
  m_hiddenToolbars.clear();
  CVyMainWindowImpl* window = mainWindow();
  CVyToolBarsImpl* registry = window ? window->GetToolBarsImpl() : nullptr;
  if (!registry)
    return;
  for (CVyToolBarImpl* toolBar : registry->ToolBars()) {
    CVyUIToolbarItem* item = toolBar->GetUIToolBarItem();
    QWidget* widget = toolBar->GetWidget();
    // isVisible() keeps out toolbars the user has closed, so the later show does not open them.
    if (item && !item->IsInMatrixToolbar() && widget && widget->isVisible())
      m_hiddenToolbars.emplace_back(widget);
  }
  for (const QPointer<QWidget>& widget : m_hiddenToolbars)
    widget->hide();
}

// The group's existence itself records that a toolbar is in the matrix, so the group of a toolbar
// that has left must be removed, or loading would put it back.
void CVyUIImpl::SaveToolMatrixContent(CVySettingsImpl* settings)
{
  if (!settings)
    return;
  // Tested and removed in the settings given, which need not be the current profile's.
  forEachGroupToolbar(*this, [settings](CVyUIToolbarItem* item) {
    const CVyString group = matrixGroupOf(item);
    if (!item->IsInMatrixToolbar()) {
      if (settings->HasGroup(group))
        settings->RemoveGroup(group);
      return;
    }
    settings->Write<int>(group, CVyString(L"expanded"), item->IsExpanded() ? 1 : 0);
    settings->Write<int>(group, CVyString(L"index"), item->GetMatrixToolbarIndex());
    settings->Write<int>(group, CVyString(L"visible"), item->IsVisibleInMatrixToolbar() ? 1 : 0);
  });
}

void CVyUIImpl::LoadToolMatrixContent(CVySettingsImpl* settings)
{
  if (!settings)
    return;
  forEachGroupToolbar(*this, [settings](CVyUIToolbarItem* item) {
    const CVyString group = matrixGroupOf(item);
    // No group means not in the matrix; the item's index and other flags are left as they were.
    if (!settings->HasGroup(group)) {
      item->SetInMatrixToolbar(false);
      return;
    }
    const int index = settings->Read<int>(group, CVyString(L"index"));
    const int expanded = settings->Read<int>(group, CVyString(L"expanded"));
    // A group without a "visible" key counts as visible: index 3, expanded 0 and no such key give
    // a collapsed toolbar, shown at place 3.
    const int visible =
      settings->HasKey(group, CVyString(L"visible")) ? settings->Read<int>(group, CVyString(L"visible")) : 1;
    item->SetInMatrixToolbar(true);
    item->SetMatrixToolbarIndex(index);
    item->SetExpanded(expanded != 0);
    item->SetVisibleInMatrixToolbar(visible != 0);
  });
}

namespace
{
// The square of the large or small size, as "UseLargeToolbarsButtons" chooses.
QSize iconSize(int (CVyPreferencesDisplayImpl::*large)() const, int (CVyPreferencesDisplayImpl::*small)() const)
{
  CVySystemServices* hub = GetVySystemServices();
  CVyProfileManager* profiles = hub ? hub->GetVyProfileManager() : nullptr;
  auto* profile = profiles ? dynamic_cast<CVyProfileImpl*>(profiles->ProfileGetCurrent()) : nullptr;
  CVyPreferencesDisplayImpl* display = profile ? profile->GetPreferencesImpl()->Display() : nullptr;
  // Without a profile or display preferences the result is an invalid QSize, which isValid()
  // reports as false.
  if (!display)
    return QSize(-1, -1);
  // The callers pass the two getters as member pointers and only the chosen one is called; if it
  // returns 32, the result is 32 by 32.
  const int side = display->GetUseLargeToolbarsButtons() ? (display->*large)() : (display->*small)();
  return QSize(side, side);
}
} // namespace

QSize CVyUIImpl::GetToolbarIconSize()
{
  return iconSize(&CVyPreferencesDisplayImpl::GetLargeToolbarsIconSize,
                  &CVyPreferencesDisplayImpl::GetSmallToolbarsIconSize);
}

// The ribbon sizes follow the same toolbar setting as the toolbars; only the pair of getters
// differs.
QSize CVyUIImpl::GetRibbonBigButtonIconSize()
{
  return iconSize(&CVyPreferencesDisplayImpl::GetLargeRibbonBigButtonIconSize,
                  &CVyPreferencesDisplayImpl::GetSmallRibbonBigButtonIconSize);
}

QSize CVyUIImpl::GetRibbonSmallButtonIconSize()
{
  return iconSize(&CVyPreferencesDisplayImpl::GetLargeRibbonSmallButtonIconSize,
                  &CVyPreferencesDisplayImpl::GetSmallRibbonSmallButtonIconSize);
}
