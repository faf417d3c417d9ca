#pragma once

#include "Dataextract/Settings/dataextract_export.h"

#include <QString>

#include "Dataextract/Settings/cvyextractionsettings.h"
#include "sharedui/cvyuidialog.h"

namespace VyUIKit
{
class CVyUICheckBox;
class CVyUIPushButton;
class CVyUITextEdit;
} // namespace VyUIKit

class CVyDataSourcePage;
class CVyDlgAddFolderOptions;

class DATAEXTRACT_EXPORT Ui_VyDlgAddFolderOptions
{
public:
  void setupUi(CVyDlgAddFolderOptions* dialog);
};

// "Add Folder Options": a source folder and how its drawings are chosen. OK adds the folder (or
// replaces the edited one in place) and remembers the options for the next Add Folder; a folder
// that is empty or does not exist is refused.
class DATAEXTRACT_EXPORT CVyDlgAddFolderOptions : public VyUIKit::CVyUIDialog
{
public:
  CVyDlgAddFolderOptions(CVyDataSourcePage* page, CVyDataSourceSettings* settings, const QString& folder,
                         bool edit);
  ~CVyDlgAddFolderOptions() override;

  void setupUi() override;
  int GetHelpId() const override { return 1617; }

  void OnOk();
  void OnCancel();
  void OnHelp();
  void OnBrowse();
  void OnWildCardCBClicked();

  VyUIKit::CVyUITextEdit* folderField() const { return m_pFolder; }
  VyUIKit::CVyUITextEdit* patternField() const { return m_pPattern; }
  VyUIKit::CVyUICheckBox* autoIncludeBox() const { return m_pAutoInclude; }
  VyUIKit::CVyUICheckBox* subfoldersBox() const { return m_pSubfolders; }
  VyUIKit::CVyUICheckBox* patternBox() const { return m_pUsePattern; }
  VyUIKit::CVyUIPushButton* okButton() const { return m_pOk; }
  VyUIKit::CVyUIPushButton* cancelButton() const { return m_pCancel; }
  VyUIKit::CVyUIPushButton* browseButton() const { return m_pBrowse; }

private:
  void createLayouts();
  void initFolderDialog();
  void setFolderSetting(const CVyString& folder);

  Ui_VyDlgAddFolderOptions m_ui;
  CVyDataSourcePage* m_pPage;
  CVyDataSourceSettings* m_pSettings;
  QString m_folder;
  bool m_edit;
  VyUIKit::CVyUITextEdit* m_pFolder = nullptr;
  VyUIKit::CVyUITextEdit* m_pPattern = nullptr;
  VyUIKit::CVyUICheckBox* m_pAutoInclude = nullptr;
  VyUIKit::CVyUICheckBox* m_pSubfolders = nullptr;
  VyUIKit::CVyUICheckBox* m_pUsePattern = nullptr;
  VyUIKit::CVyUIPushButton* m_pBrowse = nullptr;
  VyUIKit::CVyUIPushButton* m_pOk = nullptr;
  VyUIKit::CVyUIPushButton* m_pCancel = nullptr;
  VyUIKit::CVyUIPushButton* m_pHelp = nullptr;
};
