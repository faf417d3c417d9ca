#pragma once

#include "Dataextract/Settings/dataextract_export.h"

#include <QList>

#include "cvystring.h"
#include "sharedui/cvyuiverticallayout.h"

class CVyDlgDataExtraction;

// Base of the wizard's pages: the frame enters, leaves, titles and checks each page through these.
class DATAEXTRACT_EXPORT CVyTemplatePages : public VyUIKit::CVyUIVerticalLayout
{
public:
  enum NavigateButton
  {
    Back = 0,
    Next = 1
  };

  explicit CVyTemplatePages(CVyDlgDataExtraction* dialog) : m_pDialog(dialog) {}

  virtual void onInitialised() {}
  virtual void initPage() = 0;
  virtual void commitPage() = 0;
  virtual CVyString getWindowTitle() = 0;
  virtual bool canSkipNext() { return false; }
  virtual bool validatePage(NavigateButton) { return true; }

  CVyDlgDataExtraction* dialog() const { return m_pDialog; }

protected:
  CVyDlgDataExtraction* m_pDialog;
};

// The page area: one page shown at a time.
class DATAEXTRACT_EXPORT CVyStackedWidget : public VyUIKit::CVyUIVerticalLayout
{
public:
  CVyStackedWidget() = default;
  ~CVyStackedWidget() override = default;

  void addPage(VyUIKit::CVyUIVerticalLayout* page);
  void setCurrentIndex(int index);
  int currentIndex() const { return m_current; }
  int count() const { return m_pages.size(); }

private:
  QList<VyUIKit::CVyUIVerticalLayout*> m_pages;
  int m_current = -1;
};
