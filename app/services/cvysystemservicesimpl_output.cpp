// Command-line output (the command window and the registered output devices) and command
// submission (SendStringToExecute, QueueExpr).
#include "cvysystemservicesimpl.h"

#include <algorithm>

#include <QCoreApplication>
#include <QThread>

#include "cvyaccessors.h"
#include "cvycustomevent.h"
#include "cvyexpressionparser.h"
#include "cvylogging.h"
#include "cvymainframe.h"
#include "cvyoutputdevice.h"

namespace
{
constexpr int kRunPostedExpressionEvent = 1267;

// Output belongs to the thread of the Qt application object.
bool onApplicationThread()
{
  QCoreApplication* application = QCoreApplication::instance();
  if (!application)
    return false;
  // A thread's QThread stays the same for the thread's life, and so does the application object's:
  // asked of Qt once per thread and application object, not for every text written.
  struct Known
  {
    const QCoreApplication* application = nullptr;
    bool onIt = false;
  };
  thread_local Known known;
  if (known.application != application) {
    known.onIt = QThread::currentThread() == application->thread();
    known.application = application;
  }
  return known.onIt;
}

// Output of another thread (an open running as a task) is handed to the application thread, in
// its order, without waiting: a waiting worker could hold up a main thread that waits for it.
// The document is chosen there again, since the worker's may be gone by then. The call is made
// only when handed over, so that output on the application thread copies nothing.
template <class MakeCall>
bool handedToApplicationThread(const MakeCall& makeCall)
{
  if (onApplicationThread())
    return false;
  if (QCoreApplication* application = QCoreApplication::instance())
    QMetaObject::invokeMethod(application, makeCall(), Qt::QueuedConnection);
  return true;
}

// The block of every QueueExpr without data: made once, never changed.
const CVySystemServices::CVyExpressionParserData& sharedDefaultData()
{
  static const CVySystemServices::CVyExpressionParserData data;
  return data;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Output
// ---------------------------------------------------------------------------------------------

inline CVyDocument* CVySystemServicesImpl::documentForWrite(CVyDocument* document)
{
  if (document)
    return document;
  if (!m_host->GetMainFrame())
    return nullptr;
  CVyDocument* shown = m_host->HasCommandWindow() ? m_host->GetCommandWindowDocument() : nullptr;
  return shown ? shown : ACTIVE_DOCUMENT();
}

inline bool CVySystemServicesImpl::isOutputSuppressed(CVyDocument* document)
{
  if (!document)
    return false;
  CVyExpressionParser* parser = m_host->GetCurrentExpressionParser(document);
  return parser && parser->IsCommandOutputSuppressed();
}

// Every write of the command line comes here: kept in line with its callers.
inline void CVySystemServicesImpl::exactWriteHere(const CVyString& text, CVyDocument* document,
                                                  bool commandOutput)
{
  if (!m_host->GetMainFrame())
    return;
  if (m_host->ShowsPrompts()) {
    showHeldLines(document);
    m_host->AddPrompt(text, document);
  }
  if (commandOutput)
    fire_CommandOutput(text, document);
  else
    fire_SystemOutput(text, document);
}

void CVySystemServicesImpl::Write(const CVyString& text, CVyDocument* document)
{
  if (handedToApplicationThread([&] { return [this, text]() { Write(text, nullptr); }; }))
    return;
  CVyDocument* target = documentForWrite(document);
  if (isOutputSuppressed(target))
    return;
  exactWriteHere(text, target, true);
}

void CVySystemServicesImpl::WriteLine(const CVyString& text, CVyDocument* document, bool)
{
  if (handedToApplicationThread([&] { return [this, text]() { WriteLine(text, nullptr, false); }; }))
    return;
  CVyDocument* target = documentForWrite(document);
  if (isOutputSuppressed(target))
    return;
  ExactWriteLine(text, target, true);
}

void CVySystemServicesImpl::ExactWrite(const CVyString& text, CVyDocument* document, bool commandOutput)
{
  if (handedToApplicationThread(
        [&] { return [this, text, commandOutput]() { ExactWrite(text, nullptr, commandOutput); }; }))
    return;
  exactWriteHere(text, document, commandOutput);
}

void CVySystemServicesImpl::ExactWriteLine(const CVyString& text, CVyDocument* document, bool commandOutput)
{
  if (handedToApplicationThread(
        [&] { return [this, text, commandOutput]() { ExactWriteLine(text, nullptr, commandOutput); }; }))
    return;
  const CVyString line = CVyString(L"\n") + text + CVyString(L"\n");
  // The devices hear it even before the main window exists.
  if (commandOutput)
    fire_CommandOutput(line, document);
  else
    fire_SystemOutput(line, document);
  if (m_host->GetMainFrame() && m_host->ShowsPrompts()) {
    showHeldLines(document);
    m_host->AddPrompt(line, document);
  } else if (!document) {
    holdLine(line);
  }
}

void CVySystemServicesImpl::holdLine(const CVyString& line)
{
  // A window that never comes (a batch run) holds a few lines, never more.
  constexpr std::size_t kMaxHeld = 100;
  if (!m_heldShown && m_heldLines.size() < kMaxHeld)
    m_heldLines.push_back(line);
}

void CVySystemServicesImpl::showHeldLines(CVyDocument* document)
{
  // The window shows a document's lines: held until there is one.
  if (m_heldShown || !document)
    return;
  m_heldShown = true;
  std::vector<CVyString> held;
  held.swap(m_heldLines);
  for (const CVyString& line : held)
    m_host->AddPrompt(line, document);
}

void CVySystemServicesImpl::fire_CommandOutput(const CVyString& text, CVyDocument* document)
{
  m_outputDevices.FireCommandOutput(text, document);
}

void CVySystemServicesImpl::fire_SystemOutput(const CVyString& text, CVyDocument* document)
{
  m_outputDevices.FireSystemOutput(text, document);
}

void CVySystemServicesImpl::AddOutputDevice(CVyOutputDevice* device) { m_outputDevices.Add(device); }

void CVySystemServicesImpl::RemoveOutputDevice(CVyOutputDevice* device) { m_outputDevices.Remove(device); }

// ---------------------------------------------------------------------------------------------
// Submission: text, then typed list, then chain, then document and chain, each reached through
// the kernel interface so that an override of a later form sees every submission.
// ---------------------------------------------------------------------------------------------

OdResBufPtr CVySystemServicesImpl::SendStringToExecute(const CVyString& text,
                                                       const CVyExpressionParserData* data)
{
  CVyExpressionParserData macroData;
  if (!data) {
    // Without data the text is a menu macro: cancels, pauses and the other macro codes work.
    macroData.ignoreMacroSymbols = false;
    data = &macroData;
  }
  CVySystemServices* services = this;
  return services->SendStringToExecute(data, 1000, text.c_str(), RTNONE);
}

OdResBufPtr CVySystemServicesImpl::SendStringToExecute(const CVyExpressionParserData* data, int type, ...)
{
  va_list args;
  va_start(args, type);
  CVySystemServices* services = this;
  OdResBufPtr result = services->SendStringToExecuteV(data, type, args);
  va_end(args);
  return result;
}

OdResBufPtr CVySystemServicesImpl::SendStringToExecuteV(const CVyExpressionParserData* data, int type,
                                                        va_list args)
{
  va_list copy;
  va_copy(copy, args);
  const OdResBufPtr chain = m_host->CreateRbCommandChain(type, copy);
  va_end(copy);
  CVySystemServices* services = this;
  return services->SendStringToExecute(data, chain);
}

OdResBufPtr CVySystemServicesImpl::SendStringToExecute(const CVyExpressionParserData* data,
                                                       const OdResBufPtr& chain)
{
  CVySystemServices* services = this;
  return services->SendStringToExecute(ACTIVE_DOCUMENT(), data, chain);
}

OdResBufPtr CVySystemServicesImpl::SendStringToExecute(CVyDocument* document,
                                                       const CVyExpressionParserData* data,
                                                       const OdResBufPtr& chain)
{
  return m_host->VySendCommand(document, data, chain);
}

void CVySystemServicesImpl::QueueExpr(const CVyExpressionParserData* data, const OdResBufPtr& chain)
{
  const int queued = m_host->GetPostedExprCount();
  m_host->AddPostedExpr(data ? *data : sharedDefaultData(), chain);
  // One event works the queue off, one expression at a time; it is already on its way unless the
  // queue was empty (or no window could take it when the first entries came).
  if (queued != 0 && !m_bPostedExprEventMissed)
    return;
  CVyMainFrame* frame = m_host->GetMainFrame();
  QWidget* widget = frame ? frame->GetVyWidget() : nullptr;
  if (!widget) {
    m_bPostedExprEventMissed = true;
    vyLog(QStringLiteral("A posted expression waits: there is no main window to run it yet"));
    return;
  }
  m_bPostedExprEventMissed = false;
  QCoreApplication::postEvent(widget, new CVyCustomEvent(kRunPostedExpressionEvent));
}

void CVySystemServicesImpl::QueueExpr(const CVyExpressionParserData* data, int type, ...)
{
  va_list args;
  va_start(args, type);
  const OdResBufPtr chain = m_host->CreateRbCommandChain(type, args);
  va_end(args);
  CVySystemServices* services = this;
  services->QueueExpr(data, chain);
}
