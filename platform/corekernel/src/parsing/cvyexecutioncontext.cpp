#include "cvyexecutioncontext.h"

#include <QCoreApplication>
#include <QWidget>

#include <vector>

#include "OdError.h"
#include "cvyaccessors.h"
#include "cvycustomevent.h"
#include "cvyexpressionparser.h"
#include "cvymainframe.h"
#include "cvysystemservices.h"

namespace
{
// A Resume that runs a context nested: the resumed context's loop, and the context that asked
// for it and gets control back when the loop ends.
struct ResumeFrame
{
  CVyExecutionContext* resumed;
  CVyExecutionContext* resumer;
  OdResBufPtr handedBack;
  bool handingBack;
};

// Deep enough for any real nesting; beyond it something resumes in a circle.
constexpr std::size_t kMaxResumeDepth = 32;

CVyExecutionContext* g_active = nullptr;
std::vector<ResumeFrame> g_frames;

OdResBufPtr noneResult() { return OdResBuf::newRb(OdResBuf::kRtNone); }

bool reports(const OdResBufPtr& rb) { return !rb.isNull() && rb->restype() != OdResBuf::kRtNone; }

// Restores the active context and the frames when a run ends, also by an exception.
class ActiveScope
{
public:
  ActiveScope(CVyExecutionContext* context) : m_previous(g_active) { g_active = context; }
  ~ActiveScope() { g_active = m_previous; }
  ActiveScope(const ActiveScope&) = delete;
  ActiveScope& operator=(const ActiveScope&) = delete;

private:
  CVyExecutionContext* m_previous;
};

void wakeWaitingInput(CVyExpressionParser* parser)
{
  QCoreApplication* app = QCoreApplication::instance();
  if (!app)
    return;
  CVyDocument* document = parser ? parser->GetVyDocument() : nullptr;
  QObject* receiver = app;
  if (CVySystemServices* hub = GetVySystemServices())
    if (CVyMainFrame* frame = hub->GetMainFrame())
      if (QWidget* widget = frame->GetVyWidget())
        receiver = widget;
  QCoreApplication::postEvent(receiver, new CVyCustomEvent(1264, document));
}
} // namespace

CVyExecutionContext::CVyExecutionContext(int type) : m_type(type)
{
  if (!g_active)
    g_active = this;
}

CVyExecutionContext::~CVyExecutionContext()
{
  if (g_active == this)
    g_active = m_parent;
  if (m_parent && m_parent->m_next == this)
    m_parent->m_next = nullptr;
  if (m_next && m_next->m_parent == this)
    m_next->m_parent = nullptr;
  for (ResumeFrame& frame : g_frames) {
    if (frame.resumed == this)
      frame.resumed = nullptr;
    if (frame.resumer == this)
      frame.resumer = nullptr;
  }
}

CVyExecutionContext* CVyExecutionContext::GetActiveVyExecutionContext() { return g_active; }

OdResBufPtr CVyExecutionContext::Start(CVyExecutionContext* parent, CVyExpressionParser* parser)
{
  if (m_started || parent == this || (parent && parent->m_next))
    throw OdError(eNotApplicable);
  m_started = true;
  m_suspended = false;
  m_parent = parent;
  if (parent)
    parent->m_next = this;

  struct Unlink
  {
    CVyExecutionContext* self;
    ~Unlink()
    {
      if (self->m_parent && self->m_parent->m_next == self)
        self->m_parent->m_next = nullptr;
      self->m_parent = nullptr;
      self->m_started = false;
    }
  } unlink{this};

  OdResBufPtr result = RunNested(parser);
  return result.isNull() ? noneResult() : result;
}

OdResBufPtr CVyExecutionContext::RunNested(CVyExpressionParser* parser)
{
  ActiveScope active(this);
  ++m_runDepth;
  struct Depth
  {
    int& depth;
    ~Depth() { --depth; }
  } depth{m_runDepth};
  return Run(parser);
}

OdResBufPtr CVyExecutionContext::Resume()
{
  // The context waits below for the running loop: hand control back to it.
  for (std::size_t i = g_frames.size(); i-- > 0;) {
    if (g_frames[i].resumer != this)
      continue;
    ResumeFrame& frame = g_frames[i];
    if (frame.resumed && !frame.handingBack)
      frame.handedBack = frame.resumed->m_output;
    for (std::size_t j = i; j < g_frames.size(); ++j)
      g_frames[j].handingBack = true;
    return noneResult();
  }
  if (g_active == this)
    return noneResult();
  if (m_suspended) {
    m_suspended = false;
    wakeWaitingInput(GetVyExpressionParser());
    return noneResult();
  }
  // Its own Run is further down the stack; it goes on when the work above it returns.
  if (m_runDepth > 0)
    return noneResult();
  CVyExpressionParser* parser = GetVyExpressionParser();
  if (!parser)
    return noneResult();
  if (g_frames.size() >= kMaxResumeDepth)
    throw OdError(eNotApplicable);

  g_frames.push_back(ResumeFrame{this, g_active, OdResBufPtr(), false});
  struct PopFrame
  {
    ~PopFrame() { g_frames.pop_back(); }
  } popFrame;
  OdResBufPtr result = RunNested(parser);
  OdResBufPtr handedBack = g_frames.back().handedBack;
  if (reports(handedBack))
    return handedBack;
  return result.isNull() ? noneResult() : result;
}

void CVyExecutionContext::Suspend() { m_suspended = true; }

bool CVyExecutionContext::IsHandingBack(const CVyExecutionContext* context)
{
  return !g_frames.empty() && g_frames.back().handingBack && g_frames.back().resumed == context;
}

bool CVyExecutionContext::IsAnyHandingBack() { return !g_frames.empty() && g_frames.back().handingBack; }

void CVyExecutionContext::CreateAllocator(void*, std::size_t) {}
