// Customisation groups (palettes) and their toolbars: listing, unloading and lookup through the
// UI manager.
#include <memory>
#include <string>
#include <vector>

#include <QDir>
#include <QFileInfo>
#include <QString>

#include "cvyaccessors.h"
#include "cvymainframe.h"
#include "cvystring.h"
#include "cvysystemservices.h"
#include "cvytoolbarset.h"
#include "cvyui.h"
#include "devapi/cvyapiimpl.h"

namespace
{
CVyUI* uiManager()
{
  CVySystemServices* hub = GetVySystemServices();
  return hub ? hub->GetVyUI() : nullptr;
}

bool mainWindowExists()
{
  CVySystemServices* hub = GetVySystemServices();
  return hub && hub->GetMainFrame();
}

std::vector<CVyUIGroup*> groupsOf(CVyUI& ui)
{
  std::vector<CVyUIGroup*> groups;
  std::unique_ptr<CVyUIIterator> it(ui.CreateGroupIterator());
  for (; it && !it->Done(); it->Next())
    if (auto* group = static_cast<CVyUIGroup*>(it->GetItem()))
      groups.push_back(group);
  return groups;
}

bool sameText(const CVyString& a, const CVyString& b)
{
  return a.toQString().compare(b.toQString(), Qt::CaseInsensitive) == 0;
}

bool matches(const CVyUIToolbarItem* item, const CVyString& name)
{
  return item && (sameText(item->GetName(), name) || sameText(item->GetUID(), name));
}

// The first toolbar of the collection that the name matches; null for none.
CVyUIToolbarItem* firstMatch(CVyUIToolbarItemCollection* toolbars, const CVyString& name)
{
  for (int i = 0; toolbars && i < toolbars->GetCount(); ++i)
    if (matches(toolbars->GetItem(i), name))
      return toolbars->GetItem(i);
  return nullptr;
}

template <typename Collection>
bool emptyOrMissing(Collection* collection)
{
  return !collection || collection->GetCount() == 0;
}

bool groupIsEmpty(CVyUIGroup& group)
{
  return emptyOrMissing(group.GetToolbars()) && emptyOrMissing(group.GetMenus()) &&
         emptyOrMissing(group.GetContextMenus()) && emptyOrMissing(group.GetAccelerators()) &&
         emptyOrMissing(group.GetDoubleClickActions()) && emptyOrMissing(group.GetTabletMenus()) &&
         emptyOrMissing(group.GetTempOverrideKeys()) && emptyOrMissing(group.GetImageItems());
}
} // namespace

int CVyAPIImpl::qpx_palgetnameslistW(qpx_resbufW** list)
{
  ResetVCERRNO();
  if (!list)
    return QPX_ERROR;
  CVyUI* ui = uiManager();
  if (!ui)
    return QPX_OK;
  // New entries follow the node the output points at, or start the list.
  qpx_resbufW* added = nullptr;
  for (CVyUIGroup* group : groupsOf(*ui)) {
    CVyUIToolbarItemCollection* toolbars = group->GetToolbars();
    for (int i = 0; toolbars && i < toolbars->GetCount(); ++i) {
      const CVyUIToolbarItem* item = toolbars->GetItem(i);
      if (!item)
        continue;
      const std::wstring uid = item->GetUID().toQString().toStdWString();
      const std::wstring name = item->GetName().toQString().toStdWString();
      const std::wstring owner = group->GetName().toQString().toStdWString();
      if (qpxi_resbuf_addW(added, QPX_T_LIST_BEGIN, nullptr) != 0 ||
          qpxi_resbuf_addW(added, QPX_T_STRING, uid.c_str()) != 0 ||
          qpxi_resbuf_addW(added, QPX_T_STRING, name.c_str()) != 0 ||
          qpxi_resbuf_addW(added, QPX_T_STRING, owner.c_str()) != 0 ||
          qpxi_resbuf_addW(added, QPX_T_LIST_END, nullptr) != 0) {
        qpx_relrbW(added);
        return QPX_NOMEM;
      }
    }
  }
  if (!added)
    return QPX_OK;
  if (*list) {
    qpx_resbufW* tail = *list;
    qpx_resbufW* rest = tail->next;
    tail->next = added;
    qpx_resbufW* last = added;
    while (last->next)
      last = last->next;
    last->next = rest;
  } else {
    *list = added;
  }
  return QPX_OK;
}

int CVyAPIImpl::qpx_palgetnameslistA(qpx_resbufA** list)
{
  if (!list)
    return QPX_ERROR;
  qpx_resbufW* wide = nullptr;
  const int result = qpx_palgetnameslistW(&wide);
  qpx_resbufA* narrow = wide ? ConvertToA(wide, 0) : nullptr;
  qpx_relrbW(wide);
  if (*list && narrow) {
    qpx_resbufA* last = narrow;
    while (last->next)
      last = last->next;
    last->next = (*list)->next;
    (*list)->next = narrow;
  } else if (narrow) {
    *list = narrow;
  }
  return result;
}

int CVyAPIImpl::qpx_palunloadW(const wchar_t* name)
{
  ResetVCERRNO();
  CVyUI* ui = uiManager();
  if (!name || !*name || !ui)
    return QPX_ERROR;
  const CVyString wanted(name);
  // The workspaces stop showing the toolbar.
  if (CVyUIWorkspaceCollection* workspaces = ui->GetWorkspaceCollection()) {
    for (int i = 0; i < workspaces->GetCount(); ++i) {
      CVyUIWorkspace* workspace = workspaces->GetItem(i);
      CVyUIToolbarItemCollection* toolbars = workspace ? workspace->GetToolbars() : nullptr;
      if (CVyUIToolbarItem* item = firstMatch(toolbars, wanted))
        toolbars->Remove(item);
    }
  }
  if (CVyUIWorkspace* startUp = ui->GetStartUpWorkspace()) {
    if (CVyUIToolbarItem* item = firstMatch(startUp->GetToolbars(), wanted))
      startUp->GetToolbars()->Remove(item);
  }
  bool done = false;
  for (CVyUIGroup* group : groupsOf(*ui)) {
    bool lostToolbar = false;
    if (CVyUIToolbarItem* item = firstMatch(group->GetToolbars(), wanted)) {
      if (group->GetToolbars()->Remove(item)) {
        // Nobody is handed the removed toolbar: it is freed, not left behind.
        item->destroy();
        delete item;
        lostToolbar = true;
        done = true;
      }
    }
    // Only the group named, or the one that this call emptied, goes; another group that happens
    // to hold nothing stays.
    const CVyString groupName = group->GetName();
    if (sameText(groupName, wanted) || (lostToolbar && groupIsEmpty(*group))) {
      if (ui->RemoveGroup(groupName))
        done = true;
      break;
    }
  }
  ui->Update(false);
  ui->SaveInterface();
  return done ? QPX_OK : QPX_ERROR;
}

int CVyAPIImpl::qpx_palunloadA(const char* name)
{
  if (!name)
    return QPX_ERROR;
  return qpx_palunloadW(VyWideFromNarrow(name).c_str());
}

int CVyAPIImpl::qpx_toolbar_existsW(const wchar_t* name, bool* exists)
{
  ResetVCERRNO();
  if (!exists)
    return QPX_ERROR;
  *exists = false;
  CVyUI* ui = uiManager();
  if (!name || !ui || !mainWindowExists())
    return QPX_OK;
  const CVyString wanted(name);
  for (CVyUIGroup* group : groupsOf(*ui)) {
    if (firstMatch(group->GetToolbars(), wanted)) {
      *exists = true;
      break;
    }
  }
  return QPX_OK;
}

int CVyAPIImpl::qpx_toolbar_existsA(const char* name, bool* exists)
{
  const std::wstring wide = VyWideFromNarrow(name);
  return qpx_toolbar_existsW(name ? wide.c_str() : nullptr, exists);
}

// Loading, showing and hiding palettes, the toolbars' places and the tool matrix.
namespace
{
CVyMainFrame::CVyToolBars* toolBars()
{
  CVySystemServices* hub = GetVySystemServices();
  CVyMainFrame* frame = hub ? hub->GetMainFrame() : nullptr;
  return frame ? frame->GetToolBars() : nullptr;
}

CVyToolBarSet* toolBarSet() { return dynamic_cast<CVyToolBarSet*>(toolBars()); }

// Every toolbar of every group that the name matches, in group order; none while the main window
// does not exist.
std::vector<CVyUIToolbarItem*> allMatches(const wchar_t* name)
{
  std::vector<CVyUIToolbarItem*> found;
  CVyUI* ui = uiManager();
  if (!name || !*name || !ui || !mainWindowExists())
    return found;
  const CVyString wanted(name);
  for (CVyUIGroup* group : groupsOf(*ui)) {
    CVyUIToolbarItemCollection* toolbars = group->GetToolbars();
    for (int i = 0; toolbars && i < toolbars->GetCount(); ++i)
      if (matches(toolbars->GetItem(i), wanted))
        found.push_back(toolbars->GetItem(i));
  }
  return found;
}

CVyUIToolbarItem* firstOfAll(const wchar_t* name)
{
  const std::vector<CVyUIToolbarItem*> found = allMatches(name);
  return found.empty() ? nullptr : found.front();
}

// The narrow text as the wide form takes it (null stays null).
template <typename Call>
int onWide(const char* text, Call call)
{
  const std::wstring wide = VyWideFromNarrow(text);
  return call(text ? wide.c_str() : nullptr);
}
} // namespace

int CVyAPIImpl::qpx_palloadW(const wchar_t* path)
{
  ResetVCERRNO();
  CVyUI* ui = uiManager();
  if (!path || !*path || !ui)
    return QPX_ERROR;
  // The file is taken by its absolute path, once, and must be a file that exists.
  const QFileInfo file(QString::fromWCharArray(path));
  if (!file.isFile())
    return QPX_ERROR;
  CVyUIGroup* loaded = nullptr;
  if (!ui->LoadResourceFile(CVyString(QDir::toNativeSeparators(file.absoluteFilePath())), &loaded))
    return QPX_ERROR;
  // The group the load made; the last of the manager's order only where the load names none (the
  // order is by name, so the last group need not be the new one).
  const std::vector<CVyUIGroup*> groups = groupsOf(*ui);
  CVyUIGroup* last = loaded ? loaded : groups.empty() ? nullptr : groups.back();
  std::vector<CVyUIToolbarItem*> added;
  CVyUIToolbarItemCollection* toolbars = last ? last->GetToolbars() : nullptr;
  for (int i = 0; toolbars && i < toolbars->GetCount(); ++i)
    if (CVyUIToolbarItem* item = toolbars->GetItem(i))
      added.push_back(item);
  if (CVyUIWorkspace* workspace = ui->GetCurrentWorkspace())
    if (CVyUIToolbarItemCollection* shown = workspace->GetToolbars())
      for (CVyUIToolbarItem* item : added)
        shown->Add(item);
  ui->Update(false);
  // A loaded palette's toolbars wait hidden until a program shows them.
  if (CVyMainFrame::CVyToolBars* bars = toolBars())
    for (CVyUIToolbarItem* item : added)
      bars->SetVisible(item, false);
  ui->SaveInterface();
  return QPX_OK;
}

int CVyAPIImpl::qpx_palloadA(const char* path)
{
  return onWide(path, [this](const wchar_t* wide) { return qpx_palloadW(wide); });
}

int CVyAPIImpl::palSetVisible(const wchar_t* name, bool visible)
{
  CVyUIToolbarItem* item = firstOfAll(name);
  CVyMainFrame::CVyToolBars* bars = toolBars();
  if (!item || !bars)
    return QPX_ERROR;
  bars->SetVisible(item, visible);
  return QPX_OK;
}

int CVyAPIImpl::qpx_palshowW(const wchar_t* name)
{
  ResetVCERRNO();
  return palSetVisible(name, true);
}

int CVyAPIImpl::qpx_palshowA(const char* name)
{
  return onWide(name, [this](const wchar_t* wide) { return qpx_palshowW(wide); });
}

int CVyAPIImpl::qpx_palhideW(const wchar_t* name)
{
  ResetVCERRNO();
  return palSetVisible(name, false);
}

int CVyAPIImpl::qpx_palhideA(const char* name)
{
  return onWide(name, [this](const wchar_t* wide) { return qpx_palhideW(wide); });
}

int CVyAPIImpl::qpx_palopendlg()
{
  ResetVCERRNO();
  qpx_resbufW* command = qpx_buildlistW(QPX_T_STRING, L"_TBCONFIG", 0);
  if (!command)
    return QPX_NOMEM;
  const int result = qpx_cmdW(command);
  qpx_relrbW(command);
  return result;
}

int CVyAPIImpl::qpx_toolbarmatrixgetnameslistW(qpx_resbufW** list)
{
  ResetVCERRNO();
  if (!list)
    return QPX_ERROR;
  // The whole list of toolbars, with the entries of toolbars outside the matrix left out.
  qpx_resbufW* all = nullptr;
  const int listed = qpx_palgetnameslistW(&all);
  if (listed != QPX_OK) {
    qpx_relrbW(all);
    return listed;
  }
  std::vector<CVyUIToolbarItem*> inMatrix;
  if (CVyUI* ui = uiManager())
    for (CVyUIGroup* group : groupsOf(*ui)) {
      CVyUIToolbarItemCollection* toolbars = group->GetToolbars();
      for (int i = 0; toolbars && i < toolbars->GetCount(); ++i)
        if (toolbars->GetItem(i))
          inMatrix.push_back(toolbars->GetItem(i)->IsInMatrixToolbar() ? toolbars->GetItem(i) : nullptr);
    }
  qpx_resbufW* kept = nullptr;
  qpx_resbufW** tail = &kept;
  qpx_resbufW* entry = all;
  for (size_t index = 0; entry; ++index) {
    // Five nodes an entry.
    qpx_resbufW* last = entry;
    for (int i = 0; i < 4 && last->next; ++i)
      last = last->next;
    qpx_resbufW* next = last->next;
    last->next = nullptr;
    if (index < inMatrix.size() && inMatrix[index]) {
      *tail = entry;
      tail = &last->next;
    } else {
      qpx_relrbW(entry);
    }
    entry = next;
  }
  if (!kept)
    return QPX_OK;
  qpx_resbufW* end = *list;
  while (end && end->next)
    end = end->next;
  if (end)
    end->next = kept;
  else
    *list = kept;
  return QPX_OK;
}

int CVyAPIImpl::qpx_toolbarmatrixgetnameslistA(qpx_resbufA** list)
{
  if (!list)
    return QPX_ERROR;
  qpx_resbufW* wide = nullptr;
  const int result = qpx_toolbarmatrixgetnameslistW(&wide);
  qpx_resbufA* narrow = wide ? ConvertToA(wide, 0) : nullptr;
  qpx_relrbW(wide);
  qpx_resbufA* end = *list;
  while (end && end->next)
    end = end->next;
  if (end)
    end->next = narrow;
  else if (narrow)
    *list = narrow;
  return result;
}

int CVyAPIImpl::qpx_toolbarmatrixtoolbaraddW(const wchar_t* name, int index)
{
  ResetVCERRNO();
  CVyToolBarSet* set = toolBarSet();
  const std::vector<CVyUIToolbarItem*> found = allMatches(name);
  if (!set || found.empty())
    return QPX_ERROR;
  for (CVyUIToolbarItem* item : found) {
    if (item->IsInMatrixToolbar())
      set->RemoveFromMatrix(item->GetUID());
    set->InsertIntoMatrix(item, index);
  }
  return QPX_OK;
}

int CVyAPIImpl::qpx_toolbarmatrixtoolbaraddA(const char* name, int index)
{
  return onWide(name,
                [this, index](const wchar_t* wide) { return qpx_toolbarmatrixtoolbaraddW(wide, index); });
}

int CVyAPIImpl::qpx_toolbarmatrixtoolbarremoveW(const wchar_t* name)
{
  ResetVCERRNO();
  CVyToolBarSet* set = toolBarSet();
  CVyMainFrame::CVyToolBars* bars = toolBars();
  const std::vector<CVyUIToolbarItem*> found = allMatches(name);
  if (!set || !bars || found.empty())
    return QPX_ERROR;
  for (CVyUIToolbarItem* item : found) {
    bars->SetVisible(item, false);
    set->RemoveFromMatrix(item->GetUID());
  }
  return QPX_OK;
}

int CVyAPIImpl::qpx_toolbarmatrixtoolbarremoveA(const char* name)
{
  return onWide(name, [this](const wchar_t* wide) { return qpx_toolbarmatrixtoolbarremoveW(wide); });
}

int CVyAPIImpl::qpx_toolbarmatrixtoolbarstategetW(const wchar_t* name, int* state)
{
  ResetVCERRNO();
  if (!state)
    return QPX_ERROR;
  *state = -1;
  CVyMainFrame::CVyToolBars* bars = toolBars();
  const std::vector<CVyUIToolbarItem*> found = allMatches(name);
  for (CVyUIToolbarItem* item : found)
    if (bars && item->IsInMatrixToolbar() && bars->IsVisible(item))
      *state = item->IsExpanded() ? 1 : 0;
  return found.empty() ? QPX_ERROR : QPX_OK;
}

int CVyAPIImpl::qpx_toolbarmatrixtoolbarstategetA(const char* name, int* state)
{
  return onWide(
    name, [this, state](const wchar_t* wide) { return qpx_toolbarmatrixtoolbarstategetW(wide, state); });
}

int CVyAPIImpl::qpx_toolbarmatrixtoolbarstatesetW(const wchar_t* name, int value)
{
  ResetVCERRNO();
  CVyToolBarSet* set = toolBarSet();
  CVyMainFrame::CVyToolBars* bars = toolBars();
  if (!set || !bars)
    return QPX_ERROR;
  if (set->IsMatrixSmallView())
    return QPX_OK;
  bool matched = false;
  for (CVyUIToolbarItem* item : allMatches(name)) {
    if (!item->IsInMatrixToolbar() || !bars->IsVisible(item))
      continue;
    set->ExpandInMatrix(item->GetUID(), value > 0);
    matched = true;
  }
  return matched ? QPX_OK : QPX_ERROR;
}

int CVyAPIImpl::qpx_toolbarmatrixtoolbarstatesetA(const char* name, int value)
{
  return onWide(
    name, [this, value](const wchar_t* wide) { return qpx_toolbarmatrixtoolbarstatesetW(wide, value); });
}

int CVyAPIImpl::qpx_toolbarstategetW(const wchar_t* name, int* state)
{
  ResetVCERRNO();
  if (!state)
    return QPX_ERROR;
  *state = -1;
  CVyToolBarSet* set = toolBarSet();
  const std::vector<CVyUIToolbarItem*> found = allMatches(name);
  for (CVyUIToolbarItem* item : found)
    if (set)
      *state = set->GetToolBarState(item);
  return found.empty() ? QPX_ERROR : QPX_OK;
}

int CVyAPIImpl::qpx_toolbarstategetA(const char* name, int* state)
{
  return onWide(name, [this, state](const wchar_t* wide) { return qpx_toolbarstategetW(wide, state); });
}

int CVyAPIImpl::qpx_toolbarstatesetW(const wchar_t* name, int state)
{
  return qpx_toolbarstateW(name, state, 0, 0, 0, 0);
}

int CVyAPIImpl::qpx_toolbarstatesetA(const char* name, int state)
{
  return onWide(name, [this, state](const wchar_t* wide) { return qpx_toolbarstatesetW(wide, state); });
}

int CVyAPIImpl::qpx_toolbarstateW(const wchar_t* name, int state, int x, int y, int, int)
{
  ResetVCERRNO();
  CVyToolBarSet* set = toolBarSet();
  const std::vector<CVyUIToolbarItem*> found = allMatches(name);
  if (!set || found.empty())
    return QPX_ERROR;
  for (CVyUIToolbarItem* item : found)
    set->SetToolBarState(item, state, x, y);
  return QPX_OK;
}

int CVyAPIImpl::qpx_toolbarstateA(const char* name, int state, int x, int y, int first, int second)
{
  return onWide(name,
                [=](const wchar_t* wide) { return qpx_toolbarstateW(wide, state, x, y, first, second); });
}

int CVyAPIImpl::qpx_toolbarmatrixstategetW(int* state)
{
  ResetVCERRNO();
  if (!state)
    return QPX_ERROR;
  *state = -1;
  CVyToolBarSet* set = mainWindowExists() ? toolBarSet() : nullptr;
  const int found = set ? set->GetMatrixState() : -2;
  if (found < -1)
    return QPX_ERROR;
  *state = found;
  return QPX_OK;
}

int CVyAPIImpl::qpx_toolbarmatrixstategetA(int* state) { return qpx_toolbarmatrixstategetW(state); }

int CVyAPIImpl::qpx_toolbarmatrixstatesetW(int state)
{
  ResetVCERRNO();
  CVyToolBarSet* set = mainWindowExists() ? toolBarSet() : nullptr;
  return set && set->SetMatrixState(state) ? QPX_OK : QPX_ERROR;
}

int CVyAPIImpl::qpx_toolbarmatrixstatesetA(int state) { return qpx_toolbarmatrixstatesetW(state); }

int CVyAPIImpl::qpx_all_toolbars_visibleW(bool visible)
{
  ResetVCERRNO();
  CVyUI* ui = uiManager();
  CVyToolBarSet* set = mainWindowExists() ? toolBarSet() : nullptr;
  if (!ui || !set)
    return QPX_OK;
  std::vector<CVyUIToolbarItem*> items;
  for (CVyUIGroup* group : groupsOf(*ui)) {
    CVyUIToolbarItemCollection* toolbars = group->GetToolbars();
    for (int i = 0; toolbars && i < toolbars->GetCount(); ++i)
      if (toolbars->GetItem(i))
        items.push_back(toolbars->GetItem(i));
  }
  set->SetVisibleAll(items, visible);
  return QPX_OK;
}

int CVyAPIImpl::qpx_all_toolbars_visibleA(bool visible) { return qpx_all_toolbars_visibleW(visible); }
