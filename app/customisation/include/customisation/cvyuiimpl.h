#pragma once

#include <memory>
#include <vector>

#include "cvyui.h"

class CVyUIWorkspaceImpl;

// The UI manager: the workspaces with the current one, the clean-screen mode and the deferred
// rebuild of the interface.
class CVyUIImpl : public CVyUI
{
public:
  CVyUIImpl();
  ~CVyUIImpl() override;

  // Registers the workspace and takes it over; refused (false, the caller keeps it) when a
  // workspace of that name is registered.
  bool AddWorkspace(CVyUIWorkspaceImpl* workspace);
  CVyUIWorkspace* GetWorkspace(const CVyString& name) override;
  // Walks the registered workspaces in registry order.
  CVyUIIterator* CreateWorkspaceIterator() override;
  CVyUIWorkspace* GetCurrentWorkspace() override { return m_currentWorkspace; }
  // Makes the workspace current (none is allowed) and ends a clean-screen mode.
  bool SetCurrentWorkspace(CVyUIWorkspace* workspace) override;

  // Posts one deferred update to the main window, replacing those still queued.
  void Update(bool reload) override;
  bool GetCleanScreenState() const { return m_cleanScreen; }
  // On: every palette but the command window is hidden and the main window goes full screen.
  // Off: the window state from before comes back. Nothing without a main window.
  void SetCleanScreenState(bool clean) override;

  // The customisation files, groups, menus, input monitoring and reactors come with the
  // customisation itself; until then these answer nothing.
  void LoadInterface() override {}
  void SaveInterface() override {}
  bool LoadResourceFile(const CVyString& path, CVyUIGroup** group) override;
  CVyUIGroup* GetStartUpGroup() override { return nullptr; }
  CVyUIWorkspace* GetStartUpWorkspace() override { return nullptr; }
  CVyUIGroup* GetGroup(const CVyString&) override { return nullptr; }
  CVyUIIterator* CreateGroupIterator() override;
  CVyString CreateUniqueID() override;
  bool CheckEvents(bool, bool, bool, bool) override { return false; }
  void ResetEvents() override {}
  void UpdateMenu() override {}
  void AddUIReactor(CVyUIReactor*) override {}
  void RemoveUIReactor(CVyUIReactor*) override {}
  void setBlockAppleMenuActions(bool) override {}
  bool isMacMenuVisible() override { return false; }
  void setHideFloatingToolbars(bool) override {}
  CVyUIGroup* GetBaseGroup() override { return nullptr; }
  CVyUIWorkspaceCollection* GetWorkspaceCollection() override { return nullptr; }
  void UpdateDockMenu() override {}
  // Every toolbar of the main window built from a group's toolbar item takes the new LOCKUI;
  // nothing without a main window.
  void OnLOCKUIChanged() override;
  // Each keyboard shortcut of the main window (its shortcut objects and the keys of its own
  // actions) gets a copy owned by the widget, active while the widget or one of its children has
  // the focus; a key the widget has a shortcut for already is left alone.
  void CreateShortcutsForWidget(QWidget* widget) override;

  // The object name of the main window's toolbar for a group's toolbar item: "group_uid".
  static CVyString ToolbarObjectName(CVyUIGroup* group, CVyUIToolbarItem* item);

private:
  std::vector<std::unique_ptr<CVyUIWorkspaceImpl>> m_workspaces;
  CVyUIWorkspace* m_currentWorkspace = nullptr;
  bool m_cleanScreen = false;
};
