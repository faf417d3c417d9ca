#pragma once

#include <QPoint>
#include <QPointF>
#include <QString>

#include <vector>

#include "DbObjectId.h"
#include "Ge/GePoint3d.h"
#include "renderbase_export.h"

class CVyDocument;
class CVyView;
class OdDbDatabase;
class QEvent;

// The cursor of the input point manager: where the pointer is on the device, the world point
// under it on the working plane, and the final point after snapping.
class RENDERBASE_EXPORT CVyCursor
{
public:
  QPoint GetDevicePoint() const { return m_device; }
  void SetDevicePoint(const QPoint& point) { m_device = point; }
  // The unsnapped world point under the pointer.
  OdGePoint3d GetRawPoint() const { return m_raw; }
  void SetRawPoint(const OdGePoint3d& point) { m_raw = point; }
  // The point a pick answers: the raw point snapped by the current input's switches.
  OdGePoint3d GetFinalPoint() const { return m_final; }
  void SetFinalPoint(const OdGePoint3d& point) { m_final = point; }

private:
  QPoint m_device;
  OdGePoint3d m_raw;
  OdGePoint3d m_final;
};

// What the current input event is: pointer, buttons, wheel, gestures, keys. Filled by the input
// point manager from each event it is given.
class RENDERBASE_EXPORT CVyHitTestInfo
{
public:
  enum GestureState
  {
    kGestureNone = 0,
    kGestureStarted = 1,
    kGestureUpdated = 2,
    kGestureFinished = 3,
  };

  explicit CVyHitTestInfo(CVyDocument* document = nullptr);
  virtual ~CVyHitTestInfo();

  CVyDocument* GetVyDocument() const { return m_document; }
  void SetVyDocument(CVyDocument* document) { m_document = document; }
  CVyView* GetVyView() const { return m_view; }
  // The view is going away: the information no longer names it.
  void ClearVyView() { m_view = nullptr; }
  CVyCursor& GetCursor() { return m_cursor; }
  const CVyCursor& GetCursor() const { return m_cursor; }
  QPoint GetCursorPosition() const { return m_cursor.GetDevicePoint(); }

  bool IsWheelEvent() const { return m_wheel; }
  // 120 per notch, positive away from the user.
  int GetWheelDelta() const { return m_wheelDelta; }

  bool IsGestureEvent() const { return m_gesture != 0; }
  bool IsPanGesture() const { return m_gesture == 1; }
  bool IsZoomGesture() const { return m_gesture == 2; }
  int GetGestureState() const { return m_gestureState; }
  QPointF GetPanOffset() const { return m_panOffset; }
  // 1.0 means no change.
  double GetScale() const { return m_scale; }
  QPoint GetGestureCenter() const { return m_gestureCenter; }

  bool IsLeftButtonPressed() const { return m_pressed & 1; }
  bool IsMiddleButtonPressed() const { return m_pressed & 4; }
  bool IsRightButtonPressed() const { return m_pressed & 2; }
  bool IsLeftButtonReleased() const { return m_released & 1; }
  bool IsMiddleButtonReleased() const { return m_released & 4; }
  bool IsRightButtonReleased() const { return m_released & 2; }
  bool IsLeftDoubleClick() const { return m_double & 1; }
  bool IsMiddleDoubleClick() const { return m_double & 4; }
  // A middle press made as Shift with the right button (for devices without a middle button).
  bool IsAlternateMiddlePress() const { return m_alternateMiddle; }

  bool IsEscapePressed() const { return m_escape; }
  bool IsShiftPressed() const { return m_shift; }
  bool IsCtrlPressed() const { return m_ctrl; }
  int GetKey() const { return m_key; }
  QString GetText() const { return m_text; }

  // The repeating event sent while a button stays down.
  bool IsContinuousEvent() const { return m_continuous; }
  bool IsLeftButtonHeld() const { return m_held & 1; }
  bool IsRightButtonHeld() const { return m_held & 2; }

  // Either suppresses the mouse hook and the grip and selection handling.
  bool IsMouseHookSuppressed() const { return m_hookSuppressed; }
  void SetMouseHookSuppressed(bool suppressed) { m_hookSuppressed = suppressed; }
  bool IsSelectionSuppressed() const { return m_selectionSuppressed; }
  void SetSelectionSuppressed(bool suppressed) { m_selectionSuppressed = suppressed; }
  // True while the cursor is switched off (count above 0): no main selection.
  bool IsCursorInactive() const { return m_cursorDisabled > 0; }
  int GetCursorDisableCount() const { return m_cursorDisabled; }
  void DisableCursor() { ++m_cursorDisabled; }
  // Never below 0.
  void EnableCursor();

  // The event the information was made from; valid only while it is handled.
  QEvent* GetPointerEvent() const { return m_event; }
  bool GetSkipKeyboard() const { return m_skipKeyboard; }
  void SetSkipKeyboard(bool skip) { m_skipKeyboard = skip; }

  // Reads the event: a mouse event sets the pointer and buttons, a wheel event the delta, a key
  // event the key and modifiers, a native gesture its kind, state, offset and scale. Other
  // events only clear the per-event state. A continuous event keeps the held buttons.
  virtual void Initialize(CVyView* view, QEvent* event);
  void SetContinuousEvent(bool continuous, int heldButtons);

protected:
  void ClearEventState();

private:
  CVyDocument* m_document;
  CVyView* m_view = nullptr;
  QEvent* m_event = nullptr;
  CVyCursor m_cursor;
  bool m_wheel = false;
  int m_wheelDelta = 0;
  int m_gesture = 0;
  int m_gestureState = kGestureNone;
  QPointF m_panOffset;
  double m_scale = 1.0;
  QPoint m_gestureCenter;
  QPoint m_lastGesturePoint;
  int m_pressed = 0;
  int m_released = 0;
  int m_double = 0;
  bool m_alternateMiddle = false;
  bool m_escape = false;
  bool m_shift = false;
  bool m_ctrl = false;
  int m_key = 0;
  QString m_text;
  bool m_continuous = false;
  int m_held = 0;
  bool m_hookSuppressed = false;
  bool m_selectionSuppressed = false;
  int m_cursorDisabled = 0;
  bool m_skipKeyboard = false;
};

// The hit-test information with the payload of a drag over the drawing window.
class RENDERBASE_EXPORT CVyHitTestInfoImpl : public CVyHitTestInfo
{
public:
  enum DropAction
  {
    kDropNone = 0,
    kDropCopy = 1,
    kDropMove = 2,
  };
  struct DragDropPayload
  {
    OdDbDatabase* sourceDatabase = nullptr;
    std::vector<OdDbObjectId> ids;
    QString fileName;
    OdGePoint3d basePoint;
  };

  explicit CVyHitTestInfoImpl(CVyDocument* document = nullptr);
  ~CVyHitTestInfoImpl() override;

  bool HasDragDropPayload() const { return m_hasPayload; }
  const DragDropPayload& GetDragDropPayload() const { return m_payload; }
  void SetDragDropPayload(const DragDropPayload& payload, int action);
  int GetDragDropAction() const { return m_action; }
  // Ends the drag with the action taken; the payload is dropped.
  void CompleteDragDrop(int action);
  int GetCompletedDragDropAction() const { return m_completed; }
  // Keys are not for the command line now (a drag or an in-place edit in the drawing has them).
  bool GetSkipKeyboardInput() const { return m_skipKeyboardInput; }
  void SetSkipKeyboardInput(bool skip) { m_skipKeyboardInput = skip; }

private:
  bool m_skipKeyboardInput = false;
  DragDropPayload m_payload;
  bool m_hasPayload = false;
  int m_action = kDropNone;
  int m_completed = kDropNone;
};
