#pragma once

#include "cvystring.h"
#include "cvyui.h"
#include "customisation/cvyuidockablewindowcollectionimpl.h"

// A named arrangement of menus, toolbars and palettes, read from its workspace file.
class CVyUIWorkspaceImpl : public CVyUIWorkspace
{
public:
  CVyUIWorkspaceImpl(const CVyString& name, const CVyString& fileName);
  ~CVyUIWorkspaceImpl() override;

  CVyString GetName() const override { return m_name; }
  void SetName(const CVyString& name) override { m_name = name; }
  CVyString GetFileName() const override { return m_fileName; }
  void SetFileName(const CVyString& fileName) override { m_fileName = fileName; }
  CVyString GetDescription() const override { return m_description; }
  void SetDescription(const CVyString& description) override { m_description = description; }
  // Menus and toolbars come with the customisation files.
  CVyUIMenuItemCollection* GetMenus() override { return nullptr; }
  CVyUIToolbarItemCollection* GetToolbars() override { return nullptr; }
  CVyUIDockableWindowCollectionImpl* GetDockableWindows() override { return &m_dockableWindows; }
  bool GetStatusBarVisible() const override { return m_statusBarVisible; }
  void SetStatusBarVisible(bool visible) override { m_statusBarVisible = visible; }

private:
  CVyString m_name;
  CVyString m_fileName;
  CVyString m_description;
  bool m_statusBarVisible = true;
  CVyUIDockableWindowCollectionImpl m_dockableWindows;
};
