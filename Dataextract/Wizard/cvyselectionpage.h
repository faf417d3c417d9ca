#pragma once

#include "Dataextract/Settings/dataextract_export.h"

#include <QPoint>

#include <memory>
#include <vector>

#include "Dataextract/Settings/cvyextractionsettings.h"
#include "Dataextract/Wizard/cvytemplatepages.h"
#include "RxObject.h"

namespace VyUIKit
{
class CVyUICheckBox;
class CVyUILabel;
class CVyUIRadioButton;
class CVyUIVerticalLayout;
} // namespace VyUIKit

class CVyObjectTableView;

// "Select Entities": the kinds of objects found in the source drawings (and, on demand, every
// entity class), which of them are extracted and under what name, narrowed by display options
// that only hide rows, with a preview of a block.
class DATAEXTRACT_EXPORT CVySelectionPage : public CVyTemplatePages
{
public:
  explicit CVySelectionPage(CVyDlgDataExtraction* dialog);
  ~CVySelectionPage() override;

  void initPage() override;
  void commitPage() override;
  CVyString getWindowTitle() override;
  CVySelectObjectSettings* settings() const { return m_settings.get(); }

  void updateUI();
  void showMenu(const QPoint& point, void* item, bool header);
  void onCheckAll();
  void onUncheckAll();
  void onInvertSelection();
  void onEditDisplayName();
  void onTableViewUpdate();
  void updatePreview(const OdRxObjectPtr& object);
  void hidePreviewWidget();

  void onDisplayAllTypesCheckBoxClicked();
  void onDisplayBlockRadioBtnClicked();
  void onDisplayNonBlockRadioBtnClicked();
  void onDisplayBlkAttrOnlyCheckBoxClicked();
  void onDisplayObjCurrUseCheckBoxClicked();

  CVyObjectTableView* table() const { return m_pTable; }
  VyUIKit::CVyUICheckBox* allTypesBox() const { return m_pAllTypes; }
  VyUIKit::CVyUIRadioButton* blocksButton() const { return m_pBlocks; }
  VyUIKit::CVyUIRadioButton* nonBlocksButton() const { return m_pNonBlocks; }
  VyUIKit::CVyUICheckBox* attributesBox() const { return m_pAttributes; }
  VyUIKit::CVyUICheckBox* inUseBox() const { return m_pInUse; }
  VyUIKit::CVyUILabel* previewLabel() const { return m_pPreview; }

private:
  void createUI();
  void setAllStates(int mode);

  std::unique_ptr<CVySelectObjectSettings> m_settings;
  // One new instance of every entity class, while the all-types option is on.
  std::vector<OdRxObjectPtr> m_classInstances;
  CVyObjectTableView* m_pTable = nullptr;
  VyUIKit::CVyUIVerticalLayout* m_pMainLayout = nullptr;
  VyUIKit::CVyUIVerticalLayout* m_pPreviewBox = nullptr;
  VyUIKit::CVyUILabel* m_pPreview = nullptr;
  VyUIKit::CVyUICheckBox* m_pAllTypes = nullptr;
  VyUIKit::CVyUIRadioButton* m_pBlocks = nullptr;
  VyUIKit::CVyUIRadioButton* m_pNonBlocks = nullptr;
  VyUIKit::CVyUICheckBox* m_pAttributes = nullptr;
  VyUIKit::CVyUICheckBox* m_pInUse = nullptr;
};
