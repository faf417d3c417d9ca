#include "userinput/cvyuserioimpl.h"

#include "cvyactionmacro.h"

#include <QCoreApplication>
#include <QEvent>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <new>
#include <optional>

#include "Ge/GeTol.h"
#include "cvyaccessors.h"
#include "cvycustomevent.h"
#include "cvycustomosnapmanager.h"
#include "DbHostAppServices.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvyexecutioncontext.h"
#include "cvyexpressionparser.h"
#include "cvyscriptparserhelper.h"
#include "cvysystemservices.h"
#include "cvytracker.h"
#include "cvyunitsformatter.h"
#include "cvyusertrackers.h"
#include "cvyview.h"
#include "cvydynamicinputtracker.h"
#include "userinput/cvygetpointmodifier.h"
#include "userinput/cvyqpxdraggentracker.h"
#include "userinput/cvyuseriohost.h"

namespace
{
QString tr(const char* text) { return QCoreApplication::translate("CVyUserIOImpl", text); }

CVyDatabase* databaseOf(CVyDocument* document) { return document ? document->GetVyDatabase() : nullptr; }
} // namespace

CVyUserIOImpl::CVyUserIOImpl(CVyDocument* document) : CVyInputPointManagerImpl(document), m_document(document)
{
  BeginInput();
  if (CVyUserIOContext* base = GetCurrentUserIOContext())
    base->SetDefaultTrackers(kInputBase);
}

// The document is going away: its parsers are not touched any more, the contexts just close.
CVyUserIOImpl::~CVyUserIOImpl()
{
  while (!m_contexts.empty()) {
    m_contexts.back()->FinalRelease();
    m_contexts.pop_back();
  }
}

void CVyUserIOImpl::SetDocument(CVyDocument* document)
{
  m_document = document;
  SetVyDocument(document);
}

void CVyUserIOImpl::Write(const CVyString& text)
{
  if (CVySystemServices* hub = GetVySystemServices())
    hub->WriteLine(text, m_document, false);
}

void CVyUserIOImpl::writePrompt(const CVyString& text)
{
  if (CVySystemServices* hub = GetVySystemServices())
    hub->Write(text, m_document);
}

int CVyUserIOImpl::GetUserInput(CVyString& text) const
{
  text = m_userInput;
  return kNormal;
}

void CVyUserIOImpl::Initget(int flags, const std::vector<CVyInitgetKeyword>& keywords)
{
  m_pendingInitget = std::make_unique<InitgetData>();
  m_pendingInitget->flags = flags;
  m_pendingInitget->keywords = keywords;
  std::vector<CVyString> global, local;
  for (const CVyInitgetKeyword& keyword : keywords) {
    global.push_back(keyword.global);
    local.push_back(keyword.local);
  }
  m_pendingInitget->resolver.SetKeywords(global, local);
  m_promptExplanation = CVyString();
}

void CVyUserIOImpl::Initget(const InitgetData& prepared)
{
  // Emptied in place: the buffers keep their room for the next prompt.
  m_currentPrompt.str().clear();
  // A spare is taken as it is: every field is overwritten right after.
  if (!m_pendingInitget)
    m_pendingInitget = m_spareInitget ? std::move(m_spareInitget) : std::make_unique<InitgetData>();
  *m_pendingInitget = prepared;
  m_promptExplanation.str().clear();
}

int CVyUserIOImpl::InitgetFlags() const
{
  CVyUserIOContext* context = GetCurrentUserIOContext();
  return context && context->GetInitgetData() ? context->GetInitgetData()->flags : 0;
}

// ---- Contexts ----

std::unique_ptr<CVyUserIOContext> CVyUserIOImpl::newContext()
{
  if (m_spareContexts.empty())
    return std::make_unique<CVyUserIOContext>(m_document);
  std::unique_ptr<CVyUserIOContext> context = std::move(m_spareContexts.back());
  m_spareContexts.pop_back();
  if (!m_spareInitget)
    m_spareInitget = context->TakeInitgetData();
  // Only this engine makes its contexts, all of this one class: destroyed and made again in the
  // same storage, the context is in every respect a new one.
  CVyUserIOContext* storage = context.get();
  storage->~CVyUserIOContext();
  new (storage) CVyUserIOContext(m_document);
  return context;
}

std::unique_ptr<InitgetData> CVyUserIOImpl::newInitget()
{
  if (!m_spareInitget)
    return std::make_unique<InitgetData>();
  *m_spareInitget = InitgetData();
  return std::move(m_spareInitget);
}

void CVyUserIOImpl::BeginInput()
{
  CVyUserIOContext* previous = GetCurrentUserIOContext();
  m_contexts.push_back(newContext());
  CVyUserIOContext* context = m_contexts.back().get();
  context->SetExecutionContext(CVyExecutionContext::GetActiveVyExecutionContext());
  context->ClearOneShotOsnaps();
  context->SetInitgetData(m_pendingInitget ? std::move(m_pendingInitget) : newInitget());
  if (previous)
    SetIsAbortAllowed(false);
  if (CVyDatabase* database = databaseOf(m_document)) {
    CVySystemServices* hub = GetVySystemServices();
    if (OdDbHostAppServices* services = hub ? hub->GetHostAppServices() : nullptr) {
      OdUInt16 osmode = static_cast<OdUInt16>(services->getOSMODE());
      if (const CVyCustomOsnapManager* custom = GetVyCustomOsnapManager())
        if (custom->anyActive())
          osmode |= 0x8000;
      SetCurrentOSMODE(osmode);
    }
    OdGePoint3d primary;
    if (!previous || !previous->GetSavedPoint(primary))
      primary = database->getLASTPOINT();
    SetPrimaryPoint(primary, false);
  }
}

void CVyUserIOImpl::EndInput()
{
  if (CVyExpressionParser* parser = GetParameterParser())
    parser->PopEmptyParsers();
  OdGePoint3d primary;
  const bool hadPrimary = GetPrimaryPoint(primary);
  // The prompt's buffer becomes the last prompt's, and the last one's takes the next prompt:
  // nothing is copied. (A move hands the buffers over in line; a swap is a call.)
  if (!m_currentPrompt.isEmpty())
    m_lastPrompt.str() = std::move(m_currentPrompt.str());
  m_currentPrompt.str().clear();
  if (m_contexts.empty())
    return;
  m_contexts.back()->FinalRelease();
  m_spareContexts.push_back(std::move(m_contexts.back()));
  m_contexts.pop_back();
  if (hadPrimary)
    SetPrimaryPoint(primary, false);
  while (GetHitTestInfo().GetCursorDisableCount() > 0)
    GetHitTestInfo().EnableCursor();
  m_printSelectResults = true;
}

CVyUserIOContext* CVyUserIOImpl::GetCurrentUserIOContext() const
{
  return m_contexts.empty() ? nullptr : m_contexts.back().get();
}

CVyInputContext* CVyUserIOImpl::GetCurrentInputContext() { return GetCurrentUserIOContext(); }

int CVyUserIOImpl::GetInputContextCount() const { return static_cast<int>(m_contexts.size()); }

bool CVyUserIOImpl::IsPending()
{
  CVyUserIOContext* context = GetCurrentUserIOContext();
  return context && context->GetPendingCount() > 0;
}

void CVyUserIOImpl::InvalidateWorkingPlane()
{
  for (auto& context : m_contexts)
    context->SetWorkingPlaneValid(false);
  CVyInputPointManagerImpl::InvalidateWorkingPlane();
}

void CVyUserIOImpl::FinalRelease()
{
  CVyInputPointManagerImpl::FinalRelease();
  // A context's release may end nested work; read the length anew each step.
  for (size_t i = 0; i < m_contexts.size(); ++i)
    m_contexts[i]->FinalRelease();
  m_finalReleased = true;
}

CVyExpressionParser* CVyUserIOImpl::GetParameterParser()
{
  return CVyUserIOHost::Get().GetParameterParser(m_document);
}

bool CVyUserIOImpl::IsInsideSelect() const
{
  CVyUserIOContext* c = GetCurrentUserIOContext();
  return c && c->inSelect;
}

bool CVyUserIOImpl::IsInsideEntsel() const
{
  CVyUserIOContext* c = GetCurrentUserIOContext();
  return c && c->inEntsel;
}

bool CVyUserIOImpl::IsInsideNEntsel() const
{
  CVyUserIOContext* c = GetCurrentUserIOContext();
  return c && c->inNentsel;
}

bool CVyUserIOImpl::IsInsideDragSelectSequence() const
{
  CVyUserIOContext* c = GetCurrentUserIOContext();
  return c && c->inDragSelectSequence;
}

bool CVyUserIOImpl::IsInsideDragDropSequence() const
{
  CVyUserIOContext* c = GetCurrentUserIOContext();
  return c && c->inDragDropSequence;
}

// Only a request in progress has a context of its own above the base context.
CVyExecutionContext* CVyUserIOImpl::GetLastExecutionContext() const
{
  return m_contexts.size() > 1 ? m_contexts.back()->GetExecutionContext() : nullptr;
}

void CVyUserIOImpl::UpdateTrackers(QEvent* event)
{
  CVyInputPointManagerImpl::UpdateTrackers(event);
  if (event && (event->type() == QEvent::MouseMove || event->type() == QEvent::MouseButtonPress ||
                event->type() == QEvent::MouseButtonRelease)) {
    const OdGePoint3d end = GetCursor().GetFinalPoint();
    SetRubberLinePoint(&end);
  }
}

// ---- Trackers ----

void CVyUserIOImpl::PushTrackers(CVyTracker* tracker, std::vector<CVyTracker*>* extra)
{
  if (!m_trackerStack.empty()) {
    const TEMP_TRACKERS& top = m_trackerStack.back();
    if (top.tracker)
      RemoveTracker(top.tracker);
    if (top.extra)
      for (CVyTracker* t : *top.extra)
        RemoveTracker(t);
  }
  m_trackerStack.push_back({extra, tracker});
  if (extra)
    for (CVyTracker* t : *extra)
      AddTracker(t, false);
  if (tracker)
    AddTracker(tracker, false);
}

void CVyUserIOImpl::PopTrackers(CVyTracker* tracker, std::vector<CVyTracker*>* extra)
{
  if (tracker)
    RemoveTracker(tracker);
  if (extra)
    for (CVyTracker* t : *extra)
      RemoveTracker(t);
  if (m_trackerStack.size() >= 2) {
    const TEMP_TRACKERS& below = m_trackerStack[m_trackerStack.size() - 2];
    if (below.extra)
      for (CVyTracker* t : *below.extra)
        AddTracker(t, false);
    if (below.tracker)
      AddTracker(below.tracker, false);
  }
  if (!m_trackerStack.empty())
    m_trackerStack.pop_back();
}

// ---- One answer ----

void CVyUserIOImpl::GetInputWithParser(CVyExpressionParser* firstParser, CVyTracker* tracker,
                                       const CVyString& prompt, bool clickAnswers, bool releaseAnswers,
                                       bool keepWhiteSpace, std::vector<CVyTracker*>* extra,
                                       OdResBufPtr& answer, CVyBeforeWait beforeWait, CVyLazyTracker* lazy)
{
  CVyUserIOContext* context = GetCurrentUserIOContext();
  if (context)
    context->IncrementPending();
  answer = OdResBufPtr();
  m_answerFromScript = false;
  for (bool first = true; !answer.get() || answer->restype() == kNone; first = false) {
    CVyExpressionParser* parser = first ? firstParser : GetParameterParser();
    if (!parser || !parser->IsCommandOutputSuppressed())
      writePrompt(prompt);
    const bool waiting = answer.get() && answer->restype() == kNone;
    bool typedAhead = waiting || (parser && parser->IsPaused());
    if (parser && !waiting && !parser->IsPaused()) {
      const bool continuousEmpty = parser->IsContinuousExpressionEmpty();
      OdResBufPtr token;
      bool got = parser->GetToken(token);
      // The parser's context is looked for only where it may resume the next one.
      CVyExecutionContext* execution = !got && continuousEmpty ? parser->GetExecutionContext() : nullptr;
      if (execution && execution->GetNextExecutionContext()) {
        execution->GetNextExecutionContext()->Resume();
        if (!parser->IsContinuousExpressionEmpty())
          got = parser->GetToken(token);
      }
      if (got) {
        OdResBufPtr result;
        parser->ProcessToken(token, result);
        answer = std::move(result);
        typedAhead = true;
        if (answer.get() && answer->restype() != kNone)
          break;
      } else {
        typedAhead = false;
      }
    }
    // A script's line answers as a typed line does: its blanks belong to the answer where the
    // request takes blanks (a text, an attribute's value), and end it elsewhere.
    CVyExpressionParser* queue = CVyExpressionParser::GetExecutionQueueParser();
    const bool queueWhiteSpace = queue && queue->IsWhiteSpaceIgnored();
    if (queue && queue != parser)
      queue->SetIgnoreWhiteSpace(keepWhiteSpace);
    OdResBufPtr token;
    while ((!answer.get() || answer->restype() == kNone) && CVyScriptParserHelper::GetScriptToken(token)) {
      OdResBufPtr result;
      CVyScriptParserHelper::ProcessToken(parser, token, result, true);
      answer = std::move(result);
      m_answerFromScript = true;
    }
    // The answer may have stopped the script and with it the queue.
    if (queue && queue != parser && CVyExpressionParser::GetExecutionQueueParser() == queue)
      queue->SetIgnoreWhiteSpace(queueWhiteSpace);
    if (answer.get() && answer->restype() != kNone)
      break;
    if (parser && typedAhead)
      parser->SetPaused(true);
    if (beforeWait)
      beforeWait(typedAhead);
    m_answerFromScript = false;
    try {
      MessageLoop(clickAnswers, releaseAnswers, keepWhiteSpace, lazy ? lazy->get() : tracker, answer, extra);
    } catch (...) {
      if (context)
        context->DecrementPending();
      throw;
    }
  }
  if (context)
    context->DecrementPending();
  CVyUserIOHost::Get().RecordHistoryArgument(m_document, answer);
}

void CVyUserIOImpl::MessageLoop(bool clickAnswers, bool releaseAnswers, bool keepWhiteSpace,
                                CVyTracker* tracker, OdResBufPtr& answer, std::vector<CVyTracker*>* extra,
                                bool)
{
  CVyUserIOHost& host = CVyUserIOHost::Get();
  if (host.IsApplicationExiting()) {
    answer = OdResBuf::newRb(kCancel);
    return;
  }
  CVyExpressionParser* parser = GetParameterParser();
  const bool ignoredWhiteSpace = parser && parser->IsWhiteSpaceIgnored();
  if (parser)
    parser->SetIgnoreWhiteSpace(keepWhiteSpace);
  if (host.GetActiveDocument() != m_document) {
    answer = OdResBuf::newRb(kCancel);
    if (parser)
      parser->SetIgnoreWhiteSpace(ignoredWhiteSpace);
    return;
  }
  CVyDocument* shown = host.SwitchCommandWindow(m_document);
  PushTrackers(tracker, extra);
  const bool abortAllowed = IsAbortAllowed();
  SetIsAbortAllowed(true);
  CVyView* view = m_document ? m_document->GetActiveVyView() : nullptr;
  // The wait starts from where the cursor stands.
  if (view && view->deviceWidth() > 0 && view->deviceHeight() > 0)
    SetPrimaryPoint(view->ScreenToWorld(QPointF(GetHitTestInfo().GetCursorPosition())), false);
  {
    CVyCustomEvent started(kWaitStarted, m_document);
    InitializeHitTestInfo(view, &started);
    UpdateTrackers(&started);
  }
  try {
    answer = host.RunModalWait(this, clickAnswers, releaseAnswers);
  } catch (...) {
    // An error while an event was handled ends the wait; the requests unwind on the way out.
    answer = OdResBuf::newRb(kError);
    SetIsAbortAllowed(abortAllowed);
    if (parser && GetParameterParser() == parser)
      parser->SetIgnoreWhiteSpace(ignoredWhiteSpace);
    PopTrackers(tracker, extra);
    if (shown)
      host.SwitchCommandWindow(shown);
    throw;
  }
  if (!host.IsApplicationExiting()) {
    CVyCustomEvent ended(kWaitEnded, m_document);
    InitializeHitTestInfo(view, &ended);
    UpdateTrackers(&ended);
  }
  SetIsAbortAllowed(abortAllowed);
  if (parser && GetParameterParser() == parser)
    parser->SetIgnoreWhiteSpace(ignoredWhiteSpace);
  PopTrackers(tracker, extra);
  if (shown)
    host.SwitchCommandWindow(shown);
  // A point picked in the drawing ends the prompt's line, as a typed answer does.
  const int type = answer.get() ? answer->restype() : kCancel;
  // A cancel while a macro plays ends the playback; a recording keeps what the wait gave.
  if (CVyActionRecorder* recorder = m_document ? m_document->GetActionRecorder() : nullptr) {
    if (recorder->IsPlaying()) {
      if (type == kCancel)
        recorder->AbortPlaying();
    } else if (recorder->IsRecording()) {
      recorder->SetPrimaryInteractionResult(type);
    }
  }
  if ((type == 5009 || type == 5002) && !host.HasLiteralInput(m_document))
    writePrompt(CVyString(L"\n"));
  host.OnWaitEnded(m_document, type);
}

int CVyUserIOImpl::MessageLoop_Obsolete(bool clickAnswers, bool releaseAnswers, CVyTracker* tracker,
                                        OdResBufPtr& result, std::vector<CVyTracker*>* extra)
{
  const bool abortAllowed = IsAbortAllowed();
  SetIsAbortAllowed(true);
  BeginInput();
  GetCurrentUserIOContext()->SetDefaultTrackers(kInputRaw);
  GetInput(tracker, CVyString(), clickAnswers, false, releaseAnswers, extra, result);
  EndInput();
  SetIsAbortAllowed(abortAllowed);
  return result.get() ? result->restype() : kError;
}

// ---- Keywords and echo (the plain forms this engine needs of its keyword processing) ----

// ---- The point request ----

void CVyUserIOImpl::restorePauseOwner(bool before, CVyExpressionParser* parser)
{
  if (!before) {
    m_parserPauseOwner = false;
    if (parser)
      parser->SetPaused(false);
  } else if (!m_parserPauseOwner && parser) {
    parser->SetPaused(false);
  }
}

int CVyUserIOImpl::GetPoint(const CVyString& prompt, const OdGePoint3d* def, const OdGePoint3d* base,
                            OdGePoint3d& result, CVyEdInputTracker* tracker, const CVyString* invalidMessage,
                            bool lineFlag, std::vector<CVyTracker*>* extra, const OdGePlane* plane)
{
  BeginInput();
  CVyUserIOContext* context = GetCurrentUserIOContext();
  context->SetDefaultTrackers(kInputPoint);
  // The prompt becomes the current one where the request asks (GetPointInternalWithParser):
  // nothing before reads it.
  CVyExpressionParser* parser = GetParameterParser();
  const bool ownerBefore = m_parserPauseOwner;
  m_parserPauseOwner = true;
  // A nested request gets its own base; the outer one's comes back at the end.
  const bool hadBase = GetBasePoint() != nullptr;
  const OdGePoint3d outerBase = hadBase ? *GetBasePoint() : OdGePoint3d::kOrigin;
  SetBasePoint(base);
  if (plane) {
    SetWorkingPlane(*plane);
    context->GetInitgetData()->flags |= 0x400;
  }
  CVyDatabase* database = databaseOf(m_document);
  int code = kError;
  if (!database) {
    // Unasked, it still ends as the last prompt.
    m_currentPrompt = prompt;
    EndInput();
  } else {
    // On the stack: one of the two, for the request's length, made only where the request waits
    // or reads an answer with it (a script's point needs neither). What it is made of is taken
    // now, as it stands when the request starts.
    struct RequestTracker final : CVyLazyTracker
    {
      RequestTracker(CVyEdInputTracker* c, const OdGePoint3d* b, bool d, bool f)
        : caller(c), hasBase(b != nullptr), base(b ? *b : OdGePoint3d::kOrigin), dashed(d), lineFlag(f)
      {}
      CVyEdInputTracker* caller;
      bool hasBase;
      OdGePoint3d base;
      bool dashed;
      bool lineFlag;
      std::optional<CVyUserIOLineTracker> line;
      std::optional<CVyUserIOTracker> plain;
      CVyTracker* get() override
      {
        if (line)
          return &*line;
        if (plain)
          return &*plain;
        if (hasBase)
          return &line.emplace(caller, base, dashed, lineFlag);
        return &plain.emplace(caller);
      }
    } requestTracker(tracker, base, base && (InitgetFlags() & 0x20) != 0, lineFlag);
    auto endTracker = [&]() {
      requestTracker.line.reset();
      requestTracker.plain.reset();
    };
    const OdGePoint3d lastPoint = database->getLASTPOINT();
    if (base)
      database->setLASTPOINTImpl(*base);
    bool pickDrag = false;
    if (extra)
      for (CVyTracker* t : *extra)
        pickDrag = pickDrag || (t && t->GetName() == CVyString(L"CVyPickDragEnablerTracker"));
    try {
      code = GetPointInternalWithParser(parser, pickDrag, prompt, def, result, nullptr, invalidMessage, extra,
                                        &requestTracker);
    } catch (...) {
      database->setLASTPOINTImpl(lastPoint);
      endTracker();
      SetRubberLinePoint(nullptr);
      EndInput();
      SetBasePoint(hadBase ? &outerBase : nullptr);
      restorePauseOwner(ownerBefore, parser);
      throw;
    }
    OdGePoint3d finalPoint = lastPoint;
    if (code == kNormal) {
      finalPoint = result;
      if (tracker)
        tracker->setValueFinal(result);
    }
    database->setLASTPOINTImpl(finalPoint);
    endTracker();
    SetRubberLinePoint(nullptr);
    EndInput();
  }
  SetBasePoint(hadBase ? &outerBase : nullptr);
  restorePauseOwner(ownerBefore, parser);
  return code;
}

bool CVyUserIOImpl::checkLimits(const OdGePoint3d& point) const
{
  if (InitgetFlags() & 0x08)
    return true;
  CVyDatabase* database = databaseOf(m_document);
  if (!database || !database->getLIMCHECK())
    return true;
  const OdGePoint2d min = database->getLIMMIN();
  const OdGePoint2d max = database->getLIMMAX();
  return point.x >= min.x && point.y >= min.y && point.x <= max.x && point.y <= max.y;
}

bool CVyUserIOImpl::directDistance(double distance, OdGePoint3d& result)
{
  CVyDatabase* database = databaseOf(m_document);
  OdGePoint3d base = database ? database->getLASTPOINT() : OdGePoint3d::kOrigin;
  OdGePoint3d trackPoint;
  std::vector<OdGePoint3d> bases;
  if (GetOtrackPointAndCurves(trackPoint, &bases)) {
    if (bases.size() == 1)
      base = bases.front();
    else if (const OdGePoint3d* b = GetBasePoint())
      base = *b;
  } else if (const OdGePoint3d* b = GetBasePoint()) {
    base = *b;
  }
  OdGePoint3d target;
  OdGePoint3d ortho;
  if (!GetOsnapPoint(target)) {
    if (database && database->getORTHOMODE() && GetOrthoPoint(ortho))
      target = ortho;
    else
      target = GetRubberLinePoint();
  }
  const OdGeVector3d v = target - base;
  // Without a direction the distance says nothing: the caller refuses it instead of answering the
  // base point (a zero-length line).
  if (v.length() <= OdGeContext::gTol.equalPoint()) {
    result = base;
    return false;
  }
  result = base + v.normal() * distance;
  return true;
}

int CVyUserIOImpl::GetPointInternalWithParser(CVyExpressionParser* parser, bool pickDrag,
                                              const CVyString& prompt, const OdGePoint3d* def,
                                              OdGePoint3d& result, CVyTracker* tracker,
                                              const CVyString* invalidMessage,
                                              std::vector<CVyTracker*>* extra, CVyLazyTracker* lazy)
{
  // A caller may have made it the current prompt already: not copied again.
  if (m_currentPrompt.str() != prompt.str())
    m_currentPrompt = prompt;
  Fire_BeginGetPoint();
  const bool ownerBefore = m_parserPauseOwner;
  CVyDatabase* database = databaseOf(m_document);
  CVyUnitsFormatter* units = database ? database->GetUnitsFormatter() : nullptr;
  // A drawing without a formatter of its own reads with the drawing's units all the same.
  std::optional<CVyUnitsFormatter> ownUnits;
  if (!units && database)
    units = &ownUnits.emplace(database);
  // The lazy tracker is made here only where the answer is read with it.
  const auto requestTracker = [&]() { return lazy ? lazy->get() : tracker; };
  // The dynamic-input tooltip only hears of refused answers: looked up at the first one, and the
  // same one is told when the refusal is over.
  CVyDynamicInputTracker* dynamic = nullptr;
  const auto tooltip = [&]() {
    if (!dynamic)
      dynamic = CVyDynamicInputTracker::GetTracker(m_document);
    return dynamic;
  };
  int code = kError;
  bool errorShown = false;

  auto showError = [&](const CVyString& text) {
    Write(text);
    refused(text);
    if (tooltip())
      dynamic->setErrorPrompt(text);
    errorShown = true;
    m_currentPrompt = prompt;
  };
  auto invalid = [&]() {
    if (invalidMessage) {
      showError(*invalidMessage);
      return;
    }
    CVyUserIOContext* context = GetCurrentUserIOContext();
    const bool keywords =
      context && context->GetInitgetData() && !context->GetInitgetData()->keywords.empty();
    const CVyString text =
      keywords ? CVyString(tr("Point or option keyword required.")) : CVyString(tr("Invalid point."));
    Write(CVyString(L"\n") + text);
    refused(text);
    if (tooltip())
      dynamic->setErrorPrompt(text);
    errorShown = true;
    m_currentPrompt = prompt;
  };
  auto limitsRefused = [&]() { showError(CVyString(L"\n") + CVyString(tr("Outside drawing boundaries"))); };

  struct EndEvent
  {
    CVyUserIOImpl* io;
    int& code;
    OdGePoint3d& point;
    bool normal = false;
    // An error on the way out still tells the reactors that the request ended.
    ~EndEvent()
    {
      if (!normal) {
        if (CVyUserIOContext* context = io->GetCurrentUserIOContext())
          context->SetResultCallback({});
        try {
          io->Fire_EndGetPoint(kError, point);
        } catch (...) {
        }
      }
    }
  } endEvent{this, code, result};
  bool done = false;
  for (int round = 0; !done; ++round) {
    bool inWorld = false;
    // Emptied, not replaced: the answer goes into the buffer it had.
    m_userInput.str().clear();
    OdResBufPtr answer;
    // A refused answer may have ended the script: the next round looks the parser up anew.
    GetInputWithParser(
      round == 0 ? parser : GetParameterParser(), tracker, prompt, true, pickDrag, false, extra, answer,
      [&inWorld](bool typed) {
        if (typed)
          inWorld = true;
      },
      lazy);
    bool parsedPoint = false;
    OdGePoint3d typedPoint;
    if (answer->restype() == 5005) {
      // Taken out of the answer when only this request holds it; copied otherwise.
      std::wstring& held = const_cast<OdString&>(answer->getString()).str();
      CVyString text = answer->numRefs() == 1 ? CVyString(std::move(held)) : CVyString(held);
      // Blanks, then line ends, off the end (as two trims would), in place.
      std::wstring& typed = text.str();
      std::size_t kept = typed.size();
      while (kept > 0 && (typed[kept - 1] == L' ' || typed[kept - 1] == L'\t'))
        --kept;
      while (kept > 0 && (typed[kept - 1] == L'\n' || typed[kept - 1] == L'\r'))
        --kept;
      // Most lines have nothing to trim, and Enter nothing to keep (the input was emptied above):
      // neither calls into the library then.
      if (kept != typed.size())
        typed.resize(kept);
      if (!typed.empty())
        m_userInput.str().assign(typed);
      // "@" is relative to the last point (which FROM sets to its base point).
      const OdGePoint3d lastPoint = database ? database->getLASTPOINT() : OdGePoint3d::kOrigin;
      if (units && !text.isEmpty() && units->StringToPoint(typedPoint, text, 0, &lastPoint) == kNormal) {
        parsedPoint = true;
        // The answer's own buffer takes the trimmed text back unless someone else holds it too.
        if (answer->numRefs() > 1 || !answer->next().isNull())
          answer = OdResBuf::newRb(5005);
        answer->setString(std::move(text).toOdString());
      } else if (text.isEmpty() && answer->numRefs() == 1 && answer->next().isNull()) {
        // Enter names neither a modifier nor a keyword (as ProcessKeywords finds too): the
        // answer is the empty text, in the answer's own buffer (which keeps its room for the
        // script's next line).
        m_userInput.str().clear();
        answer->setString(std::move(text).toOdString());
      } else {
        answer = ProcessKeywords(text, requestTracker(), extra, true);
        if (answer->restype() == 5009)
          inWorld = true;
      }
    }
    const int type = answer->restype();
    bool judgePoint = false;
    bool judgeDistance = false;
    double distance = 0.0;
    OdGePoint3d point;
    switch (type) {
    case kNone:
      // A snap typed inside a one-shot snap gives nothing, and so does this request.
      if (const CVyGetPointModifier::state* modifier = CVyGetPointModifier::GetType())
        if (modifier->kind == CVyGetPointModifier::kOsnap) {
          code = kNone;
          done = true;
          continue;
        }
      invalid();
      continue;
    case kKeyword:
      echo(answer);
      m_userInput = CVyString(std::move(answer->getString().str()));
      code = kKeyword;
      done = true;
      continue;
    case 5005: {
      echo(answer);
      if (parsedPoint) {
        code = kNormal;
        point = typedPoint;
        inWorld = true;
        judgePoint = true;
        break;
      }
      const CVyString text(answer->getString());
      // The fixed names first: a typed point is none of them, and needs no translation asked.
      static const CVyString kDragGlobal(L"_drag"), kDrag(L"drag");
      if (!text.isEmpty() && (text.equalNoCase(kDragGlobal) || text.equalNoCase(kDrag) ||
                              text.equalNoCase(CVyString(tr("drag"))))) {
        CVyTracker* own = requestTracker();
        if (own && own->GetName() == CVyString(L"CVyUserIOTracker"))
          if (auto* user = dynamic_cast<CVyUserIOTracker*>(own))
            if (auto* caller = dynamic_cast<CVyEdInputTracker*>(user->GetUserTracker()))
              caller->EnablePreview(true);
        continue;
      }
      if (!text.isEmpty()) {
        if (units && units->StringToReal(distance, text, -1) == kNormal) {
          code = kNormal;
          judgeDistance = true;
          break;
        }
        if (InitgetFlags() & 0x80) {
          code = kKeyword;
          done = true;
          continue;
        }
        invalid();
        continue;
      }
      if (def) {
        result = *def;
        code = kNormal;
        done = true;
        continue;
      }
      if (InitgetFlags() & 0x80) {
        code = kKeyword;
        done = true;
        continue;
      }
      if (InitgetFlags() & 0x01) {
        invalid();
        continue;
      }
      code = kKeyword;
      done = true;
      continue;
    }
    case kCancel:
      echo(answer);
      code = kCancel;
      done = true;
      continue;
    case kModeless:
      code = kModeless;
      done = true;
      continue;
    case kError:
      echo(answer);
      code = kError;
      done = true;
      continue;
    case 5002:
    case 5009:
      point = answer->getPoint3d();
      code = kNormal;
      judgePoint = true;
      break;
    case 5001:
      distance = answer->getDouble();
      m_userInput = CVyString(QString::number(distance));
      echo(answer);
      code = kNormal;
      judgeDistance = true;
      break;
    case 5003:
    case 5010:
      distance = type == 5003 ? answer->getInt16() : answer->getInt32();
      m_userInput = CVyString(QString::number(static_cast<int>(distance)));
      echo(answer);
      code = kNormal;
      judgeDistance = true;
      break;
    case kRejected:
      invalid();
      continue;
    default: {
      CVyUserIOContext* context = GetCurrentUserIOContext();
      int callbackCode = code;
      if (context && context->GetResultCallback() &&
          context->GetResultCallback()(answer, callbackCode, this)) {
        code = callbackCode;
        done = true;
        continue;
      }
      code = kError;
      done = true;
      continue;
    }
    }
    if (dynamic && errorShown)
      dynamic->setErrorPrompt(CVyString());
    if (judgePoint) {
      if (parser && parser->IsUCS() && !inWorld && units)
        point = units->PointFromUCS(point);
      if (checkLimits(point)) {
        result = point;
        done = true;
      } else {
        limitsRefused();
      }
    } else if (judgeDistance) {
      if (InitgetFlags() & 0x80) {
        code = kKeyword;
        done = true;
      } else if (CVyGetPointModifier::TakesCoordinate()) {
        // The number is the coordinate the point filter still needs, with or without a cursor
        // to point a direction: the filter reads it from the typed text.
        result = database ? database->getLASTPOINT() : OdGePoint3d::kOrigin;
        done = true;
      } else if (!directDistance(distance, point)) {
        showError(
          CVyString(L"\n") +
          CVyString(tr("A distance needs a direction: point the cursor the way to go, or enter a point.")));
      } else if (checkLimits(point)) {
        result = point;
        done = true;
      } else {
        limitsRefused();
      }
    }
  }
  endEvent.normal = true;
  CVyUserIOHost::Get().OnGetPointEnded(m_document, code, result);
  // Most requests never had one: nothing to drop.
  if (CVyUserIOContext* context = GetCurrentUserIOContext(); context && context->GetResultCallback())
    context->SetResultCallback({});
  Fire_EndGetPoint(code, result);
  if (CVyActionRecorder* recorder = m_document ? m_document->GetActionRecorder() : nullptr)
    if (recorder->IsRecording())
      recorder->OnGetPointInternal(code, this, result);
  restorePauseOwner(ownerBefore, parser);
  return code;
}

int CVyUserIOImpl::Draggen(const CVyString& prompt, CVySelectionSet* set, int (*scan)(double*, double (*)[4]),
                           int cursorType, OdGePoint3d* point, std::vector<CVyTracker*>* trackers)
{
  OdGePoint3d answer = point ? *point : OdGePoint3d::kOrigin;
  BeginInput();
  GetCurrentUserIOContext()->SetDefaultTrackers(kInputPoint);
  m_currentPrompt = prompt;
  CVyExpressionParser* parser = GetParameterParser();
  const bool ownerBefore = m_parserPauseOwner;
  m_parserPauseOwner = true;
  CVyQPXDragGenTracker drag(m_document, set, scan);
  CVyUserIOTracker wrapped(&drag);
  CVyDatabase* database = databaseOf(m_document);
  const OdGePoint3d lastPoint = database ? database->getLASTPOINT() : OdGePoint3d::kOrigin;
  std::vector<CVyTracker*> own;
  std::vector<CVyTracker*>* extra = trackers ? trackers : &own;
  CVyPickboxCursor pickbox;
  const bool addPickbox = cursorType == 1 || cursorType == 2;
  if (addPickbox)
    extra->push_back(&pickbox);
  int code = kError;
  try {
    code = GetPointInternalWithParser(parser, false, prompt, nullptr, answer, &wrapped, nullptr, extra);
  } catch (...) {
    if (addPickbox)
      extra->erase(std::remove(extra->begin(), extra->end(), &pickbox), extra->end());
    EndInput();
    restorePauseOwner(ownerBefore, parser);
    throw;
  }
  if (addPickbox)
    extra->erase(std::remove(extra->begin(), extra->end(), &pickbox), extra->end());
  if (drag.HasFailed())
    code = kCancel;
  if (code == kKeyword) {
    CVyUserIOContext* context = GetCurrentUserIOContext();
    bool known = false;
    if (context && context->GetInitgetData())
      for (const CVyInitgetKeyword& keyword : context->GetInitgetData()->keywords)
        known = known || keyword.global.equalNoCase(m_userInput);
    if (!known)
      code = 5005;
  } else if (code == kNormal) {
    drag.setValueFinal(answer);
    // A callback that refuses the answered point cancels the drag as well.
    if (drag.HasFailed())
      code = kCancel;
    else if (point)
      *point = answer;
  } else if (code != kCancel && code != kError) {
    code = kError;
  }
  if (database)
    database->setLASTPOINTImpl(code == kNormal ? answer : lastPoint);
  EndInput();
  restorePauseOwner(ownerBefore, parser);
  return code;
}

// ---- Timers for modules ----

bool gl_bTimer = true;
unsigned int gl_Counter = 0;

namespace
{
unsigned int nowMilliseconds()
{
  using namespace std::chrono;
  return static_cast<unsigned int>(
    duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}
} // namespace

void SetTimer(bool on) { gl_bTimer = on; }

void ResetTimer() { gl_Counter = nowMilliseconds(); }

bool IsTimerSet(unsigned int interval)
{
  const unsigned int now = nowMilliseconds();
  if (now - gl_Counter > interval) {
    gl_Counter = now;
    return true;
  }
  return false;
}
