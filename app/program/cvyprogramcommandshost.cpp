#include "program/cvyprogramcommandshost.h"

#include "ResBuf.h"
#include "cvyaccessors.h"
#include "cvyapi.h"
#include "cvydeveloperaddins.h"
#include "cvydocumentmanager.h"
#include "cvyexecutioncontext.h"
#include "cvyexpressionparser.h"
#include "cvysystemservices.h"
#include "cvycommandcontext.h"
#include "documents/cvycommandshistoryimpl.h"
#include "documents/cvydocumentimpl.h"
#include "mainwindow/cvycommandline.h"
#include "mainwindow/cvycommandwindow.h"
#include "mainwindow/cvydocumentwindowimpl.h"
#include "mainwindow/cvystatusbarimpl.h"
#include "cvymainframe.h"
#include "moduleservices/cvyapplicationsimpl.h"
#include "startup/cvyapplication.h"
#include "cvyscriptengine.h"
#include "program/cvybatchrun.h"
#include "userinput/cvyuserioimpl.h"

CVyProgramCommandsHost::CVyProgramCommandsHost(CVyApplication& app) : m_app(app) {}

CVyProgramCommandsHost::~CVyProgramCommandsHost() = default;

// The history each document carries records the commands and writes "history.txt".
void CVyProgramCommandsHost::BeginTokenProcessing(CVyDocument* document, const CVyCommandToken& token)
{
  if (CVyCommandsHistoryImpl* history = document ? VyCommandsHistoryOf(document) : nullptr)
    history->BeginTokenProcessing(&token);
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
  if (auto* impl = VyDocumentImplOf(document))
    return impl->GetExecutionString();
  return CVyCommandProcessorHost::ExecutionString(document);
}

void CVyProgramCommandsHost::PushInterruptibleMark(CVyDocument* document, bool interruptible)
{
  if (auto* impl = VyDocumentImplOf(document))
    impl->GetCommandInterruptStack().push(interruptible);
}

void CVyProgramCommandsHost::PopInterruptibleMark(CVyDocument* document)
{
  auto* impl = VyDocumentImplOf(document);
  // An unbalanced pop leaves the marks of the commands still running.
  if (impl && !impl->GetCommandInterruptStack().empty())
    impl->GetCommandInterruptStack().pop();
}

bool CVyProgramCommandsHost::GetPostedExpr(CVySystemServices::CVyExpressionParserData& data,
                                           OdResBufPtr& chain)
{
  // Asked after every command: with none posted, no entry is made to be emptied.
  if (m_app.GetPostedExprCount() == 0)
    return false;
  CVyPostedExpr entry;
  if (!m_app.GetPostedExpr(entry))
    return false;
  data = entry.data;
  chain = entry.chain;
  return true;
}

namespace
{
// The input engine of a document; one of the program's own documents is known by its type alone.
CVyUserIOImpl* engineOf(CVyDocument* document)
{
  if (!document)
    return nullptr;
  if (IsVyDocumentObject(*document))
    return &static_cast<CVyDocumentImpl*>(document)->GetUserIOEngine();
  return dynamic_cast<CVyUserIOImpl*>(document->GetVyUserIO());
}
} // namespace

bool CVyProgramCommandsHost::IsPending(CVyDocument* document)
{
  CVyUserIOImpl* engine = engineOf(document);
  return engine && engine->IsPending();
}

CVyExecutionContext* CVyProgramCommandsHost::GetLastExecutionContext(CVyDocument* document)
{
  CVyUserIOImpl* engine = engineOf(document);
  return engine ? engine->GetLastExecutionContext() : nullptr;
}

// A transparent command takes the prompt of the request it interrupted; the parser shows it again.
CVyString CVyProgramCommandsHost::GetCurrentPrompt(CVyDocument* document)
{
  CVyUserIOImpl* engine = engineOf(document);
  return engine ? engine->GetCurrentPrompt() : CVyString();
}

void CVyProgramCommandsHost::SetCurrentPrompt(CVyDocument* document, const CVyString& prompt)
{
  if (CVyUserIOImpl* engine = engineOf(document))
    engine->SetCurrentPrompt(prompt, false);
}

void CVyProgramCommandsHost::ExecuteDocumentStartup(CVyDocument* document)
{
  CVySystemServices* hub = GetVySystemServices();
  if (auto* applications = hub ? dynamic_cast<CVyApplicationsImpl*>(hub->GetVyApplications()) : nullptr)
    applications->ExecuteDocumentStartup(document);
}

namespace
{
CVyCommandWindowContext* lineOf(CVyDocument* document)
{
  CVyCommandWindow* window = CVyCommandWindow::GetDockedWindow();
  return window && document ? window->GetContext(document) : nullptr;
}

} // namespace

void CVyProgramCommandsHost::WriteLine(const CVyString& text)
{
  CVyCommandProcessorHost::WriteLine(text);
  // The processor's own refusals: a script line that names no command (the processor has
  // stopped the script) or a command refused where it stands.
  const QString line = CVyBatchRun::ShownText(text.toQString()).trimmed();
  if (line.startsWith(QStringLiteral("Unrecognized command")) || line == QStringLiteral("No drawing is open.") ||
      line.contains(QStringLiteral(" not allowed during ")) ||
      line.startsWith(QStringLiteral("Exceeded maximum command stack depth")))
    if (scriptRunning())
      CVyBatchRun::Instance().Fail(line);
}

void CVyProgramCommandsHost::RecordCommandException(CVyDocument* document, const CVyString& commandName,
                                                    const CVyString& message)
{
  CVyCommandProcessorHost::RecordCommandException(document, commandName, message);
  if (!scriptRunning())
    return;
  // The command's own reason, when it showed one, says more than the failure's text.
  const QString reason = m_lastOutput ? m_lastOutput() : QString();
  // The drawing the run was to work on did not open: its own message names it and says why.
  if (commandName.toQString().compare(QLatin1String("_DOCINIT"), Qt::CaseInsensitive) == 0 &&
      !reason.isEmpty()) {
    CVyBatchRun::Instance().Fail(reason);
    return;
  }
  CVyBatchRun::Instance().Fail(
    QStringLiteral("%1 failed: %2")
      .arg(commandName.toQString(), reason.isEmpty() ? message.toQString() : reason));
}

namespace
{
CVyLISPKernelImpl* lispKernelOf(CVyDocument* document)
{
  auto* impl = VyDocumentImplOf(document);
  return impl && impl->GetVyLISP() ? &impl->GetLISPKernel() : nullptr;
}
} // namespace

bool CVyProgramCommandsHost::HasLISPKernel(CVyDocument* document)
{
  return lispKernelOf(document) != nullptr;
}

bool CVyProgramCommandsHost::ExecuteLISP(CVyDocument* document, const CVyString& expression,
                                         OdResBufPtr& result, bool resultWanted)
{
  CVyLISPKernelImpl* kernel = lispKernelOf(document);
  if (!kernel)
    return false;
  kernel->ExecuteLISP(expression, result, resultWanted);
  // The engine puts the message of an error nobody handled after the error head.
  if (scriptRunning() && result.get() && result->restype() == OdResBuf::kRtError) {
    OdResBufPtr message = result->next();
    const QString text = message.get() && message->restype() == OdResBuf::kRtString
                           ? CVyString(message->getString()).toQString()
                           : QString();
    if (!text.isEmpty())
      CVyBatchRun::Instance().Fail(QStringLiteral("error: %1").arg(text));
  }
  return true;
}

// A failure belongs to the script while its lines run, and, without a display, always: nobody
// else typed anything.
bool CVyProgramCommandsHost::scriptRunning() const
{
  CVyBatchRun& run = CVyBatchRun::Instance();
  if (run.IsHeadless())
    return true;
  CVyScriptEngine* engine = GetVyScriptEngine();
  return run.GetMode() != CVyBatchRun::Mode::None && engine && engine->IsActive();
}

void CVyProgramCommandsHost::FireBeginQuiescentState(CVyDocument* document)
{
  CVyCommandProcessorHost::FireBeginQuiescentState(document);
  // A command may have added, removed, renamed or reordered sheets: the tabs follow the drawing.
  if (auto* window =
        document ? dynamic_cast<CVyDocumentWindowImpl*>(document->GetVyDocumentWindow()) : nullptr)
    window->UpdateLayoutTabs();
  // The toggles follow what the command changed; a run without a display shows no bar.
  if (!CVyBatchRun::Instance().IsHeadless())
    if (CVyMainFrame* main = GetVySystemServices() ? GetVySystemServices()->GetMainFrame() : nullptr)
      if (auto* bar = dynamic_cast<CVyStatusBarImpl*>(main->GetStatusBar()))
        bar->UpdateButtons(document);
  CVyBatchRun::Instance().DocumentQuiescent();
}

bool CVyProgramCommandsHost::HasCommandWindow() { return CVyCommandWindow::GetDockedWindow() != nullptr; }

bool CVyProgramCommandsHost::HasLiteralInput(CVyDocument* document)
{
  return CVyCommandWindow::HasLiteralInput(document);
}

// The typed text becomes text handed on, so that the request the command makes next starts with
// an empty input.
void CVyProgramCommandsHost::FlushDynamicInputToken(CVyDocument* document)
{
  // A script's lines leave the line empty: flushed, it would stay as it is.
  if (CVyCommandWindowContext* line = lineOf(document))
    if (!line->token.isEmpty() || !line->typed.isEmpty() || !line->echo.isEmpty())
      line->FlushDynamicInputToken();
}

void CVyProgramCommandsHost::UpdateCommandLine(CVyDocument* document)
{
  CVyCommandWindow* window = CVyCommandWindow::GetDockedWindow();
  // The line shows the active document's context only: the window's own document's (the one
  // context it has per document, so no look-up of either is needed to tell).
  if (window && document && window->GetVyDocument() == document && window->GetCommandLine())
    window->GetCommandLine()->UpdateCommandLine(true);
}

CVyString CVyProgramCommandsHost::GetLineInput(CVyDocument* document)
{
  CVyCommandWindowContext* line = lineOf(document);
  return line ? line->typed : CVyString();
}

void CVyProgramCommandsHost::SetLineInput(CVyDocument* document, const CVyString& text)
{
  if (CVyCommandWindowContext* line = lineOf(document))
    line->typed = text;
}

CVyString CVyProgramCommandsHost::GetCommittedText(CVyDocument* document)
{
  CVyCommandWindowContext* line = lineOf(document);
  return line ? line->echo : CVyString();
}

void CVyProgramCommandsHost::SetCommittedText(CVyDocument* document, const CVyString& text)
{
  if (CVyCommandWindowContext* line = lineOf(document))
    line->echo = text;
}

void CVyProgramCommandsHost::NotifyDeveloperApi(int code, const CVyString& name)
{
  NotifyDeveloperApi(code, name.toOdString());
}

// A command's name as the command keeps it: nothing copied (this runs for every command).
void CVyProgramCommandsHost::NotifyDeveloperApi(int code, const OdString& name)
{
  if (!VyAnyDeveloperAddInLoaded())
    return;
  if (CVyAPI* api = VYAPI())
    api->qpxi_notify(code, name.isEmpty() ? nullptr : name.c_str());
}

void CVyProgramCommandsHost::NotifyDeveloperApi(int code, short value)
{
  if (!VyAnyDeveloperAddInLoaded())
    return;
  if (CVyAPI* api = VYAPI())
    api->qpxi_notify_short(code, value);
}
