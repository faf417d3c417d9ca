#pragma once

#include "Dataextract/Settings/dataextract_export.h"

#include <QModelIndex>
#include <QPoint>
#include <QString>

#include <map>
#include <memory>
#include <vector>

#include "Dataextract/Settings/cvyextractionsettings.h"
#include "Dataextract/Wizard/cvytemplatepages.h"
#include "Dataextract/Wizard/cvyuitreemodel.h"

namespace VyUIKit
{
class CVyUICheckBox;
class CVyUIPushButton;
class CVyUIRadioButton;
class CVyUIVerticalLayout;
} // namespace VyUIKit

namespace DataExtract
{
class CVyFilesTreeView;
}

// Where the data comes from: drawings and folders (with the current drawing or not), or entities
// picked in the current drawing. The tree is rebuilt from the record each time the page is shown
// (drawings saved into a listed folder since are offered once); leaving the page writes the record
// and has the engine open the drawings and collect their objects.
class DATAEXTRACT_EXPORT CVyDataSourcePage : public CVyTemplatePages
{
public:
  explicit CVyDataSourcePage(CVyDlgDataExtraction* dialog);
  ~CVyDataSourcePage() override;

  void onInitialised() override;
  void initPage() override {}
  void commitPage() override {}
  CVyString getWindowTitle() override;
  bool validatePage(NavigateButton button) override;

  CVyDataSourceSettings* settings() const { return m_settings.get(); }
  CVyFilesTreeView* tree() const { return m_pTree; }
  std::map<QString, bool>& newDrawingChoices() { return m_newDrawings; }
  const CVyString& currentDrawingPath() const { return m_currentPath; }

  void OnRadioBtnClicked(bool drawings);
  void OnCheckBoxClicked();
  void OnSettingsBtnClicked();
  void OnSelectObject();
  void OnShowFilesinFolder();
  void OnShowFiles();
  void OnRemoveBtnClicked();
  void OnSetRemoveBtnEnable(bool removable, const QModelIndex& index);
  void OnChildUpdated();

  void showMenu(const QPoint& position, CVyUITreeItem* item);
  void onEditFolderSetting();
  void onRemove();
  void onCheckAll();
  void onUncheckAll();
  void onInvertSelection();

  void removeItem(CVyUITreeItem* item);
  void hideTreeItems(int group, bool hide);
  void checkIfFolderContainsExistingFile(const CVyFolderSettings& folder);
  void explandTreeItem(const CVyFolderSettings& folder);
  bool getDwgFilePath(std::vector<CVyString>& paths);
  bool getDwgFolderPath(CVyString& folder, const CVyString& start);
  void addCurrentDrawingPath() {}

  VyUIKit::CVyUIRadioButton* drawingsButton() const { return m_pDrawings; }
  VyUIKit::CVyUIRadioButton* entitiesButton() const { return m_pEntities; }
  VyUIKit::CVyUICheckBox* includeCurrentBox() const { return m_pIncludeCurrent; }
  VyUIKit::CVyUIPushButton* pickButton() const { return m_pPick; }
  VyUIKit::CVyUIPushButton* addFolderButton() const { return m_pAddFolder; }
  VyUIKit::CVyUIPushButton* addFileButton() const { return m_pAddFile; }
  VyUIKit::CVyUIPushButton* removeButton() const { return m_pRemove; }
  VyUIKit::CVyUIPushButton* settingsButton() const { return m_pSettings; }

  // The folder browsing starts in, shared by every wizard run.
  static CVyString m_strInitialDir;

private:
  void createUI();
  void listCurrentDrawing();
  void setCheckStates(int mode);
  QWidget* wizardWindow() const;
  void rebuildFolder(CVyFolderSettings& folder);

  std::unique_ptr<CVyDataSourceSettings> m_settings;
  VyUIKit::CVyUIVerticalLayout* m_pMainLayout = nullptr;
  VyUIKit::CVyUIRadioButton* m_pDrawings = nullptr;
  VyUIKit::CVyUIRadioButton* m_pEntities = nullptr;
  VyUIKit::CVyUICheckBox* m_pIncludeCurrent = nullptr;
  VyUIKit::CVyUIPushButton* m_pPick = nullptr;
  VyUIKit::CVyUIPushButton* m_pAddFolder = nullptr;
  VyUIKit::CVyUIPushButton* m_pAddFile = nullptr;
  VyUIKit::CVyUIPushButton* m_pRemove = nullptr;
  VyUIKit::CVyUIPushButton* m_pSettings = nullptr;
  CVyFilesTreeView* m_pTree = nullptr;
  QModelIndex m_remembered;
  CVyString m_currentPath;
  bool m_currentListed = false;
  // The drawings left out that the user was told of already in this run of the wizard.
  QString m_toldLeftOut;
  bool m_editing = false;
  CVyUITreeItem* m_pContextItem = nullptr;
  std::map<QString, bool> m_newDrawings;
};
