#pragma once

#include "Dataextract/Settings/dataextract_export.h"

#include <memory>

#include "Dataextract/Settings/cvyextractionsettings.h"
#include "Dataextract/Wizard/cvytemplatepages.h"

namespace VyUIKit
{
class CVyUICheckBox;
class CVyUIPushButton;
class CVyUITextEdit;
} // namespace VyUIKit

// Choose Output: a table inserted into the drawing, an external .csv or .txt file, or both. The
// file's name is checked, completed and confirmed when the page is left.
class DATAEXTRACT_EXPORT CVyOutputTablePage : public CVyTemplatePages
{
public:
  explicit CVyOutputTablePage(CVyDlgDataExtraction* dialog);
  ~CVyOutputTablePage() override;

  void initPage() override;
  void commitPage() override;
  CVyString getWindowTitle() override;
  // No table to insert: the Table Style page is passed over.
  bool canSkipNext() override;
  bool validatePage(NavigateButton button) override;

  CVyOutputSettings* settings() const { return m_settings.get(); }
  VyUIKit::CVyUICheckBox* insertBox() const { return m_pInsert; }
  VyUIKit::CVyUICheckBox* externalBox() const { return m_pExternal; }
  VyUIKit::CVyUIPushButton* browseButton() const { return m_pBrowse; }
  VyUIKit::CVyUITextEdit* pathEdit() const { return m_pPath; }
  const CVyString& confirmedPath() const { return m_confirmed; }

  void onInsertDataCBclicked();
  void onOutputDataCBclicked();
  void onBrowsePBclicked();
  void updateUI();

  // The folder the file request opens in, shared by every page of this kind.
  static CVyString m_strInitialDir;

private:
  void createUI();

  std::unique_ptr<CVyOutputSettings> m_settings;
  VyUIKit::CVyUICheckBox* m_pInsert = nullptr;
  VyUIKit::CVyUICheckBox* m_pExternal = nullptr;
  VyUIKit::CVyUIPushButton* m_pBrowse = nullptr;
  VyUIKit::CVyUITextEdit* m_pPath = nullptr;
  CVyString m_confirmed;
};
