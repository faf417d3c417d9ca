/*
 * Exposes a tool button as a thin public layer over CVyUIToolButtonImpl. Setters forward to the
 * impl's ...Impl methods, and where a value can be read back it is stored in the impl beforehand.
 * Getters return the stored value without asking the control. The constructor must install the
 * impl before any other method is used, because they all go through ViewImpl() without a null
 * test.
 */
#include "sharedui/cvyuitoolbutton.h"

#include "UI/Impl/cvyuitoolbuttonimpl.h"

namespace VyUIKit
{
namespace
{
// Unchecked cast, correct as long as the view's impl is the one installed by the constructor
// below.
CVyUIToolButtonImpl* Impl(CVyUIBaseViewImpl* impl) { return static_cast<CVyUIToolButtonImpl*>(impl); }
} // namespace

CVyUIToolButton::CVyUIToolButton()
{
  auto* impl = new CVyUIToolButtonImpl(this);
  // Comes before CreateFrontendControl(), so that the public object already has its impl while the
  // control is being built.
  SetImpl(impl);
  impl->CreateFrontendControl();
}

CVyUIToolButton::~CVyUIToolButton() = default;

void CVyUIToolButton::setText(const QString& text)
{
  // Written before the control is updated, so text() is current during SetTextImpl().
  Impl(ViewImpl())->m_text = text;
  Impl(ViewImpl())->SetTextImpl(text);
}

QString CVyUIToolButton::text() const { return Impl(ViewImpl())->m_text; }

void CVyUIToolButton::setIcon(const QIcon& icon)
{
  Impl(ViewImpl())->m_icon = icon;
  Impl(ViewImpl())->SetIconImpl(icon);
}

void CVyUIToolButton::setResourceIcon(const QString& name) { Impl(ViewImpl())->SetResourceIconImpl(name); }

void CVyUIToolButton::setIconSize(const QSize& size)
{
  Impl(ViewImpl())->m_iconSize = size;
  Impl(ViewImpl())->SetIconSizeImpl(size);
}

QSize CVyUIToolButton::iconSize() const { return Impl(ViewImpl())->m_iconSize; }

// Recorded in the impl without a call that updates the control.
void CVyUIToolButton::setElideTextEnabled(bool enabled) { Impl(ViewImpl())->m_elideText = enabled; }

void CVyUIToolButton::setTextAlignment(CVyUIBaseView::TextAlignment alignment)
{
  Impl(ViewImpl())->SetTextAlignmentImpl(alignment);
}

void CVyUIToolButton::setBoldText(bool bold) { Impl(ViewImpl())->SetBoldTextImpl(bold); }

// Passed on without a copy being stored here, unlike the checked state below.
void CVyUIToolButton::setCheckable(bool checkable) { Impl(ViewImpl())->SetCheckableImpl(checkable); }

void CVyUIToolButton::setChecked(bool checked)
{
  // isChecked() reads this field, so changes of the check state have to reach it as well as the
  // control.
  Impl(ViewImpl())->m_checked = checked;
  Impl(ViewImpl())->SetCheckedImpl(checked);
}

bool CVyUIToolButton::isChecked() const { return Impl(ViewImpl())->m_checked; }

void CVyUIToolButton::setMenu(CVyUIMenu* menu) { Impl(ViewImpl())->SetMenuImpl(menu); }

void CVyUIToolButton::setMenuArrowVisible(bool visible)
{
  Impl(ViewImpl())->SetMenuArrowVisibleImpl(visible);
}

// A reference into the impl: connect through it, but do not keep it beyond the impl's life.
CVyUISignal<void(bool)>& CVyUIToolButton::clicked() { return Impl(ViewImpl())->m_clicked; }

CVyUISignal<void(bool)>& CVyUIToolButton::toggled() { return Impl(ViewImpl())->m_toggled; }

void CVyUIToolButton::setToolButtonStyle(UIToolButtonStyle style)
{
  Impl(ViewImpl())->m_toolButtonStyle = style;
  Impl(ViewImpl())->SetToolButtonStyleImpl(style);
}

CVyUIToolButton::UIToolButtonStyle CVyUIToolButton::toolButtonStyle() const
{
  // The cast turns the impl's stored value back into the public enum, so the field must hold one
  // of its values.
  return UIToolButtonStyle(Impl(ViewImpl())->m_toolButtonStyle);
}

CVyUISignal<void(int, int)>& CVyUIToolButton::keyWentDown() { return Impl(ViewImpl())->m_keyWentDown; }
} // namespace VyUIKit
