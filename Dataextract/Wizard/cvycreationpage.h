/*
 * Declares a wizard page that owns its settings record and keeps raw pointers to the widgets it
 * works with. initPage copies the record into the widgets and commitPage copies them back, so the
 * choices and paths a user edits reach settings() only after commitPage.
 */
#pragma once

#include "Dataextract/Settings/dataextract_export.h"

#include <memory>

#include "Dataextract/Settings/cvyextractionsettings.h"
#include "Dataextract/Wizard/cvytemplatepages.h"

namespace VyUIKit
{
class CVyUICheckBox;
class CVyUIPushButton;
class CVyUIRadioButton;
class CVyUITextEdit;
} // namespace VyUIKit

// The first page: a new extraction (from scratch or from a template) or an existing one.
class DATAEXTRACT_EXPORT CVyCreationPage : public CVyTemplatePages
{
public:
  // A null dialog is tolerated: the page then leaves the Next button and the help id alone.
  explicit CVyCreationPage(CVyDlgDataExtraction* dialog);
  ~CVyCreationPage() override;

  void initPage() override;
  void commitPage() override;
  CVyString getWindowTitle() override;

  bool isNewTemplate() const;
  bool isUsePreviousTemplate() const;
  CVyString getPreviousTemplatePath() const;
  CVyString getEditingTemplatePath() const;
  // The page keeps ownership; the pointer is good only while the page lives.
  CVyCreationSettings* settings() const { return m_settings.get(); }

  // The state passed in is ignored; the handler asks the box itself.
  void OnChecked(int state);
  void OnRadioBtnClicked();
  void OnBrowseBtn1Clicked();
  void OnBrowseBtn2Clicked();
  void checkNextBtnAvailability();
  static void stringsForLocalization();

  // createUI sets these widgets during construction, so the accessors do not return null
  // afterwards.
  VyUIKit::CVyUIRadioButton* createNewButton() const { return m_pCreateNew; }
  VyUIKit::CVyUIRadioButton* editExistingButton() const { return m_pEditExisting; }
  VyUIKit::CVyUICheckBox* templateBox() const { return m_pUseTemplate; }
  VyUIKit::CVyUITextEdit* templateField() const { return m_pTemplatePath; }
  VyUIKit::CVyUITextEdit* existingField() const { return m_pExistingPath; }

private:
  void createUI();
  void onChoice(bool createNew);

  std::unique_ptr<CVyCreationSettings> m_settings;
  VyUIKit::CVyUIRadioButton* m_pCreateNew = nullptr;
  VyUIKit::CVyUIRadioButton* m_pEditExisting = nullptr;
  VyUIKit::CVyUICheckBox* m_pUseTemplate = nullptr;
  VyUIKit::CVyUITextEdit* m_pTemplatePath = nullptr;
  VyUIKit::CVyUIPushButton* m_pBrowseTemplate = nullptr;
  VyUIKit::CVyUITextEdit* m_pExistingPath = nullptr;
  VyUIKit::CVyUIPushButton* m_pBrowseExisting = nullptr;
};
