/*
 * Exposes a push button whose public methods hand their work to a CVyUIPushButtonImpl, reached
 * through ViewImpl(). A setter with a matching getter writes its value into the impl first and
 * then calls the ...Impl method that applies it. The getters answer from those stored fields, so
 * they do not query the control. Signals also live in the impl and are handed out by reference.
 */
#include "sharedui/cvyuipushbutton.h"

#include "UI/Impl/cvyuipushbuttonimpl.h"

namespace VyUIKit
{
namespace
{
// The downcast is unchecked. It holds because the constructor below installs a
// CVyUIPushButtonImpl, so another impl type must not be set on this view.
CVyUIPushButtonImpl* Impl(CVyUIBaseViewImpl* impl) { return static_cast<CVyUIPushButtonImpl*>(impl); }
} // namespace

CVyUIPushButton::CVyUIPushButton()
{
  auto* impl = new CVyUIPushButtonImpl(this);
  // The impl is registered before the control is created, so ViewImpl() is usable from whatever
  // creation calls back into.
  SetImpl(impl);
  impl->CreateFrontendControl();
}

CVyUIPushButton::~CVyUIPushButton() = default;

void CVyUIPushButton::setText(const QString& text)
{
  // Stored first, so code that asks for text() while SetTextImpl runs gets the new string.
  Impl(ViewImpl())->m_text = text;
  Impl(ViewImpl())->SetTextImpl(text);
}

QString CVyUIPushButton::text() const { return Impl(ViewImpl())->m_text; }

void CVyUIPushButton::setIcon(const QIcon& icon)
{
  Impl(ViewImpl())->m_icon = icon;
  Impl(ViewImpl())->SetIconImpl(icon);
}

QIcon CVyUIPushButton::icon() const { return Impl(ViewImpl())->m_icon; }

void CVyUIPushButton::setResourceIcon(const QString& name) { Impl(ViewImpl())->SetResourceIconImpl(name); }

void CVyUIPushButton::setIconSize(const QSize& size)
{
  Impl(ViewImpl())->m_iconSize = size;
  Impl(ViewImpl())->SetIconSizeImpl(size);
}

QSize CVyUIPushButton::iconSize() const { return Impl(ViewImpl())->m_iconSize; }

// Stores the flag without a following ...Impl call, so this method does not touch the control
// itself.
void CVyUIPushButton::setElideTextEnabled(bool enabled) { Impl(ViewImpl())->m_elideText = enabled; }

void CVyUIPushButton::setTextAlignment(CVyUIBaseView::TextAlignment alignment)
{
  Impl(ViewImpl())->SetTextAlignmentImpl(alignment);
}

void CVyUIPushButton::setBoldText(bool bold) { Impl(ViewImpl())->SetBoldTextImpl(bold); }

void CVyUIPushButton::setCheckable(bool checkable)
{
  Impl(ViewImpl())->m_checkable = checkable;
  Impl(ViewImpl())->SetCheckableImpl(checkable);
}

bool CVyUIPushButton::isCheckable() { return Impl(ViewImpl())->m_checkable; }

void CVyUIPushButton::setChecked(bool checked)
{
  // isChecked() answers from this field, so it has to stay in step with what the control shows.
  Impl(ViewImpl())->m_checked = checked;
  Impl(ViewImpl())->SetCheckedImpl(checked);
}

bool CVyUIPushButton::isChecked() { return Impl(ViewImpl())->m_checked; }

void CVyUIPushButton::setMenu(CVyUIMenu* menu) { Impl(ViewImpl())->SetMenuImpl(menu); }

void CVyUIPushButton::setMenuArrowVisible(bool visible)
{
  Impl(ViewImpl())->SetMenuArrowVisibleImpl(visible);
}

// The reference points into the impl and is valid only as long as the impl lives.
CVyUISignal<void(bool)>& CVyUIPushButton::clicked() { return Impl(ViewImpl())->m_clicked; }

CVyUISignal<void(bool)>& CVyUIPushButton::toggled() { return Impl(ViewImpl())->m_toggled; }

CVyUISignal<void(int)>& CVyUIPushButton::keyWentDown() { return Impl(ViewImpl())->m_keyWentDown; }
} // namespace VyUIKit
