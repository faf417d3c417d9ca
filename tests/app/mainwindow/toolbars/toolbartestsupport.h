#pragma once

#include <memory>
#include <vector>

#include <QAction>

#include "cvyui.h"

namespace noru::test::toolbars
{
// Toolbar entries held in order; the collection owns nothing (the test keeps the items).
class ItemList : public CVyUIToolbarItemCollection
{
public:
  std::vector<CVyUIToolbarItem*> items;
  bool Add(CVyUIToolbarItem* item) override
  {
    // Duplicates and null pointers are taken as they come, and the owner of the item is not
    // touched.
    items.push_back(item);
    return true;
  }
  bool Remove(CVyUIToolbarItem* item) override
  {
    // Takes out the first match alone, so an item added twice stays in the list once. An unknown
    // item gives false and leaves the list as it was.
    const auto found = std::find(items.begin(), items.end(), item);
    if (found == items.end())
      return false;
    items.erase(found);
    return true;
  }
  int GetCount() const override { return static_cast<int>(items.size()); }
  CVyUIToolbarItem* GetItem(int index) const override
  {
    // An index below 0 or past the end gives null, so callers may probe without asking for the
    // count first.
    return index >= 0 && index < GetCount() ? items[index] : nullptr;
  }
};

// A toolbar, or an entry of one, with its record data and its matrix flags as plain fields.
class FakeToolbarItem : public CVyUIToolbarItem
{
public:
  CVyString uid;
  CVyString name;
  CVyString group = CVyString(L"G");
  int type = kButton;
  bool separator = false;
  bool obsolete = false;
  bool ownIcon = false;
  CVyString flyoutId;
  ItemList children;
  QAction* action = nullptr;
  ToolBarData data;
  int orientation = 0;
  bool inMatrix = false;
  bool onByDefault = false;
  CVyUIGroup* owner = nullptr;
  int destroyed = 0;

  FakeToolbarItem(const wchar_t* id, const wchar_t* title) : uid(id), name(title)
  {
    // A new item has a valid, visible, docked record. Area 4 is the value of Qt::TopToolBarArea;
    // tests overwrite these fields before they show the item.
    data.valid = true;
    data.visible = true;
    data.area = 4;
    data.floating = false;
  }
  CVyString GetUID() const override { return uid; }
  void SetUID(const CVyString& value) override { uid = value; }
  CVyString GetName() const override { return name; }
  void SetName(const CVyString& value) override { name = value; }
  bool IsObsolete() const override { return obsolete; }
  void SetObsolete(bool value) override { obsolete = value; }
  bool IsRuntime() const override { return false; }
  // The parameter hides the string member of the same name; the pointer goes to owner, and the
  // group name used in the object name does not change.
  void SetOwnerGroup(CVyUIGroup* group) override { owner = group; }
  CVyUIGroup* GetOwnerGroup() const override { return owner; }
  void SetDefinition(CVyUIItemDefinition*) override {}
  CVyUIItemDefinition* GetDefinition() const override { return nullptr; }

  int GetType() const override { return type; }
  bool IsSeparator() const override { return separator; }
  CVyString GetObjectName() const override
  {
    // The name is group, underscore and uid: "G" and "dropped" give "G_dropped". A test that
    // changes uid or group therefore changes the name the toolbar is found by.
    CVyString objectName = group;
    objectName += L"_";
    objectName += uid;
    return objectName;
  }
  CVyUIToolbarItemCollection* GetChildren() override { return &children; }
  CVyString GetFlyoutID() const override { return flyoutId; }
  bool hasOwnIcon() const override { return ownIcon; }
  QAction* GetAction() const override { return action; }
  void SetAction(QAction* value) override { action = value; }
  void destroy() override
  {
    // Deletes nothing: it counts the call and drops the entries' action pointers, so they do not
    // point to actions that go away with the toolbar. Entries must not be null here.
    ++destroyed;
    for (CVyUIToolbarItem* child : children.items)
      child->SetAction(nullptr);
  }
  // Answers a copy, so a caller cannot change the item's record through it.
  ToolBarData GetData() const override { return data; }
  void SetOrientation(int value) override { orientation = value; }
  void SetOnByDefault(bool value) override { onByDefault = value; }
  bool IsInMatrixToolbar() const override { return inMatrix; }
  void SetInMatrixToolbar(bool value) override { inMatrix = value; }
};

// A group that holds only toolbars.
class ToolbarGroup : public CVyUIGroup
{
public:
  // The same text as the items' default group name, so names built from either agree.
  CVyString name = CVyString(L"G");
  ItemList toolbars;
  CVyString GetName() const override { return name; }
  CVyString GetFileName() const override { return CVyString(); }
  bool IsBaseGroup() const override { return true; }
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
};

// A UI manager with one base group.
class BaseGroupUI : public CVyUI
{
public:
  ToolbarGroup* base = nullptr;
  void LoadInterface() override {}
  void SaveInterface() override {}
  bool LoadResourceFile(const CVyString&, CVyUIGroup**) override { return false; }
  CVyUIGroup* GetStartUpGroup() override { return nullptr; }
  CVyUIWorkspace* GetStartUpWorkspace() override { return nullptr; }
  CVyUIGroup* GetGroup(const CVyString& n) override
  {
    // The name is compared without regard to case, so "g" finds the group "G". Without a base
    // group the answer is null for any name.
    return base && base->name.equalNoCase(n) ? base : nullptr;
  }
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
  CVyUIGroup* GetBaseGroup() override { return base; }
  CVyUIWorkspaceCollection* GetWorkspaceCollection() override { return nullptr; }
  void UpdateDockMenu() override {}
};
} // namespace noru::test::toolbars
