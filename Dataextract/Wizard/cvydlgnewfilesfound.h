#pragma once

#include "Dataextract/Settings/dataextract_export.h"

#include <QString>
#include <QStringList>

#include <map>

#include "Dataextract/Wizard/cvyuitablemodel.h"
#include "sharedui/cvyuidialog.h"

namespace VyUIKit
{
class CVyUIPushButton;
class CVyUIVerticalLayout;
} // namespace VyUIKit

class CVyDataSourcePage;
class CVyDlgNewFilesFound;

// The new drawings of a source folder, one checkable row each: file name and folder.
class DATAEXTRACT_EXPORT CVyNewFilesFoundTableView : public CVyUIDETableView
{
public:
  explicit CVyNewFilesFoundTableView(VyUIKit::CVyUIVerticalLayout* parent);
  ~CVyNewFilesFoundTableView() override;

  void initNewFilesTableView(const QStringList& paths);
  void setTableProperty();
  // Full path of each row and whether it is checked.
  void getNewFilesCheckState(std::map<QString, bool>& states) const;
  CVyUITableModel* model() const { return m_pModel; }

private:
  VyUIKit::CVyUIVerticalLayout* m_pParentLayout;
  CVyUITableModel* m_pModel;
};

class DATAEXTRACT_EXPORT Ui_VyDlgNewFilesFound
{
public:
  void setupUi(CVyDlgNewFilesFound* dialog);
};

// "New Drawings Found": which drawings that appeared in a source folder join the extraction.
// However it closes, it leaves the check states with the page; only OK makes them count.
class DATAEXTRACT_EXPORT CVyDlgNewFilesFound : public VyUIKit::CVyUIDialog,
                                               public VyUIKit::IVyUIDialogFrontend
{
public:
  CVyDlgNewFilesFound(CVyDataSourcePage* page, const QStringList& files);
  ~CVyDlgNewFilesFound() override;

  void setupUi() override;
  int GetHelpId() const override { return 0; }
  bool IsContinueClosingDialog() override;

  void OnOk();
  void OnCancel();
  void setNewFiles();

  CVyNewFilesFoundTableView* table() const { return m_pTable; }
  VyUIKit::CVyUIPushButton* okButton() const { return m_pOk; }
  VyUIKit::CVyUIPushButton* cancelButton() const { return m_pCancel; }

private:
  void createLayouts();

  Ui_VyDlgNewFilesFound m_ui;
  CVyDataSourcePage* m_pPage;
  QStringList m_files;
  CVyNewFilesFoundTableView* m_pTable = nullptr;
  VyUIKit::CVyUIPushButton* m_pOk = nullptr;
  VyUIKit::CVyUIPushButton* m_pCancel = nullptr;
};
