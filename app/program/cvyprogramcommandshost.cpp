#include "program/cvyprogramcommandshost.h"

#include <cstdio>

#include <QTimer>

#include "ResBuf.h"
#include "cvyaccessors.h"
#include "cvydocumentmanager.h"
#include "cvyexecutioncontext.h"
#include "cvyexpressionparser.h"
#include "cvysystemservices.h"
#include "cvycommandcontext.h"
#include "documents/cvycommandshistoryimpl.h"
#include "documents/cvydocumentimpl.h"
#include "moduleservices/cvyapplicationsimpl.h"
#include "startup/cvyapplication.h"
#include "userinput/cvyuserioimpl.h"

CVyProgramCommandsHost::CVyProgramCommandsHost(CVyApplication& app) : m_app(app) {}

CVyProgramCommandsHost::~CVyProgramCommandsHost() = default;

// The history each document carries records the commands and writes "history.txt".
void CVyProgramCommandsHost::BeginTokenProcessing(CVyDocument* document)
{
  CVyCommandsHistoryImpl* history = document ? VyCommandsHistoryOf(document) : nullptr;
  CVyCommandContext* context = history ? document->GetCommandContext() : nullptr;
  if (context)
    history->BeginTokenProcessing(context->GetActiveCommandToken());
}

void CVyProgramCommandsHost::SetCurrentCommand(CVyDocument* document, OdEdCommand* command)
{
  if (CVyCommandsHistoryImpl* history = document ? VyCommandsHistoryOf(document) : nullptr)
    history->SetCurrentCommand(command);
}

void CVyProgramCommandsHost::SetCurrentCommandName(CVyDocument* document, const CVyString& name)
{
  if (CVyCommandsHistoryImpl* history = document ? VyCommandsHistoryOf(document) : nullptr)
    history->SetCurrentCommand(name);
}

void CVyProgramCommandsHost::CloseCurrentCommand(CVyDocument* document)
{
  if (CVyCommandsHistoryImpl* history = document ? VyCommandsHistoryOf(document) : nullptr)
    history->SetCurrentCommand(static_cast<OdEdCommand*>(nullptr));
}

CVyString CVyProgramCommandsHost::GetLastCommandName(CVyDocument* document)
{
  CVyCommandsHistoryImpl* history = document ? VyCommandsHistoryOf(document) : nullptr;
  return history ? history->GetLastCommandName(false) : CVyString();
}

CVyString& CVyProgramCommandsHost::ExecutionString(CVyDocument* document)
{
  if (auto* impl = dynamic_cast<CVyDocumentImpl*>(document))
    return impl->GetExecutionString();
  return CVyCommandProcessorHost::ExecutionString(document);
}

void CVyProgramCommandsHost::PushInterruptibleMark(CVyDocument* document, bool interruptible)
{
  if (auto* impl = dynamic_cast<CVyDocumentImpl*>(document))
    impl->GetCommandInterruptStack().push(interruptible);
}

void CVyProgramCommandsHost::PopInterruptibleMark(CVyDocument* document)
{
  auto* impl = dynamic_cast<CVyDocumentImpl*>(document);
  // An unbalanced pop leaves the marks of the commands still running.
  if (impl && !impl->GetCommandInterruptStack().empty())
    impl->GetCommandInterruptStack().pop();
}

bool CVyProgramCommandsHost::GetPostedExpr(CVySystemServices::CVyExpressionParserData& data, OdResBufPtr& chain)
{
  CVyPostedExpr entry;
  if (!m_app.GetPostedExpr(entry))
    return false;
  data = entry.data;
  chain = entry.chain;
  return true;
}

bool CVyProgramCommandsHost::IsPending(CVyDocument* document)
{
  auto* engine = document ? dynamic_cast<CVyUserIOImpl*>(document->GetVyUserIO()) : nullptr;
  return engine && engine->IsPending();
}

void CVyProgramCommandsHost::ExecuteDocumentStartup(CVyDocument* document)
{
  if (!document || !document->GetVyDatabase())
    return;
  CVySystemServices* hub = GetVySystemServices();
  if (!hub)
    return;
  const bool hidden = m_app.GetStartupSwitches().IsHidden();
  auto* applications = dynamic_cast<CVyApplicationsImpl*>(hub->GetVyApplications());
  if (!hidden && applications) {
    // The start-up suite's LISP files, the start-up list's SDK modules, then its add-in libraries.
    applications->LoadModules(document, 2, 2);
    applications->LoadStartupRx(document->GetVyDatabase());
    applications->LoadModules(document, 8, 8);
    applications->LoadModules(document, 4, 2);
  }
  // The start-up script runs once per run, in the first document that starts. Its path is a
  // string element of its own, so that blanks in it do not split it into answers.
  const CVyString script = m_app.GetStartupSwitches().GetScript();
  if (!m_scriptStarted && !script.isEmpty()) {
    m_scriptStarted = true;
    CVySystemServices::CVyExpressionParserData data;
    data.suppressSystemOutput = false;
    data.suppressCommandOutput = false;
    data.ignoreMacroSymbols = true;
    OdResBufPtr chain = OdResBuf::newRb(5005);
    chain->setString(OdString(L"_LOADSCRIPT"));
    OdResBufPtr path = OdResBuf::newRb(5005);
    path->setString(script.toOdString());
    chain->setNext(path.get());
    path->setNext(OdResBuf::newRb(5000).get());
    // Sent from the event loop, once the command that made the document has ended, to the
    // document if it is still open then.
    QTimer::singleShot(0, [document, data, chain]() {
      CVySystemServices* services = GetVySystemServices();
      CVyDocumentManager* documents = services ? services->GetVyDocumentManager() : nullptr;
      if (!documents)
        return;
      CVyDocumentIteratorPtr it = documents->NewIterator();
      for (it->Start(); !it->Done(); it->Step())
        if (it->Document() == document) {
          services->SendStringToExecute(document, &data, chain);
          return;
        }
    });
  }
}

namespace
{
bool commandOutputSuppressed()
{
  CVyExecutionContext* context = CVyExecutionContext::GetActiveVyExecutionContext();
  CVyExpressionParser* parser = context ? context->GetVyExpressionParser() : nullptr;
  return parser && parser->IsCommandOutputSuppressed();
}
} // namespace

void CVyProgramCommandsHost::ExactWrite(const CVyString& text, CVyDocument* document)
{
  if (!commandOutputSuppressed())
    CVyCommandProcessorHost::ExactWrite(text, document);
}

void CVyProgramCommandsHost::ExactWriteLine(const CVyString& text, CVyDocument* document)
{
  if (!commandOutputSuppressed())
    CVyCommandProcessorHost::ExactWriteLine(text, document);
}

void CVyProgramCommandsHost::WriteLine(const CVyString& text)
{
  CVyCommandProcessorHost::WriteLine(text);
  // The processor's own refusals: an unknown name in a batch script cannot be answered by anyone.
  if (m_batch && text.toQString().startsWith(QStringLiteral("Unrecognized command")))
    failBatch(text.toQString());
}

void CVyProgramCommandsHost::RecordCommandException(CVyDocument* document, const CVyString& commandName,
                                                    const CVyString& message)
{
  CVyCommandProcessorHost::RecordCommandException(document, commandName, message);
  if (!m_batch)
    return;
  // The command's own reason, when it showed one, says more than the failure's text.
  const QString reason = m_lastOutput ? m_lastOutput() : QString();
  failBatch(QStringLiteral("%1 failed: %2").arg(commandName.toQString(),
                                                reason.isEmpty() ? message.toQString() : reason));
}

void CVyProgramCommandsHost::failBatch(const QString& message)
{
  if (!m_failure.isEmpty())
    return;
  m_failure = message;
  std::fprintf(stderr, "noru: %s\n", message.toLocal8Bit().constData());
  std::fflush(stderr);
  if (CVySystemServices* hub = GetVySystemServices())
    hub->ExitApplication(1);
}
