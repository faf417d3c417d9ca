/*
 * Gives the command processor its link to the surrounding application: text output, execution
 * strings, viewport and ortho switching, waking a waiting request and DIESEL evaluation. Callers
 * reach it through Get(), which returns the host set by a CVyCommandProcessorHostScope or, with
 * none set, one shared default object. Output goes to the system services hub and is dropped when
 * there is no hub, while many other operations here do nothing or answer false, empty or null. The
 * installed pointer is shared by the whole program, so nested scopes must end in the reverse order
 * of their start.
 */
#include "commands/cvycommandprocessorhost.h"
#include <atomic>

#include "cvylogging.h"

#include "commands/cvydieselengine.h"

#include <QCoreApplication>

#include <vector>

#include "DbSymbolTable.h"
#include "cvyaccessors.h"
#include "cvycustomevent.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvymainframe.h"
#include "cvyuserio.h"

namespace
{
// Not owned: a scope only stores the pointer, so the host must outlive the scope that installs it.
// Null selects the default host.
CVyCommandProcessorHost* g_installed = nullptr;

CVyCommandProcessorHost& defaultHost()
{
  // Built on first use and kept until the program ends, so its execution strings persist between
  // calls to Get().
  static CVyCommandProcessorHost host;
  return host;
}
} // namespace

CVyCommandProcessorHost::CVyCommandProcessorHost() = default;
CVyCommandProcessorHost::~CVyCommandProcessorHost() = default;

CVyCommandProcessorHost& CVyCommandProcessorHost::Get()
{
  if (!g_installed) {
    // Once per run, as the services' note of a seam left empty.
    static std::atomic<bool> noted{false};
    // exchange sets the flag and returns its old value in one step, so a single caller sees false
    // and logs.
    if (!noted.exchange(true))
      vyLog(QStringLiteral("no host installed for CVyCommandProcessorHost"));
  }
  return g_installed ? *g_installed : defaultHost();
}

void CVyCommandProcessorHost::ExactWrite(const CVyString& text, CVyDocument* document)
{
  if (CVySystemServices* hub = GetVySystemServices())
    hub->Write(text, document);
}

void CVyCommandProcessorHost::ExactWriteLine(const CVyString& text, CVyDocument* document)
{
  if (CVySystemServices* hub = GetVySystemServices())
    hub->WriteLine(text, document, false);
}

void CVyCommandProcessorHost::WriteLine(const CVyString& text)
{
  if (CVySystemServices* hub = GetVySystemServices())
    hub->WriteLine(text, nullptr, false);
}

bool CVyCommandProcessorHost::IsActiveX() { return false; }

CVyString& CVyCommandProcessorHost::ExecutionString(CVyDocument* document)
{
  // The key is the pointer itself, and nullptr gets an entry of its own. The first access creates
  // the entry, and the returned reference lets the caller change the stored string in place.
  return m_executionStrings[document];
}

void CVyCommandProcessorHost::PushInterruptibleMark(CVyDocument*, bool) {}
void CVyCommandProcessorHost::PopInterruptibleMark(CVyDocument*) {}
bool CVyCommandProcessorHost::IsRefeditActive(CVyDocument*) { return false; }
bool CVyCommandProcessorHost::IsBlockEditorActive(CVyDocument*) { return false; }
bool CVyCommandProcessorHost::IsActionRecorderPlaying(CVyDocument*) { return false; }
void CVyCommandProcessorHost::ExecuteDocumentStartup(CVyDocument*) {}

void CVyCommandProcessorHost::ToggleOrtho(CVyDocument* document)
{
  // Without a status bar to report it, the drawing's variable is changed directly.
  if (CVyDatabase* database = document ? document->GetVyDatabase() : nullptr)
    database->setORTHOMODE(!database->getORTHOMODE());
}

void CVyCommandProcessorHost::NextViewport(CVyDocument* document)
{
  CVyDatabase* database = document ? document->GetVyDatabase() : nullptr;
  // Paper layouts need the layout's viewport entities, which only the document area knows.
  if (!database || !database->getTILEMODE())
    return;
  // The tiled viewports of the model layout are numbered 2, 3, 4 in table order.
  std::vector<OdInt16> candidates;
  OdDbSymbolTablePtr table = database->getViewportTableId().safeOpenObject();
  for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step()) {
    OdDbSymbolTableRecordPtr record = it->getRecord();
    // Several records can share this name, one for each tiled viewport. The number comes from how
    // many were found so far, not from the record's position in the table, so records with other
    // names leave no gap.
    if (CVyString(record->getName()).equalNoCase(L"*ACTIVE"))
      candidates.push_back(static_cast<OdInt16>(2 + candidates.size()));
  }
  const OdInt16 current = database->getCVPORT();
  if (candidates.size() < 2 || current == 1)
    return;
  for (std::size_t i = 0; i < candidates.size(); ++i)
    if (candidates[i] == current) {
      // The modulo wraps from the last viewport to the first: with candidates 2, 3, 4 and current
      // 4, i is 2 and (2 + 1) % 3 gives index 0, which is viewport 2. A current number that is not
      // in the list leaves the variable unchanged.
      database->setCVPORT(candidates[(i + 1) % candidates.size()]);
      return;
    }
}

void CVyCommandProcessorHost::BeginTokenProcessing(CVyDocument*, const CVyCommandToken&) {}
void CVyCommandProcessorHost::EndTokenProcessing(CVyDocument*) {}
void CVyCommandProcessorHost::SetCurrentCommand(CVyDocument*, OdEdCommand*) {}
void CVyCommandProcessorHost::SetCurrentCommandName(CVyDocument*, const CVyString&) {}
void CVyCommandProcessorHost::CloseCurrentCommand(CVyDocument*) {}
// Stays empty even after SetCurrentCommandName, which drops the name it is given.
CVyString CVyCommandProcessorHost::GetLastCommandName(CVyDocument*) { return CVyString(); }

bool CVyCommandProcessorHost::IsPending(CVyDocument*) { return false; }
CVyExecutionContext* CVyCommandProcessorHost::GetLastExecutionContext(CVyDocument*) { return nullptr; }
CVyString CVyCommandProcessorHost::GetCurrentPrompt(CVyDocument*) { return CVyString(); }
void CVyCommandProcessorHost::SetCurrentPrompt(CVyDocument*, const CVyString&) {}

void CVyCommandProcessorHost::WriteInputMessage(CVyDocument* document, const CVyString& text)
{
  // Without a document or its user IO the message still appears, but as a full line that belongs
  // to no document.
  if (CVyUserIO* io = document ? document->GetVyUserIO() : nullptr)
    io->Write(text);
  else
    WriteLine(text);
}

void CVyCommandProcessorHost::FireEndQuiescentState(CVyDocument*) {}
void CVyCommandProcessorHost::FireBeginQuiescentState(CVyDocument*) {}
void CVyCommandProcessorHost::ClearMainSelection(CVyDocument*) {}
void CVyCommandProcessorHost::RemoveInvalidSelection(CVyDocument*) {}

bool CVyCommandProcessorHost::WakeWaitingRequest(CVyDocument* document)
{
  CVySystemServices* hub = GetVySystemServices();
  CVyMainFrame* frame = hub ? hub->GetMainFrame() : nullptr;
  QObject* receiver = frame ? frame->GetVyWidget() : nullptr;
  if (!receiver)
    return false;
  CVyCustomEvent event(1264, document);
  // sendEvent delivers the event before it returns, which is why the event can live on the stack.
  // A posted event would have to be allocated on the heap.
  QCoreApplication::sendEvent(receiver, &event);
  // True means that there was a widget to send to, not that it acted on the event.
  return true;
}

bool CVyCommandProcessorHost::HasCommandWindow() { return false; }
bool CVyCommandProcessorHost::HasLiteralInput(CVyDocument*) { return false; }
void CVyCommandProcessorHost::FlushDynamicInputToken(CVyDocument*) {}
void CVyCommandProcessorHost::UpdateCommandLine(CVyDocument*) {}
CVyString CVyCommandProcessorHost::GetLineInput(CVyDocument*) { return CVyString(); }
void CVyCommandProcessorHost::SetLineInput(CVyDocument*, const CVyString&) {}
CVyString CVyCommandProcessorHost::GetCommittedText(CVyDocument*) { return CVyString(); }
void CVyCommandProcessorHost::SetCommittedText(CVyDocument*, const CVyString&) {}

bool CVyCommandProcessorHost::GetPostedExpr(CVySystemServices::CVyExpressionParserData&, OdResBufPtr&)
{
  // The result buffer is left untouched, so callers must test the return value before reading it.
  return false;
}

bool CVyCommandProcessorHost::HasLISPKernel(CVyDocument*) { return false; }

bool CVyCommandProcessorHost::ExecuteLISP(CVyDocument*, const CVyString&, OdResBufPtr&, bool)
{
  return false;
}

CVyString CVyCommandProcessorHost::EvaluateDiesel(CVyDocument* document, const CVyString& expression,
                                                  bool quiet)
{
  // The parser lives for this one call. Macro errors do not surface separately; they appear as
  // markers inside the returned text.
  return CVyDIESELParser(document, quiet).ParseString(expression);
}

void CVyCommandProcessorHost::SetMenuSection(int, const CVyString&) {}
void CVyCommandProcessorHost::PopupMenuSection(int) {}
void CVyCommandProcessorHost::RecordCommandException(CVyDocument*, const CVyString&, const CVyString&) {}
void CVyCommandProcessorHost::NotifyDeveloperApi(int, const CVyString&) {}
void CVyCommandProcessorHost::NotifyDeveloperApi(int, short) {}
void CVyCommandProcessorHost::NotifyDeveloperApi(int code, const OdString& name)
{
  NotifyDeveloperApi(code, CVyString(name));
}

// Saves the host in force before replacing it, so scopes can nest. Passing nullptr brings back the
// default host for the life of the scope.
CVyCommandProcessorHostScope::CVyCommandProcessorHostScope(CVyCommandProcessorHost* host)
  : m_previous(g_installed)
{
  g_installed = host;
}

CVyCommandProcessorHostScope::~CVyCommandProcessorHostScope() { g_installed = m_previous; }
