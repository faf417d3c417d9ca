#pragma once

#include "Dataextract/Settings/dataextract_export.h"

#include <QList>
#include <QString>

#include "DbObjectId.h"
#include "OdArray.h"
#include "cvystring.h"
#include "sharedui/cvyuidialog.h"

#include "Dataextract/Settings/cvyextractionsettings.h"

namespace VyUIKit
{
class CVyUIPushButton;
}
class CVyStackedWidget;
class CVyTemplatePages;
class CVyDlgDataExtraction;

class DATAEXTRACT_EXPORT Ui_VyDlgDataExtraction
{
public:
  CVyStackedWidget* widget = nullptr;
  void setupUi(CVyDlgDataExtraction* dialog);
};

// The eight-page extraction wizard. exec answers 0 when cancelled, 1 when finished (the settings
// file is written and the records hold the extraction), 2 when the user wants to pick entities
// in the drawing (the caller hands them over with setIds and runs exec again).
class DATAEXTRACT_EXPORT CVyDlgDataExtraction : public VyUIKit::CVyUIDialog,
                                                public VyUIKit::IVyUIDialogFrontend
{
public:
  enum
  {
    kPageCount = 8
  };

  CVyDlgDataExtraction();
  ~CVyDlgDataExtraction() override;

  void setupUi() override;
  int GetHelpId() const override { return m_helpId; }
  bool IsContinueClosingDialog() override;

  void setHelpId(int id) { m_helpId = id; }
  void setNextEnable(bool enable);
  CVyString getTemplatePath() const { return m_templatePath; }
  void setContinueDialog(bool on) { m_continue = on; }
  void setIds(const OdDbObjectIdArray& ids);
  const OdDbObjectIdArray& ids() const { return m_ids; }
  CVyString getWindowTitle() const;

  // The settings file: read into the pages' records, written from them (false, after telling
  // the user, when it could not be written).
  void loadSetting();
  // Empties the records for a new choice of Begin's options (true), or leaves them (false).
  bool resetRecordsOnce(const QString& choice);
  void loadSettingOnce(const QString& choice);
  bool saveSettings();
  int saveDialog(CVyString& path);
  int openDialog(CVyString& path, bool existing);

  CVyCreationSettings* getCreationSettings() const;
  CVyDataSourceSettings* getDataSourceSettings() const;
  CVySelectObjectSettings* getObjectSettings() const;
  CVySelectPropertySettings* getPropertySettings() const;
  CVyRefinedDataSettings* getRefinedDataSettings() const;
  CVyOutputSettings* getOutputSettings() const;
  CVyTableStyleSettings* getTableStyleSettings() const;

  int currentIndex() const { return m_currentIndex; }
  CVyTemplatePages* page(int index) const
  {
    return index >= 0 && index < m_pages.size() ? m_pages.at(index) : nullptr;
  }
  VyUIKit::CVyUIPushButton* nextButton() const { return m_pNext; }
  VyUIKit::CVyUIPushButton* backButton() const { return m_pBack; }
  VyUIKit::CVyUIPushButton* cancelButton() const { return m_pCancel; }

  void OnBack();
  void OnNext();
  void OnCancel();
  void OnHelp();

  // The folder the wizard's file requests start in, shared by its pages.
  static CVyString& initialDir();

protected:
  // The page at an index of the frame; the eight pages of the wizard in their order.
  virtual CVyTemplatePages* createPage(int index);

private:
  void createUI();
  void addPages();
  void setCurrentPage(int index);
  void updateUI(bool forward);

  Ui_VyDlgDataExtraction m_ui;
  int m_helpId = 1615;
  VyUIKit::CVyUIPushButton* m_pNext = nullptr;
  VyUIKit::CVyUIPushButton* m_pBack = nullptr;
  VyUIKit::CVyUIPushButton* m_pCancel = nullptr;
  VyUIKit::CVyUIPushButton* m_pHelp = nullptr;
  OdDbObjectIdArray m_ids;
  QList<CVyTemplatePages*> m_pages;
  CVyString m_templatePath;
  // The settings file and Begin's choice its records were last read for: read once per choice.
  QString m_readChoice;
  int m_currentIndex = 0;
  bool m_continue = false;
};
