#pragma once

#include "corekernel_export.h"

class QEvent;

// Watches the user's input for a request to break a long operation (Escape). Exists between Init
// and Uninit; Get answers null outside.
class COREKERNEL_EXPORT CVyEventProcessor
{
public:
  static void Init();
  static void Uninit();
  static CVyEventProcessor* Get();

  // Whether the user asked to break since the last question; the request is consumed. Any thread.
  bool UserBreak();
  void SetUserBreak(bool requested);

  CVyEventProcessor(const CVyEventProcessor&) = delete;
  CVyEventProcessor& operator=(const CVyEventProcessor&) = delete;

private:
  CVyEventProcessor();
  ~CVyEventProcessor();
  struct Private;
  Private* d;
};

// Marks the dispatch of one event on the calling thread for its lifetime (a scope around
// QApplication::notify), so code reached from it can ask what is being handled.
class COREKERNEL_EXPORT CVyQtEventHelper
{
public:
  explicit CVyQtEventHelper(QEvent* event);
  ~CVyQtEventHelper();
  CVyQtEventHelper(const CVyQtEventHelper&) = delete;
  CVyQtEventHelper& operator=(const CVyQtEventHelper&) = delete;

private:
  QEvent* m_event;
};

// What the events in dispatch on the calling thread are.
class COREKERNEL_EXPORT CVyEventHelperInfo
{
public:
  static CVyEventHelperInfo* Get();

  // A paint event is being handled (nested dispatches count).
  bool IsPaintEvent() const;
  // A close-document event (1283) is being handled.
  bool IsCloseDocumentEvent() const;
  // Inside a call of an automation client; there is no automation server on this platform.
  bool IsInsideCOM() const;
  // The innermost event in dispatch, or null.
  QEvent* GetCurrentEvent() const;
};
