#pragma once

#include "Custblocks/Database/VyCustBlockParameter.h"
#include "Custblocks/Database/custblocks_export.h"
#include "cvydialog.h"

#include <QPoint>
#include <QSize>

class CVyDocument;
class CVyQtDialogButtonBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QSpacerItem;
class QVBoxLayout;

// The form of the "Value Set List" dialog.
class CUSTBLOCKS_EXPORT Ui_CVyDlgValueSetList
{
public:
  QVBoxLayout* verticalLayout = nullptr;
  QLabel* label = nullptr;
  QHBoxLayout* horizontalLayout_2 = nullptr;
  QLineEdit* lineEdit = nullptr;
  QVBoxLayout* verticalLayout_2 = nullptr;
  QPushButton* pbAdd = nullptr;
  QHBoxLayout* horizontalLayout = nullptr;
  QListWidget* listWidget = nullptr;
  QVBoxLayout* verticalLayout_3 = nullptr;
  QPushButton* pbDelete = nullptr;
  QSpacerItem* verticalSpacer = nullptr;
  CVyQtDialogButtonBox* buttonBox = nullptr;

  void setupUi(CVyDialog* dialog);
  void retranslateUi(CVyDialog* dialog);
};

// "Value Set List": the allowed values of one value set of a parameter whose limits are a list.
// Every add, edit and delete writes the list to the parameter at once and the rows are read back
// from it, so the block always holds what the dialog shows. The row of the parameter's current
// value reads "(current)" and can be neither selected, edited nor deleted. A value set that is no
// list leaves the dialog inert. A database transaction stays open from construction to
// destruction; with undo on cancel, Cancel takes back every change of the dialog (by aborting that
// transaction, which holds them whether or not the drawing records undo).
class CUSTBLOCKS_EXPORT CVyDlgValueSetList : public CVyDialog, public Ui_CVyDlgValueSetList
{
  Q_OBJECT

public:
  CVyDlgValueSetList(CVyDocument* document, const CVyCustBlockParameterPtr& parameter, unsigned valueSetIndex,
                     QWidget* parent, bool undoOnCancel);
  ~CVyDlgValueSetList() override;

  int GetHelpId() const override { return 1372; }

public slots:
  void accept() override;
  void reject() override;
  void OnSelectionChanged();
  void OnDelete();
  void OnAdd();
  void OnEdit();
  void OnContextMenu(const QPoint& point);
  void OnItemChanged(QListWidgetItem* item);
  void UpdateList();

protected:
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

private:
  CVyCustBlockParameterValueInfo* ValueSet() const;
  bool IsListValueSet() const;
  bool IsAngle() const;
  // Every comma-separated part as a number, or false when one is empty or does not convert.
  bool ParseValues(const QString& text, OdArray<double>& values) const;
  void WriteList(const OdArray<double>& values);
  // Refills the list once the row's editor is closed and, when asked, selects the value's row.
  void RefillAfterEdit(bool select, double value);
  void SelectValue(double value);
  void KeepGeometry();

  CVyDocument* m_document = nullptr;
  CVyCustBlockParameterPtr m_parameter;
  unsigned m_valueSetIndex = 0;
  bool m_undoOnCancel = false;
  OdDbDatabase* m_transactionDatabase = nullptr;
  // The list when the dialog opened, for a Cancel without a transaction to abort.
  OdArray<double> m_original;
  bool m_changed = false;

  static QSize s_DialogSize;
  static QPoint s_DialogPosition;
};
