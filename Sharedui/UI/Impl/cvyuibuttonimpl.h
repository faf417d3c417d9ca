#pragma once

#include <QIcon>
#include <QMenu>
#include <QSize>
#include <utility>

#include "UI/Impl/cvyuibaseviewimpl.h"
#include "UI/Impl/vybuttonstyle.h"
#include "UI/Impl/vystylesheetedit.h"
#include "sharedui/cvyuibaseview.h"
#include "sharedui/cvyuimenu.h"

namespace VyUIKit
{
// What the push and tool buttons share: the state kept for the public object and the calls
// passed on to the frontend, typed as the frontend so that its own setText (eliding) is used.
template <class FrontendT>
class CVyUIButtonImpl : public CVyUIBaseViewImpl
{
public:
  CVyUIButtonImpl(CVyUIBaseView* pub, QString menuIndicatorRule)
    : CVyUIBaseViewImpl(pub), m_clicked(pub), m_toggled(pub),
      m_menuIndicatorRule(std::move(menuIndicatorRule))
  {}

  virtual void OnPressed() { m_clicked.Emit(true); }

  virtual void OnToggled(bool checked)
  {
    m_checked = checked;
    m_toggled.Emit(checked);
  }

  void SetTextImpl(const QString& text)
  {
    if (FrontendT* frontend = Frontend())
      frontend->setText(text);
  }

  void SetIconImpl(const QIcon& icon)
  {
    if (FrontendT* frontend = Frontend())
      frontend->setIcon(icon);
  }

  void SetIconSizeImpl(const QSize& size)
  {
    if (FrontendT* frontend = Frontend())
      frontend->setIconSize(size);
  }

  void SetTextAlignmentImpl(int alignment)
  {
    if (FrontendT* frontend = Frontend())
      VyStyleSheetEdit::SetTextAlignment(frontend, alignment);
  }

  void SetBoldTextImpl(bool bold)
  {
    if (FrontendT* frontend = Frontend())
      VyStyleSheetEdit::SetBoldText(frontend, bold);
  }

  void SetCheckableImpl(bool checkable)
  {
    if (FrontendT* frontend = Frontend())
      frontend->setCheckable(checkable);
  }

  void SetCheckedImpl(bool checked)
  {
    if (FrontendT* frontend = Frontend())
      frontend->setChecked(checked);
  }

  void SetMenuImpl(CVyUIMenu* menu)
  {
    FrontendT* frontend = Frontend();
    if (!frontend)
      return;
    if (!menu) {
      frontend->setMenu(nullptr);
      return;
    }
    if (QMenu* qmenu = qobject_cast<QMenu*>(menu->getHandle()))
      frontend->setMenu(qmenu);
  }

  void SetMenuArrowVisibleImpl(bool visible)
  {
    if (FrontendT* frontend = Frontend())
      VyButtonStyle::SetMenuArrowVisible(frontend, m_menuIndicatorRule, visible);
  }

  void SetResourceIconImpl(const QString&) {}

  FrontendT* Frontend() const { return qobject_cast<FrontendT*>(Handle()); }

  QString m_text;
  QIcon m_icon;
  QSize m_iconSize{-1, -1};
  bool m_checked = false;
  bool m_elideText = false;
  CVyUISignal<void(bool)> m_clicked;
  CVyUISignal<void(bool)> m_toggled;

private:
  // The style-sheet rule that hides the frontend's menu indicator.
  const QString m_menuIndicatorRule;
};
} // namespace VyUIKit
