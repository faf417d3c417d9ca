#pragma once

#include <utility>
#include <vector>

#include <QDomElement>
#include <QString>

#include "cvystring.h"
#include "cvyui.h"
#include "customisation/cvyuidockablewindowcollectionimpl.h"
#include "customisation/cvyuixmlitems.h"

class CVyUIImpl;

// A named arrangement of menus, toolbars and palettes, read from its workspace file. Menus and
// toolbars belong to the groups; the workspace refers to them by (group id, UID).
class CVyUIWorkspaceImpl : public CVyUIWorkspace
{
public:
  using Reference = std::pair<QString, QString>;

  CVyUIWorkspaceImpl(const CVyString& name, const CVyString& fileName);
  ~CVyUIWorkspaceImpl() override;

  CVyString GetName() const override { return m_name; }
  void SetName(const CVyString& name) override { m_name = name; }
  CVyString GetFileName() const override { return m_fileName; }
  void SetFileName(const CVyString& fileName) override { m_fileName = fileName; }
  CVyString GetDescription() const override { return m_description; }
  void SetDescription(const CVyString& description) override { m_description = description; }
  CVyUIMenuReferences* GetMenus() override { return &m_menus; }
  CVyUIToolbarReferences* GetToolbars() override { return &m_toolbars; }
  CVyUIDockableWindowCollectionImpl* GetDockableWindows() override { return &m_dockableWindows; }
  bool GetStatusBarVisible() const override { return m_statusBarVisible; }
  void SetStatusBarVisible(bool visible) override { m_statusBarVisible = visible; }

  const std::vector<Reference>& GetMenuReferences() const { return m_menuReferences; }
  const std::vector<Reference>& GetToolbarReferences() const { return m_toolbarReferences; }

  // Reads the workspace file and resolves its references among the manager's groups; false
  // when the file is missing or does not parse (nothing changed then).
  bool Load(CVyUIImpl& manager);
  // Reads the content below the element; the parts are found by name at any depth.
  bool LoadXML(const QDomElement& element, bool merge);
  // Appends the "workspace" content element to the parent.
  bool SaveXML(QDomElement& parent) const;
  // Rebuilds the references from the menus and toolbars shown and writes the file; false (the
  // old file kept) when it could not be written.
  bool Save(CVyUIImpl& manager);
  // Makes the ".bak" or ".original" copy: the installed default of the same file name, else this
  // workspace as it is now.
  void CreateBackUp(const QString& target) const;
  void DeleteWorkspaceFile() const;

private:
  void resolve(CVyUIImpl& manager);

  CVyString m_name;
  CVyString m_fileName;
  CVyString m_description;
  std::vector<Reference> m_menuReferences;
  std::vector<Reference> m_toolbarReferences;
  CVyUIMenuReferences m_menus;
  CVyUIToolbarReferences m_toolbars;
  bool m_statusBarVisible = true;
  CVyUIDockableWindowCollectionImpl m_dockableWindows;
};
