/*
 * Waits for one answer concerning a document: a picked point, a typed token or a modeless answer.
 * While it lives, the object is on the application filter's list and gets its document's events
 * from there. eventFilter turns a fitting event into a result buffer, keeps it through finish and
 * then ends the loop.
 */
#include "startup/cvymodaleventloop.h"

#include <cmath>

#include <QMouseEvent>
#include <QWidget>

#include "cvyaccessors.h"
#include "cvyexpressionparser.h"
#include "startup/cvyapplication.h"
#include "startup/cvyeventfilter.h"
#include "startup/cvyeventfilterhost.h"
#include "startup/vycustomevents.h"

namespace
{
// Bit 20 of DEBUGMODE2: synthesized mouse events count as touch.
constexpr int kTouchDebugBit = 0x100000;

OdResBufPtr resbuf(int type) { return OdResBuf::newRb(type); }

int roundHalfUp(double value) { return static_cast<int>(std::floor(value + 0.5)); }
} // namespace

CVyModalEventLoop::CVyModalEventLoop() : m_result(OdResBuf::newRb())
{
  if (CVyApplication* app = GetApp())
    app->GetVyEventFilter().PushModalLoop(this);
}

// Must leave the list here, or the filter would call a destroyed loop.
CVyModalEventLoop::~CVyModalEventLoop()
{
  if (CVyApplication* app = GetApp())
    app->GetVyEventFilter().RemoveModalLoop(this);
}

bool CVyModalEventLoop::isDrawingWindow(QObject* watched) const
{
  QWidget* window = CVyEventFilterHost::Get().GetDrawingWindow(m_document);
  // The display may put widgets of its own into the drawing window; a click there is in it.
  auto* widget = qobject_cast<QWidget*>(watched);
  return window && widget && (widget == window || window->isAncestorOf(widget));
}

void CVyModalEventLoop::finish(const OdResBufPtr& result)
{
  m_result = result;
  m_finished = true;
}

void CVyModalEventLoop::takeFinalPoint()
{
  OdResBufPtr point = resbuf(OdResBuf::kRt3dPoint);
  point->setPoint3d(CVyEventFilterHost::Get().GetFinalPoint(m_document));
  finish(point);
}

bool CVyModalEventLoop::eventFilter(QObject* watched, QEvent* event)
{
  // Once there is an answer, further events pass by, so a later click cannot overwrite the result
  // before the loop has ended.
  if (m_finished || !m_document)
    return QObject::eventFilter(watched, event);
  CVyEventFilterHost& host = CVyEventFilterHost::Get();
  const int type = event->type();
  bool consume = false;

  const bool debugTouch = (host.GetDebugMode2() & kTouchDebugBit) != 0;
  bool touch = host.IsTouchScreenMode();
  if (type == QEvent::MouseButtonRelease || type == QEvent::MouseButtonPress) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    // This can only turn touch on; a touch screen setting stays in force whatever the event's
    // source.
    if (debugTouch && mouse->source() != Qt::MouseEventNotSynthesized)
      touch = true;
    if (mouse->button() == Qt::LeftButton && isDrawingWindow(watched)) {
      if (type == QEvent::MouseButtonRelease) {
        // With m_pickOnPress a mouse picks on the press, but touch waits for the release.
        // m_pickOnRelease picks on the release in both cases.
        if ((touch && m_pickOnPress) || m_pickOnRelease) {
          // The trackers see the event before the final point is read, so the point can take this
          // click into account.
          host.UpdateTrackers(m_document, event);
          takeFinalPoint();
        }
      } else if (!touch && m_pickOnPress) {
        const QPoint position(roundHalfUp(mouse->localPos().x()), roundHalfUp(mouse->localPos().y()));
        // A press the view does not accept leaves the loop waiting.
        if (host.ActiveViewAcceptsPoint(m_document, position)) {
          host.UpdateTrackers(m_document, event);
          takeFinalPoint();
        }
      }
    }
  } else if (type == VyCustomEvents::TypedInput) {
    CVyExpressionParser* parser = host.GetCurrentExpressionParser(m_document);
    OdResBufPtr token;
    // m_finished is tested before GetToken, so the tokens after the answer stay with the parser
    // for the next request.
    while (parser && !m_finished && parser->GetToken(token)) {
      OdResBufPtr answer;
      parser->ProcessToken(token, answer);
      // A token the parser turns into nothing keeps the request waiting.
      if (!answer.isNull() && answer->restype() != RTNONE)
        finish(answer);
    }
  } else if (type == VyCustomEvents::ModelessAnswer) {
    if (host.IsInterruptibleCommandRunning(m_document)) {
      finish(resbuf(RTMODELESS));
      // The only answer whose event goes no further.
      consume = true;
    }
  }

  if (!m_finished)
    return QObject::eventFilter(watched, event);
  // Applies to every kind of answer and must come before exit, so that the waiting code finds the
  // replaced result.
  if (host.TakeSkipCurrentInputPoint(m_document))
    m_result = resbuf(RTNONE);
  exit(0);
  // A click that ended the request still reaches the drawing window.
  return consume ? true : QObject::eventFilter(watched, event);
}
