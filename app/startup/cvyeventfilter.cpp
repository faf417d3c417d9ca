/*
 * Takes the program's own events to the document they concern, and then lets a waiting modal loop
 * have what is left. eventFilter sorts events by type: some end there, while the others go on to
 * modalStage, which picks a loop by document. Loops put themselves on the list through
 * PushModalLoop and take themselves off through RemoveModalLoop. Posted expressions are run from
 * here as well, one for each event.
 */
#include "startup/cvyeventfilter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include "cvyaccessors.h"
#include "cvyrendertrace.h"
#include "cvycustomevent.h"
#include "cvydocumentmanager.h"
#include "cvymainframe.h"
#include "cvysystemservices.h"
#include "startup/cvyapplication.h"
#include "startup/cvyeventfilterhost.h"
#include "startup/cvymodaleventloop.h"
#include "startup/vycustomevents.h"

namespace
{
using namespace VyCustomEvents;

// Types whose event is shown to the document's trackers. eventFilter consumes them all except
// TypedInput, which must still reach the modal loop that reads the tokens.
bool isDocumentDispatch(int type)
{
  switch (type) {
  case TrackersChanged:
  case DocumentEvent1260:
  case DocumentEvent1261:
  case DocumentEvent1262:
  case DocumentEvent1263:
  case TypedInput:
  case InputRequestStarted:
  case InputRequestEnded:
  case DocumentEvent1270:
  case DocumentEvent1291:
  case CommandEnded:
  case CommandCancelled:
  case DocumentEvent1306:
    return true;
  default:
    return false;
  }
}

// Both ends belong to the range.
bool inDocumentRange(int type) { return type >= FirstDocumentRange && type <= LastDocumentRange; }

// Halves go up, as a pixel position is read.
int roundHalfUp(double value) { return static_cast<int>(std::floor(value + 0.5)); }
} // namespace

CVyEventFilter::CVyEventFilter() = default;
CVyEventFilter::~CVyEventFilter() = default;

// A document pointer carried by an event may be stale by the time the event is delivered, so it is
// used only if the manager's iterator still finds it. Null comes back for a null document and when
// the services, the manager or the iterator are missing.
CVyDocument* CVyEventFilter::FindOpenDocument(CVyDocument* document)
{
  CVySystemServices* hub = GetVySystemServices();
  CVyDocumentManager* manager = hub ? hub->GetVyDocumentManager() : nullptr;
  if (!document || !manager)
    return nullptr;
  CVyDocumentIteratorPtr it = manager->NewIterator();
  if (it.isNull())
    return nullptr;
  it->Seek(document);
  return it->Done() ? nullptr : it->Document();
}

CVyDocument* CVyEventFilter::EventDocument(QEvent* event)
{
  if (!event || !inDocumentRange(event->type()))
    return nullptr;
  // Only the program's own events of that range carry a document.
  auto* custom = dynamic_cast<CVyCustomEvent*>(event);
  return custom ? FindOpenDocument(custom->GetDocument()) : nullptr;
}

void CVyEventFilter::PushModalLoop(CVyModalEventLoop* loop) { m_loops.push_back(loop); }

void CVyEventFilter::RemoveModalLoop(CVyModalEventLoop* loop)
{
  // Loops need not leave in the order they came, and one that is not on the list is ignored.
  auto it = std::find(m_loops.begin(), m_loops.end(), loop);
  if (it != m_loops.end())
    m_loops.erase(it);
}

bool CVyEventFilter::eventFilter(QObject* watched, QEvent* event)
{
  const int type = event->type();
  // The press that closes a popup must not land on the widget under it as well.
  if (type == QEvent::MouseButtonPress) {
    if (QWidget* popup = QApplication::activePopupWidget())
      popup->setAttribute(Qt::WA_NoMouseReplay);
  }

  CVyEventFilterHost& host = CVyEventFilterHost::Get();
  bool provisional = false;
  if (isDocumentDispatch(type)) {
    CVyDocument* document = EventDocument(event);
    if (type == TrackersChanged && VyRenderTraceOn())
      std::fprintf(stderr, "noru: trackers changed event for document %d\n",
                   document && document->IsValid() ? static_cast<int>(document->GetVyNumber()) : -1);
    if (document && document->IsValid())
      host.UpdateTrackers(document, event);
    // Consumed even when no valid document was found, so neither widgets nor modal loops get these
    // types.
    if (type != TypedInput)
      return true;
    // The answer modalStage falls back on when loops exist but none fits: typed input is then
    // swallowed, other events pass.
    provisional = true;
  } else if (type == RunPostedExpression) {
    ProcessPosponedExpression();
    return true;
  } else if (type == TrackerMousePosition) {
    CVyDocument* active = ACTIVE_DOCUMENT();
    auto* custom = dynamic_cast<CVyCustomEvent*>(event);
    // Read as two doubles in a row, x then y, so whoever sends this event must supply both.
    const double* xy = custom ? static_cast<const double*>(custom->GetData()) : nullptr;
    if (active && xy && host.HasInputPointManager(active)) {
      // The position is rounded to whole pixels: 10.5 becomes 11 and -2.5 becomes -2. The event
      // lives on the stack, so it is valid only during the call below.
      QMouseEvent move(QEvent::MouseMove, QPointF(roundHalfUp(xy[0]), roundHalfUp(xy[1])), Qt::NoButton,
                       Qt::NoButton, Qt::NoModifier);
      // Aborting is switched off just for this made-up move and switched on again right after it.
      host.AllowAbortOperation(active, false);
      host.UpdateTrackers(active, &move);
      host.AllowAbortOperation(active, true);
    }
  } else if (type == QuitRequest) {
    if (CVySystemServices* hub = GetVySystemServices()) {
      CVySystemServices::CVyExpressionParserData data;
      hub->SendStringToExecute(&data, RTCAN, RTCAN, OdResBuf::kRtString, L"_EXIT", RTNONE);
    }
    return true;
  } else if (type == ReportMissingXrefs) {
    if (CVyDocument* active = ACTIVE_DOCUMENT())
      host.CheckAndReportXrefFileNotFound(active);
  }
  return modalStage(watched, event, provisional);
}

// Gives the event to one loop at most. Without any loop the base class decides; with loops but no
// match the caller's provisional answer is returned.
bool CVyEventFilter::modalStage(QObject* watched, QEvent* event, bool provisional)
{
  if (m_loops.empty())
    return QObject::eventFilter(watched, event);
  // The active document is only the default; an open document named by the event itself takes
  // precedence.
  CVyDocument* document = ACTIVE_DOCUMENT();
  if (CVyDocument* named = EventDocument(event))
    document = named;
  if (!document)
    return provisional;
  // Newest first, so a nested loop is served before an outer one of the same document. With loops
  // for documents 1, 2 and 1, an event for document 1 reaches the third.
  for (auto it = m_loops.rbegin(); it != m_loops.rend(); ++it) {
    if ((*it)->GetDocument() == document)
      return (*it)->eventFilter(watched, event);
  }
  return provisional;
}

void CVyEventFilter::ProcessPosponedExpression()
{
  CVyApplication* app = GetApp();
  CVySystemServices* hub = GetVySystemServices();
  if (!app)
    return;
  CVyPostedExpr entry;
  const bool taken = app->GetPostedExpr(entry);
  if (taken && !entry.chain.isNull() && hub) {
    entry.data.hiddenCommandAllowed = true;
    hub->SendStringToExecute(&entry.data, entry.chain);
  }
  // Counted after the expression was sent, so entries posted while it ran are included.
  if (app->GetPostedExprCount() == 0)
    return;
  CVyMainFrame* frame = hub ? hub->GetMainFrame() : nullptr;
  // Posting instead of looping lets other events run between two expressions. The queue takes
  // ownership of the event, which therefore has to come from new.
  if (QWidget* widget = frame ? frame->GetVyWidget() : nullptr)
    QCoreApplication::postEvent(widget, new CVyCustomEvent(RunPostedExpression));
}
