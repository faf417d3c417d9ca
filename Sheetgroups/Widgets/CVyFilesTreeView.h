#pragma once

#include <map>
#include <vector>

#include <QModelIndex>
#include <QString>

#include "DbDatabase.h"
#include "ResBuf.h"
#include "SmSheetSet.h"
#include "Sheetgroups/Core/sheetgroups_export.h"
#include "Sheetgroups/Widgets/CVyImportOptionsSettings.h"
#include "Sheetgroups/Widgets/CVyUITreeModel.h"
#include "cvystring.h"
#include "sharedui/cvyuitreeview.h"

class QTreeView;

// The checkable tree of the sheet group dialogs: the drawings and layouts that become the sheets
// of a new sheet set, the subsets and sheets of a publish, and the sheets a sheet list table
// lists. Build it, call initTreeView once, then fill it.
class SHEETGROUPS_EXPORT CVyFilesTreeView : public VyUIKit::CVyUITreeView
{
public:
  // Folders below a chosen one are listed this deep at most.
  static constexpr int kMaxFolderDepth = 16;

  CVyFilesTreeView();
  ~CVyFilesTreeView() override;

  void initTreeView();
  CVyUITreeModel* model() const { return m_model; }
  QTreeView* treeView() const;

  // ---- drawings and layouts (the new sheet set's "Choose Sheets") --------------------------------
  // A top-level folder with its drawings (those that can become sheets, by name) and subfolders
  // (not those reached through a link, not hidden ones), all checked. The invalid index when the
  // folder is there already (names compare exactly) or there is no model.
  QModelIndex addFolders(const CVyString& path, int unused = 0);
  void addFilesFromFolder(const CVyString& folder, const QModelIndex& parent);
  // The set-up paper layouts of a drawing, in name order.
  void addLayoutFromDrawings(OdDbDatabase* db, const CVyString& path, const QModelIndex& parent);
  // Checking an item checks its folders above and everything below; unchecking goes down only.
  void changeTreeItemState(const QModelIndex& index, bool checked);
  // Unlinked: the item passes to the caller.
  void removeTreeItems(CVyUITreeItem* item);
  // Every checked layout becomes a sheet numbered from 1 in tree order; with create subsets
  // every checked folder a subset (the chosen folders themselves too unless ignore top folder).
  void saveToSSMDatabaseObject(dst::OdSmDatabase* db, const CVyImportOptionsSettings& options);

  // ---- publish ----------------------------------------------------------------------------------
  // The sheet set, subset or sheet with everything below it; checked unless excluded from
  // publishing (a subset) or marked do-not-publish (a sheet).
  void showTreeItemsForPublish(dst::OdSmComponent* node);
  // The sheet set's box sets every sheet's; a subset's box is its own.
  void checkBoxClicked(const QModelIndex& index, bool checked);
  // The boxes written back into the sheet set (not saved).
  void saveToSSMDbForPublish();

  // ---- sheet list table -------------------------------------------------------------------------
  // Checked as stored (upper-case identifier -> checked); an item without a stored choice follows
  // its owner's, or with descendants set everything below a checked item is checked.
  void showTreeForSheetListTable(dst::OdSmComponent* node, const std::map<QString, bool>& stored,
                                 bool descendants);
  // Checks exactly the members of the sheet selection of that name (none: all unchecked).
  void populateTreeFromSheetSelections(dst::OdSmDatabase* db, const CVyString& name);
  // The checked sheets in tree order, each after its subset when asked (once).
  void getAllCheckedTreeItemsForSheetTable(std::vector<dst::OdSmComponentPtr>& list,
                                           bool includeSubsets) const;
  // One (state 290, type 70, "{ID}" 1) group per item, then the count (95), each placed right
  // after the anchor.
  void addXRecordData(OdResBuf* anchor) const;

private:
  void addFilesFromFolder(const QString& folder, const QModelIndex& parent, int depth);
  void setDescendantsForPublish(CVyUITreeItem* item, bool checked);
  CVyUITreeItem* generateTreeForPublish(dst::OdSmComponent* node, CVyUITreeItem* parent);
  void generateTreeForSheetListTable(dst::OdSmComponent* node, CVyUITreeItem* parent,
                                     const std::map<QString, bool>& stored, bool descendants,
                                     bool parentChecked);

  CVyUITreeModel* m_model = nullptr;
};
