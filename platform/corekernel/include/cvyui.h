#pragma once

#include <QIcon>
#include <QPoint>
#include <QSize>

#include "DbObjectId.h"
#include "OdArray.h"
#include "cvystring.h"
#include "corekernel_export.h"

class QAction;
class QObject;
class QToolBar;
class QWidget;

// The UI customisation as the kernel, the services hub and outside modules see it: the UI
// manager, its groups and workspaces, and the item kinds with their collections. Implemented by
// the program's UI customisation; that area grows these interfaces in place, in its slot order.

class CVyHitTestInfo;
class CVyUIGroup;
class CVyUIItemDefinition;
class CVyUIMenuItem;

// What every customisation item has: a unique id, a name, the obsolete and run-time marks and
// the group that owns it.
class COREKERNEL_EXPORT CVyUIItem
{
public:
  virtual ~CVyUIItem();
  virtual CVyString GetUID() const = 0;
  virtual void SetUID(const CVyString& uid) = 0;
  virtual CVyString GetName() const = 0;
  virtual void SetName(const CVyString& name) = 0;
  virtual bool IsObsolete() const = 0;
  virtual void SetObsolete(bool obsolete) = 0;
  virtual bool IsRuntime() const = 0;
  virtual void SetOwnerGroup(CVyUIGroup* group) = 0;
};

// An ordered collection of items of one kind; it owns what is added.
template <class Item>
class CVyUIItemCollectionT
{
public:
  virtual ~CVyUIItemCollectionT() = default;
  virtual bool Add(Item* item) = 0;
  virtual bool Remove(Item* item) = 0;
  virtual int GetCount() const = 0;
  virtual Item* GetItem(int index) const = 0;
};

// The context of a command: told when one of its items is picked and when menus update.
class COREKERNEL_EXPORT CVyUIContext
{
public:
  virtual ~CVyUIContext();
  virtual void OnCommand(CVyUIItemDefinition* definition) = 0;
  // The entries this context adds to a context menu for the class name and the selected
  // objects: a menu item whose children are the entries, or null. The UI manager takes the
  // returned item over.
  virtual CVyUIMenuItem* GetMenuContext(const CVyString& /*className*/, const OdArray<OdDbObjectId>& /*ids*/)
  {
    return nullptr;
  }
  virtual void OnUpdateMenu() = 0;
};

// A command of the customisation: id, name, command text, description and its icons.
class COREKERNEL_EXPORT CVyUIItemDefinition : public CVyUIItem
{
public:
  virtual void SetID(const CVyString& id) = 0;
  virtual CVyString GetID() const = 0;
  virtual CVyUIContext* GetContext() const = 0;
  virtual CVyString GetCommand() const = 0;
  virtual void SetCommand(const CVyString& command) = 0;
  // The icon for the current theme (light below theme 2, dark from 2), and each variant.
  virtual QIcon GetIcon(int size) = 0;
  virtual QIcon GetDarkIcon(int size) = 0;
  virtual QIcon GetLightIcon(int size) = 0;
  // Fill resource with the icon resource and answer the icon name.
  virtual CVyString GetDarkIconInfo(CVyString& resource) const = 0;
  virtual void SetDarkIconInfo(const CVyString& name, const CVyString& resource) = 0;
  virtual CVyString GetLightIconInfo(CVyString& resource) const = 0;
  virtual void SetLightIconInfo(const CVyString& name, const CVyString& resource) = 0;
  virtual CVyString GetDescription() const = 0;
  virtual void SetDescription(const CVyString& description) = 0;
};

// Items placed in menus, toolbars and the other places; each refers to a definition.
class COREKERNEL_EXPORT CVyUIDefinedItem : public CVyUIItem
{
public:
  virtual void SetDefinition(CVyUIItemDefinition* definition) = 0;
  virtual CVyUIItemDefinition* GetDefinition() const = 0;
};

class COREKERNEL_EXPORT CVyUIMenuItem : public CVyUIDefinedItem
{
public:
  virtual CVyUIMenuItem* GetParent() const = 0;
  virtual bool IsSeparator() const = 0;
};
// Where a toolbar was when a layout was saved: one per toolbar object name.
struct ToolBarData
{
  bool valid = false;
  bool visible = false;
  // Qt tool bar area: 1 left, 2 right, 4 top, 8 bottom; 0 none.
  int area = 0;
  int row = -1;
  int column = -1;
  bool floating = true;
  // Top-left corner of a floating toolbar, screen pixels.
  QPoint position;
  // A floating toolbar's size; invalid when docked or never floated.
  QSize size;

  bool operator<(const ToolBarData& other) const
  {
    return row != other.row ? row < other.row : column < other.column;
  }
  bool operator==(const ToolBarData& other) const
  {
    return valid == other.valid && visible == other.visible && area == other.area && row == other.row &&
           column == other.column && floating == other.floating && position == other.position &&
           size == other.size;
  }
};

class CVyUIToolbarItemCollection;

// A toolbar of the customisation, or one entry of it (a button, separator, control or flyout).
// The defaults answer for an item that knows nothing of Qt toolbars: no children, no action.
class COREKERNEL_EXPORT CVyUIToolbarItem : public CVyUIDefinedItem
{
public:
  enum Type
  {
    kButton = 0,
    kControl = 1,
    kFlyout = 2,
  };
  virtual int GetType() const { return kButton; }
  virtual bool IsSeparator() const { return false; }
  // The object name of the toolbar's Qt toolbar: the owning group's name, "_" and the UID.
  virtual CVyString GetObjectName() const
  {
    CVyString name(L"_");
    name += GetUID();
    return name;
  }
  virtual CVyUIToolbarItemCollection* GetChildren() { return nullptr; }
  virtual CVyString GetFlyoutID() const { return CVyString(); }
  // A flyout finds its target toolbar by alias or UID, first in its own group.
  virtual bool HasAlias(const CVyString&) const { return false; }
  virtual CVyUIGroup* GetOwnerGroup() const { return nullptr; }
  // The flyout target shows its own icon instead of the last pick.
  virtual bool hasOwnIcon() const { return false; }
  // The action made for this entry, kept until destroy; null when none was made.
  virtual QAction* GetAction() const { return nullptr; }
  virtual void SetAction(QAction*) {}
  // A new action for the entry (from its definition), owned by parent; null without one.
  virtual QAction* CreateToolbarAction(QObject* /*parent*/) { return nullptr; }
  // A control's new widget (from its definition), shown on a horizontal toolbar and kept by the
  // entry until destroy; null without one.
  virtual QWidget* CreateControl(QWidget* /*parent*/) { return nullptr; }
  // Forgets the actions made for the toolbar's entries (their widget is going).
  virtual void destroy() {}
  // The item's own position data, as a layout record.
  virtual ToolBarData GetData() const
  {
    ToolBarData data;
    data.valid = true;
    data.visible = true;
    return data;
  }
  // 1, 2, 4, 8: docked in that area; 16: floating.
  virtual void SetOrientation(int) {}
  virtual void SetOnByDefault(bool) {}
  virtual bool GetOnByDefault() const { return true; }
  virtual bool GetMovable() const { return true; }
  virtual bool IsInMatrixToolbar() const { return false; }
  virtual void SetInMatrixToolbar(bool) {}
  virtual int GetMatrixToolbarIndex() const { return -1; }
  virtual void SetMatrixToolbarIndex(int) {}
  virtual bool IsVisibleInMatrixToolbar() const { return false; }
  virtual void SetVisibleInMatrixToolbar(bool) {}
  // The toolbar's button area is open in the tool matrix's expanded view.
  virtual bool IsExpanded() const { return true; }
  virtual void SetExpanded(bool) {}
};
class COREKERNEL_EXPORT CVyUIAccelerator : public CVyUIDefinedItem
{};
class COREKERNEL_EXPORT CVyUIButton : public CVyUIDefinedItem
{
public:
  virtual int GetButtonNumber() const = 0;
};
class COREKERNEL_EXPORT CVyUIDoubleClickAction : public CVyUIDefinedItem
{
public:
  virtual CVyString GetDxfClassName() const = 0;
};
class CVyUIImageItemCollection;
// A picture of an image menu (it has a definition), a separator, or an image menu holding them.
class COREKERNEL_EXPORT CVyUIImageItem : public CVyUIDefinedItem
{
public:
  virtual CVyUIImageItemCollection* GetChildren() { return nullptr; }
  virtual bool IsSeparator() const { return false; }
  // The title of an image menu's dialog.
  virtual CVyString GetUITitleName() const { return CVyString(); }
};
class COREKERNEL_EXPORT CVyUITabletMenu : public CVyUIItem
{};
class COREKERNEL_EXPORT CVyUITempOverrideKey : public CVyUIDefinedItem
{};

// A palette record of a workspace.
class COREKERNEL_EXPORT CVyUIDockableWindow
{
public:
  virtual ~CVyUIDockableWindow();
  virtual bool GetShow() const = 0;
  virtual void SetShow(bool show) = 0;
  virtual CVyString GetName() const = 0;
  virtual CVyString GetObjectName() const = 0;
  virtual bool GetOnTop() const = 0;
  virtual void SetOnTop(bool onTop) = 0;
};

class COREKERNEL_EXPORT CVyUIItemDefinitionCollection : public CVyUIItemCollectionT<CVyUIItemDefinition>
{
public:
  // The definition with this id, or null.
  virtual CVyUIItemDefinition* FindItem(const CVyString& id) const = 0;
  virtual bool Has(const CVyUIItemDefinition* definition) const = 0;
};
class COREKERNEL_EXPORT CVyUIMenuItemCollection : public CVyUIItemCollectionT<CVyUIMenuItem>
{};
class COREKERNEL_EXPORT CVyUIToolbarItemCollection : public CVyUIItemCollectionT<CVyUIToolbarItem>
{};
class COREKERNEL_EXPORT CVyUIAcceleratorsCollection : public CVyUIItemCollectionT<CVyUIAccelerator>
{};
class COREKERNEL_EXPORT CVyUIButtonsCollection : public CVyUIItemCollectionT<CVyUIButton>
{};
class COREKERNEL_EXPORT CVyUIDoubleClickActionsCollection
  : public CVyUIItemCollectionT<CVyUIDoubleClickAction>
{};
class COREKERNEL_EXPORT CVyUIImageItemCollection : public CVyUIItemCollectionT<CVyUIImageItem>
{};
class COREKERNEL_EXPORT CVyUITabletMenuCollection : public CVyUIItemCollectionT<CVyUITabletMenu>
{};
class COREKERNEL_EXPORT CVyUITempOverrideKeyCollection : public CVyUIItemCollectionT<CVyUITempOverrideKey>
{};
class COREKERNEL_EXPORT CVyUIDockableWindowCollection
{
public:
  virtual ~CVyUIDockableWindowCollection();
  virtual int GetCount() const = 0;
  virtual CVyUIDockableWindow* GetItem(int index) const = 0;
};

// One customisation file's content.
class COREKERNEL_EXPORT CVyUIGroup
{
public:
  virtual ~CVyUIGroup();
  virtual CVyString GetName() const = 0;
  virtual CVyString GetFileName() const = 0;
  virtual bool IsBaseGroup() const = 0;
  virtual CVyUIItemDefinitionCollection* GetUIItemDefinitions() = 0;
  virtual CVyUIToolbarItemCollection* GetToolbars() = 0;
  virtual CVyUIMenuItemCollection* GetMenus() = 0;
  virtual CVyUIMenuItemCollection* GetContextMenus() = 0;
  virtual CVyUIDoubleClickActionsCollection* GetDoubleClickActions() = 0;
  virtual CVyUIAcceleratorsCollection* GetAccelerators() = 0;
  virtual CVyUITabletMenuCollection* GetTabletMenus() = 0;
  virtual CVyUITempOverrideKeyCollection* GetTempOverrideKeys() = 0;
  virtual CVyUIImageItemCollection* GetImageItems() = 0;
  virtual bool IsRuntimeGroup() const = 0;
};

// A named arrangement of menus, toolbars and palettes.
class COREKERNEL_EXPORT CVyUIWorkspace
{
public:
  virtual ~CVyUIWorkspace();
  virtual CVyString GetName() const = 0;
  virtual void SetName(const CVyString& name) = 0;
  virtual CVyString GetFileName() const = 0;
  virtual void SetFileName(const CVyString& fileName) = 0;
  virtual CVyString GetDescription() const = 0;
  virtual void SetDescription(const CVyString& description) = 0;
  virtual CVyUIMenuItemCollection* GetMenus() = 0;
  virtual CVyUIToolbarItemCollection* GetToolbars() = 0;
  virtual CVyUIDockableWindowCollection* GetDockableWindows() = 0;
  virtual bool GetStatusBarVisible() const = 0;
  virtual void SetStatusBarVisible(bool visible) = 0;
};

class COREKERNEL_EXPORT CVyUIWorkspaceCollection
{
public:
  virtual ~CVyUIWorkspaceCollection();
  virtual int GetCount() const = 0;
  virtual CVyUIWorkspace* GetItem(int index) const = 0;
};

// Walks groups or workspaces; the caller owns and deletes it. GetItem answers a CVyUIGroup* or a
// CVyUIWorkspace*, as the call that made the iterator says.
class COREKERNEL_EXPORT CVyUIIterator
{
public:
  virtual ~CVyUIIterator();
  virtual bool Done() const = 0;
  virtual void Next() = 0;
  virtual void Rewind() = 0;
  virtual void* GetItem() const = 0;
};

// Told about changes of the customisation. No destructor slot: the UI manager never deletes a
// reactor.
class COREKERNEL_EXPORT CVyUIReactor
{
public:
  virtual void OnToolbarItemCreated(CVyUIToolbarItem*) {}
  virtual void OnItemDefinitionCreated(CVyUIItemDefinition*) {}
  virtual void OnMenuItemCreated(CVyUIMenuItem*) {}
  virtual void OnToolbarItemAboutToDestroy(CVyUIToolbarItem*) {}
  virtual void OnItemDefinitionAboutToDestroy(CVyUIItemDefinition*) {}
  virtual void OnMenuItemAboutToDestroy(CVyUIMenuItem*) {}
  virtual void OnToolbarVisibilityChanged(CVyUIToolbarItem*, bool) {}
  virtual void OnToolbarWidgetCreated(CVyUIToolbarItem*, QToolBar*) {}
  virtual void OnSubMenuAboutToShow(CVyUIMenuItem*) {}
  virtual void OnInterfaceAboutToReload() {}
  virtual void OnInterfaceReloaded() {}
  virtual void OnRibbonControlCreated(const CVyString&, QWidget*&) {}

protected:
  ~CVyUIReactor() = default;
};

// The UI manager.
class COREKERNEL_EXPORT CVyUI
{
public:
  // The kinds of menu item, stored in customisation files as these numbers; 2 to 6 are the
  // context menus.
  enum _MenuType
  {
    kMenuItem = 0,
    kMainMenu = 1,
    kDefaultContextMenu = 2,
    kEditDefaultContextMenu = 3,
    kCommandDefaultContextMenu = 4,
    kObjectContextMenu = 5,
    kCommandContextMenu = 6,
  };

  virtual ~CVyUI();

  virtual void LoadInterface() = 0;
  virtual void SaveInterface() = 0;
  // Loads a partial customisation file; group receives it (may be null).
  virtual bool LoadResourceFile(const CVyString& path, CVyUIGroup** group) = 0;
  virtual CVyUIGroup* GetStartUpGroup() = 0;
  virtual CVyUIWorkspace* GetStartUpWorkspace() = 0;
  // By name, ignoring case; null when none.
  virtual CVyUIGroup* GetGroup(const CVyString& name) = 0;
  virtual CVyUIIterator* CreateGroupIterator() = 0;
  virtual CVyUIWorkspace* GetWorkspace(const CVyString& name) = 0;
  virtual CVyUIIterator* CreateWorkspaceIterator() = 0;
  virtual CVyUIWorkspace* GetCurrentWorkspace() = 0;
  virtual bool SetCurrentWorkspace(CVyUIWorkspace* workspace) = 0;
  // A workspace made for the caller, who registers it with AddWorkspace or deletes it.
  virtual CVyUIWorkspace* CreateWorkspace(const CVyString& /*name*/, const CVyString& /*fileName*/) { return nullptr; }
  // Registers the workspace, which the manager then owns; false (the caller keeps it) when one
  // of that name is registered.
  virtual bool AddWorkspace(CVyUIWorkspace* /*workspace*/) { return false; }
  // Writes the registered workspace's file now; one without a file gets "<name>.xml" in the
  // first workspace folder. False when it could not be written.
  virtual bool SaveWorkspace(CVyUIWorkspace* /*workspace*/) { return false; }
  // The program's save-workspace dialog, modal over the main window: 1 with the accepted name
  // (an existing one confirmed for replacement), 0 when cancelled, -1 when none can show.
  virtual int RunSaveWorkspaceDialog(CVyString& /*name*/) { return -1; }
  // A new braced UUID text.
  virtual CVyString CreateUniqueID() = 0;
  // Whether input of the asked kinds arrived since the last ResetEvents; move compares the
  // cursor position.
  virtual bool CheckEvents(bool move, bool wheel, bool button, bool key) = 0;
  virtual void ResetEvents() = 0;
  // Schedules a rebuild of menus and toolbars; reload reads the files again.
  virtual void Update(bool reload) = 0;
  virtual void UpdateMenu() = 0;
  virtual void SetCleanScreenState(bool clean) = 0;
  virtual void AddUIReactor(CVyUIReactor* reactor) = 0;
  virtual void RemoveUIReactor(CVyUIReactor* reactor) = 0;
  virtual void setBlockAppleMenuActions(bool block) = 0;
  virtual bool isMacMenuVisible() = 0;
  virtual void setHideFloatingToolbars(bool hide) = 0;
  virtual CVyUIGroup* GetBaseGroup() = 0;
  virtual CVyUIWorkspaceCollection* GetWorkspaceCollection() = 0;
  virtual void UpdateDockMenu() = 0;
  // LOCKUI changed: the toolbars of the customisation apply the new locks. A manager without
  // toolbars has nothing to do.
  virtual void OnLOCKUIChanged() {}
  // Puts copies of the main window's keyboard shortcuts on a window made later, so that they
  // also work while that window is the active one. A manager without shortcuts copies none.
  virtual void CreateShortcutsForWidget(QWidget* /*widget*/) {}
  // The main window's toolbars tell the reactors: a toolbar was shown or hidden, a toolbar's Qt
  // widget was built. A manager without reactors tells nobody.
  virtual void Fire_OnToolbarVisibilityChanged(CVyUIToolbarItem* /*item*/, bool /*visible*/) {}
  virtual void Fire_OnToolbarWidgetCreated(CVyUIToolbarItem* /*item*/, QToolBar* /*widget*/) {}

  // Context menu entries added at run time. The manager never owns a context: its code removes
  // it before freeing it. Object contexts are kept per upper-case class name (the empty name
  // serves the edit-mode menu), command contexts one per upper-case command name.
  virtual void AddUserDefaultContextMenu(CVyUIContext* /*context*/) {}
  virtual void RemoveUserDefaultContextMenu(CVyUIContext* /*context*/) {}
  virtual void AddUserObjectContextMenu(const CVyString& /*className*/, CVyUIContext* /*context*/) {}
  virtual void RemoveUserObjectContextMenu(const CVyString& /*className*/, CVyUIContext* /*context*/) {}
  virtual void AddUserCommandContextMenu(const CVyString& /*command*/, CVyUIContext* /*context*/) {}
  virtual void RemoveUserCommandContextMenu(const CVyString& /*command*/, CVyUIContext* /*context*/) {}
  // A right-click in a drawing window: true when a menu showed or the click was taken as Enter.
  virtual bool DisplayContextMenu() { return false; }
  // A left double-click on the picked object: true when a double-click action ran.
  virtual bool ProcessDoubleClick(CVyHitTestInfo* /*hit*/) { return false; }
  virtual void ProcessMiddleButtonDoubleClick() {}
  // Result codes of menu command strings.
  enum
  {
    kMenuCmdNone = 5000,
    kMenuCmdNormal = 5100,
    kMenuCmdError = -5001,
  };
  // Queries and changes the menus by a menu command string ("G", "I", "M" and "P" forms);
  // output receives what a query or an expression answers.
  virtual int Menucmd(const CVyString& /*command*/, CVyString& /*output*/) { return kMenuCmdNone; }
  // Takes a loaded group out of the interface and frees it (the base group stays); whether one
  // of that name was there.
  virtual bool RemoveGroup(const CVyString& /*name*/) { return false; }
};
