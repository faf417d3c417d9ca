#pragma once

#include <vector>

#include <QObject>

class CVyDocument;
class CVyModalEventLoop;

// The application-wide event filter: routes the program's document events to the trackers of the
// document they name, runs the posted expressions one per event 1267, turns the main window's
// quit request into the exit command and hands the rest to the waiting input loop of the event's
// document. Installed on the application once the SDK is up; main thread only.
class CVyEventFilter : public QObject
{
  Q_OBJECT

public:
  CVyEventFilter();
  ~CVyEventFilter() override;

  bool eventFilter(QObject* watched, QEvent* event) override;
  // Runs the first posted expression and keeps one event 1267 on its way while more wait.
  void ProcessPosponedExpression(); // sic: the name callers know

  // The waiting input loops, bottom first; the loops push and remove themselves.
  void PushModalLoop(CVyModalEventLoop* loop);
  void RemoveModalLoop(CVyModalEventLoop* loop);
  const std::vector<CVyModalEventLoop*>& ModalLoops() const { return m_loops; }

  // The document among the open ones, or null when it is not open (any more).
  static CVyDocument* FindOpenDocument(CVyDocument* document);
  // The event's document for types of the program's range when it is still open, else null.
  static CVyDocument* EventDocument(QEvent* event);

private:
  bool modalStage(QObject* watched, QEvent* event, bool provisional);

  std::vector<CVyModalEventLoop*> m_loops;
};
