/*
 * Answers an event filter's questions about a document, mostly by passing them to the document's
 * input engine. Where there is no such engine, the answer is false, null or the base class's own,
 * and requests to change something do nothing. The interruptible state comes instead from the
 * document's stack of command marks, and the drawing window from its window object.
 */
#include "program/cvyprogrameventfilterhost.h"

#include <QEvent>

#include "documents/cvydocumentimpl.h"
#include "documents/cvydocumentmanagerfactory.h"
#include "mainwindow/cvydocumentwindowimpl.h"
#include "userinput/cvyuserioimpl.h"

namespace
{
// A missing document and a user input object of another class both give null, so callers have one
// case to test.
CVyUserIOImpl* engineOf(CVyDocument* document)
{
  return document ? dynamic_cast<CVyUserIOImpl*>(document->GetVyUserIO()) : nullptr;
}

// Wheel and native gesture events carry a position just as mouse events do, so they count here
// too.
bool isPointerEvent(QEvent::Type type)
{
  switch (type) {
  case QEvent::MouseButtonPress:
  case QEvent::MouseButtonRelease:
  case QEvent::MouseButtonDblClick:
  case QEvent::MouseMove:
  case QEvent::Wheel:
  case QEvent::NativeGesture:
    return true;
  default:
    return false;
  }
}
} // namespace

// The top mark belongs to the innermost command: with true pushed and then false, the answer is
// false until the second is popped. An empty stack means no.
bool CVyProgramEventFilterHost::IsInterruptibleCommandRunning(CVyDocument* document)
{
  auto* impl = dynamic_cast<CVyDocumentImpl*>(document);
  return impl && !impl->GetCommandInterruptStack().empty() && impl->GetCommandInterruptStack().top();
}

void CVyProgramEventFilterHost::UpdateTrackers(CVyDocument* document, QEvent* event)
{
  // An engine implies a document, so the document needs no test of its own further down. An event
  // the engine handles as its own goes no further.
  CVyUserIOImpl* engine = engineOf(document);
  if (!engine || !event || engine->HandleCustomEvent(event))
    return;
  // Pointer positions are read in the document's active view.
  if (isPointerEvent(event->type()))
    engine->InitializeHitTestInfo(document->GetActiveVyView(), event);
  // Comes after the hit test, so that the trackers work with the position of this event and not of
  // an earlier one.
  engine->UpdateTrackers(event);
}

bool CVyProgramEventFilterHost::HasInputPointManager(CVyDocument* document) { return engineOf(document) != nullptr; }

void CVyProgramEventFilterHost::AllowAbortOperation(CVyDocument* document, bool allow)
{
  if (CVyUserIOImpl* engine = engineOf(document))
    engine->SetIsAbortAllowed(allow);
}

OdGePoint3d CVyProgramEventFilterHost::GetFinalPoint(CVyDocument* document)
{
  CVyUserIOImpl* engine = engineOf(document);
  return engine ? engine->GetCursor().GetFinalPoint() : CVyEventFilterHost::GetFinalPoint(document);
}

// Reading the request also clears it: one request skips one point, and a second call gives false
// unless a new request was made.
bool CVyProgramEventFilterHost::TakeSkipCurrentInputPoint(CVyDocument* document)
{
  CVyUserIOImpl* engine = engineOf(document);
  if (!engine || !engine->IsSkipCurrentInputRequested())
    return false;
  engine->ResetSkipCurrentInput();
  return true;
}

// The drawing area of the document's window once its display is placed there, else the window.
QWidget* CVyProgramEventFilterHost::GetDrawingWindow(CVyDocument* document)
{
  QWidget* window = document ? document->GetVyDocumentWindow() : nullptr;
  // A null window or one of another class fails the cast and is returned as it is.
  if (auto* impl = dynamic_cast<CVyDocumentWindowImpl*>(window))
    if (QWidget* area = impl->GetOverallWindow())
      return area;
  return window;
}

// Without a view device pixels count as drawing units, so every position of the drawing area
// gives a point.
bool CVyProgramEventFilterHost::ActiveViewAcceptsPoint(CVyDocument* document, const QPoint&)
{
  return engineOf(document) != nullptr;
}

CVyExpressionParser* CVyProgramEventFilterHost::GetCurrentExpressionParser(CVyDocument* document)
{
  CVyUserIOImpl* engine = engineOf(document);
  return engine ? engine->GetParameterParser() : nullptr;
}

CVyDocumentPtr CVyProgramEventFilterHost::ActiveDocumentReference() { return VyActiveDocumentReference(); }
