#pragma once

#include <QList>

#include "Sheetgroups/Core/sheetgroups_export.h"
#include "cvystring.h"
#include "sharedui/cvyuidialog.h"

namespace VyUIKit
{
class CVyUIPushButton;
}

namespace SheetGroupWizard
{
class CVySSMPageCommonInfo;
class CVyStackedWidget;
class CVyTemplatePages;
class CVyCreationPage;
class CVyTemplateSelectionPage;
class CVySheetGroupDetailsPage;
class CVyChooseLayoutPage;
class CVyFinalizePage;

// "Create Drawing Sheet Set": four steps from an example sheet set (start, example, details,
// finalize) or from existing drawings (start, details, choose sheets, finalize). Finish saves
// the new sheet set and opens it in the palette; a cancelled wizard leaves no file behind.
class SHEETGROUPS_EXPORT CVyDlgSheetGroupManager : public VyUIKit::CVyUIDialog,
                                                   public VyUIKit::IVyUIDialogFrontend
{
public:
  enum
  {
    kStepCount = 4,
    kPageCount = 5
  };
  static const int s_arrFlowType[2][4];

  CVyDlgSheetGroupManager();
  ~CVyDlgSheetGroupManager() override;

  void setupUi() override;
  int GetHelpId() const override;
  bool IsContinueClosingDialog() override;
  CVyString getWindowTitle() const;

  void OnBack();
  void OnNext();
  void OnCancel();

  CVySSMPageCommonInfo* info() const { return m_pInfo; }
  int currentStep() const { return m_step; }
  // The page index of the step shown.
  int currentPageIndex() const;
  CVyTemplatePages* page(int index) const
  {
    return index >= 0 && index < m_pages.size() ? m_pages.at(index) : nullptr;
  }
  VyUIKit::CVyUIPushButton* nextButton() const { return m_pNext; }
  VyUIKit::CVyUIPushButton* backButton() const { return m_pBack; }
  VyUIKit::CVyUIPushButton* cancelButton() const { return m_pCancel; }
  bool isFinished() const { return m_finished; }

private:
  void createUI();
  void addPages();
  void setCurrentPage(int step);
  void finish();

  CVyStackedWidget* m_pStack = nullptr;
  CVySSMPageCommonInfo* m_pInfo;
  bool m_finished = false;
  VyUIKit::CVyUIPushButton* m_pNext = nullptr;
  VyUIKit::CVyUIPushButton* m_pBack = nullptr;
  VyUIKit::CVyUIPushButton* m_pCancel = nullptr;
  VyUIKit::CVyUIPushButton* m_pHelp = nullptr;
  QList<CVyTemplatePages*> m_pages;
  const int* m_pFlow = s_arrFlowType[0];
  int m_step = 0;
  CVyCreationPage* m_pStart = nullptr;
  CVyTemplateSelectionPage* m_pExample = nullptr;
  CVySheetGroupDetailsPage* m_pDetails = nullptr;
  CVyChooseLayoutPage* m_pChoose = nullptr;
  CVyFinalizePage* m_pFinalize = nullptr;
};
} // namespace SheetGroupWizard
