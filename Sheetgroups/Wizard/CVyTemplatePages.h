#pragma once

#include <QList>

#include "Sheetgroups/Core/sheetgroups_export.h"
#include "cvystring.h"
#include "sharedui/cvyuiverticallayout.h"

class OdResBuf;
template <class T>
class OdSmartPtr;

namespace SheetGroupWizard
{
class CVySSMPageCommonInfo;

// Base of the new sheet set wizard's pages. The wizard checks and commits the page it leaves,
// with the button that moves it, and initialises the page it enters.
class SHEETGROUPS_EXPORT CVyTemplatePages : public VyUIKit::CVyUIVerticalLayout
{
public:
  enum NavigateButton
  {
    Back = 0,
    Next = 1
  };

  explicit CVyTemplatePages(CVySSMPageCommonInfo* info = nullptr) : m_pInfo(info) {}

  virtual void initPage() {}
  virtual void commitPage(NavigateButton) {}
  virtual CVyString getWindowTitle() { return CVyString(); }
  virtual bool validatePage(NavigateButton) { return true; }

protected:
  CVySSMPageCommonInfo* m_pInfo;
};

// The page area: one page shown at a time. The pages belong to the dialog.
class SHEETGROUPS_EXPORT CVyStackedWidget : public VyUIKit::CVyUIVerticalLayout
{
public:
  void addPage(VyUIKit::CVyUIVerticalLayout* page);
  void setCurrentIndex(int index);
  int currentIndex() const { return m_current; }
  int count() const { return m_pages.size(); }
  // Forgets the page (the dialog deletes it).
  void forgetPage(VyUIKit::CVyUIVerticalLayout* page);

private:
  QList<VyUIKit::CVyUIVerticalLayout*> m_pages;
  int m_current = -1;
};

// The sheet set manager's settings in the current profile (the wizard's "PaperSetManagerSettings"
// and "files", the palette's dialogs and publish options). Without a profile, or for a value of
// another kind, reads give 0 or empty; without a profile writes do nothing.
namespace Settings
{
SHEETGROUPS_EXPORT int readInt(const wchar_t* group, const wchar_t* key);
SHEETGROUPS_EXPORT QString readText(const wchar_t* group, const wchar_t* key);
SHEETGROUPS_EXPORT void writeInt(const wchar_t* group, const wchar_t* key, int value);
SHEETGROUPS_EXPORT void writeText(const wchar_t* group, const wchar_t* key, const QString& value);
constexpr const wchar_t* kPageGroup = L"PaperSetManagerSettings";
constexpr const wchar_t* kFilesGroup = L"files";
} // namespace Settings
} // namespace SheetGroupWizard
