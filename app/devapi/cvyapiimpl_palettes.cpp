// Customisation groups (palettes) and their toolbars: listing, unloading and lookup through the
// UI manager.
#include <memory>
#include <string>
#include <vector>

#include <QString>

#include "cvyaccessors.h"
#include "cvystring.h"
#include "cvysystemservices.h"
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
