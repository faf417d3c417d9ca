#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <vector>

#include <QList>
#include <QLockFile>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>

#include "cvyui.h"
#include "customisation/cvyuiworkspaceimpl.h"

class CVyMainWindowLayout;

class CVyHitTestInfo;
class CVyMenuImpl;
class CVyUIGroupImpl;
class CVyUIImplEventHandler;
class CVyUIMenuItemImpl;
class OdGePoint3d;
class OdRxClass;
class QAction;
class QMenuBar;
class CVyCommandWindow;
class CVyUIWorkspaceImpl;
class CVyProfileImpl;
class CVyDocumentManagerReactor;
class CVySettingsImpl;

// The UI manager: the customisation groups (the base group of the main customisation file and
// its partial files), the start-up group and workspace shown while no drawing is open, the
// workspaces with the current one, the clean-screen mode and the deferred rebuild of the
// interface.
class CVyUIImpl : public CVyUI
{
public:
  CVyUIImpl();
  ~CVyUIImpl() override;

  // Serialises the reading and writing of the user's customisation files between processes:
  // the outermost object of a process locks "<user-data folder>/lock".
  class UserDataLock
  {
  public:
    UserDataLock();
    ~UserDataLock();
    UserDataLock(const UserDataLock&) = delete;
    UserDataLock& operator=(const UserDataLock&) = delete;
    static int Count() { return m_locked.load(); }

  private:
    static std::atomic<int> m_locked;
    std::unique_ptr<QLockFile> m_file;
  };
  static QString GetUserDataLockFilePath();

  // ---- Loading and saving ----
  // The start-up menu, the main customisation file with the application overrides and its
  // partial files, the workspace files, and the current workspace.
  void LoadInterface() override;
  void SaveInterface() override;
  // Writes every group that the program did not make at run time (nor a main file that could not
  // be read) and every workspace; a group never overwrites a file that holds another group. True.
  bool SaveXMLFile();
  // Destroys the start-up group and workspace, the workspaces and the groups (not the run-time
  // groups, which belong to the programs that made them).
  void ClearInterface();
  // A further customisation file, found as given, along the support paths or beside the main
  // customisation file; refused when it is the main customisation file again.
  bool LoadResourceFile(const CVyString& path, CVyUIGroup** group) override;
  // The language's folder name with a separator (none given: the current language).
  static CVyString GetLanguage(const int* languageId = nullptr);
  // The file a group is saved to: its source path's folder, base name (up to the first dot)
  // and ".xml".
  static QString SavePathOf(const CVyUIGroupImpl& group);

  // ---- Groups ----
  // Refused when a group of that name (any letter case) is registered; otherwise registered,
  // and listed as a partial file of the base group unless it is a base or run-time group.
  bool AddGroup(CVyUIGroupImpl* group);
  // By exact name; the base group is not removed. The group's menus and toolbars leave the
  // workspaces, emptied workspaces go, and the group is destroyed (a run-time group is only
  // taken out: its program owns it).
  bool RemoveGroup(const CVyString& name) override;
  CVyUIGroup* GetGroup(const CVyString& name) override;
  CVyUIGroupImpl* GetGroupImpl(const CVyString& name) const;
  CVyUIGroupImpl* GetGroupImplById(const CVyString& id) const;
  CVyUIGroup* GetBaseGroup() override;
  CVyUIGroupImpl* GetBaseGroupImpl() const { return m_baseGroup; }
  CVyUIGroup* GetStartUpGroup() override;
  CVyUIGroupImpl* GetStartUpGroupImpl() const { return m_startUpGroup.get(); }
  CVyUIWorkspace* GetStartUpWorkspace() override;
  // The registered groups in name order; with the flag the start-up group comes last.
  CVyUIIterator* CreateGroupIterator() override { return CreateGroupIterator(false); }
  virtual CVyUIIterator* CreateGroupIterator(bool withStartUp);
  CVyUIGroupImpl* CreateGroup(const CVyString& name, const CVyString& fileName);
  CVyUIGroupImpl* CreateRuntimeGroup(const CVyString& name);
  // The definition of that id: in the named group, or with no name in the first group that
  // has one.
  CVyUIItemDefinition* FindItem(const CVyString& groupName, const CVyString& id) const;

  // ---- Workspaces ----
  // Registers the workspace and takes it over; refused (false, the caller keeps it) when a
  // workspace of that name is registered.
  bool AddWorkspace(CVyUIWorkspaceImpl* workspace);
  bool AddWorkspace(CVyUIWorkspace* workspace) override;
  // Writes the registered workspace's file now, under the user-data lock.
  bool SaveWorkspace(CVyUIWorkspace* workspace) override;
  int RunSaveWorkspaceDialog(CVyString& name) override;
  // Takes the workspace out, deletes its file and destroys it; it stops being current.
  bool RemoveWorkspace(CVyUIWorkspace* workspace);
  // Removes every workspace that shows no menu and no toolbar; when the current one goes,
  // "Drafting and Annotation" becomes current (none without it).
  void RemoveEmptyWorkspaces();
  CVyUIWorkspace* GetWorkspace(const CVyString& name) override;
  CVyUIIterator* CreateWorkspaceIterator() override { return CreateWorkspaceIterator(false); }
  CVyUIIterator* CreateWorkspaceIterator(bool withStartUp);
  CVyUIWorkspace* GetCurrentWorkspace() override { return m_currentWorkspace; }
  // Makes the workspace current (none is allowed), ends a clean-screen mode, stores its name
  // in the current profile and keeps the tool matrix content there.
  bool SetCurrentWorkspace(CVyUIWorkspace* workspace) override;
  CVyUIWorkspaceImpl* CreateWorkspace(const CVyString& name, const CVyString& fileName) override;

  // Posts one deferred update to the main window, replacing those still queued; with reload the
  // files are saved and read again when it runs.
  void Update(bool reload) override;
  // The main window's answer to the deferred update: nothing when the interface is up to date or
  // there is no main window.
  void DoUpdate();
  bool GetCleanScreenState() const { return m_cleanScreen; }
  // On: every palette but the command window is hidden and the main window goes full screen.
  // Off: the window state from before comes back. Nothing without a main window.
  void SetCleanScreenState(bool clean) override;

  CVyString CreateUniqueID() override;
  // Whether the cursor moved or input of the asked kinds arrived since the last reset; the
  // cursor is compared with its position at the reset, the rest asked of the event monitor.
  bool CheckEvents(bool moved, bool wheel, bool button, bool key) override;
  void ResetEvents() override;
  // Rebuilds the main window's menu bar from the visible workspace's menus and adds the
  // application-menu shadow after them.
  void UpdateMenu() override;
  // One menu per top-level menu of the visible workspace, titled without its "~" (disabled) or
  // "!." (checked) mark; a menu the bar holds already is not added again. False without a bar, a
  // current workspace or menus to show.
  bool CreateMenu(QMenuBar* bar);
  // The Qt toolbar of every toolbar of the groups and of the start-up group, hidden until a
  // workspace shows it.
  bool CreateToolBars();
  // The current workspace's with a drawing open, the start-up workspace's without one; no
  // toolbars while the clean screen is on.
  CVyUIMenuItemCollection* GetVisibleMenuCollection();
  CVyUIToolbarItemCollection* GetVisibleToolbarCollection();
  // Shows the no-document interface (the start-up workspace, no status bar, no palettes but
  // those kept with no drawing) or the document interface (the current workspace's). With store
  // the arrangement shown before is captured into the drawing layout first. Nothing without a
  // main window.
  void SwitchUILayout(bool noDocument, bool storeLayout);
  // The tool matrix state of the groups' toolbars in the given settings: one group per toolbar
  // in the matrix ("index", "expanded", "visible"); a toolbar out of the matrix has none there.
  void SaveToolMatrixContent(CVySettingsImpl* settings);
  void LoadToolMatrixContent(CVySettingsImpl* settings);
  // Puts the toolbars marked for the tool matrix into it, shown or hidden as marked.
  void RestoreToolMatrix();
  // The current workspace's toolbars and palettes again, as its file has them, and the tool
  // matrix as the profile keeps it.
  void RestoreCurrentWorkspace();
  // The current profile's icon sizes, large or small as its Display preferences choose; width and
  // height -1 without a current profile.
  static QSize GetToolbarIconSize();
  static QSize GetRibbonBigButtonIconSize();
  static QSize GetRibbonSmallButtonIconSize();
  // -1 before the first switch, 0 with the no-document interface, 1 with the document one.
  const int& GetLayoutState() const { return m_layoutState; }
  CVyUIWorkspace* GetNoDocumentWorkspace() { return m_startUpWorkspace ? GetStartUpWorkspace() : nullptr; }
  // The document manager's events that switch the interface; registered by the program.
  CVyDocumentManagerReactor* DocumentReactor();
  // Takes the menus it made out of the menu bar.
  void ClearMenuBar();
  // Adds one menu per menu of the group, its entries running their definitions through the
  // command window's accelerator slot (none without a command window).
  static void FillMenuBar(QMenuBar* bar, CVyUIGroup* group, CVyCommandWindow* commands);
  // Each reactor is told once, in order of registration.
  void AddUIReactor(CVyUIReactor* reactor) override;
  void RemoveUIReactor(CVyUIReactor* reactor) override;
  void setBlockAppleMenuActions(bool block) override;
  bool isMacMenuVisible() override;
  // Hides the shown toolbars that are not in the tool matrix, and shows them again.
  void setHideFloatingToolbars(bool hide) override;
  CVyUIWorkspaceCollection* GetWorkspaceCollection() override;
  // Rebuilds the application's dock menu from this manager's workspace and the open drawings.
  void UpdateDockMenu() override;
  // Every toolbar of the main window built from a group's toolbar item takes the new LOCKUI;
  // nothing without a main window.
  void OnLOCKUIChanged() override;
  // Each keyboard shortcut of the main window (its shortcut objects and the keys of its own
  // actions) gets a copy owned by the widget, active while the widget or one of its children has
  // the focus; a key the widget has a shortcut for already is left alone.
  void CreateShortcutsForWidget(QWidget* widget) override;
  // Each reactor is told, in order of registration.
  void Fire_OnToolbarVisibilityChanged(CVyUIToolbarItem* item, bool visible) override;
  void Fire_OnToolbarWidgetCreated(CVyUIToolbarItem* item, QToolBar* widget) override;
  void Fire_OnSubMenuAboutToShow(CVyUIMenuItem* item);

  // The object name of the main window's toolbar for a group's toolbar item: "group_uid".
  static CVyString ToolbarObjectName(CVyUIGroup* group, CVyUIToolbarItem* item);

  // ---- Context menus ----
  void AddUserDefaultContextMenu(CVyUIContext* context) override;
  void RemoveUserDefaultContextMenu(CVyUIContext* context) override;
  void AddUserObjectContextMenu(const CVyString& className, CVyUIContext* context) override;
  void RemoveUserObjectContextMenu(const CVyString& className, CVyUIContext* context) override;
  void AddUserCommandContextMenu(const CVyString& command, CVyUIContext* context) override;
  void RemoveUserCommandContextMenu(const CVyString& command, CVyUIContext* context) override;
  // A new menu of that type from the groups' context menus and the registered contexts; the
  // caller owns it. Null when it has no entries.
  CVyUIMenuItemImpl* CreateContextMenu(int type, const CVyString& className, const CVyString& command,
                                       const OdArray<OdDbObjectId>& ids) const;
  // Chooses the menu of the active drawing's state (command, selection, nothing), shows it at
  // the cursor or takes the click as Enter; false when neither happened.
  bool DisplayContextMenu() override;
  // The class name the edit-mode object menu is looked up by, for the selected objects and their
  // common base class: its DXF name or one of the special names (revision cloud, attributed or
  // external or dynamic or customizable block, associative array, constraint dimension).
  static CVyString EditModeClassName(const OdArray<OdDbObjectId>& ids, OdRxClass* common);
  // The context menus shown so far, oldest first (at most five are kept).
  int GetShownContextMenuCount() const;
  CVyMenuImpl* GetShownContextMenu(int index) const;
  // The cursor menu that a menu command assigned (section 0 of the menu sections).
  CVyUIMenuItemImpl* GetMenuSectionItem(int section) const { return section == 0 ? m_cursorMenu : nullptr; }
  void SetMenuSectionItem(int section, CVyUIMenuItemImpl* item)
  {
    if (section == 0)
      m_cursorMenu = item;
  }
  // Appends one action per keyword of the running prompt; true when there were keywords. The
  // options toolbar leaves out "_FENCE" and falls back to the local keywords of a selection.
  static bool AddKeywords(QList<QAction*>& actions, bool forOptionsToolbar);

  // ---- Mouse clicks ----
  // A double-click on the one selected object runs the double-click action of its class.
  bool ProcessDoubleClick(CVyHitTestInfo* hit) override;
  // The double-click action the groups give the object, of the given class, picked at the point;
  // null when none.
  CVyUIDoubleClickAction* FindDoubleClickAction(const OdDbObjectId& id, OdRxClass* common,
                                               const OdGePoint3d* pick) const;
  void ProcessMiddleButtonDoubleClick() override;
  // A button click the tracker leaves to the customisation (2 right, 3 middle; kind 0 none, 1
  // Shift, 2 Ctrl, 3 both): Enter when the mode's context menu is off, else the first group's
  // button of that number.
  void ProcessMouseClick(int button, int kind);

  // ---- Menu commands ----
  int Menucmd(const CVyString& command, CVyString& output) override;

private:
  class WorkspaceCollection;

  class DocumentEvents;
  void loadStartUpMenu();
  void applyWorkspaceSettings();
  void applyNoDocSettings();
  void showToolbars(CVyUIToolbarItemCollection* shown);
  void onDocumentCreated();
  void onLastDocumentGone();
  void loadWorkspaces(CVyProfileImpl* profile);
  void chooseCurrentWorkspace(CVyProfileImpl* profile);
  void destroyGroups();

  // By name in name order; the manager owns every group but the run-time ones.
  std::map<QString, CVyUIGroupImpl*> m_groups;
  CVyUIGroupImpl* m_baseGroup = nullptr;
  bool m_baseGroupLoaded = false;
  std::unique_ptr<CVyUIGroupImpl> m_startUpGroup;
  std::unique_ptr<CVyUIWorkspaceImpl> m_startUpWorkspace;
  std::map<QString, std::unique_ptr<CVyUIWorkspaceImpl>> m_workspaces;
  std::unique_ptr<WorkspaceCollection> m_workspaceCollection;
  CVyUIWorkspace* m_currentWorkspace = nullptr;
  std::vector<CVyUIReactor*> m_reactors;
  bool m_cleanScreen = false;
  // Another workspace was made current: its palettes go where it keeps them at the next apply.
  bool m_placePalettes = false;
  // The start-up switch's workspace is taken at the first choice only.
  bool m_startWorkspaceTaken = false;
  int m_layoutState = -1;
  // The palettes the no-document interface hid, shown again with a drawing.
  std::vector<QPointer<QWidget>> m_hiddenForNoDocument;
  std::vector<QPointer<QWidget>> m_hiddenToolbars;
  std::unique_ptr<CVyDocumentManagerReactor> m_documentEvents;
  // What the clean screen hid, shown again when it ends.
  std::vector<QPointer<QWidget>> m_hiddenForCleanScreen;
  // Where the palettes were and which were in front, as the clean screen came.
  std::shared_ptr<CVyMainWindowLayout> m_cleanScreenDocks;
  std::vector<CVyString> m_toolbarsForCleanScreen;
  bool m_reloadPending = false;
  bool m_upToDate = true;

  std::vector<CVyUIContext*> m_defaultContexts;
  std::vector<std::pair<QString, CVyUIContext*>> m_objectContexts;
  std::map<QString, CVyUIContext*> m_commandContexts;
  // The shown context menus, owned; guarded, as the main window takes its children with it.
  std::vector<QPointer<CVyMenuImpl>> m_shownMenus;
  CVyUIMenuItemImpl* m_cursorMenu = nullptr;
  std::unique_ptr<CVyUIImplEventHandler> m_eventHandler;
  QPoint m_eventCursor;
};
