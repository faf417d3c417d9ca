#pragma once

#include <QString>

#include "sharedui/cvyuicontainerviews.h"
#include "Drawcompare/Core/drawcompare_export.h"

namespace VyUIKit
{
class CVyUIHorizontalLayout;
class CVyUIPushButton;
class CVyUIVerticalLayout;
} // namespace VyUIKit

namespace DrawcompareUi
{
// A section of the compare panel: a header line (a leading button, the title, the fold button)
// above a content area the user folds away with a click on any of the header's buttons. Its own
// class of the kit, in a namespace of its own: the command base exports a QFrame of the same name,
// and two exported classes of one name would share one vtable in the program.
class DRAWCOMPARE_EXPORT CVyCollapsibleGroupBox : public VyUIKit::CVyUIGroupBox
{
public:
  CVyCollapsibleGroupBox();
  ~CVyCollapsibleGroupBox() override;

  void CreateUI();
  void ButtonClicked();
  void setTitle(const QString& title);

  // These act on the content, not on the box itself.
  void addView(VyUIKit::CVyUIBaseView* view, float stretch = 0);
  void insertView(VyUIKit::CVyUIBaseView* view, int index, float stretch = 0);
  void removeView(VyUIKit::CVyUIBaseView* view);

  void SetCollapse(bool collapsed);
  bool IsCollapsed() const { return m_collapsed; }

  // The busy display in place of the content, and back.
  void OnStartSpinner();
  void OnStopSpinner(bool& unused);

  VyUIKit::CVyUIHorizontalLayout* Header() const { return m_header; }
  VyUIKit::CVyUIPushButton* LeadingButton() const { return m_leading; }
  VyUIKit::CVyUIPushButton* TitleButton() const { return m_title; }
  VyUIKit::CVyUIPushButton* CollapseButton() const { return m_collapse; }
  VyUIKit::CVyUIVerticalLayout* Content() const { return m_content; }
  VyUIKit::CVyUIVerticalLayout* BusyView() const { return m_busy; }

private:
  VyUIKit::CVyUIHorizontalLayout* m_header = nullptr;
  VyUIKit::CVyUIPushButton* m_leading = nullptr;
  VyUIKit::CVyUIPushButton* m_title = nullptr;
  VyUIKit::CVyUIPushButton* m_collapse = nullptr;
  VyUIKit::CVyUIVerticalLayout* m_content = nullptr;
  VyUIKit::CVyUIVerticalLayout* m_busy = nullptr;
  bool m_collapsed = false;
  bool m_busyShown = false;
  bool m_busyAdopted = false;
};
} // namespace DrawcompareUi
using DrawcompareUi::CVyCollapsibleGroupBox;
