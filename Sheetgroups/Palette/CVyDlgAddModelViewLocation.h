#pragma once

#include <QStringList>

#include "Sheetgroups/Core/sheetgroups_export.h"
#include "cvydialog.h"

class QLabel;
class QListWidget;
class QPushButton;
class QWidget;

// "Model View": the list of a sheet set's model view locations, edited; the sheet set properties
// dialog opens it with the current list and takes getModelViewAddedLocations after OK.
class SHEETGROUPS_EXPORT CVyDlgAddModelViewLocation : public CVyDialog
{
public:
  CVyDlgAddModelViewLocation(QWidget* parent, const QStringList& locations);
  // Only the dialog: a derived dialog builds its widgets with createUi.
  explicit CVyDlgAddModelViewLocation(QWidget* parent);

  const QStringList& getModelViewAddedLocations() const { return m_locations; }
  int GetHelpId() const override { return 134389; }

  void OnAddBtnClick();
  void OnDeleteBtnClick();
  void OnListItemSelectionChanged(int row);
  void OnOk();
  void OnCancel();

  QListWidget* listWidget() const { return m_pListWidget; }
  QPushButton* deleteButton() const { return m_pDeleteBtn; }

protected:
  void createUi();
  void fillListWidget();

  QStringList m_locations;
  QPushButton* m_pAddBtn = nullptr;
  QPushButton* m_pDeleteBtn = nullptr;
  QPushButton* m_pOkBtn = nullptr;
  QPushButton* m_pHelpBtn = nullptr;
  QListWidget* m_pListWidget = nullptr;
  QWidget* m_pPreview = nullptr;
  QLabel* m_pLabel = nullptr;
};
