#include "UI/Impl/cvyuibaseviewimpl.h"

#include <QWidget>

#include "UI/Impl/vystylesheetedit.h"
#include "sharedui/cvyuibaseview.h"

namespace VyUIKit
{
CVyUIBaseViewImpl::CVyUIBaseViewImpl(CVyUIBaseView* pub)
  : CVyUIObjectImpl(pub), m_aboutToPassEventToParent(pub), m_aboutToShow(pub), m_hoverEnter(pub),
    m_hoverLeave(pub)
{}

CVyUIBaseViewImpl::~CVyUIBaseViewImpl() = default;

CVyUIBaseView* CVyUIBaseViewImpl::GetPublicView() const { return static_cast<CVyUIBaseView*>(GetPublic()); }

void CVyUIBaseViewImpl::AddViewImpl(CVyUIBaseView*, float) {}

void CVyUIBaseViewImpl::InsertViewImpl(CVyUIBaseView*, int, float) {}

void CVyUIBaseViewImpl::RemoveViewImpl(CVyUIBaseView*) {}

void CVyUIBaseViewImpl::setBusyStateImpl(bool busy) { m_busy = busy; }

void CVyUIBaseViewImpl::SetEnabled(bool enabled)
{
  m_enabled = enabled;
  if (QWidget* widget = Widget())
    widget->setEnabled(enabled);
}

void CVyUIBaseViewImpl::OnSizeChanged(int width, int height)
{
  m_width = width;
  m_height = height;
}

void CVyUIBaseViewImpl::UpdateImpl()
{
  if (QWidget* widget = Widget())
    widget->update();
}

void CVyUIBaseViewImpl::SetVisible(bool visible)
{
  m_visible = visible;
  if (visible)
    m_aboutToShow.Emit();
  if (QWidget* widget = Widget())
    widget->setVisible(visible);
}

void CVyUIBaseViewImpl::OnVisibilityChanged(bool visible)
{
  m_visible = visible;
  if (visible) {
    CVyUIShowEvent event;
    GetPublicView()->showEvent(&event);
  } else {
    CVyUIHideEvent event;
    GetPublicView()->hideEvent(&event);
  }
}

void CVyUIBaseViewImpl::DeliverResize(int width, int height)
{
  const QSize oldSize(m_width, m_height);
  m_width = width;
  m_height = height;
  CVyUIResizeEvent event(QSize(width, height), oldSize);
  GetPublicView()->resizeEvent(&event);
}

bool CVyUIBaseViewImpl::TakeEventAccepted()
{
  const bool accepted = m_eventAccepted;
  m_eventAccepted = false;
  return accepted;
}

void CVyUIBaseViewImpl::SetBorderWidthImpl(float width) { VyStyleSheetEdit::SetBorderWidth(Handle(), width); }

void CVyUIBaseViewImpl::SetBorderWidthImpl(float left, float top, float right, float bottom)
{
  VyStyleSheetEdit::SetBorderWidths(Handle(), left, top, right, bottom);
}

void CVyUIBaseViewImpl::SetBorderColorImpl(int red, int green, int blue)
{
  VyStyleSheetEdit::SetBorderColor(Handle(), red, green, blue);
}

void CVyUIBaseViewImpl::SetBackgroundColorImpl(int red, int green, int blue)
{
  VyStyleSheetEdit::SetBackgroundColor(Handle(), red, green, blue);
}

void CVyUIBaseViewImpl::SetPaletteImpl(const QPalette& palette)
{
  const QPalette::ColorGroup group = palette.currentColorGroup();
  if (palette.isBrushSet(group, QPalette::Base)) {
    const QColor color = palette.color(group, QPalette::Base);
    SetBackgroundColorImpl(color.red(), color.green(), color.blue());
  }
  if (palette.isBrushSet(group, QPalette::Text)) {
    if (QWidget* widget = Widget()) {
      QColor color = palette.color(group, QPalette::Text);
      color.setAlpha(255);
      QPalette applied = widget->palette();
      applied.setBrush(QPalette::All, QPalette::Text, QBrush(color, Qt::SolidPattern));
      widget->setPalette(applied);
    }
  }
  if (palette.isBrushSet(group, QPalette::AlternateBase)) {
    const QColor color = palette.color(group, QPalette::AlternateBase);
    SetBorderColorImpl(color.red(), color.green(), color.blue());
  }
}

QWidget* CVyUIBaseViewImpl::Widget() const { return qobject_cast<QWidget*>(Handle()); }
} // namespace VyUIKit
