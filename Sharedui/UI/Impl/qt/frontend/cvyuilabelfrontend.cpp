/*
 * Shows a label's text, shortened to the widget width when its impl asks for that, and reports
 * resizes to the impl.
 */
#include "UI/Impl/qt/frontend/cvyuilabelfrontend.h"

#include <QResizeEvent>
#include <QSignalBlocker>

#include "UI/Impl/cvyuilabelimpl.h"
#include "UI/Impl/qt/frontend/vyelide.h"

using namespace VyUIKit;

CVyUILabelFrontend::CVyUILabelFrontend() = default;

CVyUILabelFrontend::~CVyUILabelFrontend() = default;

bool CVyUILabelFrontend::Eliding() const { return GetImpl() && GetImpl()->m_elideText; }

void CVyUILabelFrontend::setText(const QString& text)
{
  m_fullText = text;
  QLabel::setText(VyElide::ShownText(this, text, Eliding()));
}

void CVyUILabelFrontend::resizeEvent(QResizeEvent* event)
{
  if (Eliding() && !m_fullText.isEmpty()) {
    const QSignalBlocker blocker(this);
    // Cut from the stored full text, not from the shown one, so widening the label brings back
    // characters lost at a smaller width.
    QLabel::setText(VyElide::ShownText(this, m_fullText, true));
  }
  if (CVyUILabelImpl* impl = GetImpl())
    impl->DeliverResize(event->size().width(), event->size().height());
  QLabel::resizeEvent(event);
}
