/*
 * Turns one Qt event at a time into plain fields that trackers can read: position, buttons, wheel,
 * key and gesture. Initialize clears what the former event left and then fills the fields its type
 * carries, while view, cursor position and the Shift and Ctrl state carry over. The event is held
 * by pointer without ownership, so it counts just while it is being delivered. The derived class
 * adds a drag-and-drop payload and its outcome.
 */
#include "cvyhittestinfo.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QWheelEvent>

CVyHitTestInfo::CVyHitTestInfo(CVyDocument* document) : m_document(document) {}
CVyHitTestInfo::~CVyHitTestInfo() = default;

void CVyHitTestInfo::EnableCursor()
{
  // Stops at zero, so a surplus enable can't cancel out a later disable.
  if (m_cursorDisabled > 0)
    --m_cursorDisabled;
}

// Leaves m_lastGesturePoint alone, because the next pan step is measured from it.
void CVyHitTestInfo::ClearEventState()
{
  m_event = nullptr;
  m_wheel = false;
  m_wheelDelta = 0;
  m_gesture = 0;
  m_gestureState = kGestureNone;
  m_panOffset = QPointF();
  m_scale = 1.0;
  m_pressed = m_released = m_double = 0;
  m_alternateMiddle = false;
  m_escape = false;
  m_key = 0;
  m_text.clear();
  m_continuous = false;
  m_held = 0;
}

namespace
{
// Left is 1, right 2 and middle 4; other buttons give 0 and so look like no button at all.
int buttonBit(Qt::MouseButton button)
{
  switch (button) {
  case Qt::LeftButton:
    return 1;
  case Qt::RightButton:
    return 2;
  case Qt::MiddleButton:
    return 4;
  default:
    return 0;
  }
}
} // namespace

void CVyHitTestInfo::Initialize(CVyView* view, QEvent* event)
{
  ClearEventState();
  if (view)
    m_view = view;
  m_event = event;
  // A null event leaves cleared event fields with the last cursor and modifiers, which is what the
  // continuous timer relies on.
  if (!event)
    return;
  switch (event->type()) {
  case QEvent::MouseButtonPress:
  case QEvent::MouseButtonRelease:
  case QEvent::MouseButtonDblClick:
  case QEvent::MouseMove: {
    auto* mouse = static_cast<QMouseEvent*>(event);
    m_cursor.SetDevicePoint(mouse->pos());
    m_shift = mouse->modifiers() & Qt::ShiftModifier;
    m_ctrl = mouse->modifiers() & Qt::ControlModifier;
    const int bit = buttonBit(mouse->button());
    if (event->type() == QEvent::MouseButtonPress) {
      m_pressed = bit;
      // Shift with the right button raises this flag in addition; m_pressed still says 2.
      if (bit == 2 && m_shift)
        m_alternateMiddle = true;
    } else if (event->type() == QEvent::MouseButtonRelease) {
      m_released = bit;
    } else if (event->type() == QEvent::MouseButtonDblClick) {
      m_double = bit;
    }
    break;
  }
  case QEvent::Wheel: {
    auto* wheel = static_cast<QWheelEvent*>(event);
    m_wheel = true;
    // Qt counts in eighths of a degree, so a usual wheel notch of 15 degrees gives 120.
    m_wheelDelta = wheel->angleDelta().y();
    m_cursor.SetDevicePoint(wheel->position().toPoint());
    m_shift = wheel->modifiers() & Qt::ShiftModifier;
    m_ctrl = wheel->modifiers() & Qt::ControlModifier;
    break;
  }
  case QEvent::KeyPress:
  case QEvent::KeyRelease: {
    auto* key = static_cast<QKeyEvent*>(event);
    m_key = key->key();
    m_text = key->text();
    m_shift = key->modifiers() & Qt::ShiftModifier;
    m_ctrl = key->modifiers() & Qt::ControlModifier;
    // The release of Escape leaves this false, so one stroke isn't acted on twice.
    m_escape = event->type() == QEvent::KeyPress && key->key() == Qt::Key_Escape;
    break;
  }
  case QEvent::NativeGesture: {
    auto* gesture = static_cast<QNativeGestureEvent*>(event);
    const QPoint at = gesture->pos();
    switch (gesture->gestureType()) {
    case Qt::BeginNativeGesture:
      m_gestureState = kGestureStarted;
      m_lastGesturePoint = at;
      break;
    case Qt::EndNativeGesture:
      m_gestureState = kGestureFinished;
      break;
    case Qt::ZoomNativeGesture:
      m_gesture = 2;
      m_gestureState = kGestureUpdated;
      // Qt reports a change, not a factor: 0.1 becomes 1.1.
      m_scale = 1.0 + gesture->value();
      break;
    case Qt::PanNativeGesture:
      m_gesture = 1;
      m_gestureState = kGestureUpdated;
      // Measured from the last gesture event, so a move from (100, 50) to (104, 47) gives (4, -3).
      // The last point is updated after the switch for this reason.
      m_panOffset = QPointF(at - m_lastGesturePoint);
      break;
    default:
      // Rotation, swipes and smart zoom are no navigation the trackers know.
      break;
    }
    m_gestureCenter = at;
    m_lastGesturePoint = at;
    break;
  }
  default:
    break;
  }
}

void CVyHitTestInfo::SetContinuousEvent(bool continuous, int heldButtons)
{
  m_continuous = continuous;
  m_held = continuous ? heldButtons : 0;
}

CVyHitTestInfoImpl::CVyHitTestInfoImpl(CVyDocument* document) : CVyHitTestInfo(document) {}
CVyHitTestInfoImpl::~CVyHitTestInfoImpl() = default;

void CVyHitTestInfoImpl::SetDragDropPayload(const DragDropPayload& payload, int action)
{
  m_payload = payload;
  m_hasPayload = true;
  m_action = action;
  m_completed = kDropNone;
}

void CVyHitTestInfoImpl::CompleteDragDrop(int action)
{
  // Decided before m_hasPayload is cleared. Without a payload the outcome is none, whatever action
  // is passed.
  m_completed = m_hasPayload ? action : kDropNone;
  m_payload = DragDropPayload();
  m_hasPayload = false;
  m_action = kDropNone;
}
