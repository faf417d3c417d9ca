#pragma once

#include "Sheetgroups/Core/sheetgroups_export.h"
#include "cvydialog.h"

class CVyFilesTreeView;
class CVyPreviewWidget;
class CVyQtDialogButtonBox;
class CVyUISheetGroupTreeItem;
class QListWidget;
class QTreeView;
class QWidget;

// "Publish Drawing Sheets": the current sheet set as a tree of subsets and sheets with check
// boxes; a checked one is published, an unchecked one left out. A selected sheet shows its
// details and preview. OK writes the boxes into the sheet set (the caller holds the lock and
// saves); Cancel writes nothing.
class SHEETGROUPS_EXPORT CVyDlgEditSheetSubsetPublishSettings : public CVyDialog
{
  Q_OBJECT
public:
  // root: the root item of the palette's sheet list (its children are shown).
  CVyDlgEditSheetSubsetPublishSettings(QWidget* parent, CVyUISheetGroupTreeItem* root);
  ~CVyDlgEditSheetSubsetPublishSettings() override;
  int GetHelpId() const override { return 134387; }

  CVyFilesTreeView* filesTree() const { return m_filesTree; }
  QTreeView* treeView() const;
  QListWidget* detailsList() const { return m_details; }
  CVyPreviewWidget* previewWidget() const { return m_preview; }
  CVyQtDialogButtonBox* buttonBox() const { return m_buttons; }

public slots:
  // OK: the boxes written into the sheet set, then accepted (also when accepted otherwise).
  void OnOk();
  void accept() override;
  void OnCancel();
  void onTreeItemClicked();

private:
  void setupUi();

  CVyFilesTreeView* m_filesTree = nullptr;
  CVyUISheetGroupTreeItem* m_root = nullptr;
  QListWidget* m_details = nullptr;
  CVyPreviewWidget* m_preview = nullptr;
  QWidget* m_hiddenPreview = nullptr;
  CVyQtDialogButtonBox* m_buttons = nullptr;
};
