/*
 * Turns a push button's Qt signals and events into calls on its impl, and keeps the full text
 * beside the possibly shortened one on show. Key presses go to the kit first, and QPushButton sees
 * them only if no handler accepted them.
 */
#include "UI/Impl/qt/frontend/cvyuipushbuttonfrontend.h"

#include <QKeyEvent>
#include <QPointer>
#include <QResizeEvent>
#include <QSignalBlocker>

#include "UI/Impl/cvyuipushbuttonimpl.h"
#include "UI/Impl/qt/frontend/vyelide.h"

using namespace VyUIKit;

CVyUIPushButtonFrontend::CVyUIPushButtonFrontend()
{
  // These connections are matched by name at run time, so renaming a slot still compiles but cuts
  // its link.
  connect(this, SIGNAL(pressed()), this, SLOT(OnPressed()));
  connect(this, SIGNAL(released()), this, SLOT(OnReleased()));
  connect(this, SIGNAL(clicked()), this, SLOT(OnClicked()));
  connect(this, SIGNAL(toggled(bool)), this, SLOT(OnToggled(bool)));
}

CVyUIPushButtonFrontend::~CVyUIPushButtonFrontend() = default;

bool CVyUIPushButtonFrontend::Eliding() const { return GetImpl() && GetImpl()->m_elideText; }

void CVyUIPushButtonFrontend::setText(const QString& text)
{
  m_fullText = text;
  QPushButton::setText(VyElide::ShownText(this, text, Eliding()));
}

void CVyUIPushButtonFrontend::OnPressed() {}

void CVyUIPushButtonFrontend::OnReleased() {}

void CVyUIPushButtonFrontend::OnClicked()
{
  // The impl's OnPressed runs on clicked(), after a completed click, not when the button goes
  // down.
  if (CVyUIPushButtonImpl* impl = GetImpl())
    impl->OnPressed();
}

void CVyUIPushButtonFrontend::OnToggled(bool bChecked)
{
  if (CVyUIPushButtonImpl* impl = GetImpl())
    impl->OnToggled(bChecked);
}

void CVyUIPushButtonFrontend::resizeEvent(QResizeEvent* event)
{
  if (Eliding() && !m_fullText.isEmpty()) {
    // Keeps the button's signals quiet while only the displayed text changes.
    const QSignalBlocker blocker(this);
    QPushButton::setText(VyElide::ShownText(this, m_fullText, true));
  }
  QPushButton::resizeEvent(event);
}

void CVyUIPushButtonFrontend::keyPressEvent(QKeyEvent* event)
{
  // Reported as the tool button reports it; a handler may consume the press.
  if (CVyUIPushButtonImpl* impl = GetImpl()) {
    // The key handler may delete this button; the QPointer turns null then, and no member or base
    // call may follow.
    QPointer<CVyUIPushButtonFrontend> alive(this);
    impl->OnKeyWentDown(event->key());
    if (!alive)
      return;
    // Fetched again because the handler may have detached the impl while the button lived on.
    if (CVyUIPushButtonImpl* still = GetImpl()) {
      if (still->TakeEventAccepted()) {
        event->accept();
        return;
      }
    }
  }
  QPushButton::keyPressEvent(event);
}

void CVyUIPushButtonFrontend::enterEvent(QEvent* event)
{
  if (CVyUIPushButtonImpl* impl = GetImpl())
    impl->m_hoverEnter.Emit();
  QPushButton::enterEvent(event);
}

void CVyUIPushButtonFrontend::leaveEvent(QEvent* event)
{
  if (CVyUIPushButtonImpl* impl = GetImpl())
    impl->m_hoverLeave.Emit();
  QPushButton::leaveEvent(event);
}
