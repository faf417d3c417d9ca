/*
 * Runs menu macros: it cuts a text into words and control codes such as ^C, acts on the codes and
 * passes finished command lines to the base command parser. VySendCommand picks a parser for a
 * text, chains it behind the active one and has an execution context run or resume. ParseString
 * cuts off single tokens, and ProcessToken handles one and fetches further ones itself. With a
 * document, text gathers between tokens in the host's execution string, which the handlers for
 * input, ^C and ^H change as well.
 */
#include "commands/cvymacroparser.h"

#include <algorithm>

#include <QRegularExpression>
#include <QStringList>

#include "commands/cvycommandcontextimpl.h"
#include "commands/cvycommandprocessorhost.h"
#include "cvyaccessors.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvyexecutioncontext.h"
#include "cvyhostappservices.h"

namespace
{
constexpr short kMenuEchoNoNames = 1;
constexpr short kMenuEchoLockCtrlP = 4;

OdResBufPtr newResult(int type) { return OdResBuf::newRb(type); }

OdResBufPtr newText(const CVyString& text)
{
  OdResBufPtr rb = OdResBuf::newRb(OdResBuf::kRtString);
  rb->setString(text);
  return rb;
}

// Null without a hub or when its services are of another class; callers then skip the step that
// needs them.
CVyHostAppServices* hostServices()
{
  CVySystemServices* hub = GetVySystemServices();
  return hub ? dynamic_cast<CVyHostAppServices*>(hub->GetHostAppServices()) : nullptr;
}

CVyDatabase* databaseOf(CVyDocument* document) { return document ? document->GetVyDatabase() : nullptr; }

bool endsWith(const CVyString& text, const wchar_t* tail)
{
  const CVyString end(tail);
  return text.length() >= end.length() && text.right(end.length()).equalNoCase(end);
}
} // namespace

CVyMacroParser::CVyMacroParser(CVyDocument* document, const OdResBufPtr& text)
  : CVyCommandParser(document, text)
{
  if (CVyHostAppServices* services = hostServices())
    m_savedMenuEchoBit1 = (services->getMENUECHO() & kMenuEchoNoNames) != 0;
}

// Puts back only the bit that the constructor saved, since ^P may have flipped it; the other bits
// keep what was set meanwhile. If the bit was clear at the start and MENUECHO is 3 now, 2 is
// written.
CVyMacroParser::~CVyMacroParser()
{
  CVyHostAppServices* services = hostServices();
  if (!services)
    return;
  try {
    const short now = services->getMENUECHO();
    const short restored =
      m_savedMenuEchoBit1 ? short(now | kMenuEchoNoNames) : short(now & ~kMenuEchoNoNames);
    if (restored != now)
      services->setMENUECHO(restored);
  } catch (const std::exception&) {
    // A destructor must not throw; the variable keeps its value.
  }
}

// Runs a chain of result buffers in a parser made for it: a plain command parser without data or
// with ignoreMacroSymbols set, otherwise a macro parser. The delete calls below are reached only
// when there is no active parser, because a chained one already has an owner.
OdResBufPtr CVyMacroParser::VySendCommand(CVyDocument* document,
                                          const CVySystemServices::CVyExpressionParserData* data,
                                          const OdResBufPtr& chain)
{
  if (chain.isNull())
    return newResult(OdResBuf::kRtNone);
  CVyExpressionParser* parser = nullptr;
  const bool plain = !data || data->ignoreMacroSymbols;
  if (plain)
    parser = new CVyCommandParser(document, chain);
  else
    parser = new CVyMacroParser(document, chain);
  if (data) {
    CVySystemServices::CVyExpressionParserData applied = *data;
    applied.ignoreMacroSymbols = plain;
    parser->SetParserData(applied);
  } else {
    parser->SetIgnoreMacroSymbols(true);
  }

  CVyCommandProcessorHost& host = CVyCommandProcessorHost::Get();
  CVyExecutionContext* active = CVyExecutionContext::GetActiveVyExecutionContext();
  CVyExecutionContext* parent = active ? active->GetParentExecutionContext() : nullptr;
  CVyExpressionParser* activeParser = active ? active->GetVyExpressionParser() : nullptr;
  if (activeParser)
    activeParser->SetNextParser(parser); // the chain owns it from here

  if (document && host.IsPending(document)) {
    // The pending context is the active one, and the text already hangs behind its parser, so
    // waking the waiting request is enough.
    if (host.GetLastExecutionContext(document) == active) {
      if (activeParser)
        host.WakeWaitingRequest(document);
      else
        delete parser;
      return newResult(OdResBuf::kRtNone);
    }
    // With a parent context no new run is started: the parent is resumed, and its result is
    // returned.
    if (parent) {
      parser->SetContinuousCommand(true);
      return parent->Resume();
    }
  } else if (parent) {
    parser->SetContinuousCommand(true);
    return parent->Resume();
  }
  if (!active) {
    // Nothing can run a text before the hub has made its context.
    if (!activeParser)
      delete parser;
    return newResult(OdResBuf::kRtNone);
  }
  // CVyExecutionContextImpl::Run takes ownership only if the context has no parser yet. That fits
  // the chaining above, where a parser behind an active one belongs to the chain.
  return active->Run(parser);
}

// Returns true when text was replaced by its evaluated form. Each piece between the marks is
// evaluated by itself and the results are joined: "$M=a$M=b" splits into an empty piece, which is
// skipped, "a" and "b". Only a text that starts with $M, in upper or lower case, is considered.
bool CVyMacroParser::PrepareStringToParse(CVyString& text)
{
  if (!text.left(2).equalNoCase(L"$M"))
    return false;
  const QStringList pieces = QString(text).split(QRegularExpression(QStringLiteral("(\\$m=|\\$M=)")));
  // Without "=" nothing is evaluated: its token is ignored later.
  if (pieces.size() <= 1)
    return false;
  CVyString evaluated;
  for (const QString& piece : pieces)
    if (!piece.isEmpty())
      evaluated += CVyCommandProcessorHost::Get().EvaluateDiesel(GetVyDocument(), CVyString(piece), false);
  text = evaluated;
  return true;
}

// Returns how many characters of text are used up, and leaves token alone when nothing could be
// cut off. A text containing $P is one token as a whole, because OnMenu splits it itself.
std::size_t CVyMacroParser::ParseString(const CVyString& text, OdResBufPtr& token)
{
  CVyString first;
  if (text.find(L"$P") >= 0 || text.find(L"$p") >= 0) {
    first = text;
  } else {
    // Complete tokens only: a macro's last word, cut off by its end, is completed by an Enter
    // below, so "^C^C_LINE" starts LINE.
    first = ExtractToken(text, IsWhiteSpaceIgnored(), IsMacroSymbolsIgnored(), IsDoubleQuotesIgnored(), true,
                         IsLISPIgnored());
    if (first.isEmpty() && !text.isEmpty()) {
      // For "LINE" the completed text is "LINE ". Its token has 5 characters, but text holds only
      // 4, so the minimum at the end returns 4.
      const CVyString completed = text + (IsWhiteSpaceIgnored() ? L"^Z" : L" ");
      first = ExtractToken(completed, IsWhiteSpaceIgnored(), IsMacroSymbolsIgnored(), IsDoubleQuotesIgnored(),
                           false, IsLISPIgnored());
    }
  }
  if (!first.isEmpty())
    token = newText(first);
  // A word completed by the Enter added above takes the whole text.
  return std::min<std::size_t>(first.length(), text.length());
}

// Works through tokens until a line is sent, a code stops the loop, a typed value arrives or the
// tokens run out. With the tokens "^C", "^C" and "_LINE " the first call ends at the second ^C
// with a cancel, and the next call sends "_LINE ".
void CVyMacroParser::ProcessToken(const OdResBufPtr& token, OdResBufPtr& result)
{
  // Text chained behind this parser is handled before the macro itself goes on.
  if (CVyExpressionParser* last = GetLastParser()) {
    last->ProcessToken(token, result);
    return;
  }
  if (token.isNull() || token->restype() != OdResBuf::kRtString) {
    result = token;
    return;
  }
  CVyCommandProcessorHost& host = CVyCommandProcessorHost::Get();
  CVyDocument* document = GetVyDocument();
  CVyString pending;
  CVyString echo;
  // Local to the call: the first ^C does not cancel, and only another one in the same call does.
  bool firstCancelSeen = false;
  bool sentCommand = false;
  bool ranOut = false;
  // Without a document there is no execution string, so the text collects in pending, which lasts
  // only for this call.
  const auto arbitrary = [&](const CVyString& input) {
    if (document) {
      OnArbitraryInput(input);
      if (!IsCommandNamesSuppressed() && !IsSystemOutputSuppressed())
        echo += input;
    } else {
      pending += input;
    }
  };

  OdResBufPtr current = token;
  for (;;) {
    const CVyString text = current->getString();
    CVyString enter;
    bool send = false;
    bool stop = false;
    const wchar_t lastChar = text.isEmpty() ? L'\0' : text[text.length() - 1];
    // A token ending in a blank or newline finishes a line: "LINE " adds "LINE" to the collected
    // text, and its blank is put back as the Enter when the line is sent.
    if (lastChar == L' ' || lastChar == L'\n') {
      arbitrary(text.left(text.length() - 1));
      enter = CVyString(lastChar, 1);
      send = true;
    } else if (text.equalNoCase(L"^M") || text == L";") {
      // The empty text still makes OnArbitraryInput move the flushed input into the execution
      // string, so that it is part of the line sent below.
      if (document)
        OnArbitraryInput(CVyString());
      enter = L"\n";
      send = true;
    } else if (text == L"\\") {
      result = newResult(OdResBuf::kRtNone);
      stop = true;
    } else if (text.equalNoCase(L"*^C")) {
      if (CVyCommandContextImpl* context = CVyCommandContextImpl::Of(document)) {
        // Multiple mode gets the rest of the macro; with nothing left only the flag is set. The
        // loop does not stop here but goes on with the next token.
        OdResBufPtr rest = GetBuffer();
        if (rest.get())
          context->EnableMultipleMode(true, rest);
        else
          context->SetMultipleFlag(true);
      }
      result = newResult(OdResBuf::kRtCancel);
    } else if (text.equalNoCase(L"^I")) {
      result = newText(L"\t");
      stop = true;
    } else if (text.equalNoCase(L"^B")) {
      OnCtrlB();
      result = newResult(OdResBuf::kRtNone);
    } else if (text.equalNoCase(L"^C") && !firstCancelSeen) {
      firstCancelSeen = true;
      CVyHostAppServices* services = hostServices();
      if (services && (services->getQAFLAGS() & 1) && ACTIVE_DOCUMENT())
        host.ClearMainSelection(ACTIVE_DOCUMENT());
    } else if (text.equalNoCase(L"^C") || text == L"^^" || text == L"\x1b") {
      OnCtrlC();
      result = newResult(OdResBuf::kRtCancel);
      stop = true;
    } else if (text.equalNoCase(L"^D")) {
      OnCtrlD();
      result = newResult(OdResBuf::kRtNone);
    } else if (text.equalNoCase(L"^E")) {
      OnCtrlE();
      result = newResult(OdResBuf::kRtNone);
    } else if (text.equalNoCase(L"^G")) {
      OnCtrlG();
      result = newResult(OdResBuf::kRtNone);
    } else if (text.equalNoCase(L"^H")) {
      OnCtrlH();
      result = newText(CVyString(L'\b', 1));
    } else if (text.equalNoCase(L"^O")) {
      OnCtrlO();
      result = newResult(OdResBuf::kRtNone);
    } else if (text.equalNoCase(L"^P")) {
      OnCtrlP();
      result = newResult(OdResBuf::kRtNone);
    } else if (text.equalNoCase(L"^Q")) {
      OnCtrlQ();
      result = newResult(OdResBuf::kRtNone);
    } else if (text.equalNoCase(L"^T")) {
      OnCtrlT();
      result = newResult(OdResBuf::kRtNone);
    } else if (text.equalNoCase(L"^V")) {
      OnCtrlV();
      result = newResult(OdResBuf::kRtNone);
    } else if (endsWith(text, L"^Z")) {
      OnCtrlZ();
      result = newResult(OdResBuf::kRtNone);
    } else if (text.left(2) == L"$M") {
      // evaluated before parsing
    } else if (text.find(L"$P") >= 0 || text.find(L"$p") >= 0) {
      OnMenu(text);
      result = newResult(OdResBuf::kRtNone);
      stop = true;
    } else {
      arbitrary(text);
    }

    if (send) {
      result = newResult(OdResBuf::kRtNone);
      const CVyString command = (document ? host.ExecutionString(document) : pending) + enter;
      // On this string type empty() clears the content, while isEmpty() is the test.
      pending.empty();
      OnCommand(newText(command), result);
      // A cancelled command takes the rest of the macro with it.
      if (result.get() && result->restype() == OdResBuf::kRtCancel)
        ClearBuffer();
      sentCommand = true;
      stop = true;
    }
    if (stop)
      break;
    OdResBufPtr next;
    if (!GetToken(next)) {
      ranOut = true;
      break;
    }
    if (next.isNull() || next->restype() != OdResBuf::kRtString) {
      // A typed value (a point, a number) is not lost: it is the answer.
      result = next;
      break;
    }
    current = next;
  }

  if (!document)
    return;
  if (!sentCommand && host.HasCommandWindow()) {
    host.SetCommittedText(document, host.GetCommittedText(document) + echo);
    host.UpdateCommandLine(document);
  }
  // If the tokens ran out, the collected text stays in the execution string, so a later call can
  // add to it and send it. After a sent line, a stopping code or a typed value the next text
  // starts afresh.
  if (!ranOut)
    host.ExecutionString(document).empty();
}

// Command names are only ever switched off here; OnCtrlP can switch them on again.
void CVyMacroParser::OnCommand(const OdResBufPtr& token, OdResBufPtr& result)
{
  CVyHostAppServices* services = hostServices();
  if (services && (services->getMENUECHO() & kMenuEchoNoNames))
    SuppressCommandNames(true);
  CVyCommandParser::ProcessToken(token, result);
}

// The reference is to the host's own string, so the change outlasts this call. Flushed input goes
// in before the new text, which keeps both in the order of entry.
void CVyMacroParser::OnArbitraryInput(const CVyString& text)
{
  if (CVyDocument* document = GetVyDocument()) {
    CVyString& executionString = CVyCommandProcessorHost::Get().ExecutionString(document);
    executionString += FlushInputToken(document);
    executionString += text;
  }
}

void CVyMacroParser::OnCtrlB()
{
  if (CVyDatabase* database = databaseOf(GetVyDocument()))
    database->setSNAPMODE(!database->getSNAPMODE());
}

// Only clears up: the cancel itself is the kRtCancel that ProcessToken returns. The line break is
// written only while the document is quiescent.
void CVyMacroParser::OnCtrlC()
{
  CVyDocument* document = GetVyDocument();
  if (!document)
    return;
  CVyCommandContext* context = document->GetCommandContext();
  if (context && context->IsQuiescent())
    if (CVySystemServices* hub = GetVySystemServices())
      hub->Write(L"\n", nullptr);
  CVyCommandProcessorHost::Get().ExecutionString(document).empty();
}

void CVyMacroParser::OnCtrlD()
{
  if (!GetVyDocument())
    return;
  if (CVyHostAppServices* services = hostServices())
    services->setUCSDETECT(services->getUCSDETECT() == 0 ? 1 : 0);
}

void CVyMacroParser::OnCtrlE()
{
  if (CVyDatabase* database = databaseOf(GetVyDocument()))
    database->setSNAPISOPAIR(database->getSNAPISOPAIR() == 0 ? 1 : 0);
}

void CVyMacroParser::OnCtrlG()
{
  if (CVyDatabase* database = databaseOf(GetVyDocument()))
    database->setGRIDMODE(!database->getGRIDMODE());
}

// Takes a character from the line being typed, if there is one. Otherwise the last character of
// the execution string goes, and with a command window that of the committed text too, so that the
// display follows what will be sent.
void CVyMacroParser::OnCtrlH()
{
  CVyDocument* document = GetVyDocument();
  if (!document)
    return;
  CVyCommandProcessorHost& host = CVyCommandProcessorHost::Get();
  const bool window = host.HasCommandWindow();
  const CVyString typed = window ? host.GetLineInput(document) : CVyString();
  if (typed.isEmpty()) {
    CVyString& executionString = host.ExecutionString(document);
    if (!executionString.isEmpty())
      executionString = executionString.left(executionString.length() - 1);
    if (window) {
      const CVyString committed = host.GetCommittedText(document);
      if (!committed.isEmpty())
        host.SetCommittedText(document, committed.left(committed.length() - 1));
    }
  } else {
    host.SetLineInput(document, typed.left(typed.length() - 1));
  }
  if (window)
    host.UpdateCommandLine(document);
}

void CVyMacroParser::OnCtrlO()
{
  if (CVyDocument* document = GetVyDocument())
    CVyCommandProcessorHost::Get().ToggleOrtho(document);
}

void CVyMacroParser::OnCtrlP()
{
  if (!GetVyDocument())
    return;
  CVyHostAppServices* services = hostServices();
  if (!services)
    return;
  const short echo = services->getMENUECHO();
  if (echo & kMenuEchoLockCtrlP)
    return;
  // Flips the lowest bit and keeps the others: 2 becomes 3, and 3 becomes 2. Values from 4 to 7
  // carry the lock bit and never get here.
  const short toggled = short(echo ^ kMenuEchoNoNames);
  services->setMENUECHO(toggled);
  SuppressCommandNames((toggled & kMenuEchoNoNames) != 0);
}

// Does nothing itself, but ProcessToken still uses up the code, so it does not end up in the
// command text.
void CVyMacroParser::OnCtrlQ() {}

void CVyMacroParser::OnCtrlT()
{
  if (!GetVyDocument())
    return;
  if (CVyHostAppServices* services = hostServices())
    services->setTABMODE(services->getTABMODE() ? 0 : 1);
}

void CVyMacroParser::OnCtrlV()
{
  if (CVyDocument* document = GetVyDocument())
    CVyCommandProcessorHost::Get().NextViewport(document);
}

void CVyMacroParser::OnCtrlZ() {}

// Splits the text at blanks, so "x=A y=*" gives two items. The value "*" pops up the section,
// another value is assigned to it, and an item without "=" is skipped.
void CVyMacroParser::OnMenu(const CVyString& text)
{
  if (!GetVyDocument())
    return;
  CVyCommandProcessorHost& host = CVyCommandProcessorHost::Get();
  CVyString rest = text;
  while (!rest.isEmpty()) {
    int blank = rest.find(L' ');
    CVyString item;
    if (blank <= 0) {
      item = rest;
      rest.empty();
    } else {
      item = rest.left(blank);
      rest = rest.mid(blank + 1);
    }
    const int equals = item.find(L'=');
    if (equals < 0)
      continue;
    CVyString value = item.mid(equals + 1);
    value.trimLeft();
    value.trimRight();
    bool number = false;
    int section = QString(item.left(equals)).toInt(&number, 10);
    if (!number)
      section = 0;
    if (value == L"*")
      host.PopupMenuSection(section);
    else
      host.SetMenuSection(section, value);
  }
}
