/*
 * Runs the kit's view tree and forwards view calls to an implementation object, which may have a
 * QWidget behind it. Size limits, palette and tooltip are written to the implementation first and
 * then to the widget, and getters answer from the implementation. A view can exist without an
 * implementation: setters then do nothing and getters return fixed fallbacks, while the signal
 * accessors create one. Adding or removing a child changes the kit parent first and tells the
 * implementation afterwards, so both trees have to be changed through these methods.
 */
#include "sharedui/cvyuibaseview.h"

#include <QWidget>

#include "UI/Impl/cvyuibaseviewimpl.h"
#include "UI/Impl/vybaseviewimpl.h"

namespace VyUIKit
{
CVyUIBaseView::CVyUIBaseView() = default;

CVyUIBaseView::~CVyUIBaseView()
{
  // Child views first; the object root deletes the other kit children afterwards.
  QList<CVyUIBaseView*> views;
  // Collected into a separate list because setParent(nullptr) and delete below change children()
  // while it would be walked.
  for (CVyUIObject* child : children())
    if (CVyUIBaseView* view = dynamic_cast<CVyUIBaseView*>(child))
      views.append(view);
  for (CVyUIBaseView* view : views) {
    if (view->parent() == this) {
      // Detached while the child is still alive: RemoveViewImpl may need its handle to take the
      // widget out, as the scroll area's version does.
      view->setParent(nullptr);
      if (CVyUIBaseViewImpl* impl = ViewImpl())
        impl->RemoveViewImpl(view);
    }
    delete view;
  }
  // A derived destructor that has cleared the handle, as the dock view does, leaves nothing to
  // release here. Otherwise the class name goes along so the release can depend on the kind of
  // control.
  if (QObject* handle = getHandle()) {
    const CVyUIBaseViewImpl* impl = ViewImpl();
    VyBaseViewImpl::ReleaseFrontendControl(impl ? impl->GetFrontendClassName() : QString(), handle);
  }
}

CVyUIBaseViewImpl* CVyUIBaseView::ViewImpl() const { return static_cast<CVyUIBaseViewImpl*>(GetImpl()); }

// Gives a view without an implementation a plain CVyUIBaseViewImpl; one that is already set,
// including a derived one, is kept.
CVyUIBaseViewImpl* CVyUIBaseView::EnsureImpl()
{
  if (!GetImpl())
    SetImpl(new CVyUIBaseViewImpl(this));
  return ViewImpl();
}

void CVyUIBaseView::showEvent(CVyUIShowEvent*) {}
void CVyUIBaseView::hideEvent(CVyUIHideEvent*) {}
void CVyUIBaseView::paintEvent(CVyUIPaintEvent*) {}
void CVyUIBaseView::resizeEvent(CVyUIResizeEvent*) {}
void CVyUIBaseView::focusInEvent(CVyUIFocusEvent*) {}
void CVyUIBaseView::focusOutEvent(CVyUIFocusEvent*) {}

void CVyUIBaseView::addView(CVyUIBaseView* view, float stretch)
{
  // A view that already has a parent is turned away, so it has to leave that parent through
  // removeView before it can be added here.
  if (!view || view == this || view->parent())
    return;
  view->setParent(this);
  if (view->parent() != this)
    return; // refused: it would have become its own ancestor
  // A view that has a handle but no implementation gets one now, so the child can be placed. With
  // neither, only the parent link is made.
  if (!GetImpl() && getHandle())
    EnsureImpl();
  if (CVyUIBaseViewImpl* impl = ViewImpl())
    impl->AddViewImpl(view, stretch);
}

void CVyUIBaseView::insertView(CVyUIBaseView* view, int index, float stretch)
{
  // Unlike addView, a view that already has a parent is accepted.
  if (!view || view == this)
    return;
  view->setParent(this);
  if (view->parent() != this)
    return;
  if (!GetImpl() && getHandle())
    EnsureImpl();
  if (CVyUIBaseViewImpl* impl = ViewImpl())
    impl->InsertViewImpl(view, index, stretch);
}

// Takes the child out without deleting it; with the parent link gone this view's destructor no
// longer deletes it, so the caller has to.
void CVyUIBaseView::removeView(CVyUIBaseView* view)
{
  if (!view || view->parent() != this)
    return;
  view->setParent(nullptr);
  if (CVyUIBaseViewImpl* impl = ViewImpl())
    impl->RemoveViewImpl(view);
}

// Counts among all kit children, so an earlier child that is not a view shifts the result.
int CVyUIBaseView::indexOf(CVyUIBaseView* view) const { return children().indexOf(view); }

void CVyUIBaseView::setEnabled(bool enabled)
{
  if (CVyUIBaseViewImpl* impl = ViewImpl())
    impl->SetEnabled(enabled);
}

void CVyUIBaseView::setDisabled(bool disabled) { setEnabled(!disabled); }

bool CVyUIBaseView::isEnabled() const { return ViewImpl() && ViewImpl()->m_enabled; }

bool CVyUIBaseView::hasFocus() const { return ViewImpl() && ViewImpl()->m_hasFocus; }

bool CVyUIBaseView::isVisible() const { return ViewImpl() && ViewImpl()->m_visible; }

void CVyUIBaseView::setVisible(bool visible)
{
  if (CVyUIBaseViewImpl* impl = ViewImpl())
    impl->SetVisible(visible);
}

void CVyUIBaseView::setFocus()
{
  if (CVyUIBaseViewImpl* impl = ViewImpl())
    if (QWidget* widget = impl->Widget())
      widget->setFocus(Qt::OtherFocusReason);
}

void CVyUIBaseView::setFocus(int) {}

void CVyUIBaseView::setFocusPolicy(int policy)
{
  if (CVyUIBaseViewImpl* impl = ViewImpl())
    if (QWidget* widget = impl->Widget())
      widget->setFocusPolicy(Qt::FocusPolicy(policy));
}

void CVyUIBaseView::setTabOrder(CVyUIObject* first, CVyUIObject* second)
{
  // A handle that is not a QWidget, such as a QAction, casts to null, and the call then changes
  // nothing.
  QWidget* one = first ? qobject_cast<QWidget*>(first->getHandle()) : nullptr;
  QWidget* two = second ? qobject_cast<QWidget*>(second->getHandle()) : nullptr;
  if (one && two)
    QWidget::setTabOrder(one, two);
}

int CVyUIBaseView::backgroundRole() const { return QPalette::Base; }

void CVyUIBaseView::setPalette(const QPalette& palette)
{
  CVyUIBaseViewImpl* impl = ViewImpl();
  if (!impl)
    return;
  impl->m_palette = palette;
  // A disabled view only remembers the palette: palette() returns the new one while the widget is
  // left as it is.
  if (impl->m_enabled)
    impl->SetPaletteImpl(palette);
}

QPalette CVyUIBaseView::palette() const { return ViewImpl() ? ViewImpl()->m_palette : QPalette(); }

int CVyUIBaseView::width() const { return ViewImpl() ? ViewImpl()->m_width : -1; }

int CVyUIBaseView::height() const { return ViewImpl() ? ViewImpl()->m_height : -1; }

// Keeps the stored height: from 200 x 100, setWidth(300) calls resize(300, 100).
void CVyUIBaseView::setWidth(int width) { resize(width, height()); }

void CVyUIBaseView::setHeight(int height) { resize(width(), height); }

void CVyUIBaseView::resize(int width, int height)
{
  CVyUIBaseViewImpl* impl = ViewImpl();
  if (!impl)
    return;
  // Stored as requested, whereas QWidget::resize keeps the widget within its own minimum and
  // maximum size.
  impl->m_width = width;
  impl->m_height = height;
  if (QWidget* widget = impl->Widget())
    widget->resize(width, height);
}

int CVyUIBaseView::PreferableWidth(UIWidthSizePolicy policy)
{
  switch (policy) {
  case kWidthSmall: return 69;
  case kWidthMedium: return 158;
  case kWidthLarge: return 248;
  case kWidthExtraLarge: return 336;
  // Any policy outside the four cases gets 39.
  default: return 39;
  }
}

void CVyUIBaseView::setPreferableSize(int width, int height)
{
  CVyUIBaseViewImpl* impl = ViewImpl();
  if (!impl)
    return;
  // Records the size as both current and preferable without resizing the widget; resize() is the
  // call that does.
  impl->m_width = impl->m_preferableWidth = width;
  impl->m_height = impl->m_preferableHeight = height;
}

void CVyUIBaseView::setMinimumWidth(int width)
{
  if (CVyUIBaseViewImpl* impl = ViewImpl()) {
    impl->m_minimumWidth = width;
    if (QWidget* widget = impl->Widget())
      widget->setMinimumWidth(width);
  }
}

void CVyUIBaseView::setMinimumHeight(int height)
{
  if (CVyUIBaseViewImpl* impl = ViewImpl()) {
    impl->m_minimumHeight = height;
    if (QWidget* widget = impl->Widget())
      widget->setMinimumHeight(height);
  }
}

void CVyUIBaseView::setMinimumSize(const QSize& size)
{
  if (CVyUIBaseViewImpl* impl = ViewImpl()) {
    impl->m_minimumWidth = size.width();
    impl->m_minimumHeight = size.height();
    if (QWidget* widget = impl->Widget())
      widget->setMinimumSize(size);
  }
}

void CVyUIBaseView::setMaximumWidth(int width)
{
  if (CVyUIBaseViewImpl* impl = ViewImpl()) {
    impl->m_maximumWidth = width;
    if (QWidget* widget = impl->Widget())
      widget->setMaximumWidth(width);
  }
}

void CVyUIBaseView::setMaximumHeight(int height)
{
  if (CVyUIBaseViewImpl* impl = ViewImpl()) {
    impl->m_maximumHeight = height;
    if (QWidget* widget = impl->Widget())
      widget->setMaximumHeight(height);
  }
}

void CVyUIBaseView::setMaximumSize(const QSize& size)
{
  if (CVyUIBaseViewImpl* impl = ViewImpl()) {
    impl->m_maximumWidth = size.width();
    impl->m_maximumHeight = size.height();
    if (QWidget* widget = impl->Widget())
      widget->setMaximumSize(size);
  }
}

// A result of 0 can also mean that there is no implementation.
int CVyUIBaseView::minimumWidth() const { return ViewImpl() ? ViewImpl()->m_minimumWidth : 0; }

int CVyUIBaseView::minimumHeight() const { return ViewImpl() ? ViewImpl()->m_minimumHeight : 0; }

int CVyUIBaseView::maximumWidth() const { return ViewImpl() ? ViewImpl()->m_maximumWidth : 0; }

int CVyUIBaseView::maximumHeight() const { return ViewImpl() ? ViewImpl()->m_maximumHeight : 0; }

void CVyUIBaseView::setToolTip(const QString& toolTip)
{
  if (CVyUIBaseViewImpl* impl = ViewImpl()) {
    impl->m_toolTip = toolTip;
    if (QWidget* widget = impl->Widget())
      widget->setToolTip(toolTip);
  }
}

QString CVyUIBaseView::toolTip() const { return ViewImpl() ? ViewImpl()->m_toolTip : QString(); }

void CVyUIBaseView::update()
{
  if (CVyUIBaseViewImpl* impl = ViewImpl())
    impl->UpdateImpl();
}

void CVyUIBaseView::setBusyState(bool busy)
{
  if (CVyUIBaseViewImpl* impl = ViewImpl())
    impl->setBusyStateImpl(busy);
}

void CVyUIBaseView::setEventAccepted(bool accepted)
{
  if (CVyUIBaseViewImpl* impl = ViewImpl())
    impl->m_eventAccepted = accepted;
}

void CVyUIBaseView::setCornerRadius(float) {}

void CVyUIBaseView::setBorderWidth(float width)
{
  if (CVyUIBaseViewImpl* impl = ViewImpl())
    impl->SetBorderWidthImpl(width);
}

void CVyUIBaseView::setBorderWidth(float left, float top, float right, float bottom)
{
  if (CVyUIBaseViewImpl* impl = ViewImpl())
    impl->SetBorderWidthImpl(left, top, right, bottom);
}

void CVyUIBaseView::setBorderColor(int red, int green, int blue)
{
  if (CVyUIBaseViewImpl* impl = ViewImpl())
    impl->SetBorderColorImpl(red, green, blue);
}

CVyUISignal<void()>& CVyUIBaseView::aboutToPassEventToParent()
{
  // A reference has to be returned, so the implementation is created here if needed instead of
  // falling back like the getters.
  return EnsureImpl()->m_aboutToPassEventToParent;
}

CVyUISignal<void()>& CVyUIBaseView::aboutToShow() { return EnsureImpl()->m_aboutToShow; }

CVyUISignal<void()>& CVyUIBaseView::hoverEnter() { return EnsureImpl()->m_hoverEnter; }

CVyUISignal<void()>& CVyUIBaseView::hoverLeave() { return EnsureImpl()->m_hoverLeave; }
} // namespace VyUIKit
