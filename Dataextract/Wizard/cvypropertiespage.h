#pragma once

#include "Dataextract/Settings/dataextract_export.h"

#include <QPoint>

#include <memory>

#include "Dataextract/Settings/cvyextractionsettings.h"
#include "Dataextract/Wizard/cvytemplatepages.h"

class CVyPropertyTableView;
class CVyCategoryTreeView;
namespace DataExtract
{
class CVyUITableItem;
}

// Select Properties: the properties of the ticked kinds to extract, their display names, and a
// filter by category.
class DATAEXTRACT_EXPORT CVyPropertiesPage : public CVyTemplatePages
{
public:
  explicit CVyPropertiesPage(CVyDlgDataExtraction* dialog);
  ~CVyPropertiesPage() override;

  void initPage() override;
  void commitPage() override;
  CVyString getWindowTitle() override;
  bool validatePage(NavigateButton button) override;

  CVySelectPropertySettings* settings() const { return m_settings.get(); }
  CVyPropertyTableView* tableView() const { return m_pTable; }
  CVyCategoryTreeView* categoryView() const { return m_pCategories; }

  void updateFilter();
  void onTableViewUpdate();

  void showMenu(const QPoint& point, DataExtract::CVyUITableItem* item, bool header);
  void showCategoryMenu(const QPoint& point);
  void onCheckAll();
  void onUncheckAll();
  void onInvertSelection();
  void onEditDisplayName();
  void onCategoryCheckAll();
  void onCategoryUncheckAll();
  void onCategoryInvertSelection();

private:
  void createUI();
  // Gives every row of the table (mode 0 unchecked, 1 checked, 2 inverted) a new check state.
  void setAllRows(int mode);
  void setAllCategories(int mode);

  CVyPropertyTableView* m_pTable = nullptr;
  CVyCategoryTreeView* m_pCategories = nullptr;
  VyUIKit::CVyUIVerticalLayout* m_pMainLayout = nullptr;
  std::unique_ptr<CVySelectPropertySettings> m_settings;
};
