#pragma once

#include "startup/cvyeventfilterhost.h"

// The application event filter's host of the program: the interruptible-command mark comes from
// the document's stack of running-command marks; the document's events reach its input engine,
// which is its input point manager: the events the manager knows (the end of a command, a
// changed ortho mode, a wait) it handles, every other one updates its trackers, and pointer
// events act through them as well. A waiting request reads typed input from the engine's
// parameter parser and takes a click anywhere in the document's drawing area; worker threads
// take the active document under the document manager's lock. The note editor keeps the
// defaults.
class CVyProgramEventFilterHost : public CVyEventFilterHost
{
public:
  bool IsInterruptibleCommandRunning(CVyDocument* document) override;
  void UpdateTrackers(CVyDocument* document, QEvent* event) override;
  bool HasInputPointManager(CVyDocument* document) override;
  void AllowAbortOperation(CVyDocument* document, bool allow) override;
  OdGePoint3d GetFinalPoint(CVyDocument* document) override;
  bool TakeSkipCurrentInputPoint(CVyDocument* document) override;
  QWidget* GetDrawingWindow(CVyDocument* document) override;
  bool ActiveViewAcceptsPoint(CVyDocument* document, const QPoint& position) override;
  CVyExpressionParser* GetCurrentExpressionParser(CVyDocument* document) override;
  CVyDocumentPtr ActiveDocumentReference() override;
};
