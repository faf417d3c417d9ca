#pragma once

#include "Dataextract/Settings/dataextract_export.h"

#include <map>
#include <vector>

#include "Dataextract/Settings/cvyextractionsettings.h"
#include "Dataextract/Wizard/cvyuitablemodel.h"
#include "RxObject.h"
#include "sharedui/cvyuisignal.h"

namespace VyUIKit
{
class CVyUIVerticalLayout;
}

// Shows the object kinds the page's display options let through, sorted by the wizard's rule.
class DATAEXTRACT_EXPORT CVyObjectTableProxyModel : public CVyUISortProxyModel
{
  Q_OBJECT

public:
  explicit CVyObjectTableProxyModel(QObject* parent = nullptr);

  void setFilters(bool allTypes, bool withAttributesOnly, bool blocksOnly, bool inUseOnly);
  void refilter() { invalidateFilter(); }

protected:
  bool filterAcceptsRow(int row, const QModelIndex& parent) const override;
  bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
  bool m_allTypes = false;
  bool m_withAttributesOnly = false;
  bool m_blocksOnly = false;
  bool m_inUseOnly = false;
};

class CVySelectionPage;

// The object kinds of the Select Entities page: one checkable row per kind name ("Entity",
// "Display Name", "Type"), the first object of that kind feeding the preview.
class DATAEXTRACT_EXPORT CVyObjectTableView : public CVyUIDETableView
{
public:
  explicit CVyObjectTableView(VyUIKit::CVyUIVerticalLayout* parent);
  ~CVyObjectTableView() override;

  void setTableProperty(int column, int order);
  void initTableView(const std::vector<CVyCollectedObject>& objects,
                     const std::map<CVyString, CVyStorage>& stored, const std::vector<OdRxObjectPtr>& classes,
                     bool defaultChecked);
  void updateFilter();
  // Every row with its check state and display name; the display options only hide rows.
  void saveToStorage(std::map<CVyString, CVyStorage>& stored) const;
  VyUIKit::CVyUISignal<void()>& viewUpdated() { return m_viewUpdated; }

  void changeTableItemState(QModelIndex index, bool checked);
  void onItemClicked(const QModelIndex& index);
  void onSelectedRowChanged(const QModelIndex& current, const QModelIndex& previous);

  CVyUITableModel* model() const { return m_pModel; }
  CVyObjectTableProxyModel* proxy() const { return m_pProxy; }
  bool hasRow(const CVyString& name) const;
  // Whether a shown row is checked.
  bool anyShownChecked() const;

private:
  void addRow(OdRxObject* object, const std::map<CVyString, CVyStorage>& stored, bool checked,
              bool keepObject);
  CVySelectionPage* page() const;

  VyUIKit::CVyUIVerticalLayout* m_pParentLayout;
  CVyUITableModel* m_pModel;
  CVyObjectTableProxyModel* m_pProxy;
  VyUIKit::CVyUISignal<void()> m_viewUpdated;
  bool m_connected = false;
};
