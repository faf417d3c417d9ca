#pragma once

#include "Dataextract/Settings/dataextract_export.h"

#include <QList>
#include <QObject>
#include <QStringList>

#include <functional>
#include <map>
#include <vector>

#include "Dataextract/Settings/cvyextractionsettings.h"
#include "Dataextract/Wizard/cvyuitablemodel.h"

namespace VyUIKit
{
class CVyUIVerticalLayout;
}

class DATAEXTRACT_EXPORT CVyDataTableViewProxyModel : public CVyUISortProxyModel
{
  Q_OBJECT

public:
  using CVyUISortProxyModel::CVyUISortProxyModel;

protected:
  bool filterAcceptsColumn(int column, const QModelIndex& parent) const override;
  bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;
};

// The extracted rows: sortable, columns movable and hideable. Without a window it orders the rows
// of an extraction table (getFilteredData).
class DATAEXTRACT_EXPORT CVyDataTableView : public CVyUIDETableView
{
public:
  explicit CVyDataTableView(VyUIKit::CVyUIVerticalLayout* parent);
  // Shows the source view's data and sorting, with its column order and hidden columns.
  CVyDataTableView(VyUIKit::CVyUIVerticalLayout* parent, CVyDataTableView* source);
  ~CVyDataTableView() override;

  void initTableView(const std::vector<CVyCollectedObject>& objects,
                     const std::map<CVyString, CVyStorage>& types,
                     const std::map<CVyString, CVyStorage>& properties);
  void initTableView(const std::vector<CVyCollectedObject>& objects,
                     const std::map<CVyString, CVyStorage>& types,
                     const std::map<CVyString, CVyStorage>& properties, const std::map<int, int>& sequence,
                     const std::vector<int>& hidden, int sortColumn, int sortOrder);
  // The columns a formula may use, one per row; a double click calls the handler.
  void initTableView(const QStringList& header, const std::map<CVyString, CVyStorage>& properties,
                     std::function<void(const QModelIndex&)> handler);

  // Orders rows and columns as the settings say: header and rows are rewritten in place.
  void getFilteredData(std::vector<CVyString>& header, std::vector<std::vector<CVyString>>& rows,
                       const std::map<int, int>& sequence, const std::vector<int>& hidden, int sortColumn,
                       int sortOrder);

  std::map<int, int> getColumnsSequence() const;
  void setColumnsSequence(const std::map<int, int>& sequence);
  void setIndexVisibility(int column, bool visible);
  void hideHiddenIndices();
  void setTableProperty();
  void onItemClicked(const QModelIndex& index);

  const std::vector<int>& hiddenColumns() const { return m_hidden; }
  CVyUITableModel* sourceModel() const { return m_pModel; }
  CVyDataTableViewProxyModel* proxy() const { return m_pProxy; }
  int sortColumn() const { return m_sortColumn; }
  int sortOrder() const { return m_sortOrder; }

private:
  void fillRows(const std::vector<CVyString>& header, const std::vector<std::vector<CVyString>>& rows);

  std::vector<int> m_hidden;
  CVyUITableModel* m_pModel = nullptr;
  VyUIKit::CVyUIVerticalLayout* m_pParent;
  CVyDataTableViewProxyModel* m_pProxy = nullptr;
  int m_sortColumn = 0;
  int m_sortOrder = 0;
  QMetaObject::Connection m_sortConnection;
};
