#pragma once

#include <utility>
#include <vector>

#include <QDomElement>
#include <QStringList>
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
  // Bound to the main window's frames first, a hidden record added for each frame without one.
  CVyUIDockableWindowCollectionImpl* GetDockableWindows() override;
  CVyUIDockableWindowCollectionImpl* GetDockableWindowsImpl() { return &m_dockableWindows; }
  bool GetStatusBarVisible() const override { return m_statusBarVisible; }
  void SetStatusBarVisible(bool visible) override { m_statusBarVisible = visible; }

  const std::vector<Reference>& GetMenuReferences() const { return m_menuReferences; }
  const std::vector<Reference>& GetToolbarReferences() const { return m_toolbarReferences; }
  std::vector<Reference>& MenuReferences() { return m_menuReferences; }
  std::vector<Reference>& ToolbarReferences() { return m_toolbarReferences; }

  // Reads the workspace file, merges the files the installers' override list names for it, and
  // resolves its references among the manager's groups; false when the file is missing or it or
  // a listed file does not parse.
  bool Load(CVyUIImpl& manager, const QString* overridesPath = nullptr);
  // Reads the file (which becomes the workspace's file) without resolving; false when it cannot
  // be read.
  bool LoadXML(const QString& fileName, bool merge);
  // The workspace part of an imported customisation file: its menus ("WSPop") and toolbars
  // ("WSToolbar") found by group name (any case) and UID; the references follow at the next save.
  bool LoadCUI(const QDomElement& element, CVyUIImpl& manager);
  // Writes the workspace to another file, without the warning and without rebuilding the
  // references; false (the old file kept) when it could not be written.
  bool SaveXML(const QString& fileName) const;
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
  // The installed workspace of the file's name copied to the target; false when there is none.
  bool CopyInstalled(const QString& target) const;
  void DeleteWorkspaceFile() const;

  // The patch that turns the base into this workspace; false when it could not be written.
  bool CreatePatchFile(const CVyUIWorkspaceImpl& base, const QString& path) const;
  void ApplyPatchFile(const QString& path);
  // "moved", "added" and "removed" children turning the base list into the changed one.
  static bool CreateCollectionDiff(QDomElement& element, const std::vector<Reference>& changed,
                                   const std::vector<Reference>& base);
  static void ApplyCollectionDiff(const QDomElement& element, std::vector<Reference>& references);
  // The workspace files the override file lists for this version and workspace name; the list
  // and every file it names are taken only from a trusted installers' folder.
  static QStringList Get3PPatchFiles(const QString& overridesPath, const QString& userVersion,
                                     const QString& workspaceName);

private:
  void resolve(CVyUIImpl& manager);
  QDomDocument document(bool withWarning) const;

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
