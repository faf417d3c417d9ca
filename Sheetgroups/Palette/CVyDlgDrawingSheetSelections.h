#pragma once

#include <vector>

#include "SmSheetSet.h"
#include "Sheetgroups/Core/sheetgroups_export.h"
#include "cvydialog.h"

class CVyUISheetGroupTreeItem;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

// "New Drawing Sheet Selection": the sheet list items given become a named sheet selection set of
// the sheet set. exec answers 1 when one was made.
class SHEETGROUPS_EXPORT CVyDlgNewDrawingSheetSelection : public CVyDialog
{
  Q_OBJECT
public:
  // items: the caller's list, read when OK is pressed; it must outlive the dialog.
  CVyDlgNewDrawingSheetSelection(dst::OdSmDatabase* db, const std::vector<CVyUISheetGroupTreeItem*>& items);
  ~CVyDlgNewDrawingSheetSelection() override;
  int GetHelpId() const override { return 3323; }

  QLineEdit* nameEdit() const { return m_pName; }
  QLabel* countLabel() const { return m_pCount; }
  QPushButton* okButton() const { return m_pOk; }

  // The drawing sheets the items stand for: a subset (or the sheet set) counts every sheet below
  // it, a sheet counts one.
  static int countSheets(const std::vector<CVyUISheetGroupTreeItem*>& items);
  // "New Drawing Sheet Selection (n)" with the first n no selection set of the sheet set is named
  // (letter case aside).
  static QString defaultName(dst::OdSmSheetSet* sheetSet);

public slots:
  void OnOk();
  void OnCancel();

private:
  void say(const QString& text);

  QLineEdit* m_pName = nullptr;
  QLabel* m_pCount = nullptr;
  QPushButton* m_pOk = nullptr;
  const std::vector<CVyUISheetGroupTreeItem*>& m_items;
  dst::OdSmDatabasePtr m_db;
};

// "Drawing Sheet Selections": the sheet set's selection sets listed by name, renamed in place and
// deleted.
class SHEETGROUPS_EXPORT CVyDlgManageDrawingSheetSelection : public CVyDialog
{
  Q_OBJECT
public:
  // The role of a row's selection set handle.
  static constexpr int kHandleRole = 257;

  explicit CVyDlgManageDrawingSheetSelection(dst::OdSmDatabase* db);
  ~CVyDlgManageDrawingSheetSelection() override;
  int GetHelpId() const override { return 3324; }

  // Row 0 made current; with no rows Rename and Delete are off.
  void setFirstItemSetected();

  QListWidget* list() const { return m_pList; }
  QPushButton* renameButton() const { return m_pRename; }
  QPushButton* deleteButton() const { return m_pDelete; }

public slots:
  void itemChanged(QListWidgetItem* item);
  void OnClose();
  void OnRename();
  void OnDelete();

private:
  dst::OdSmSheetSelSetPtr setOf(const QListWidgetItem* item) const;

  QListWidget* m_pList = nullptr;
  QPushButton* m_pRename = nullptr;
  QPushButton* m_pDelete = nullptr;
  dst::OdSmDatabasePtr m_db;
};
