#pragma once

#include "Dataextract/Settings/dataextract_export.h"

#include <map>

#include "Dataextract/Settings/cvyextractionsettings.h"
#include "Dataextract/Wizard/cvyuitreemodel.h"

class CVyPropertiesPage;

// The category filter beside the property table: one check box per property category; clearing
// one hides that category's rows, ticking it shows them again.
class DATAEXTRACT_EXPORT CVyCategoryTreeView : public CVyUIDETreeView
{
public:
  explicit CVyCategoryTreeView(CVyPropertiesPage* page);
  ~CVyCategoryTreeView() override;

  void initTreeView(const std::map<CVyString, CVyStorage>& categories);
  void onItemClicked(const QModelIndex& index);
  CVyUITreeModel* model() const { return m_pModel; }

private:
  // The category's entry takes the item's check state and the table is filtered again.
  void applyState(const QModelIndex& index);

  CVyUITreeModel* m_pModel;
  CVyPropertiesPage* m_pParent;
};
