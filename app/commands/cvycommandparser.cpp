#include "commands/cvycommandparser.h"

#include <string_view>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeySequence>

#include "EdCommandStack.h"
#include "EdExceptions.h"
#include "Editor.h"
#include "OdError.h"
#include "commands/cvycommandcontextimpl.h"
#include "commands/cvycommandprocessorhost.h"
#include "commands/cvymacroparser.h"
#include "cvyaccessors.h"
#include "cvyarxengine.h"
#include "cvycommand.h"
#include "cvycommandtoken.h"
#include "cvyexecutioncontext.h"
#include "cvyhostappservices.h"
#include "cvyscriptengine.h"
#include "cvytestutils.h"
#include "cvyutils.h"

namespace
{
constexpr OdInt32 kTransparent = 0x00000001;
constexpr OdInt32 kNoRepeat = 0x00000010;
constexpr OdInt32 kInterruptible = 0x00400000;
constexpr OdInt32 kNoNames = 0x00800000;
constexpr OdInt32 kNotInBlockEditor = 0x02000000;
constexpr OdInt32 kReplacesWaiting = 0x08000000;
constexpr OdInt32 kSilent = 0x10000000;
constexpr OdInt32 kNotInRefedit = 0x20000000;
constexpr OdInt32 kNoDocument = 0x40000000;
constexpr OdInt32 kDocumentStartup = 0x80000000;

// Names every command's end compares with, of known length (not measured each time).
constexpr std::wstring_view kRepeat = L"_REPEAT";
constexpr std::wstring_view kSetActiveDocument = L"_SETACTIVEDOCUMENT";

// Tokens beyond this many running ones are refused.
constexpr unsigned int kMaxCommandDepth = 10;

OdResBufPtr newResult(int type) { return OdResBuf::newRb(type); }

// The echo of typed text: the command line reads markup, so "<", ">" and "&" are escaped to
// show as typed.
CVyString asShown(const CVyString& text)
{
  if (text.str().find_first_of(L"&<>") == std::wstring::npos)
    return text;
  QString shown = text.toQString();
  shown.replace(QLatin1Char('&'), QLatin1String("&amp;"));
  shown.replace(QLatin1Char('<'), QLatin1String("&lt;"));
  shown.replace(QLatin1Char('>'), QLatin1String("&gt;"));
  return CVyString(shown);
}

OdResBufPtr newText(int type, const CVyString& text)
{
  OdResBufPtr rb = OdResBuf::newRb(type);
  rb->setString(text);
  return rb;
}

CVyString tr(const char* text) { return QCoreApplication::translate("CVyCommandParser", text); }

// Trailing blanks first, then trailing line feeds: a blank before a final line feed stays.
CVyString stripTrailing(CVyString text)
{
  text.trimRight(L" ");
  text.trimRight(L"\n");
  return text;
}

// The same trim, seen in place.
std::wstring_view strippedView(std::wstring_view text)
{
  while (!text.empty() && text.back() == L' ')
    text.remove_suffix(1);
  while (!text.empty() && text.back() == L'\n')
    text.remove_suffix(1);
  return text;
}

// A token's text in place; empty for a token that is no text.
std::wstring_view tokenView(const OdResBufPtr& token)
{
  return token.get() && (token->restype() == OdResBuf::kRtString || token->restype() == 1000)
           ? std::wstring_view(token->getString().str())
           : std::wstring_view();
}

bool needsEscape(const CVyString& text)
{
  for (const wchar_t c : text.str())
    if (c == L'&' || c == L'<' || c == L'>')
      return true;
  return false;
}

CVyString tokenString(const OdResBufPtr& token)
{
  return token.get() && (token->restype() == OdResBuf::kRtString || token->restype() == 1000)
           ? CVyString(std::move(token->getString().str()))
           : CVyString();
}

OdInt32 flagsOf(const OdEdCommand* command) { return command ? command->flags() : 0; }

CVyCommandContext* contextOf(CVyDocument* document)
{
  return document ? document->GetCommandContext() : nullptr;
}

void endMultipleMode(CVyDocument* document)
{
  if (CVyCommandContextImpl* context = CVyCommandContextImpl::Of(document))
    context->EnableMultipleMode(false, OdResBufPtr());
}

void stopScript()
{
  if (CVyScriptEngine* engine = GetVyScriptEngine())
    if (engine->IsActive())
      engine->Stop();
}

CVyString helpKeyText()
{
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    return L"F1";
  return QKeySequence(QKeySequence::HelpContents).toString(QKeySequence::NativeText);
}

CVyHostAppServices* hostServices()
{
  CVySystemServices* hub = GetVySystemServices();
  return hub ? dynamic_cast<CVyHostAppServices*>(hub->GetHostAppServices()) : nullptr;
}

// FlushInputToken without its empty answer, for the parser's own calls.
void flushInput(CVyCommandProcessorHost& host, const CVyDocument* document)
{
  if (host.HasCommandWindow())
    host.FlushDynamicInputToken(const_cast<CVyDocument*>(document));
}

// Puts the parser's busy flag back on every path.
class BusyScope
{
public:
  explicit BusyScope(CVyExpressionParser& parser) : m_parser(parser), m_before(parser.GetBusy())
  {
    m_parser.SetBusy(1);
  }
  ~BusyScope() { m_parser.SetBusy(m_before); }

private:
  CVyExpressionParser& m_parser;
  unsigned char m_before;
};

// A context of its own for one token: the LISP one runs ExecuteLISP, the add-in one
// ExecuteCommand. Both report execution mode 2.
class CVyTokenExecutionContext : public CVyExecutionContext
{
public:
  CVyTokenExecutionContext(CVyCommandParser& owner, const CVyCommandToken& token, bool lisp)
    : CVyExecutionContext(1), m_owner(owner), m_token(token), m_lisp(lisp)
  {}

  CVyExpressionParser* GetVyExpressionParser() override { return m_parser; }
  OdResBufPtr Run(CVyExpressionParser* parser) override
  {
    m_parser = parser;
    return m_lisp ? m_owner.ExecuteLISP(m_token) : m_owner.ExecuteCommand(m_token);
  }
  int GetExecutionMode() const override { return 2; }
  void SetExecutionMode(int) override {}

private:
  CVyCommandParser& m_owner;
  const CVyCommandToken& m_token;
  bool m_lisp;
  CVyExpressionParser* m_parser = nullptr;
};
} // namespace

CVyCommandParser::CVyCommandParser(CVyDocument* document, const OdResBufPtr& text)
  : CVyExpressionParser(document, text)
{}

CVyCommandParser::~CVyCommandParser() = default;

std::size_t CVyCommandParser::ParseString(const CVyString& text, OdResBufPtr& token)
{
  // The plain text token is left to GetToken, which cuts it from the text (a whole line goes on
  // as it is).
  token.release();
  return TokenLength(text.str(), IsWhiteSpaceIgnored(), true, IsDoubleQuotesIgnored(), true, false);
}

CVyString CVyCommandParser::FlushInputToken(const CVyDocument* document)
{
  flushInput(CVyCommandProcessorHost::Get(), document);
  return CVyString();
}

void CVyCommandParser::ProcessToken(const OdResBufPtr& token, OdResBufPtr& result)
{
  if (CVyExpressionParser* last = GetLastParser()) {
    last->ProcessToken(token, result);
    return;
  }
  CVyCommandProcessorHost& host = CVyCommandProcessorHost::Get();
  CVyDocument* document = GetVyDocument();

  if (token.isNull() || token->restype() != OdResBuf::kRtString) {
    if (token.get() && token->restype() == OdResBuf::kRtCancel) {
      CVyCommandContext* context = contextOf(document);
      if (context && context->IsQuiescent())
        endMultipleMode(document);
    }
    result = token;
    return;
  }
  if (document) {
    flushInput(host, document);
    host.ExecutionString(document).empty();
  }

  // Looked at in place first, trimmed as stripTrailing trims: most texts are answers to a
  // waiting request, passed on as they are, and need no copy.
  const std::wstring_view typed = strippedView(token->getString().str());
  if (typed.size() == 2 && typed[0] == L'^' && (typed[1] == L'C' || typed[1] == L'c')) {
    result = newResult(OdResBuf::kRtCancel);
    return;
  }
  if (typed.size() == 1 && typed[0] == L'\\') {
    result = newResult(OdResBuf::kRtNone);
    return;
  }
  const bool waiting = document && host.IsPending(document);
  // A waiting request's answer that is no transparent command or LISP goes on as it is (below,
  // after the same checks, every such answer ends so).
  if (waiting && (typed.empty() || (typed[0] != L'\'' && typed[0] != L'(' && typed[0] != L'!'))) {
    SetStaticExpressionParser(this);
    result = token;
    return;
  }
  // The text seen in place; only an empty one is replaced, by the last command's name.
  CVyString replaced;
  std::wstring_view line = typed;
  if (line.empty() && document && !IsContinuousCommand() && !waiting) {
    replaced = host.GetLastCommandName(document);
    if (replaced.isEmpty())
      replaced = L"_HELP";
    line = replaced.str();
  }
  if (!document && GetStaticExpressionParser() == this) {
    result = token;
    return;
  }
  SetStaticExpressionParser(this);
  if (document && !document->GetVyDatabase() && line != std::wstring_view(L"._DOCINIT")) {
    result = token;
    return;
  }

  // An answer to a waiting request is passed on as it is unless it is a transparent command or
  // LISP; only those start with one of these, so the command lookup is spared for the others.
  if (waiting && (line.empty() || (line[0] != L'\'' && line[0] != L'(' && line[0] != L'!'))) {
    result = token;
    return;
  }
  CVyCommandContext* context = contextOf(document);
  // The token keeps the text; it is read from there on. It is this level's kept token, made again
  // for the line and emptied (letting go of its command) when the line is done.
  if (m_tokens.size() <= m_tokenDepth)
    m_tokens.push_back(std::make_unique<CVyCommandToken>());
  CVyCommandToken& commandToken = *m_tokens[m_tokenDepth];
  struct Level
  {
    std::size_t& depth;
    CVyCommandToken& token;
    ~Level()
    {
      token.Clear();
      --depth;
    }
  } level{++m_tokenDepth, commandToken};
  commandToken.Reset(line, this);
  const CVyString& text = commandToken.GetToken();
  if (waiting) {
    if ((!commandToken.IsQuoted() && !commandToken.IsLISP()) ||
        (commandToken.IsLISP() && commandToken.GetCommand())) {
      result = token;
      return;
    }
    OdEdCommand* command = commandToken.GetCommand();
    const CVyCommandToken* active = context ? context->GetActiveCommandToken() : nullptr;
    OdEdCommand* activeCommand = active ? active->GetCommand() : nullptr;
    if (command && (command->flags() & kReplacesWaiting) && activeCommand &&
        (activeCommand->flags() & kReplacesWaiting)) {
      if (command == activeCommand) {
        result = newResult(OdResBuf::kRtNone);
        return;
      }
      // The waiting command is cancelled and the input runs again as a macro, under the
      // switches it came with.
      result = newResult(OdResBuf::kRtCancel);
      OdResBufPtr chain = token->cloneChain();
      chain->setNext(nullptr);
      if (OdResBufPtr rest = GetBuffer())
        chain->setNext(rest->cloneChain().get());
      CVySystemServices::CVyExpressionParserData data = GetParserData();
      data.ignoreMacroSymbols = false;
      static bool resending = false;
      if (resending) {
        // The re-sent text met the same waiting request again: it waits in the queue until the
        // waiting command has ended, instead of being sent again and again.
        if (CVySystemServices* hub = GetVySystemServices())
          hub->QueueExpr(&data, chain);
        return;
      }
      BusyScope busy(*this);
      resending = true;
      struct Reset
      {
        ~Reset() { resending = false; }
      } reset;
      CVyMacroParser::VySendCommand(document, &data, chain);
      return;
    }
    if (IsLISPIgnored()) {
      result = newText(OdResBuf::kRtString, text);
      return;
    }
  }
  if (text.isEmpty()) {
    CVyString name;
    if (document && !waiting) {
      name = host.GetLastCommandName(document);
      if (name.isEmpty())
        name = L"_HELP";
    }
    commandToken.Reset(name.str(), this);
  }
  if (context && context->GetCommandStackDepth() > kMaxCommandDepth) {
    CVyString message = tr("Exceeded maximum command stack depth '%1' was not executed.");
    message.replace(L"%1", text);
    host.WriteLine(message);
    result = newResult(OdResBuf::kRtError);
    return;
  }

  if (commandToken.IsLISP())
    ProcessLISPToken(commandToken, token, text, result);
  else
    ProcessCommandToken(commandToken, token, text, result);

  if (document)
    RunPostedExpressions();
  SetStaticExpressionParser(nullptr);
}

void CVyCommandParser::ProcessCommandToken(const CVyCommandToken& token, const OdResBufPtr& incoming,
                                           const CVyString& text, OdResBufPtr& result)
{
  CVyCommandProcessorHost& host = CVyCommandProcessorHost::Get();
  CVyDocument* document = GetVyDocument();
  CVyCommandContext* context = contextOf(document);
  BusyScope busy(*this);

  OdEdCommand* command = token.GetCommand();
  const OdInt32 flags = flagsOf(command);
  if (command && (!context || context->IsQuiescent())) {
    CVyString refusal;
    if (document && (flags & kNotInRefedit) && host.IsRefeditActive(document)) {
      CVyHostAppServices* services = hostServices();
      const bool pattern = services && CVyString(services->getREFEDITNAME()).equalNoCase(L"EDITPATTERN");
      refusal = pattern ? tr("%1 command not allowed during pattern editing.\n")
                        : tr("%1 command not allowed during reference editing.\n");
    } else if (document && (flags & kNotInBlockEditor) && host.IsBlockEditorActive(document)) {
      refusal = tr("%1 command not allowed during block editing.\n");
    }
    if (!refusal.isEmpty()) {
      refusal.replace(L"%1", CVyString(command->localName()));
      host.WriteLine(refusal);
      ClearBuffer();
      return;
    }
  }

  // A command started by another one (a LISP command, (command ...)) follows that one's echo,
  // which has not ended its line.
  const bool nested = document && context && !context->IsQuiescent() && !token.IsQuoted();
  if (document) {
    host.BeginTokenProcessing(document, token);
    context->PushToken(token);
  }
  if (flags & kSilent) {
    SuppressCommandNames(true);
    SuppressSystemOutput(true);
  }
  if (flags & kNoNames)
    SuppressCommandNames(true);

  // Typed input is already on the command line; the line it ends is still owed its line feed.
  bool lineFeedOwed = false;
  if (!IsCommandNamesSuppressed() && !host.IsActiveX()) {
    // Looked at in place; the text is shown as it is unless it has markup to escape.
    const std::wstring_view typed = tokenView(incoming);
    if (strippedView(typed).empty() || !host.HasLiteralInput(document)) {
      if (nested)
        host.ExactWrite(CVyString(L"\n") + asShown(text), document);
      else if (needsEscape(text))
        host.ExactWrite(asShown(text), document);
      else
        host.ExactWrite(text, document);
    } else {
      lineFeedOwed = typed.back() == L'\n';
    }
  }
  // The command's global name, read where the command keeps it, once.
  OdString globalScratch;
  const OdString* globalName = nullptr;
  auto global = [&]() -> const OdString& {
    if (!globalName)
      globalName = token.KeptGlobalName() ? token.KeptGlobalName() : &VyGlobalNameOf(command, globalScratch);
    return *globalName;
  };
  if (command && !token.IsSetVarCommand()) {
    // The name as typed, without the transparent and undefined-command marks in front and the
    // blanks and line ends behind, looked at in place.
    std::wstring_view name(text.str());
    while (!name.empty() && name.front() == L'\'')
      name.remove_prefix(1);
    while (!name.empty() && name.front() == L'.')
      name.remove_prefix(1);
    name = strippedView(name);
    // The token holds the command's local name already.
    if (!CVyString::equalNoCase(name, token.GetCommandName().str()) &&
        !CVyString::equalNoCase(name, global().str()) && !IsCommandNamesSuppressed()) {
      host.ExactWriteLine(command->localName(), document);
      lineFeedOwed = false;
    }
  }
  if (lineFeedOwed)
    host.ExactWrite(L"\n", document);
  CVyString rememberedPrompt;
  if (document && token.IsQuoted())
    rememberedPrompt = host.GetCurrentPrompt(document);

  // Asked once for the command's run and what follows it.
  CVyCommandContextImpl* contextImpl = CVyCommandContextImpl::Of(document);
  if (document || (flags & kNoDocument)) {
    if (token.IsVyARX() && GetVyARXEngine())
      RunInOwnContext(token, false, result);
    else
      runCommand(token, result, contextImpl);
  } else {
    // Nothing to run it in: said, and a script stops here, as at a line that names no command;
    // a line dropped without a word would let a script end as if it had done its work.
    if (command)
      host.WriteLine(tr("No drawing is open."));
    else
      host.WriteLine(tr("Unrecognized command") + L" " + token.GetCommandName() + L". " + tr("No drawing is open."));
    result = newResult(OdResBuf::kRtNone);
    if (!CVyTestUtils::IsATFMode())
      stopScript();
  }

  if (contextImpl && contextImpl->IsMultipleActive() && !(flags & kNoRepeat)) {
    OdResBufPtr nextInput;
    if (contextImpl->GetRepeatMacro().get())
      nextInput = contextImpl->GetRepeatMacro()->cloneChain();
    else if (command && !(flags & kNoDocument))
      nextInput = newText(1000, CVyString(global()) + L"\n");
    else
      contextImpl->EnableMultipleMode(false, OdResBufPtr());
    if (nextInput.get()) {
      if (OdResBufPtr buffer = GetBuffer())
        buffer->setNext(nextInput.get());
      else
        SetBuffer(nextInput, true);
    }
  }

  const bool cancelled = result.get() && result->restype() == OdResBuf::kRtCancel;
  if (document && token.IsQuoted()) {
    if (!context->IsQuiescent()) {
      host.SetCurrentPrompt(document, rememberedPrompt);
      if (command && !(flags & kSilent)) {
        CVyString message = tr("Resuming %1 command.");
        message.replace(L"%1", context->GetActiveCommandName());
        host.WriteLine(message);
      }
    }
  }
  if (document) {
    host.EndTokenProcessing(document);
    if (command && !cancelled && CVyString::equalNoCase(global().str(), kRepeat) && contextImpl)
      contextImpl->SetMultipleFlag(true);
  }
  if ((flags & kDocumentStartup) && !cancelled)
    host.ExecuteDocumentStartup(document);

  if (document) {
    const bool onlyWhenQuiescent =
      IsCommandOutputSuppressed() || (command && std::wstring_view(global().str()) == kSetActiveDocument);
    if (!onlyWhenQuiescent || context->IsQuiescent()) {
      static const CVyString lineFeed(L"\n");
      CVyString prompt = host.GetCurrentPrompt(document);
      host.ExactWrite(prompt.isEmpty() || context->IsQuiescent() ? lineFeed : prompt, document);
      if (!host.IsActiveX())
        host.UpdateCommandLine(document);
    }
  }
}

void CVyCommandParser::ProcessLISPToken(const CVyCommandToken& token, const OdResBufPtr& incoming,
                                        const CVyString& text, OdResBufPtr& result)
{
  CVyCommandProcessorHost& host = CVyCommandProcessorHost::Get();
  CVyDocument* document = GetVyDocument();
  CVyCommandContext* context = contextOf(document);
  OdEdCommand* command = token.GetCommand();
  if (document) {
    host.BeginTokenProcessing(document, token);
    context->PushToken(token);
  }
  if (!IsCommandNamesSuppressed() && !IsSystemOutputSuppressed() && !host.IsActiveX()) {
    const CVyString typed = tokenString(incoming);
    bool lineFeedOwed = false;
    if (!stripTrailing(typed).isEmpty() && host.HasLiteralInput(document)) {
      lineFeedOwed = typed.right(1) == L"\n";
    } else {
      // The expression's value, or the commands it runs, follow on a line of their own.
      host.ExactWrite(asShown(text), document);
      lineFeedOwed = true;
    }
    if (command) {
      CVyString name = text;
      name.trimLeft(L"'");
      name.trimLeft(L".");
      name = stripTrailing(name);
      if (!name.equalNoCase(command->localName()) && !name.equalNoCase(command->globalName())) {
        host.ExactWriteLine(command->localName(), document);
        lineFeedOwed = false;
      }
    }
    if (lineFeedOwed)
      host.ExactWrite(L"\n", document);
  }
  if (!document) {
    // LISP runs in a drawing: with none open the line fails as a command line does, and a
    // script stops here instead of ending as if it had done its work.
    host.WriteLine(tr("No drawing is open."));
    result = newResult(OdResBuf::kRtNone);
    if (!CVyTestUtils::IsATFMode())
      stopScript();
    return;
  }

  RunInOwnContext(token, true, result);

  if (document) {
    host.EndTokenProcessing(document);
    CVyExecutionContext* own = GetExecutionContext();
    if (own && own->GetNextExecutionContext() && host.IsPending(document)) {
      OdResBufPtr next;
      if (GetToken(next))
        ProcessToken(next, result);
    }
  }
}

void CVyCommandParser::RunInOwnContext(const CVyCommandToken& token, bool lisp, OdResBufPtr& result)
{
  CVyDocument* document = GetVyDocument();
  try {
    CVyExecutionContext* active = CVyExecutionContext::GetActiveVyExecutionContext();
    if (active && (active->GetNextExecutionContext() || active->GetParentExecutionContext()))
      throw OdError(eNotApplicable);
    CVyTokenExecutionContext own(*this, token, lisp);
    result = own.Start(active, this);
  } catch (const OdError& error) {
    if (error.code() == eNotApplicable) {
      // Refused before the token ran: it is taken off the stack here.
      if (CVyCommandContext* context = contextOf(document))
        context->PopToken();
      result = newResult(OdResBuf::kRtNone);
    }
  }
}

void CVyCommandParser::RunPostedExpressions()
{
  CVyCommandProcessorHost& host = CVyCommandProcessorHost::Get();
  CVyDocument* document = GetVyDocument();
  CVyCommandContext* context = contextOf(document);
  if (!context)
    return;
  if (!context->IsQuiescent()) {
    host.RemoveInvalidSelection(document);
    return;
  }
  CVySystemServices::CVyExpressionParserData data;
  OdResBufPtr chain;
  if (!host.GetPostedExpr(data, chain) || chain.isNull())
    return;
  BusyScope busy(*this);
  data.hiddenCommandAllowed = true;
  CVyMacroParser::VySendCommand(document, &data, chain);
}

OdResBufPtr CVyCommandParser::ExecuteCommand(const CVyCommandToken& token)
{
  OdResBufPtr result;
  ExecuteCommand(token, result);
  return result;
}

namespace
{
// Puts back what a command changes for its duration, on every path: the execution mode, the
// history record, the interruptible mark, INITDIA and the token.
class CommandScope
{
public:
  CommandScope(CVyDocument* document, CVyCommandContextImpl* contextImpl,
               CVyExecutionContext* executionContext)
    : m_document(document), m_context(contextOf(document)), m_contextImpl(contextImpl),
      m_executionContext(executionContext)
  {
    if (m_executionContext) {
      m_mode = m_executionContext->GetExecutionMode();
      m_executionContext->SetExecutionMode(1);
    }
  }
  ~CommandScope()
  {
    CloseRecord();
    PopMark();
    RestoreMode();
    if (!m_finished)
      Finish();
  }
  CommandScope(const CommandScope&) = delete;
  CommandScope& operator=(const CommandScope&) = delete;

  void OpenRecord() { m_recordOpen = m_document != nullptr; }
  void CloseRecord()
  {
    if (m_recordOpen)
      CVyCommandProcessorHost::Get().CloseCurrentCommand(m_document);
    m_recordOpen = false;
  }
  void PushMark(bool interruptible)
  {
    if (!m_document)
      return;
    CVyCommandProcessorHost::Get().PushInterruptibleMark(m_document, interruptible);
    m_markPushed = true;
  }
  void PopMark()
  {
    if (m_markPushed)
      CVyCommandProcessorHost::Get().PopInterruptibleMark(m_document);
    m_markPushed = false;
  }
  void RestoreMode()
  {
    if (m_executionContext && !m_modeRestored)
      m_executionContext->SetExecutionMode(m_mode);
    m_modeRestored = true;
  }
  // The end of the command: INITDIA lasts one command, and the token is popped.
  void Finish()
  {
    m_finished = true;
    if (m_contextImpl)
      m_contextImpl->SetInitdia(0);
    if (m_context)
      m_context->PopToken();
  }

private:
  CVyDocument* m_document;
  CVyCommandContext* m_context;
  CVyCommandContextImpl* m_contextImpl; // the document's, as CVyCommandContextImpl::Of gives it
  CVyExecutionContext* m_executionContext;
  int m_mode = 0;
  bool m_recordOpen = false;
  bool m_markPushed = false;
  bool m_modeRestored = false;
  bool m_finished = false;
};

// A command that ran reports nothing. The caller's buffer says so already when it is a plain
// one of that type held by the caller alone (a script's run passes the last command's on): it is
// kept instead of being freed for a new one.
void reportNothing(OdResBufPtr& result)
{
  const OdResBuf* held = result.get();
  if (held && held->numRefs() == 1 && held->restype() == OdResBuf::kRtNone && held->IsNull() &&
      held->next().isNull())
    return;
  result = newResult(OdResBuf::kRtNone);
}

short resultCode(const OdResBufPtr& result)
{
  const int type = result.get() ? result->restype() : OdResBuf::kRtError;
  return static_cast<short>(type == OdResBuf::kRtCancel || type == OdResBuf::kRtNone ? type
                                                                                     : OdResBuf::kRtError);
}
} // namespace

void CVyCommandParser::ExecuteCommand(const CVyCommandToken& token, OdResBufPtr& result)
{
  runCommand(token, result, CVyCommandContextImpl::Of(GetVyDocument()));
}

void CVyCommandParser::runCommand(const CVyCommandToken& token, OdResBufPtr& result,
                                  CVyCommandContextImpl* contextImpl)
{
  CVyCommandProcessorHost& host = CVyCommandProcessorHost::Get();
  CVyDocument* document = GetVyDocument();
  CVyCommandContext* context = contextOf(document);

  // The token holds its command while it runs; only a command found for an unknown name is held
  // here.
  OdEdCommand* command = token.GetCommand();
  OdEdCommandPtr found;
  // Only a command of a group named for LISP is asked its group again (the token knows).
  if (command && token.IsLISPRegisteredCommand() && CVyString(command->groupName()).find(L"LISP") >= 0 &&
      CVyString(command->groupName()) != CVyCommand::GetLISPGroupName(document))
    command = nullptr; // a LISP command of another document

  if (command && token.IsQuoted() && context && context->GetCommandStackDepth() >= 2 &&
      !(command->flags() & kTransparent)) {
    host.WriteInputMessage(
      document,
      CVyUtils::quoteString(tr("Command cannot be activated while another command is active"), true));
    result = newResult(OdResBuf::kRtNone);
    context->PopToken();
    return;
  }
  if (command) {
    // The name is read where the command keeps it; the token knows that place already.
    OdString scratch;
    const OdString* kept = command == token.GetCommand() ? token.KeptGlobalName() : nullptr;
    host.NotifyDeveloperApi(10, kept ? *kept : VyGlobalNameOf(command, scratch));
  }

  {
    CommandScope scope(document, contextImpl, GetExecutionContext());
    try {
      if (command) {
        if (document) {
          host.SetCurrentCommand(document, command);
          scope.OpenRecord();
        }
      } else {
        OdEdCommandStackPtr stack = odedRegCmds();
        found = odedFireUnknownCommand(stack.get(), token.GetCommandName(), context);
        command = found.get();
        // An unknown name ends a running script, even when a handler then supplies a command.
        if (!CVyTestUtils::IsATFMode())
          stopScript();
        if (command && document) {
          host.SetCurrentCommand(document, command);
          scope.OpenRecord();
        }
      }
      if (!command) {
        if (document) {
          host.SetCurrentCommandName(document, token.GetCommandName());
          host.CloseCurrentCommand(document);
        }
        CVyString help = tr("Press %1 for help.");
        help.replace(L"%1", helpKeyText());
        host.WriteLine(tr("Unrecognized command") + L" " + token.GetCommandName() + L". " + help);
        result = newResult(OdResBuf::kRtNone);
        // Repeating a name that names nothing would never end.
        endMultipleMode(document);
      } else {
        scope.PushMark((command->flags() & kInterruptible) != 0);
        OdEdCommandStackPtr stack = odedRegCmds();
        if (stack.isNull())
          throw OdError(eNotInitializedYet);
        stack->executeCommand(command, context);
        scope.CloseRecord();
        scope.PopMark();
        reportNothing(result);
      }
    } catch (const OdEdCancel&) {
      scope.CloseRecord();
      result = newResult(OdResBuf::kRtCancel);
      endMultipleMode(document);
    } catch (const OdError& error) {
      scope.CloseRecord();
      result = newResult(OdResBuf::kRtError);
      if (command)
        host.RecordCommandException(document, CVyString(command->globalName()),
                                    CVyString(error.description()));
      endMultipleMode(document);
      stopScript();
    } catch (const std::exception& error) {
      // Not the SDK's own kind of failure, but a failure all the same: it ends here.
      scope.CloseRecord();
      result = newResult(OdResBuf::kRtError);
      if (command)
        host.RecordCommandException(document, CVyString(command->globalName()), CVyString(error.what()));
      endMultipleMode(document);
      stopScript();
    }
    scope.PopMark();
    scope.RestoreMode();
    if (host.IsActionRecorderPlaying(document))
      ClearBuffer();
    host.NotifyDeveloperApi(11, resultCode(result));
    scope.Finish();
  }
}

OdResBufPtr CVyCommandParser::ExecuteLISP(const CVyCommandToken& token)
{
  CVyCommandProcessorHost& host = CVyCommandProcessorHost::Get();
  CVyDocument* document = GetVyDocument();
  CVyCommandContext* context = contextOf(document);
  if (!document)
    return newResult(OdResBuf::kRtError);
  BusyScope busy(*this);
  // The token comes off the stack on every path.
  struct PopAtEnd
  {
    CVyCommandContext* context;
    ~PopAtEnd()
    {
      if (context)
        context->PopToken();
    }
  } pop{context};

  CVyString expression = token.GetToken();
  // "!name": the expression after the mark.
  if (!expression.isEmpty() && expression[0] == L'!')
    expression = expression.mid(1);
  if (OdEdCommand* command = token.GetCommand())
    expression = CVyString(L"(C:") + CVyString(command->globalName()) + L")\n";
  Fire_lispWillStart(context, expression);
  const bool wanted = IsLispResultWanted() && context && context->GetCommandStackDepth() > 1;

  OdResBufPtr result = newResult(OdResBuf::kRtNone);
  CVyExecutionContext* executionContext = GetExecutionContext();
  if (executionContext)
    executionContext->SetExecutionMode(2);
  if (host.HasLISPKernel(document)) {
    host.SetCurrentCommandName(document, expression);
    try {
      if (!host.ExecuteLISP(document, expression, result, wanted))
        result = newResult(OdResBuf::kRtNone);
    } catch (const std::exception&) {
      result = newResult(OdResBuf::kRtError);
    }
    host.CloseCurrentCommand(document);
  }
  if (result.isNull())
    result = newResult(OdResBuf::kRtNone);
  if (result->restype() == OdResBuf::kRtCancel || result->restype() == OdResBuf::kRtNil) {
    result = newResult(OdResBuf::kRtNone);
    Fire_lispCancelled(context);
  }
  if (executionContext)
    executionContext->SetExecutionMode(0);
  Fire_lispEnded(context);
  context->PopToken();
  pop.context = nullptr;

  if (!IsCommandOutputSuppressed() || context->IsQuiescent()) {
    CVyString prompt = host.GetCurrentPrompt(document);
    host.ExactWrite(prompt.isEmpty() || context->IsQuiescent() ? CVyString(L"\n") : prompt, document);
    if (!host.IsActiveX())
      host.UpdateCommandLine(document);
  }
  return result;
}

void CVyCommandParser::Fire_lispWillStart(OdEdCommandContext* context, const OdString& firstLine)
{
  if (OdEditorPtr editor = odedEditor())
    editor->fire_lispWillStart(context, firstLine);
}

void CVyCommandParser::Fire_lispCancelled(OdEdCommandContext* context)
{
  if (OdEditorPtr editor = odedEditor())
    editor->fire_lispCancelled(context);
}

void CVyCommandParser::Fire_lispEnded(OdEdCommandContext* context)
{
  if (OdEditorPtr editor = odedEditor())
    editor->fire_lispEnded(context);
}
