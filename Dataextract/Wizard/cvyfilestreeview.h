#pragma once

#include "Dataextract/Settings/dataextract_export.h"

#include <QModelIndex>

#include <vector>

#include "Dataextract/Settings/cvyextractionsettings.h"
#include "Dataextract/Wizard/cvyuitreemodel.h"
#include "cvystring.h"
#include "sharedui/cvyuisignal.h"

namespace VyUIKit
{
class CVyUIVerticalLayout;
}

namespace DataExtract
{
// The source drawings of an extraction: "Folders", one node per source folder with its drawings
// (checkable, named by their path relative to the folder), and "Drawings", added one by one.
class DATAEXTRACT_EXPORT CVyFilesTreeView : public CVyUIDETreeView
{
public:
  explicit CVyFilesTreeView(VyUIKit::CVyUIVerticalLayout* parent);
  ~CVyFilesTreeView() override;

  void initTreeView();
  void addFolder(const CVyString& folder, bool subfolders, bool autoInclude, bool usePattern,
                 const CVyString& pattern, bool insert = false, int row = 0);
  CVyUITreeItem* createFolder(const CVyString& folder, bool usePattern, const CVyString& pattern);
  void addFilesFromFolder(const CVyString& folder, const CVyString& prefix, bool subfolders,
                          const CVyString& pattern, const QModelIndex& node, int depth = 0);
  void addFile(const CVyString& name, bool current, bool inFolder, bool checked, CVyUITreeItem* node,
               const CVyString& folder);
  void removeItem(const CVyString& text, bool drawing);
  void setTreeItemHidden(int row, bool hide, const QModelIndex& parent);
  bool isFilesAvailable() const;
  CVyUITreeItem* getParentLevelItemAt(int group, QModelIndex& index) const;
  QModelIndex getModelIndex(int row, const QModelIndex& parent) const;
  void saveToStorage(std::vector<CVyFolderSettings>& folders) const;

  // Whether the last addFolder listed the current drawing.
  bool currentDrawingMet() const { return m_currentMet; }
  CVyUITreeModel* model() const { return m_pModel; }
  const CVyString& currentDrawingPath() const { return m_currentPath; }

  VyUIKit::CVyUISignal<void(bool const&, QModelIndex const&)>& setRemoveBtnEnable() { return m_removable; }
  VyUIKit::CVyUISignal<void()>& childUpdated() { return m_childUpdated; }

  void onItemClicked(const QModelIndex& index);

  // Subfolders below this depth are not scanned: a deep tree stops instead of running away.
  static constexpr int kMaxDepth = 64;
  // The current drawing's full native path, as the tree and its page compare it.
  static CVyString activeDrawingPath();

private:
  VyUIKit::CVyUIVerticalLayout* m_pParentLayout;
  CVyUITreeModel* m_pModel = nullptr;
  CVyString m_currentPath;
  bool m_currentMet = false;
  bool m_insert = false;
  int m_insertRow = 0;
  VyUIKit::CVyUISignal<void(bool const&, QModelIndex const&)> m_removable;
  VyUIKit::CVyUISignal<void()> m_childUpdated;
};
} // namespace DataExtract
