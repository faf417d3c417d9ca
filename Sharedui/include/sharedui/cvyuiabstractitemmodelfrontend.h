#pragma once

#include <QAbstractItemModel>
#include <QVector>

#include "sharedui/cvyuiabstractitemmodel.h"
#include "sharedui/sharedui_export.h"

// The Qt side of a kit model: forwards the Qt views' queries and turns the kit model's change
// signals into Qt's model protocol. A flat adapter (table views) reports every item top-level.
// It never owns the kit model, which must outlive it or be unbound first.
class SHAREDUI_EXPORT CVyUIAbstractItemModelFrontend : public QAbstractItemModel
{
public:
  // The parent is not used: the owning view deletes the adapter.
  CVyUIAbstractItemModelFrontend(QObject* parent, bool flat);
  ~CVyUIAbstractItemModelFrontend() override;

  // Null unbinds. Emits no reset: the view installs the adapter afterwards.
  void setModel(VyUIKit::CVyUIAbstractItemModel* model);
  VyUIKit::CVyUIAbstractItemModel* model() const { return m_pModel; }
  void disconnectModelSignals();
  bool isFlat() const { return m_flat; }

  QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  // Passed to the kit model, so that an editable cell keeps what the user entered.
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  VyUIKit::CVyUIModelIndex ToKit(const QModelIndex& index) const;
  QModelIndex ToQt(const VyUIKit::CVyUIModelIndex& index) const;

private:
  void onBeginInsertRows(const VyUIKit::CVyUIModelIndex& parent, int first, int last);
  void onBeginRemoveRows(const VyUIKit::CVyUIModelIndex& parent, int first, int last);
  void onDataChanged(const VyUIKit::CVyUIModelIndex& topLeft, const VyUIKit::CVyUIModelIndex& bottomRight);

  VyUIKit::CVyUIAbstractItemModel* m_pModel = nullptr;
  bool m_flat;
  QVector<VyUIKit::CVyUIConnection> m_connections;
};
