/*
 * Runs the nested event loop in which an input request waits for its answer, and supplies default
 * behaviour for the host around it. RunModalWait puts a WaitFilter on the application; the filter
 * turns a mouse event, parser input or an interruption into a result buffer and ends the loop. Get
 * returns the host that a CVyUserIOHostScope has installed, or a shared fallback.
 */
#include "userinput/cvyuseriohost.h"
#include <atomic>

#include "cvylogging.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

#include "cvyaccessors.h"
#include "cvycustomevent.h"
#include "cvydocument.h"
#include "cvydocumentmanager.h"
#include "cvyexecutioncontext.h"
#include "cvyexpressionparser.h"
#include "cvysystemservices.h"
#include "userinput/cvyuserioimpl.h"

namespace
{
CVyUserIOHost* s_host = nullptr;

OdResBufPtr answerOf(int type) { return OdResBuf::newRb(type); }

// The filter of one wait: decides which event answers the waiting request.
class WaitFilter : public QObject
{
public:
  WaitFilter(CVyUserIOImpl* engine, bool clickAnswers, bool releaseAnswers, QEventLoop* loop)
    : m_engine(engine), m_click(clickAnswers), m_release(releaseAnswers), m_loop(loop)
  {}

  OdResBufPtr answer;

  void finish(const OdResBufPtr& result)
  {
    // The first answer wins: later calls, such as a quit arriving after a click, change nothing.
    if (answer.get())
      return;
    answer = result;
    // A pending skip replaces whatever answer came in with kNone, and is reset here so that it
    // affects one wait only.
    if (m_engine->IsSkipCurrentInputRequested()) {
      m_engine->ResetSkipCurrentInput();
      answer = answerOf(CVyUserIOImpl::kNone);
    }
    m_loop->exit(0);
  }

  bool eventFilter(QObject* watched, QEvent* event) override
  {
    if (answer.get())
      return false;
    CVyDocument* document = m_engine->GetVyDocumentImpl();
    switch (static_cast<int>(event->type())) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() != Qt::LeftButton || !inDocumentWindow(watched))
        return false;
      const bool touch = CVyUserIOHost::Get().IsTouchMode();
      const bool press = event->type() == QEvent::MouseButtonPress;
      // With clickAnswers alone, a mouse answers on press, but in touch mode the press is passed
      // over and the release answers. With releaseAnswers, a release answers in either mode.
      const bool answers = press ? (m_click && !touch) : (m_release || (m_click && touch));
      if (!answers)
        return false;
      // The hit test and trackers must take in this event before the cursor is read, or the answer
      // would be the point of an earlier one.
      m_engine->InitializeHitTestInfo(document ? document->GetActiveVyView() : nullptr, event);
      m_engine->UpdateTrackers(event);
      OdResBufPtr point = answerOf(5009);
      point->setPoint3d(m_engine->GetCursor().GetFinalPoint());
      finish(point);
      return true;
    }
    case 1264: {
      auto* custom = static_cast<CVyCustomEvent*>(event);
      // An event that names no document is accepted by whichever wait sees it.
      if (custom->GetDocument() && custom->GetDocument() != document)
        return false;
      if (CVyExpressionParser* parser = m_engine->GetParameterParser()) {
        OdResBufPtr token;
        while (parser->GetToken(token)) {
          OdResBufPtr result;
          parser->ProcessToken(token, result);
          // Tokens giving no result or kNone are used up and the wait goes on. The loop stops at
          // the first real answer, so tokens not yet read are left in the parser.
          if (result.get() && result->restype() != CVyUserIOImpl::kNone) {
            finish(result);
            break;
          }
        }
      }
      return true;
    }
    case 1309:
      if (CVyUserIOHost::Get().IsInterruptible(document)) {
        finish(answerOf(CVyUserIOImpl::kModeless));
        return true;
      }
      return false;
    default:
      return false;
    }
  }

private:
  // The filter sits on the application and sees events for all its objects, so clicks on toolbars
  // or other windows must be told apart from those in the document window or its child widgets.
  bool inDocumentWindow(QObject* watched) const
  {
    CVyDocument* document = m_engine->GetVyDocumentImpl();
    QWidget* window = document ? document->GetVyDocumentWindow() : nullptr;
    auto* widget = qobject_cast<QWidget*>(watched);
    return window && widget && (widget == window || window->isAncestorOf(widget));
  }

  CVyUserIOImpl* m_engine;
  bool m_click;
  bool m_release;
  QEventLoop* m_loop;
};
} // namespace

CVyUserIOHost::CVyUserIOHost() = default;

CVyUserIOHost::~CVyUserIOHost() = default;

CVyUserIOHost& CVyUserIOHost::Get()
{
  // Asked many times a request: the installed host without the fallback's guard.
  if (s_host)
    return *s_host;
  static CVyUserIOHost fallback;
  if (!s_host) {
    // Once per run, as the services' note of a seam left empty.
    static std::atomic<bool> noted{false};
    if (!noted.exchange(true))
      vyLog(QStringLiteral("no host installed for CVyUserIOHost"));
  }
  return s_host ? *s_host : fallback;
}

bool CVyUserIOHost::IsApplicationExiting()
{
  CVySystemServices* hub = GetVySystemServices();
  return hub && hub->IsApplicationExiting();
}

CVyDocument* CVyUserIOHost::GetActiveDocument()
{
  CVySystemServices* hub = GetVySystemServices();
  CVyDocumentManager* manager = hub ? hub->GetVyDocumentManager() : nullptr;
  return manager ? manager->GetActiveDocument() : nullptr;
}

// The active context's parser comes first, then the static one, each only if it belongs to the
// given document; otherwise the result is null.
CVyExpressionParser* CVyUserIOHost::GetParameterParser(CVyDocument* document)
{
  CVyExecutionContext* context = CVyExecutionContext::GetActiveVyExecutionContext();
  CVyExpressionParser* parser = context ? context->GetVyExpressionParser() : nullptr;
  if (parser && parser->GetVyDocument() == document)
    return parser;
  parser = CVyExpressionParser::GetStaticExpressionParser();
  return parser && parser->GetVyDocument() == document ? parser : nullptr;
}

bool CVyUserIOHost::IsInterruptible(CVyDocument*) { return false; }

bool CVyUserIOHost::IsTouchMode() { return false; }

OdResBufPtr CVyUserIOHost::RunModalWait(CVyUserIOImpl* engine, bool clickAnswers, bool releaseAnswers)
{
  QCoreApplication* app = QCoreApplication::instance();
  if (!app)
    return answerOf(CVyUserIOImpl::kCancel);
  QEventLoop loop;
  WaitFilter filter(engine, clickAnswers, releaseAnswers, &loop);
  // Quitting the application cancels the wait, so the command can unwind.
  QMetaObject::Connection quit = QObject::connect(
    app, &QCoreApplication::aboutToQuit, [&filter] { filter.finish(answerOf(CVyUserIOImpl::kCancel)); });
  app->installEventFilter(&filter);
  loop.exec();
  // The filter, the loop and the quit handler's reference to the filter all live in this stack
  // frame, so both hooks must be undone before returning.
  app->removeEventFilter(&filter);
  QObject::disconnect(quit);
  // A loop that ended without an answer counts as a cancel.
  return filter.answer.get() ? filter.answer : answerOf(CVyUserIOImpl::kCancel);
}

CVyDocument* CVyUserIOHost::SwitchCommandWindow(CVyDocument*) { return nullptr; }

void CVyUserIOHost::RecordHistoryArgument(CVyDocument*, const OdResBufPtr&) {}

bool CVyUserIOHost::HasLiteralInput(CVyDocument*) { return false; }

void CVyUserIOHost::OnWaitEnded(CVyDocument*, int) {}

void CVyUserIOHost::OnAnswerRefused(CVyUserIOImpl*, const CVyString&) {}

void CVyUserIOHost::OnGetPointEnded(CVyDocument*, int, const OdGePoint3d&) {}

// Scopes nest: each puts back the host it found, so they must end in reverse order. The host is
// not owned and has to outlive its scope.
CVyUserIOHostScope::CVyUserIOHostScope(CVyUserIOHost* host) : m_previous(s_host) { s_host = host; }

CVyUserIOHostScope::~CVyUserIOHostScope() { s_host = m_previous; }
