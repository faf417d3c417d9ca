#pragma once

#include <QEvent>

#include "corekernel_export.h"

class CVyDocument;

// The program's own events (types 1257 upward, e.g. 1278 open files, 1283 close a document): a
// QEvent that carries the document it concerns and a second pointer whose owner the type fixes.
class COREKERNEL_EXPORT CVyCustomEvent : public QEvent
{
public:
  CVyCustomEvent(int type, CVyDocument* document = nullptr, void* data = nullptr);
  ~CVyCustomEvent() override;
  // Not copied: the closes alive are counted as they are made and let go.
  CVyCustomEvent(const CVyCustomEvent&) = delete;
  CVyCustomEvent& operator=(const CVyCustomEvent&) = delete;

  // The type of a close-document event: fixed, outside modules post it by value.
  static constexpr int kCloseDocument = 1283;
  // Whether a close-document event exists, posted or not. A close is only ever one of these (the
  // main window acts on no other), so while there is none no close waits in the event queue.
  static bool AnyCloseDocument();
  // Delivers the queued closes now, for callers that run outside the event loop: the queue is
  // looked through only while a close exists.
  static void DeliverQueuedCloses();

  CVyDocument* GetDocument() const { return m_document; }
  void* GetData() const { return m_data; }
  void SetDocument(CVyDocument* document) { m_document = document; }
  void SetData(void* data) { m_data = data; }

private:
  CVyDocument* m_document;
  void* m_data;
};
