#pragma once

#include "Dataextract/Settings/dataextract_export.h"

#include <memory>

#include "Dataextract/Settings/cvyextractionsettings.h"
#include "Dataextract/Wizard/cvytemplatepages.h"

class CVyDataTableView;
namespace VyUIKit
{
class CVyUICheckBox;
class CVyUIPushButton;
} // namespace VyUIKit

// Refine Data: the extracted rows, sortable and with movable columns; identical rows combined,
// the count and name columns shown or hidden; a full preview.
class DATAEXTRACT_EXPORT CVyDataFilterPage : public CVyTemplatePages
{
public:
  explicit CVyDataFilterPage(CVyDlgDataExtraction* dialog);
  ~CVyDataFilterPage() override;

  void initPage() override;
  void commitPage() override;
  CVyString getWindowTitle() override;

  CVyRefinedDataSettings* settings() const { return m_settings.get(); }
  CVyDataTableView* tableView() const { return m_pTable; }
  VyUIKit::CVyUICheckBox* combineBox() const { return m_pCombine; }
  VyUIKit::CVyUICheckBox* countBox() const { return m_pCount; }
  VyUIKit::CVyUICheckBox* nameBox() const { return m_pName; }

  void onCombineIdenticalRowClicked();
  void onShowCountColumnClicked();
  void onShowNameColumnClicked();
  void onFullPreviewClick();
  // Not offered by any control: the formula column and column format dialogs.
  void onInsertFormulaColumn();
  void onColumnDataFormat();

private:
  void createUI();

  std::unique_ptr<CVyRefinedDataSettings> m_settings;
  CVyDataTableView* m_pTable = nullptr;
  VyUIKit::CVyUICheckBox* m_pCombine = nullptr;
  VyUIKit::CVyUICheckBox* m_pCount = nullptr;
  VyUIKit::CVyUICheckBox* m_pName = nullptr;
  VyUIKit::CVyUIPushButton* m_pPreview = nullptr;
};
