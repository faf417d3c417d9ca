#pragma once

#include <tuple>

#include <QList>
#include <QString>
#include <QStyledItemDelegate>

#include "Sheetgroups/Core/sheetgroups_export.h"
#include "cvydialog.h"

class QLineEdit;
class QModelIndex;
class QPushButton;
class QRadioButton;
class QTableWidget;

// A custom property: name, default value and owner kind (1 the sheet set, 2 every sheet).
using CVyCustomProperty = std::tuple<QString, QString, int>;
using CVyCustomPropertyList = QList<CVyCustomProperty>;

// The value column's editor of the custom property table: free text there, nothing elsewhere.
class SHEETGROUPS_EXPORT CVyPropertyValEditDelegate : public QStyledItemDelegate
{
  Q_OBJECT
public:
  CVyPropertyValEditDelegate(QWidget* parent, int editableColumn);
  ~CVyPropertyValEditDelegate() override;

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
  int m_editableColumn;
};

// "Custom Properties": every custom property in a sorted table whose default values are edited in
// place, with "Add" and "Delete". Works on a copy; the caller writes the result back.
class SHEETGROUPS_EXPORT CVyDlgEditCustomProperty : public CVyDialog
{
  Q_OBJECT
public:
  CVyDlgEditCustomProperty(QWidget* parent, const CVyCustomPropertyList& properties);
  ~CVyDlgEditCustomProperty() override;

  int GetHelpId() const override { return 134377; }

  // The rows read back in the order of the list they came from (added ones after it), whatever
  // the table's sort order, so an unchanged list compares equal.
  CVyCustomPropertyList getProperties() const;

  QTableWidget* table() const { return m_table; }
  QPushButton* deleteButton() const { return m_delete; }

  static QString ownerText(int owner);

public slots:
  void OnOk();
  void OnCancel();
  void OnAddBtnClick();
  void OnDeleteBtnClick();
  void OnSelectedRowChanged(const QModelIndex& current, const QModelIndex& previous);

private:
  void createUi();
  void fillTable(const CVyCustomPropertyList& properties);
  CVyCustomPropertyList collectProperties() const;

  QTableWidget* m_table = nullptr;
  QPushButton* m_delete = nullptr;
};

// "Add Custom Property": asks for one new property and appends it to the caller's list on OK.
class SHEETGROUPS_EXPORT CVyDlgAddCustomProperty : public CVyDialog
{
  Q_OBJECT
public:
  CVyDlgAddCustomProperty(QWidget* parent, CVyCustomPropertyList& properties);
  ~CVyDlgAddCustomProperty() override;

  int GetHelpId() const override { return 134378; }

  // "NONAME (n)" with the smallest n from 0 that no property is named.
  static QString proposedName(const CVyCustomPropertyList& properties);

  QLineEdit* nameField() const { return m_name; }
  QLineEdit* valueField() const { return m_value; }
  QRadioButton* sheetSetOwner() const { return m_sheetSet; }
  QRadioButton* sheetOwner() const { return m_sheet; }

public slots:
  void OnOk();
  void OnCancel();

private:
  void createUi();

  CVyCustomPropertyList& m_properties;
  QLineEdit* m_name = nullptr;
  QLineEdit* m_value = nullptr;
  QRadioButton* m_sheetSet = nullptr;
  QRadioButton* m_sheet = nullptr;
};
