#pragma once

#include "Sheetgroups/Core/sheetgroups_export.h"
#include "cvydialog.h"

class CVySheetViewsTabModel;
class CVyUISheetViewsTabItem;
class QLineEdit;
class QListWidget;

// "View Class": a new view class (on the sheet set item), or a class renamed with its callout
// blocks chosen (on a class or a view under its sheet); the sheet set's callout blocks become
// the listed ones.
class SHEETGROUPS_EXPORT CVyDlgSheetViewNewClassView : public CVyDialog
{
public:
  CVyDlgSheetViewNewClassView(QWidget* parent, CVyUISheetViewsTabItem* item, CVySheetViewsTabModel* model);
  int GetHelpId() const override { return 134392; }

  void fillListWidget();
  void OnOk();
  void OnCancel();
  void OnAddBlockClicked();

  QLineEdit* nameField() const { return m_pNameEdit; }
  QListWidget* blocksList() const { return m_pBlocksList; }

private:
  QListWidget* m_pBlocksList = nullptr;
  QLineEdit* m_pNameEdit = nullptr;
  CVyUISheetViewsTabItem* m_pItem;
  CVySheetViewsTabModel* m_pModel;
  bool m_bNone = false;
};
