/*
 * Turns a tool button's Qt signals and events into calls on its impl, and re-cuts the stored full
 * text to the new width on each resize while eliding. Key presses leave as a signal first, and the
 * impl is then asked whether a handler accepted them.
 */
#include "UI/Impl/qt/frontend/cvyuitoolbuttonfrontend.h"

#include <QKeyEvent>
#include <QPointer>
#include <QResizeEvent>
#include <QSignalBlocker>

#include "UI/Impl/cvyuitoolbuttonimpl.h"
#include "UI/Impl/qt/frontend/vyelide.h"

using namespace VyUIKit;

CVyUIToolButtonFrontend::CVyUIToolButtonFrontend()
{
  connect(this, SIGNAL(pressed()), this, SLOT(OnPressed()));
  connect(this, SIGNAL(released()), this, SLOT(OnReleased()));
  connect(this, SIGNAL(clicked()), this, SLOT(OnClicked()));
  connect(this, &QToolButton::toggled, this, [this](bool checked) {
    if (CVyUIToolButtonImpl* impl = GetImpl())
      impl->OnToggled(checked);
  });
}

CVyUIToolButtonFrontend::~CVyUIToolButtonFrontend() = default;

bool CVyUIToolButtonFrontend::Eliding() const { return GetImpl() && GetImpl()->m_elideText; }

void CVyUIToolButtonFrontend::setText(const QString& text)
{
  // Stored uncut, since resizeEvent() needs the whole text to elide again.
  m_fullText = text;
  QToolButton::setText(VyElide::ShownText(this, text, Eliding()));
}

void CVyUIToolButtonFrontend::OnPressed() {}

void CVyUIToolButtonFrontend::OnReleased() {}

void CVyUIToolButtonFrontend::OnClicked()
{
  // Reached from clicked(), so the impl hears of a finished click rather than of the initial
  // press.
  if (CVyUIToolButtonImpl* impl = GetImpl())
    impl->OnPressed();
}

void CVyUIToolButtonFrontend::resizeEvent(QResizeEvent* event)
{
  if (Eliding() && !m_fullText.isEmpty()) {
    const QSignalBlocker blocker(this);
    QToolButton::setText(VyElide::ShownText(this, m_fullText, true));
  }
  QToolButton::resizeEvent(event);
}

void CVyUIToolButtonFrontend::keyPressEvent(QKeyEvent* event)
{
  QPointer<CVyUIToolButtonFrontend> alive(this);
  // Emitted even without an impl; the impl matters only for the acceptance check below.
  emit keyWentDown(event->key(), int(event->modifiers()));
  // A directly connected handler may have deleted the button, so even the base handler is off
  // limits here.
  if (!alive)
    return;
  if (CVyUIToolButtonImpl* impl = GetImpl()) {
    if (impl->TakeEventAccepted()) {
      event->accept();
      return;
    }
  }
  QToolButton::keyPressEvent(event);
}

void CVyUIToolButtonFrontend::enterEvent(QEvent* event)
{
  if (CVyUIToolButtonImpl* impl = GetImpl())
    impl->m_hoverEnter.Emit();
  QToolButton::enterEvent(event);
}

void CVyUIToolButtonFrontend::leaveEvent(QEvent* event)
{
  if (CVyUIToolButtonImpl* impl = GetImpl())
    impl->m_hoverLeave.Emit();
  QToolButton::leaveEvent(event);
}
