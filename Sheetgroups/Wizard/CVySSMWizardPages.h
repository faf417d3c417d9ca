#pragma once

#include <QString>

#include "Sheetgroups/Widgets/CVyImportOptionsSettings.h"
#include "Sheetgroups/Wizard/CVyTemplatePages.h"
#include "sharedui/cvyuidialog.h"

class CVyFilesTreeView;
class CVyUITreeItem;
class QObject;
class QWidget;

namespace VyUIKit
{
class CVyUICheckBox;
class CVyUILabel;
class CVyUIListBox;
class CVyUIPushButton;
class CVyUIRadioButton;
class CVyUITextEdit;
class CVyUITextView;
} // namespace VyUIKit

namespace SheetGroupWizard
{
// "Start": a new sheet set from an example sheet set or from existing drawings
// ("CVyCreationPage_RBEmptyDST" keeps the choice).
class SHEETGROUPS_EXPORT CVyCreationPage : public CVyTemplatePages
{
public:
  explicit CVyCreationPage(CVySSMPageCommonInfo* info);
  ~CVyCreationPage() override;
  void setFlowTypeIndex();
  CVyString getWindowTitle() override;
  VyUIKit::CVyUIRadioButton* existingDrawingsButton() const { return m_pExisting; }
  VyUIKit::CVyUIRadioButton* exampleButton() const { return m_pExample; }

private:
  VyUIKit::CVyUIRadioButton* m_pExisting = nullptr;
  VyUIKit::CVyUIRadioButton* m_pExample = nullptr;
};

// "Drawing Sheet Set Template": one of the examples folder's sheet sets, or one browsed to; Next
// builds the work sheet set from it.
class SHEETGROUPS_EXPORT CVyTemplateSelectionPage : public CVyTemplatePages
{
public:
  explicit CVyTemplateSelectionPage(CVySSMPageCommonInfo* info);
  ~CVyTemplateSelectionPage() override;
  void initPage() override;
  void commitPage(NavigateButton button) override;
  CVyString getWindowTitle() override;
  bool validatePage(NavigateButton button) override;

  void onTemplateSelectionChanged();
  void onRbToggled(bool checked);
  void onFileBrowse();
  void onFilePathChanged();

  VyUIKit::CVyUIListBox* examplesList() const { return m_pList; }
  VyUIKit::CVyUITextEdit* pathField() const { return m_pPath; }
  VyUIKit::CVyUIRadioButton* browseRadio() const { return m_pBrowseRadio; }
  VyUIKit::CVyUIPushButton* browseButton() const { return m_pBrowse; }

private:
  bool m_listFilled = false;
  VyUIKit::CVyUIRadioButton* m_pBrowseRadio = nullptr;
  VyUIKit::CVyUIListBox* m_pList = nullptr;
  VyUIKit::CVyUITextEdit* m_pPath = nullptr;
  VyUIKit::CVyUIPushButton* m_pBrowse = nullptr;
};

// "Drawing Sheet Set Details": name, description and folder of the new sheet set; leaving it
// writes them into the work sheet set and moves its file to the chosen name.
class SHEETGROUPS_EXPORT CVySheetGroupDetailsPage : public CVyTemplatePages
{
public:
  CVySheetGroupDetailsPage(CVySSMPageCommonInfo* info, QObject* parent);
  ~CVySheetGroupDetailsPage() override;
  void initPage() override;
  void commitPage(NavigateButton button) override;
  CVyString getWindowTitle() override;
  bool validatePage(NavigateButton button) override;
  QString getFilePath() const;

  void onBrowse();
  void onProperties();
  void onLocationEdited();
  void showLocation(const QString& path);

  VyUIKit::CVyUITextEdit* nameBox() const { return m_pName; }
  VyUIKit::CVyUITextView* descriptionBox() const { return m_pDescription; }
  VyUIKit::CVyUITextEdit* locationBox() const { return m_pLocation; }
  VyUIKit::CVyUICheckBox* folderHierarchyBox() const { return m_pFolders; }
  VyUIKit::CVyUIPushButton* propertiesButton() const { return m_pProperties; }
  VyUIKit::CVyUIPushButton* browseButton() const { return m_pBrowse; }

  // The first "NewDrawingSheetSet<n>" without a ".dst" file in the folder.
  static QString firstFreeName(const QString& folder);

private:
  VyUIKit::CVyUITextEdit* m_pName = nullptr;
  VyUIKit::CVyUITextView* m_pDescription = nullptr;
  VyUIKit::CVyUITextEdit* m_pLocation = nullptr;
  VyUIKit::CVyUIPushButton* m_pBrowse = nullptr;
  VyUIKit::CVyUICheckBox* m_pFolders = nullptr;
  VyUIKit::CVyUIPushButton* m_pProperties = nullptr;
  VyUIKit::CVyUILabel* m_pSpacer = nullptr;
};

// "Import Options": the three options of the sheets taken from existing drawings. The record
// changes only on OK.
class SHEETGROUPS_EXPORT CVyDlgSGMImportOptions : public VyUIKit::CVyUIDialog
{
public:
  explicit CVyDlgSGMImportOptions(CVyImportOptionsSettings* settings);
  void setupUi() override;
  int GetHelpId() const override { return 134375; }
  void createLayouts();
  void OnCreateSubsetsChanged(int state);
  void OnOk();
  void OnCancel();

  VyUIKit::CVyUICheckBox* prefixBox() const { return m_pPrefix; }
  VyUIKit::CVyUICheckBox* subsetsBox() const { return m_pSubsets; }
  VyUIKit::CVyUICheckBox* ignoreBox() const { return m_pIgnore; }

private:
  VyUIKit::CVyUICheckBox* m_pPrefix = nullptr;
  VyUIKit::CVyUICheckBox* m_pSubsets = nullptr;
  VyUIKit::CVyUICheckBox* m_pIgnore = nullptr;
  CVyImportOptionsSettings* m_pSettings;
};

// "Choose Sheets": folders of drawings in a checkable tree; Next makes the checked layouts the
// sheets of the work sheet set, with the import options.
class SHEETGROUPS_EXPORT CVyChooseLayoutPage : public CVyTemplatePages
{
public:
  CVyChooseLayoutPage(CVySSMPageCommonInfo* info, QObject* parent);
  ~CVyChooseLayoutPage() override;
  void initPage() override;
  void commitPage(NavigateButton button) override;
  CVyString getWindowTitle() override;

  void onBrowse();
  // Adds the folder unless it is listed; false when it was.
  bool addFolder(const QString& folder);
  void onImportOptions();
  void onContextMenu(const QPoint& point);
  void onRemove();

  CVyFilesTreeView* tree() const { return m_pTree; }
  CVyImportOptionsSettings& importOptions() { return *m_pOptions; }
  VyUIKit::CVyUIPushButton* browseButton() const { return m_pBrowse; }
  VyUIKit::CVyUIPushButton* importOptionsButton() const { return m_pImportOptions; }
  void setMenuItem(CVyUITreeItem* item) { m_pMenuItem = item; }

private:
  VyUIKit::CVyUIPushButton* m_pBrowse = nullptr;
  VyUIKit::CVyUIPushButton* m_pImportOptions = nullptr;
  CVyFilesTreeView* m_pTree = nullptr;
  CVyUITreeItem* m_pMenuItem = nullptr;
  QObject* m_pParent;
  CVyImportOptionsSettings* m_pOptions;
};

// "Finalize": the HTML summary of the sheet set about to be created. In the example flow it
// also settles where each subset keeps its new sheets.
class SHEETGROUPS_EXPORT CVyFinalizePage : public CVyTemplatePages
{
public:
  explicit CVyFinalizePage(CVySSMPageCommonInfo* info);
  void initPage() override;
  CVyString getWindowTitle() override;
  // The summary of the shared state's work sheet set (empty without one); every value from the
  // sheet set is HTML-escaped. dark picks the dark icons.
  static QString summary(CVySSMPageCommonInfo& info, bool dark, const QString& colour);
  VyUIKit::CVyUITextView* summaryView() const { return m_pSummary; }

private:
  VyUIKit::CVyUITextView* m_pSummary = nullptr;
};
} // namespace SheetGroupWizard
