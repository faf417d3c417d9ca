#include "cvycustomevent.h"

#include <atomic>

#include <QCoreApplication>

namespace
{
// Close events alive: they may be made on any thread.
std::atomic<int> g_closeDocuments{0};
} // namespace

CVyCustomEvent::CVyCustomEvent(int type, CVyDocument* document, void* data)
  : QEvent(static_cast<QEvent::Type>(type)), m_document(document), m_data(data)
{
  if (type == kCloseDocument)
    ++g_closeDocuments;
}

// Out of line so that the class has one home for its type information across libraries.
CVyCustomEvent::~CVyCustomEvent()
{
  if (type() == kCloseDocument)
    --g_closeDocuments;
}

bool CVyCustomEvent::AnyCloseDocument() { return g_closeDocuments.load() != 0; }

void CVyCustomEvent::DeliverQueuedCloses()
{
  if (AnyCloseDocument() && QCoreApplication::instance())
    QCoreApplication::sendPostedEvents(nullptr, kCloseDocument);
}
