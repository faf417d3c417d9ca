/*
 * Keeps the list of toolbars and the records of where each one stands, and carries out requests to
 * show, hide, save and restore them. Records are keyed by lowered object name and held in one
 * layout per state: 1 while a document is open, 0 otherwise. SaveState reads the main window into
 * the records and RestoreState plays them back, while the toolbars read the same records as they
 * build their widgets. Visibility requests end in the SetVisibleImpl that takes a vector. Toolbars
 * enter and leave the list through their own constructor and destructor, so deleting one changes
 * the list.
 */
#include "mainwindow/cvytoolbarsimpl.h"
#include "mainwindow/cvymainwindowlayout.h"

#include <algorithm>
#include <set>
#include <vector>

#include <QAction>
#include <QLayout>
#include <QMainWindow>

#include "cvyaccessors.h"
#include "cvydocumentmanager.h"
#include "cvysystemservices.h"
#include "mainwindow/cvydocumentwindowmanager.h"
#include "mainwindow/cvymainwindowimpl.h"
#include "mainwindow/cvytoolbarimpl.h"
#include "startup/cvyapplication.h"

namespace
{
// Never recorded in a layout.
const CVyString kStartUpToolbar(L"Id_StartUp_ID_TbStartUp");

// Records are found by exact key, so each name has to pass through here before it is used as one;
// "Main_Tb" and "MAIN_TB" then share a record.
CVyString Lowered(CVyString name)
{
  name.makeLower();
  return name;
}

CVyUI* UIManager()
{
  CVySystemServices* hub = GetVySystemServices();
  return hub ? hub->GetVyUI() : nullptr;
}

// In top level mode, a toolbar with one of these names and no record yet is kept out of the matrix
// by SetVisibleImpl.
bool IsFloatingByName(const CVyString& name)
{
  static const wchar_t* const names[] = {L"Layers", L"Properties", L"Styles",
                                         L"Customized Blocks - Visibility States"};
  return std::any_of(std::begin(names), std::end(names),
                     [&name](const wchar_t* n) { return name.equalNoCase(CVyString(n)); });
}
} // namespace

// Null while the application or its main frame does not exist, so callers have to test the result.
CVyToolBarsImpl* vyToolBarsImpl()
{
  CVyApplication* application = GetApp();
  CVyMainWindowImpl* window = application ? application->GetMainFrameImpl() : nullptr;
  return window ? window->GetToolBarsImpl() : nullptr;
}

// A record that is not marked valid counts as missing. With create it is replaced by the data of
// the toolbar's item, or by a default record if no such toolbar is registered; without create the
// result is null. The pointer leads into the records themselves, so writing through it changes the
// layout, and it must not be kept across a clear().
ToolBarData* CVyToolBarLayout::toolBarData(const CVyString& name, bool create)
{
  const CVyString key = Lowered(name);
  Map& records = Records();
  auto found = records.find(key);
  if (found != records.end() && found->second.valid)
    return &found->second;
  if (!create)
    return nullptr;
  ToolBarData record;
  if (CVyToolBarImpl* toolBar = m_owner ? m_owner->Find(name) : nullptr)
    if (toolBar->GetUIToolBarItem())
      record = toolBar->GetUIToolBarItem()->GetData();
  ToolBarData& stored = records[key];
  stored = record;
  return &stored;
}

CVyToolBarsImpl::CVyToolBarsImpl(QMainWindow* mainWindow) : m_mainWindow(mainWindow) {}

CVyToolBarsImpl::~CVyToolBarsImpl()
{
  // Each deletion takes its entry out of the vector.
  const std::vector<CVyToolBarImpl*> toolBars = m_toolBars;
  for (CVyToolBarImpl* toolBar : toolBars)
    delete toolBar;
}

// Group "Main" and UID "TB_1" give "Main_TB_1". The underscore is added even without a group,
// giving "_TB_1".
CVyString CVyToolBarsImpl::GetObjectName(CVyUIGroup* group, CVyUIToolbarItem* item)
{
  CVyString name = group ? group->GetName() : CVyString();
  name += L"_";
  if (item)
    name += item->GetUID();
  return name;
}

// Ignores case, so the lowered keys of the records can be passed in as they are; RestoreState does
// so.
CVyToolBarImpl* CVyToolBarsImpl::Find(const CVyString& name) const
{
  for (CVyToolBarImpl* toolBar : m_toolBars)
    if (toolBar->GetUIToolBarItem() && toolBar->GetUIToolBarItem()->GetObjectName().equalNoCase(name))
      return toolBar;
  return nullptr;
}

int CVyToolBarsImpl::CurrentState()
{
  CVySystemServices* hub = GetVySystemServices();
  CVyDocumentManager* manager = hub ? hub->GetVyDocumentManager() : nullptr;
  return manager && manager->GetDocumentCount() > 0 ? 1 : 0;
}

CVyToolBarLayout& CVyToolBarsImpl::Layout(int state)
{
  // A negative state stands for the current one. Owner and shared records are set again on each
  // call, so a program layout that appears later is picked up by the next call; states other than
  // 0 and 1 share nothing.
  const int chosen = state < 0 ? CurrentState() : state;
  CVyToolBarLayout& layout = m_layouts[chosen];
  layout.SetOwner(this);
  // The program's layout of the state holds the records it reads from and writes to the profile.
  CVyMainWindowLayout* kept = chosen == 0 || chosen == 1 ? vyMainWindowLayout(chosen) : nullptr;
  layout.Share(kept ? &kept->toolBarsState() : nullptr);
  return layout;
}

bool CVyToolBarsImpl::TopLevelMode() const
{
  auto* window = dynamic_cast<CVyMainWindowImpl*>(m_mainWindow);
  CVyDocumentWindowManager* manager = window ? window->GetDocumentWindowManager() : nullptr;
  return manager && manager->IsTopLevelMode();
}

// A toolbar in the matrix has no widget to ask, so the item's own flag answers for it. An item
// without a registered toolbar counts as hidden.
bool CVyToolBarsImpl::IsVisible(CVyUIToolbarItem* item)
{
  CVyToolBarImpl* toolBar = item ? Find(item->GetObjectName()) : nullptr;
  if (!toolBar)
    return false;
  if (item->IsInMatrixToolbar())
    return item->IsVisibleInMatrixToolbar();
  return toolBar->IsWidgetVisible();
}

void CVyToolBarsImpl::SetVisible(CVyUIToolbarItem* item, bool show) { SetVisibleImpl(item, show, 0); }

// The item must not be null. A new toolbar adds itself to m_toolBars in its constructor, and the
// registry deletes it in Destroy or in its own destructor.
CVyToolBarImpl* CVyToolBarsImpl::FindOrCreate(CVyUIToolbarItem* item)
{
  if (CVyToolBarImpl* toolBar = Find(item->GetObjectName()))
    return toolBar;
  return new CVyToolBarImpl(item, this);
}

void CVyToolBarsImpl::SetVisibleImpl(CVyUIToolbarItem* item, bool show, int flags)
{
  if (!item)
    return;
  // The state of -1 makes Layout pick the current one. A request to hide also creates the toolbar
  // object if there was none.
  SetVisibleImpl({FindOrCreate(item)}, show, flags, -1);
}

void CVyToolBarsImpl::SetVisible(CVyUIToolbarItemCollection* items, bool show)
{
  if (!items)
    return;
  std::vector<CVyToolBarImpl*> toolBars;
  for (int i = 0; i < items->GetCount(); ++i)
    if (CVyUIToolbarItem* item = items->GetItem(i))
      toolBars.push_back(FindOrCreate(item));
  // CreateWidget tests only 4 and 8 in flags, so with 2 the toolbars are still placed and shown.
  SetVisibleImpl(toolBars, show, 2, -1);
}

// Brings each toolbar's widget, matrix flag and check mark in line with show, then tells the
// listeners. Null toolbars and those without an item are skipped.
void CVyToolBarsImpl::SetVisibleImpl(const std::vector<CVyToolBarImpl*>& toolBars, bool show, int flags,
                                     int state)
{
  for (CVyToolBarImpl* toolBar : toolBars) {
    CVyUIToolbarItem* item = toolBar ? toolBar->GetUIToolBarItem() : nullptr;
    if (!item)
      continue;
    // In top level mode a shown toolbar either floats or sits in the matrix. The lookup does not
    // create a record, so a toolbar never placed before can be told apart and given its start
    // here; a docked record is rewritten as floating in the layout itself.
    if (show && TopLevelMode() && !item->IsInMatrixToolbar()) {
      ToolBarData* record = Layout(state).toolBarData(item->GetObjectName(), false);
      if (!record) {
        if (IsFloatingByName(item->GetName()))
          item->SetOrientation(16);
        else
          item->SetInMatrixToolbar(true);
      } else if (!record->floating) {
        record->floating = true;
      }
    }
    // Tested again because the block above may just have put the toolbar into the matrix.
    if (item->IsInMatrixToolbar()) {
      // The tool matrix shows it; it has no window widget.
      toolBar->DestroyWidget(flags);
      if (!show)
        item->SetVisibleInMatrixToolbar(false);
    } else if (show) {
      toolBar->CreateWidget(flags);
    } else {
      toolBar->DestroyWidget(flags);
    }
    QAction* action = toolBar->GetAction();
    // DestroyWidget unchecks the action, also for a matrix toolbar that is being shown, so the
    // mark is set from show once the widget work is done.
    const bool blocked = action->blockSignals(true);
    action->setChecked(show);
    action->blockSignals(blocked);
    if (CVyUI* ui = UIManager())
      ui->Fire_OnToolbarVisibilityChanged(item, show);
  }
}

// Hides what the layout does not list as visible, then shows what it does. With 16 in flags only
// the hiding is done.
void CVyToolBarsImpl::RestoreState(int state, int flags)
{
  if (!m_mainWindow)
    return;
  CVyToolBarLayout& layout = Layout(state);
  // Collected first and hidden after the loop, so m_toolBars is not being walked while widgets go
  // and listeners run.
  std::vector<CVyToolBarImpl*> hide;
  for (CVyToolBarImpl* toolBar : m_toolBars) {
    CVyUIToolbarItem* item = toolBar->GetUIToolBarItem();
    if (!item || !IsVisible(item))
      continue;
    // Searched directly rather than through toolBarData, so a toolbar without a record is hidden
    // and no record is made for it.
    const auto record = layout.Records().find(Lowered(item->GetObjectName()));
    if (record == layout.Records().end() || !record->second.visible)
      hide.push_back(toolBar);
  }
  SetVisibleImpl(hide, false, 0, state);
  if (flags & 16)
    return;
  std::vector<CVyToolBarImpl*> show;
  std::vector<CVyToolBarImpl*> reshow;
  // A copy: showing may add records.
  const CVyToolBarLayout::Map records = layout.Records();
  for (const auto& entry : records) {
    if (!entry.second.valid || !entry.second.visible)
      continue;
    CVyToolBarImpl* toolBar = Find(entry.first);
    if (!toolBar)
      continue;
    (IsVisible(toolBar->GetUIToolBarItem()) ? reshow : show).push_back(toolBar);
  }
  SetVisibleImpl(show, true, 0, state);
  // Already visible ones are rebuilt at their recorded place.
  SetVisibleImpl(reshow, false, 0, state);
  SetVisibleImpl(reshow, true, 0, state);
}

void CVyToolBarsImpl::SaveState(CVyUIToolbarItem* item)
{
  CVyToolBarImpl* toolBar = item ? Find(item->GetObjectName()) : nullptr;
  if (!toolBar)
    return;
  // Only this toolbar's widget is recorded; if it has none, the null passed as only puts no limit
  // on which widgets are.
  SaveState(false, 1, false, toolBar->GetWidget(), true);
}

// Works in up to three steps: places read from the window's widgets, then the records rebuilt from
// a workspace if asked, then the matrix toolbars. reset empties the records first and skips the
// reading of widgets, as state 0 does.
void CVyToolBarsImpl::SaveState(bool fromWorkspace, int state, bool reset, CVyToolBarWidget* only,
                                bool updateWorkspace)
{
  CVyToolBarLayout& layout = Layout(state);
  CVyToolBarLayout::Map& records = layout.Records();
  if (reset) {
    records.clear();
  } else if (state != 0 && m_mainWindow) {
    // The old places are needed until the end of the pass, while records is already being
    // rewritten. All visible flags are dropped first; a toolbar recorded below sets its own again.
    const CVyToolBarLayout::Map before = records;
    for (auto& entry : records)
      entry.second.visible = false;
    const QList<CVyToolBarWidget*> widgets = m_mainWindow->findChildren<CVyToolBarWidget*>();
    std::set<CVyString> shown;
    for (CVyToolBarWidget* widget : widgets) {
      CVyToolBarImpl* toolBar = widget->GetVyToolBar();
      CVyUIToolbarItem* item = toolBar ? toolBar->GetUIToolBarItem() : nullptr;
      if (item && m_mainWindow->layout()->indexOf(widget) >= 0)
        shown.insert(Lowered(item->GetObjectName()));
    }
    for (Qt::ToolBarArea area :
         {Qt::LeftToolBarArea, Qt::RightToolBarArea, Qt::TopToolBarArea, Qt::BottomToolBarArea}) {
      // The layout's index gives the order of the toolbars within the area, and the map sorts by
      // it.
      std::map<int, CVyToolBarWidget*> ordered;
      for (CVyToolBarWidget* widget : widgets) {
        const int index = m_mainWindow->layout()->indexOf(widget);
        if (index >= 0 && m_mainWindow->toolBarArea(widget) == area)
          ordered[index] = widget;
      }
      // The docked toolbars hidden in this area, by their place when they were last recorded:
      // each keeps its slot between the shown ones, so that it comes back where it stood.
      const auto hiddenOf = [&](int line) {
        std::vector<std::pair<int, CVyString>> hidden;
        for (const auto& entry : before)
          if (entry.second.valid && !entry.second.floating && entry.second.area == int(area) &&
              entry.second.row == line && !shown.count(entry.first))
            hidden.emplace_back(entry.second.column, entry.first);
        // By old column, then by name, so equal columns still give a settled order.
        std::sort(hidden.begin(), hidden.end());
        return hidden;
      };
      int line = 0;
      int place = -1;
      bool first = true;
      std::vector<std::pair<int, CVyString>> hidden = hiddenOf(0);
      size_t nextHidden = 0;
      // Gives places to the hidden toolbars whose old column lies before upTo, or to all that
      // remain when it is null. Say A, B and C stood in columns 0, 1 and 2 and B is now hidden. A
      // takes 0; before C, B's old column 1 is less than 2, so B takes 1 and C gets 2 again.
      const auto placeHidden = [&](const ToolBarData* upTo) {
        for (; nextHidden < hidden.size(); ++nextHidden) {
          if (upTo && hidden[nextHidden].first >= upTo->column)
            return;
          ToolBarData& record = records[hidden[nextHidden].second];
          record.row = line;
          record.column = ++place;
        }
      };
      for (const auto& entry : ordered) {
        CVyToolBarWidget* widget = entry.second;
        // A break before the area's first toolbar does not start a second line. At any other, the
        // hidden toolbars left over are put at the end of the old line before the counters move
        // on.
        if (!first && m_mainWindow->toolBarBreak(widget)) {
          placeHidden(nullptr);
          ++line;
          place = -1;
          hidden = hiddenOf(line);
          nextHidden = 0;
        }
        first = false;
        CVyToolBarImpl* toolBar = widget->GetVyToolBar();
        CVyUIToolbarItem* item = toolBar ? toolBar->GetUIToolBarItem() : nullptr;
        const CVyString key = item ? Lowered(item->GetObjectName()) : CVyString();
        const auto was = item ? before.find(key) : before.end();
        // Old columns can be compared only if the toolbar stood in this same area and line; one
        // that came from elsewhere takes the next place and pulls no hidden toolbar ahead of it.
        if (was != before.end() && was->second.valid && !was->second.floating &&
            was->second.area == int(area) && was->second.row == line)
          placeHidden(&was->second);
        // Counted before the skip below, so a toolbar that is not recorded still takes up a
        // column.
        ++place;
        if ((only && only != widget) || !item || item->GetObjectName().equalNoCase(kStartUpToolbar))
          continue;
        ToolBarData& record = records[key];
        record.valid = true;
        record.visible = true;
        record.area = area;
        record.row = line;
        record.column = place;
        record.floating = widget->isFloating();
        record.position = widget->pos();
        // A docked toolbar stores an invalid size, so if it floats later CreateWidget falls back
        // on the size hint.
        record.size = record.floating ? widget->size() : QSize();
      }
      // An area with no shown toolbar is left alone, and its hidden ones keep their old records.
      if (!first)
        placeHidden(nullptr);
    }
    CVyUI* ui = UIManager();
    CVyUIWorkspace* workspace = ui ? ui->GetCurrentWorkspace() : nullptr;
    // The current workspace's toolbar list is made to follow the records: visible toolbars are
    // added, hidden or unrecorded ones removed.
    if (updateWorkspace && workspace && workspace->GetToolbars()) {
      for (CVyToolBarImpl* toolBar : m_toolBars) {
        CVyUIToolbarItem* item = toolBar->GetUIToolBarItem();
        if (!item)
          continue;
        const ToolBarData* record = layout.toolBarData(item->GetObjectName(), false);
        if (record && record->visible)
          workspace->GetToolbars()->Add(item);
        else
          workspace->GetToolbars()->Remove(item);
      }
    }
  }
  if (fromWorkspace) {
    const CVyToolBarLayout::Map old = records;
    records.clear();
    CVyUI* ui = UIManager();
    CVyUIToolbarItemCollection* source = nullptr;
    // State 0 with a start-up group takes the start-up workspace's toolbars, or none in top level
    // mode; otherwise the current workspace supplies them.
    if (ui && state == 0 && ui->GetStartUpGroup()) {
      if (!TopLevelMode() && ui->GetStartUpWorkspace())
        source = ui->GetStartUpWorkspace()->GetToolbars();
    } else if (ui && ui->GetCurrentWorkspace()) {
      source = ui->GetCurrentWorkspace()->GetToolbars();
    }
    for (int i = 0; source && i < source->GetCount(); ++i) {
      CVyUIToolbarItem* item = source->GetItem(i);
      if (!item)
        continue;
      const CVyString key = Lowered(item->GetObjectName());
      ToolBarData record = item->GetData();
      const auto kept = old.find(key);
      // The workspace decides which toolbars are listed, the old record where they stand. Size and
      // visibility come from the item's data.
      if (!reset && kept != old.end() && kept->second.valid) {
        record.position = kept->second.position;
        record.area = kept->second.area;
        record.floating = kept->second.floating;
        record.column = kept->second.column;
        record.row = kept->second.row;
      }
      if (!item->GetObjectName().equalNoCase(kStartUpToolbar))
        records[key] = record;
    }
    if (!reset)
      for (const auto& entry : old) {
        // Toolbars the workspace does not list keep their place but are marked hidden, so they can
        // come back where they stood.
        auto now = records.find(entry.first);
        if (now == records.end() || !now->second.valid) {
          ToolBarData hidden = entry.second;
          hidden.visible = false;
          records[entry.first] = hidden;
        }
      }
  }
  // Matrix toolbars have no widget for the pass above to find, so their item's data is recorded.
  // Coming last, it replaces whatever the earlier steps stored for them.
  if (state != 0 && !reset)
    for (CVyToolBarImpl* toolBar : m_toolBars) {
      CVyUIToolbarItem* item = toolBar->GetUIToolBarItem();
      if (item && item->IsInMatrixToolbar() && !item->GetObjectName().equalNoCase(kStartUpToolbar))
        records[Lowered(item->GetObjectName())] = item->GetData();
    }
}

void CVyToolBarsImpl::Destroy(CVyUIToolbarItem* item)
{
  if (!item)
    return;
  // Looked up first, because SetVisibleImpl would create a toolbar if none were registered. Hiding
  // comes before the delete so that listeners are told while the toolbar still exists; its
  // destructor then takes it off the list.
  CVyToolBarImpl* before = Find(item->GetObjectName());
  SetVisibleImpl(item, false, 0);
  delete before;
}

void CVyToolBarsImpl::OnToolBarCreated(CVyToolBarImpl* toolBar)
{
  if (toolBar && std::find(m_toolBars.begin(), m_toolBars.end(), toolBar) == m_toolBars.end())
    m_toolBars.push_back(toolBar);
}

void CVyToolBarsImpl::OnToolBarDestroyed(CVyToolBarImpl* toolBar)
{
  m_toolBars.erase(std::remove(m_toolBars.begin(), m_toolBars.end(), toolBar), m_toolBars.end());
}
