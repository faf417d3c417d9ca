#pragma once

#include "Dataextract/Settings/dataextract_export.h"

#include <QStringList>

#include <map>
#include <set>
#include <vector>

#include "Dataextract/Settings/cvyextractionsettings.h"
#include "Dataextract/Wizard/cvyuitablemodel.h"

class CVyPropertiesPage;

// Shows only the rows whose category is ticked in the category filter.
class DATAEXTRACT_EXPORT CVyPropertyTableProxyModel : public CVyUISortProxyModel
{
  Q_OBJECT

public:
  using CVyUISortProxyModel::CVyUISortProxyModel;
  void setCategories(const std::map<CVyString, CVyStorage>& categories) { m_categories = categories; }
  void refilter() { invalidateFilter(); }

protected:
  bool filterAcceptsRow(int row, const QModelIndex& parent) const override;
  bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
  std::map<CVyString, CVyStorage> m_categories;
};

// The properties the objects of the ticked kinds offer for extraction, the constant attribute
// tags of their blocks and the drawings' file properties: a check box, the property, an editable
// display name and the category per row.
class DATAEXTRACT_EXPORT CVyPropertyTableView : public CVyUIDETableView
{
public:
  explicit CVyPropertyTableView(CVyPropertiesPage* page);
  ~CVyPropertyTableView() override;

  void setTableProperty(int sortColumn, int sortOrder);
  // Rebuilds the rows and the category map from the objects of the ticked kinds; stored check
  // states and display names come back, categories keep their filter state.
  void initTableView(const std::vector<CVyCollectedObject>& objects,
                     const std::map<CVyString, CVyStorage>& types,
                     const std::map<CVyString, CVyStorage>& properties,
                     std::map<CVyString, CVyStorage>& categories);
  void attachCustomProperties(QStringList names, const std::map<CVyString, CVyStorage>& properties,
                              const QString& category);
  void updateFilter();
  // Every row with its check state and display name, shown or hidden by the filter.
  void filterRows(std::map<CVyString, CVyStorage>& properties) const;
  // The number of checked rows the filter shows.
  int shownCheckedRows() const;

  void changeTableItemState(QModelIndex index, bool checked);
  void onItemClicked(const QModelIndex& index);
  void setTableItemEditable(QModelIndex index);

  VyUIKit::CVyUISignal<void()>& viewUpdated() { return m_viewUpdated; }
  CVyUITableModel* model() const { return m_pModel; }
  CVyPropertyTableProxyModel* proxy() const { return m_pProxy; }
  const std::set<CVyString>& excludedCategories() const { return m_excluded; }

private:
  void addRow(const QString& name, const QString& display, const QString& category, bool checked);

  CVyUITableModel* m_pModel;
  CVyPropertyTableProxyModel* m_pProxy;
  CVyPropertiesPage* m_pParent;
  std::set<CVyString> m_excluded;
  VyUIKit::CVyUISignal<void()> m_viewUpdated;
  bool m_sortConnected = false;
};
