#pragma once

#include <map>
#include <utility>

#include "OdString.h"
#include "Sheetgroups/Core/sheetgroups_export.h"
#include "cvydialog.h"

class CVySheetViewsTabModel;
class CVyUISheetViewsTabItem;
class QLineEdit;
class QPushButton;
class QTreeView;

// "Rename & Renumber View": the number and title of a sheet view, and with Next and Back of the
// other views under the same sheet or class, each applied before the dialog moves on.
class SHEETGROUPS_EXPORT CVyDlgSheetViewRenameRenumber : public CVyDialog
{
public:
  using ChangedViews = std::map<OdString, std::pair<OdString, OdString>>;

  CVyDlgSheetViewRenameRenumber(QWidget* parent, CVyUISheetViewsTabItem* item, QTreeView* tree,
                                CVySheetViewsTabModel* model);
  int GetHelpId() const override { return 0; }

  bool IsSheetSetSaveRequired() const { return m_bSaveRequired; }
  // Named view handle -> (number, title) as stored after the change.
  ChangedViews& changedViews() { return m_changedViews; }
  CVyUISheetViewsTabItem* currentItem() const { return m_pItem; }

  void OnOk();
  void OnCancel();
  void OnNext();
  void OnBack();

  QLineEdit* numberField() const { return m_pNumberEdit; }
  QLineEdit* titleField() const { return m_pTitleEdit; }
  QPushButton* backButton() const { return m_pBackBtn; }
  QPushButton* nextButton() const { return m_pNextBtn; }

private:
  void createUi();
  void initDialog();
  bool isNameNumberNotValid();
  void updateNameNumber(bool forward);

  QLineEdit* m_pNumberEdit = nullptr;
  QLineEdit* m_pTitleEdit = nullptr;
  QPushButton* m_pBackBtn = nullptr;
  QPushButton* m_pNextBtn = nullptr;
  CVyUISheetViewsTabItem* m_pItem;
  QTreeView* m_pTreeView;
  CVySheetViewsTabModel* m_pModel;
  bool m_bSaveRequired = false;
  ChangedViews m_changedViews;
};
