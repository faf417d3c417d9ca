/*
 * Wraps a QSlider that does the work: the methods forward to it, and its change signal is passed
 * on as the view's own.
 */
#include "CVyUISlider.h"

#include <QSlider>

CVyUISlider::CVyUISlider() : m_slider(new QSlider(Qt::Horizontal)), m_valueChanged(this)
{
  setHandle(m_slider);
  // QSlider also reports changes made by setValue, but not setting the value it already has. It
  // knows nothing of the view's blocking, hence the check.
  QObject::connect(m_slider, &QSlider::valueChanged, [this](int value) {
    if (!signalsBlocked())
      m_valueChanged.Emit(value);
  });
}

CVyUISlider::~CVyUISlider()
{
  // This also ends the connection whose lambda holds this view.
  delete m_slider;
  setHandle(nullptr);
}

// A value outside the new range is moved to its nearest end, which is emitted as a change.
void CVyUISlider::setRange(int minimum, int maximum) { m_slider->setRange(minimum, maximum); }

void CVyUISlider::setValue(int value) { m_slider->setValue(value); }

int CVyUISlider::value() const { return m_slider->value(); }

int CVyUISlider::minimum() const { return m_slider->minimum(); }

int CVyUISlider::maximum() const { return m_slider->maximum(); }

void CVyUISlider::setToolTip(const QString& toolTip) { m_slider->setToolTip(toolTip); }

QString CVyUISlider::toolTip() const { return m_slider->toolTip(); }
