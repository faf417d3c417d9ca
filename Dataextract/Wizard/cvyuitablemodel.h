#pragma once

#include "Dataextract/Settings/dataextract_export.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QItemDelegate>
#include <QList>
#include <QSortFilterProxyModel>
#include <QStringList>
#include <QTableView>

#include <functional>

#include "RxObject.h"
#include "cvystring.h"
#include "sharedui/cvyuibaseview.h"
#include "sharedui/cvyuiobject.h"
#include "sharedui/cvyuisignal.h"

// The rows, model, sort proxy and Qt view that every table of the extraction wizard shows its
// data through.

// In a namespace of their own: the kernel, the shared kit and the sheet set module have classes
// of these names in the same process.
namespace DataExtract
{
// A checkable row or node; the models report real check changes through stateChanged.
class DATAEXTRACT_EXPORT CVyUIItem : public VyUIKit::CVyUIObject
{
public:
  CVyUIItem();
  ~CVyUIItem() override;

  int checkState() const { return m_checkState; }
  void setCheckState(int state) { m_checkState = state; }
  bool isCheckable() const { return m_checkable; }
  void setCheckable(bool checkable) { m_checkable = checkable; }
  VyUIKit::CVyUISignal<void(QModelIndex, bool)>& stateChanged() { return m_stateChanged; }

private:
  int m_checkState = Qt::Checked;
  bool m_checkable = true;
  VyUIKit::CVyUISignal<void(QModelIndex, bool)> m_stateChanged;
};

class CVyUITableModel;

class DATAEXTRACT_EXPORT CVyUITableItem : public CVyUIItem
{
public:
  explicit CVyUITableItem(const QStringList& texts);
  template <class T>
  CVyUITableItem(const QStringList& texts, T* receiver, void (T::*member)(QModelIndex, bool))
    : CVyUITableItem(texts)
  {
    stateChanged().connect(receiver, member);
  }

  CVyString itemName(int i) const;
  void setItemName(int i, const CVyString& text);
  bool insert(int i, const CVyString& text);
  const QStringList& texts() const { return m_texts; }

  CVyUITableModel* model() const { return m_pModel; }
  void setModel(CVyUITableModel* model) { m_pModel = model; }
  OdRxObjectPtr object() const { return m_object; }
  void setObject(const OdRxObjectPtr& object) { m_object = object; }

private:
  QStringList m_texts;
  CVyUITableModel* m_pModel = nullptr;
  OdRxObjectPtr m_object;
};

class DATAEXTRACT_EXPORT CVyUITableModel : public QAbstractTableModel, public VyUIKit::CVyUIObject
{
  Q_OBJECT

public:
  // The model's own roles: the typed value the proxies sort by, and the cell's text as stored.
  enum Role
  {
    SortRole = 512,
    RawTextRole = 513
  };

  explicit CVyUITableModel(QAbstractItemView* view);
  ~CVyUITableModel() override;

  void setHeaderView(QHeaderView* header) { m_pHeader = header; }
  void setCheckBoxColumn(bool on) { m_checkBoxColumn = on; }
  bool hasCheckBoxColumn() const { return m_checkBoxColumn; }
  void setDisplayNameEditable(bool on) { m_displayNameEditable = on; }

  void addColumns(const QStringList& titles);
  void setColumnList(const QStringList& titles);
  const QStringList& columnTitles() const { return m_columns; }
  void addFileItem(CVyUITableItem* item);
  void clearTable();
  void removeTableRows(int first, int count);
  void removeTableColumns(int first, int count);
  bool insertColumn(int position, const QString& title, const QStringList& values);
  int row(CVyUITableItem* item) const;
  CVyUITableItem* item(int row) const { return row >= 0 && row < m_rows.size() ? m_rows.at(row) : nullptr; }
  bool checkForDuplicateDisplayName(int row, const QString& name);
  VyUIKit::CVyUISignal<void(QModelIndex)>& setItemEditable() { return m_itemEditable; }

  QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // The typed sort value of a cell's text: none, a date-time, a number or the text.
  static QVariant sortValue(const QString& text);

private:
  CVyUITableItem* itemAt(const QModelIndex& index) const;
  // The text a data column shows (the check-box column shows none).
  QString cellText(const QModelIndex& index) const;

  QHeaderView* m_pHeader = nullptr;
  QList<CVyUITableItem*> m_rows;
  QStringList m_columns;
  bool m_checkBoxColumn = false;
  bool m_displayNameEditable = false;
  VyUIKit::CVyUISignal<void(QModelIndex)> m_itemEditable;
};

class DATAEXTRACT_EXPORT CVyUISortProxyModel : public QSortFilterProxyModel
{
  Q_OBJECT

public:
  explicit CVyUISortProxyModel(QObject* parent = nullptr);

protected:
  bool filterAcceptsRow(int row, const QModelIndex& parent) const override;
  bool filterAcceptsColumn(int column, const QModelIndex& parent) const override;
};

class CVyUIDETableView;

class DATAEXTRACT_EXPORT CVyUITableViewFrontend : public QTableView
{
  Q_OBJECT

public:
  CVyUITableViewFrontend();
  void setBackend(CVyUIDETableView* backend) { m_pBackend = backend; }
  void SetModel(QAbstractTableModel* model);
  QModelIndexList selectedIndexes() const override { return QTableView::selectedIndexes(); }

public slots:
  void onItemClicked(const QModelIndex& index);
  void doubleClicked(const QModelIndex& index);
  void onSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
  void onSelectedRowChanged(const QModelIndex& current, const QModelIndex& previous);

private:
  CVyUIDETableView* m_pBackend = nullptr;
};

// A wizard table as a kit view; its handle is a CVyUITableViewFrontend.
class DATAEXTRACT_EXPORT CVyUIDETableView : public VyUIKit::CVyUIBaseView
{
public:
  CVyUIDETableView();
  ~CVyUIDETableView() override;

  CVyUITableViewFrontend* frontend() const;
  VyUIKit::CVyUISignal<void()>& selectionChanged() { return m_selectionChanged; }
  VyUIKit::CVyUISignal<void(QModelIndex)>& itemClicked() { return m_itemClicked; }
  VyUIKit::CVyUISignal<void(QModelIndex)>& doubleClicked() { return m_doubleClicked; }
  VyUIKit::CVyUISignal<void(QModelIndex, QModelIndex)>& selectedRowChanged() { return m_selectedRowChanged; }

private:
  VyUIKit::CVyUISignal<void()> m_selectionChanged;
  VyUIKit::CVyUISignal<void(QModelIndex)> m_itemClicked;
  VyUIKit::CVyUISignal<void(QModelIndex)> m_doubleClicked;
  VyUIKit::CVyUISignal<void(QModelIndex, QModelIndex)> m_selectedRowChanged;
};

// Paints nothing.
class DATAEXTRACT_EXPORT CVyUIIconDelegate : public QItemDelegate
{
  Q_OBJECT

public:
  using QItemDelegate::QItemDelegate;
  void paint(QPainter*, const QStyleOptionViewItem&, const QModelIndex&) const override {}
};
} // namespace DataExtract
using namespace DataExtract;
