#pragma once

#include <QPoint>

#include "Ge/GePoint3d.h"
#include "cvydocument.h"

class CVyExpressionParser;
class QEvent;
class QWidget;

// What the application event filter and the modal loop of a waiting request need of the areas
// above start-up: the document's trackers, its input point manager, its drawing window and the
// command processor's marks. The defaults answer as a program without those areas: no trackers,
// no point, no view that takes a click, no interruptible command. Main thread only, except
// ActiveDocumentReference.
class CVyEventFilterHost
{
public:
  virtual ~CVyEventFilterHost();

  // Hands the event to the document's input point manager (its trackers).
  virtual void UpdateTrackers(CVyDocument* document, QEvent* event);
  // Whether the document has an input point manager at all.
  virtual bool HasInputPointManager(CVyDocument* document);
  // Switches off and on again that a tracker update may abort the running operation.
  virtual void AllowAbortOperation(CVyDocument* document, bool allow);
  // The snapped cursor point of the document's input point manager.
  virtual OdGePoint3d GetFinalPoint(CVyDocument* document);
  // Whether the input point manager asked to skip the current input point; clears the request.
  virtual bool TakeSkipCurrentInputPoint(CVyDocument* document);
  // The window a click must land in to give a point; the default is the document's window.
  virtual QWidget* GetDrawingWindow(CVyDocument* document);
  // Whether the document's active view takes a pick at this window position.
  virtual bool ActiveViewAcceptsPoint(CVyDocument* document, const QPoint& position);
  // The top of the document's stack of running-command marks is the interruptible one.
  virtual bool IsInterruptibleCommandRunning(CVyDocument* document);
  // The parser the document's waiting request reads typed input from, or null.
  virtual CVyExpressionParser* GetCurrentExpressionParser(CVyDocument* document);
  // Reports missing external references of the document's drawing, every time it is asked.
  virtual void CheckAndReportXrefFileNotFound(CVyDocument* document);
  // The active document with a new reference, taken under the document manager's lock; called
  // on worker threads. The default takes none.
  virtual CVyDocumentPtr ActiveDocumentReference();
  // Host variables TOUCHSCREENMODE and DEBUGMODE2.
  virtual bool IsTouchScreenMode();
  virtual int GetDebugMode2();

  // The installed host, else a host of the defaults.
  static CVyEventFilterHost& Get();
};

// Installs a host for the scope's life (the program for its run, a test for its case).
class CVyEventFilterHostScope
{
public:
  explicit CVyEventFilterHostScope(CVyEventFilterHost& host);
  ~CVyEventFilterHostScope();
  CVyEventFilterHostScope(const CVyEventFilterHostScope&) = delete;
  CVyEventFilterHostScope& operator=(const CVyEventFilterHostScope&) = delete;

private:
  CVyEventFilterHost* m_previous;
};
