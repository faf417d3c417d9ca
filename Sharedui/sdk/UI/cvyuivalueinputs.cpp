/*
 * Wraps QSpinBox, QSlider and QTimer in toolkit classes that keep their state in an impl object.
 * The constructors install the impl first, then create the Qt object and pass it on as the handle.
 * Setters go through the handle to the widget, and changes in the widget come back to the impl
 * through the relay made in Bind. The value getters read the impl's copy, while the spin box's
 * range getters ask the widget.
 */
#include <QPointer>
#include <QSlider>
#include <QSpinBox>
#include <climits>

#include "UI/Impl/cvyuivalueinputimpl.h"
#include "sharedui/cvyuispinbox.h"
#include "sharedui/cvyuitimer.h"

namespace VyUIKit
{
namespace
{
// Unchecked cast: it holds because both constructors that use it install a CVyUIValueInputImpl.
CVyUIValueInputImpl* Impl(CVyUIBaseViewImpl* impl) { return static_cast<CVyUIValueInputImpl*>(impl); }

template <class Widget>
Widget* Bind(CVyUIBaseView* view, CVyUIValueInputImpl* impl)
{
  auto* widget = new Widget;
  view->setHandle(widget);
  // The widget may outlive the view when Qt still holds it; the context ends the relay.
  std::weak_ptr<const void> life = view->lifeToken();
  // The lambda keeps a raw impl pointer, so the life token has to be tested before impl is
  // touched.
  QObject::connect(widget, QOverload<int>::of(&Widget::valueChanged), widget, [impl, life](int value) {
    if (!life.expired())
      impl->OnValueReported(value);
  });
  return widget;
}
} // namespace

CVyUISpinBox::CVyUISpinBox()
{
  auto* impl = new CVyUIValueInputImpl(this);
  SetImpl(impl);
  Bind<QSpinBox>(this, impl);
}

CVyUISpinBox::~CVyUISpinBox() = default;

void CVyUISpinBox::setValue(int value)
{
  // Stored first, because the widget emits valueChanged from inside its own setValue and the relay
  // runs before this method returns.
  Impl(ViewImpl())->m_value = value;
  if (auto* box = qobject_cast<QSpinBox*>(getHandle()))
    box->setValue(value);
}

int CVyUISpinBox::value() const { return Impl(ViewImpl())->m_value; }

void CVyUISpinBox::setMinimum(int minimum)
{
  if (auto* box = qobject_cast<QSpinBox*>(getHandle()))
    box->setMinimum(minimum);
}

void CVyUISpinBox::setMaximum(int maximum)
{
  if (auto* box = qobject_cast<QSpinBox*>(getHandle()))
    box->setMaximum(maximum);
}

int CVyUISpinBox::minimum() const
{
  auto* box = qobject_cast<QSpinBox*>(getHandle());
  return box ? box->minimum() : INT_MIN;
}

int CVyUISpinBox::maximum() const
{
  auto* box = qobject_cast<QSpinBox*>(getHandle());
  return box ? box->maximum() : INT_MAX;
}

CVyUISignal<void(int)>& CVyUISpinBox::valueChanged() { return Impl(ViewImpl())->m_valueChanged; }

CVyUISlider::CVyUISlider()
{
  auto* impl = new CVyUIValueInputImpl(this);
  SetImpl(impl);
  Bind<QSlider>(this, impl);
}

CVyUISlider::~CVyUISlider() = default;

void CVyUISlider::setValue(int value)
{
  Impl(ViewImpl())->m_value = value;
  if (auto* slider = qobject_cast<QSlider*>(getHandle()))
    slider->setValue(value);
}

int CVyUISlider::value() const { return Impl(ViewImpl())->m_value; }

void CVyUISlider::setMinimum(int minimum)
{
  if (auto* slider = qobject_cast<QSlider*>(getHandle()))
    slider->setMinimum(minimum);
}

void CVyUISlider::setMaximum(int maximum)
{
  if (auto* slider = qobject_cast<QSlider*>(getHandle()))
    slider->setMaximum(maximum);
}

void CVyUISlider::setRange(int minimum, int maximum)
{
  // Qt keeps the range ordered after each step: from 0..99, setRange(200, 300) passes through
  // 200..200 and ends at 200..300. A reversed pair such as (5, 3) ends at 3..3.
  setMinimum(minimum);
  setMaximum(maximum);
}

CVyUISignal<void(int)>& CVyUISlider::valueChanged() { return Impl(ViewImpl())->m_valueChanged; }

namespace
{
CVyUITimerImpl* TimerImpl(CVyUIObjectImpl* impl) { return static_cast<CVyUITimerImpl*>(impl); }
} // namespace

CVyUITimer::CVyUITimer()
{
  auto* impl = new CVyUITimerImpl(this);
  SetImpl(impl);
  impl->m_pTimer = new QTimer;
  setHandle(impl->m_pTimer);
  QObject::connect(impl->m_pTimer, &QTimer::timeout, impl->m_pTimer, [impl] { impl->m_timeout.Emit(); });
}

CVyUITimer::~CVyUITimer() = default;

void CVyUITimer::start(int interval)
{
  if (QTimer* timer = TimerImpl(GetImpl())->m_pTimer)
    timer->start(interval);
}

void CVyUITimer::stop()
{
  if (QTimer* timer = TimerImpl(GetImpl())->m_pTimer)
    timer->stop();
}

bool CVyUITimer::isActive() const
{
  QTimer* timer = TimerImpl(GetImpl())->m_pTimer;
  return timer && timer->isActive();
}

CVyUISignal<void()>& CVyUITimer::timeout() { return TimerImpl(GetImpl())->m_timeout; }

void CVyUITimer::singleShot(int delay, QObject* context, std::function<void()> function)
{
  // Calling an empty std::function throws, so no timer is started for one.
  if (!function)
    return;
  // 1999 ms still gets a precise timer, 2000 ms a coarse one, which Qt may fire about 5% off, here
  // some 100 ms.
  const Qt::TimerType type = delay < 2000 ? Qt::PreciseTimer : Qt::CoarseTimer;
  // With a context the call is dropped if that object is destroyed first; without one nothing
  // cancels it.
  if (context)
    QTimer::singleShot(delay, type, context, std::move(function));
  else
    QTimer::singleShot(delay, type, std::move(function));
}
} // namespace VyUIKit
