#pragma once

#include <QVariant>
#include <Qt>

#include "sharedui/cvyuiobject.h"
#include "sharedui/cvyuisignal.h"

namespace VyUIKit
{
class CVyUIAbstractItemModel;

// A position in a kit model. Field order and widths match QModelIndex so that the adapter converts
// by copying; the root has row and column -1 and no internal pointer.
class CVyUIModelIndex
{
public:
  CVyUIModelIndex() = default;
  CVyUIModelIndex(int row, int column, void* internalPointer, const CVyUIAbstractItemModel* model)
    : m_row(row), m_column(column), m_pInternal(internalPointer), m_pModel(model)
  {}

  int row() const { return m_row; }
  int column() const { return m_column; }
  void* internalPointer() const { return m_pInternal; }
  const CVyUIAbstractItemModel* model() const { return m_pModel; }
  bool isValid() const { return m_row >= 0 && m_column >= 0 && m_pModel; }

  bool operator==(const CVyUIModelIndex& other) const
  {
    return m_row == other.m_row && m_column == other.m_column && m_pInternal == other.m_pInternal &&
           m_pModel == other.m_pModel;
  }
  bool operator!=(const CVyUIModelIndex& other) const { return !(*this == other); }

private:
  int m_row = -1;
  int m_column = -1;
  void* m_pInternal = nullptr;
  const CVyUIAbstractItemModel* m_pModel = nullptr;
};

// The toolkit-neutral model that the kit's tree and table views show. Derived models answer the
// queries and emit the change signals in begin/end pairs, as Qt models do.
class CVyUIAbstractItemModel : public CVyUIObject
{
public:
  CVyUIAbstractItemModel()
    : m_beginInsertRows(this), m_endInsertRows(this), m_beginRemoveRows(this), m_endRemoveRows(this),
      m_dataChanged(this), m_layoutChanged(this), m_beginResetModel(this), m_endResetModel(this)
  {}

  virtual CVyUIModelIndex index(int row, int column, const CVyUIModelIndex& parent) const = 0;
  virtual CVyUIModelIndex parent(const CVyUIModelIndex& child) const = 0;
  virtual int rowCount(const CVyUIModelIndex& parent) const = 0;
  virtual int columnCount(const CVyUIModelIndex& parent) const = 0;
  virtual QVariant data(const CVyUIModelIndex& index, int role) const = 0;
  // Stores what the user entered in an editable cell; false when the model keeps nothing.
  virtual bool setData(const CVyUIModelIndex& index, const QVariant& value, int role)
  {
    (void)index;
    (void)value;
    (void)role;
    return false;
  }
  virtual QVariant headerData(int section, Qt::Orientation orientation, int role) const
  {
    (void)section;
    (void)orientation;
    (void)role;
    return QVariant();
  }
  // Qt's item flag values.
  virtual int flags(const CVyUIModelIndex& index) const { return index.isValid() ? 0x21 : 0; }

  CVyUIModelIndex createIndex(int row, int column, void* internalPointer = nullptr) const
  {
    return CVyUIModelIndex(row, column, internalPointer, this);
  }

  CVyUISignal<void(const CVyUIModelIndex&, int, int)>& beginInsertRows() { return m_beginInsertRows; }
  CVyUISignal<void()>& endInsertRows() { return m_endInsertRows; }
  CVyUISignal<void(const CVyUIModelIndex&, int, int)>& beginRemoveRows() { return m_beginRemoveRows; }
  CVyUISignal<void()>& endRemoveRows() { return m_endRemoveRows; }
  CVyUISignal<void(const CVyUIModelIndex&, const CVyUIModelIndex&)>& dataChanged() { return m_dataChanged; }
  CVyUISignal<void()>& layoutChanged() { return m_layoutChanged; }
  CVyUISignal<void()>& beginResetModel() { return m_beginResetModel; }
  CVyUISignal<void()>& endResetModel() { return m_endResetModel; }

private:
  CVyUISignal<void(const CVyUIModelIndex&, int, int)> m_beginInsertRows;
  CVyUISignal<void()> m_endInsertRows;
  CVyUISignal<void(const CVyUIModelIndex&, int, int)> m_beginRemoveRows;
  CVyUISignal<void()> m_endRemoveRows;
  CVyUISignal<void(const CVyUIModelIndex&, const CVyUIModelIndex&)> m_dataChanged;
  CVyUISignal<void()> m_layoutChanged;
  CVyUISignal<void()> m_beginResetModel;
  CVyUISignal<void()> m_endResetModel;
};
} // namespace VyUIKit
