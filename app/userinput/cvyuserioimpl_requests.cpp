// The text, keyword, number and distance requests, keyword processing and the answer echo.
#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "Ge/GeTol.h"
#include "OdError.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvydynamicinputtracker.h"
#include "cvyexpressionparser.h"
#include "cvytracker.h"
#include "cvyunitsformatter.h"
#include "cvyusertrackers.h"
#include "cvyutils.h"
#include "cvycommandcontext.h"
#include "userinput/cvyuseriohost.h"
#include "userinput/cvyuserioimpl.h"

namespace
{
CVyString tr(const char* text) { return CVyString(QCoreApplication::translate("CVyUserIOImpl", text)); }

// Makes both typed text (5005) and recognised keywords (kKeyword), so callers tell the two apart
// by restype() and not by the string.
OdResBufPtr textAnswer(int type, const CVyString& text)
{
  OdResBufPtr rb = OdResBuf::newRb(type);
  rb->setString(text.toOdString());
  return rb;
}

// GetString passes false for blanks when spaces belong to the answer; line ends go either way.
void trimAnswer(CVyString& text, bool blanks = true)
{
  if (blanks)
    text.trimRight(L" \t");
  text.trimRight(L"\n\r");
}

// The characters an echoed answer escapes: '&', '<', '>', '"', '\'', line feed and carriage return.
constexpr std::uint64_t kEscaped = (1ull << L'&') | (1ull << L'<') | (1ull << L'>') | (1ull << L'"') |
                                   (1ull << L'\'') | (1ull << L'\n') | (1ull << L'\r');

// Without a branch: all of them lie below 64.
constexpr std::uint64_t escapedBit(wchar_t c)
{
  const auto code = static_cast<std::uint32_t>(c);
  // The mask keeps the shift below 64, where it is defined, and the second factor drops codes that
  // only look alike after masking. '&' is 38 and finds its bit; 'f' is 102, also 38 after masking,
  // but 102 < 64 is false and the result is 0.
  return (kEscaped >> (code & 63)) & static_cast<std::uint64_t>(code < 64);
}

// The echo of a text answer (every typed or script line) whose characters are below the
// surrogates and need no escape, found in one look at them: the answer and its line feed, as
// the conversion and the escape would make it. False: the answer takes that general way.
bool plainTextEcho(const OdResBuf& answer, std::wstring& echo)
{
  const int type = answer.restype();
  if ((type != OdResBuf::kRtString && type != OdResBuf::kDxfXdAsciiString) || answer.IsNull())
    return false;
  try {
    const std::wstring& wide = answer.getString().str();
    // Without a branch a character: most answers are digits and commas, below 64 as the escaped.
    // The characters or'ed together are at least the highest of them, and the set of those below
    // 64 meets the escaped ones only where one of them is there.
    std::uint32_t ored = 0;
    std::uint64_t below64 = 0;
    for (const wchar_t c : wide) {
      const auto code = static_cast<std::uint32_t>(c);
      ored |= code;
      below64 |= static_cast<std::uint64_t>(code < 64) << (code & 63);
    }
    if (below64 & kEscaped)
      return false;
    // The or'ed value can pass 0xD800 although no character does: 0x5800 and 0x8000 give 0xD800
    // together. So a high value only leads to a second look at each character, which decides.
    if (ored >= 0xD800 && std::any_of(wide.begin(), wide.end(),
                                      [](wchar_t c) { return static_cast<std::uint32_t>(c) >= 0xD800; }))
      return false;
    // An empty answer leaves the echo empty and still returns true, so PrintParameter writes
    // nothing, not even a line feed.
    if (!wide.empty()) {
      echo.assign(wide);
      echo += L'\n';
    }
    return true;
  } catch (const OdError&) {
    return false;
  }
}
} // namespace

// ---- Keywords and echo ----

CVyKeywordsResolver* CVyUserIOImpl::GetKeywordsResolver() const
{
  // Null when there is no context or it has no initget data. The resolver lives inside that data,
  // so the pointer must not be kept across a change of it, such as InitgetCurrent makes.
  CVyUserIOContext* context = GetCurrentUserIOContext();
  return context && context->GetInitgetData() ? &context->GetInitgetData()->resolver : nullptr;
}

namespace
{
// Compares with both the local and the global names, ignoring case, outer blanks and leading
// underscores, so "_non" names "Non". Abbreviations do not count here.
bool namesKeywordInFull(const CVyKeywordsResolver& resolver, const CVyString& text)
{
  auto bare = [](const QString& name) {
    QString n = name.trimmed();
    while (n.startsWith(QLatin1Char('_')))
      n.remove(0, 1);
    return n;
  };
  const QString typed = bare(text);
  // Nothing, or underscores alone, names no keyword.
  if (typed.isEmpty())
    return false;
  for (const auto* names : {&resolver.GetKeywordsLocal(), &resolver.GetKeywords()})
    for (const CVyString& name : *names)
      if (QString::compare(bare(name), typed, Qt::CaseInsensitive) == 0)
        return true;
  return false;
}
} // namespace

// Tries a modifier if allowed, then the keywords of the request. The type of the result tells the
// outcome: kKeyword with the resolved name, 5005 with text that matched nothing, or otherwise a
// modifier's result or the code of a failed clarification. m_userInput is updated on the way.
OdResBufPtr CVyUserIOImpl::ProcessKeywords(const CVyString& typed, CVyTracker* tracker,
                                           std::vector<CVyTracker*>* extra, bool modifiers)
{
  // An empty answer (Enter) names neither a modifier nor a keyword: nothing to look up.
  if (typed.isEmpty()) {
    m_userInput.str().clear();
    return textAnswer(5005, typed);
  }
  CVyString text(typed);
  CVyKeywordsResolver* resolver = GetKeywordsResolver();
  // A keyword of the request typed in full wins over a modifier it happens to abbreviate
  // ("Non" of a command's "Oui Non" is not the NONe snap).
  if (modifiers && !(resolver && namesKeywordInFull(*resolver, text)))
    if (OdResBufPtr modified = processModifier(text, tracker, extra))
      return modified;
  CVyString resolved(text);
  OdArray<int> matches;
  if (resolver)
    resolver->FindKeyword(text, resolved, matches);
  // With several matches the text stays as typed until the clarification has settled on one.
  m_userInput = matches.size() == 1 ? resolved : text;
  // Without a resolver there are no matches either, so past this line resolver is not null and can
  // be dereferenced.
  if (matches.isEmpty())
    return textAnswer(5005, text);
  if (matches.size() == 1)
    return textAnswer(kKeyword, resolved);
  CVyString chosen;
  const int code = ProcessAmbiguousKeywords(this, *resolver, matches, chosen);
  if (code == kNormal)
    return textAnswer(kKeyword, chosen);
  if (code == kKeyword)
    return textAnswer(5005, m_userInput);
  // Cancel, error and modeless come back as a bare node without a string, so callers must check
  // restype() before they call getString().
  return OdResBuf::newRb(code);
}

OdResBufPtr CVyUserIOImpl::matchKeyword(const CVyString& text)
{
  return ProcessKeywords(text, nullptr, nullptr, false);
}

// Keeps asking which of the matches was meant. global is written only when kNormal is returned; on
// the other codes it stays as the caller had it.
int CVyUserIOImpl::ProcessAmbiguousKeywords(CVyUserIOImpl* engine, const CVyKeywordsResolver& resolver,
                                            const OdArray<int>& matches, CVyString& global)
{
  CVyKeywordsResolver second;
  // Filled from the keyword texts of the request and not just from the matches, so the reply may
  // also name a keyword that the question did not list.
  second.SetKeywords(resolver.GetKeywordsGlobalTexts(), resolver.GetKeywordsLocalTexts());
  const CVyString ambiguous = CVyString(L"\n") + tr("Ambiguous response, please clarify...");
  const CVyString invalid = CVyString(L"\n") + tr("Invalid option keyword.");
  engine->Write(ambiguous);
  CVyString questionText(L"\n");
  for (int i = 0; i < static_cast<int>(matches.size()); ++i) {
    if (i > 0)
      questionText += tr(" or ");
    // The matches are indexes into the local keyword list. With LAyer and LType matched, the
    // question reads "LAyer or LType? " on a new line.
    questionText += resolver.GetKeywordsLocal()[static_cast<std::size_t>(matches[i])];
  }
  questionText += L"? ";
  bool lastEmpty = false;
  for (;;) {
    CVyDynamicInputTracker* dynamic = CVyDynamicInputTracker::GetTracker(engine->m_document);
    if (dynamic) {
      // After an empty reply the dynamic prompt opens with the invalid keyword text in place of
      // the ambiguity text.
      dynamic->updatePrompt((lastEmpty ? invalid : ambiguous) + questionText);
      dynamic->setAmbiguousResponse(true);
    }
    engine->m_userInput = CVyString();
    OdResBufPtr answer;
    CVyUserIOTracker tracker(nullptr);
    engine->GetInput(&tracker, questionText, false, false, false, nullptr, answer);
    if (dynamic)
      dynamic->setAmbiguousResponse(false);
    const int type = answer.get() ? answer->restype() : kError;
    // Ending the clarification this way ends the request that needed it: its own loop receives
    // this code and returns it. GetInputQPX is different and asks its question again.
    if (type == kCancel || type == kError) {
      engine->PrintParameter(answer);
      return type;
    }
    if (type == kModeless)
      return kModeless;
    // A picked point or a number cannot settle the choice; the question comes back without a
    // message.
    if (type != 5005)
      continue;
    engine->PrintParameter(answer);
    CVyString text(answer->getString());
    trimAnswer(text);
    engine->m_userInput = text;
    lastEmpty = text.isEmpty();
    if (lastEmpty) {
      // The parser may suppress the written message, but the host still hears of the refusal.
      CVyExpressionParser* parser = engine->GetParameterParser();
      if (!parser || !parser->IsCommandOutputSuppressed())
        engine->Write(invalid);
      engine->refused(invalid);
      continue;
    }
    CVyString resolved;
    OdArray<int> found;
    second.FindKeyword(text, resolved, found);
    // A reply that matches no keyword is not asked about again. It returns kError, and a GetString
    // or GetInt that was waiting ends with that code.
    if (found.isEmpty())
      return kError;
    if (found.size() == 1) {
      engine->m_userInput = resolved;
      global = resolved;
      return kNormal;
    }
    // Still ambiguous: the next round shows the choices of the first question, not those of this
    // reply.
    engine->Write(ambiguous);
  }
}

// Echoes an accepted or ending answer on the command line. Plain text takes the fast way through
// plainTextEcho, and the rest is converted and escaped first. Nothing is written while the parser
// suppresses system output.
void CVyUserIOImpl::PrintParameter(const OdResBufPtr& answer)
{
  if (!answer.get())
    return;
  CVyExpressionParser* parser = GetParameterParser();
  if (parser && parser->IsSystemOutputSuppressed())
    return;
  switch (answer->restype()) {
  case kCancel:
    Write(CVyString(CVyUtils::quoteString(QCoreApplication::translate("CVyMainTracker", "Cancel"), true)));
    break;
  case kError:
    Write(CVyString(CVyUtils::quoteString(QCoreApplication::translate("CVyMainTracker", "Error"), true)));
    break;
  default: {
    // Typed on the command line, the answer is on show already: only its line ends.
    if (CVyUserIOHost::Get().HasLiteralInput(m_document)) {
      writePrompt(CVyString(L"\n"));
      break;
    }
    // The command line shows what was typed ahead as if the user had typed it: after the
    // prompt, on its line.
    // The echo's text goes into the buffer of the last echo: most answers then need no allocation.
    // An echo inside this one (while it is written) has a buffer of its own.
    struct Busy
    {
      // Holds the flag by reference and its earlier value by copy. The destructor puts the earlier
      // value back however the block is left, by break or by exception.
      bool& flag;
      const bool was;
      ~Busy() { flag = was; }
    } busy{m_echoBusy, m_echoBusy};
    // Must follow the construction of busy. Set any earlier, was would always be true and the
    // shared buffer would never be used.
    m_echoBusy = true;
    CVyString spare;
    // A nested echo that wrote into the shared buffer would change the text the outer one is still
    // writing.
    CVyString& text = busy.was ? spare : m_echoBuffer;
    // clear() empties the string but leaves its memory for reuse.
    text.str().clear();
    if (plainTextEcho(*answer, text.str())) {
      if (!text.isEmpty())
        writePrompt(text);
      break;
    }
    if (answer->restype() == kKeyword) {
      // The keyword as it is typed: its global name without the "_" that marks it.
      QString keyword = CVyString(answer->getString()).toQString();
      // Only one underscore goes: "_Line" is shown as "Line".
      if (keyword.startsWith(QLatin1Char('_')))
        keyword.remove(0, 1);
      text = CVyString(keyword);
    } else if (CVyUtils::ConvertToString(text, answer.get()) != kNormal)
      text = CVyString();
    if (!text.isEmpty()) {
      // Most answers (points, numbers, plain words) have nothing to escape.
      // (One look at each character: find_first_of would search the set once for every one.)
      const std::wstring& shown = text.str();
      const bool escape =
        std::any_of(shown.begin(), shown.end(), [](wchar_t c) { return escapedBit(c) != 0; });
      if (escape)
        text = text.EncodeHTML();
      // The line feed is added after the escaping because it is itself one of the escaped
      // characters.
      text.str() += L'\n';
      writePrompt(text);
    }
    break;
  }
  }
}

void CVyUserIOImpl::echo(const OdResBufPtr& answer) { PrintParameter(answer); }

// Only tells the host; writing the message is left to the caller, as in refuse().
void CVyUserIOImpl::refused(const CVyString& message) { CVyUserIOHost::Get().OnAnswerRefused(this, message); }

// Reports a refused answer in three places: the command line, the host and, where there is one,
// the dynamic input. It does not repeat the question; the loop of the calling request does that.
void CVyUserIOImpl::refuse(const CVyString& text)
{
  Write(text);
  refused(text);
  if (CVyDynamicInputTracker* dynamic = CVyDynamicInputTracker::GetTracker(m_document))
    dynamic->setErrorPrompt(text);
}

CVyString CVyUserIOImpl::GetInitGetErrorPrompt(eCalledFunction kind) const
{
  const int flags = InitgetFlags();
  const CVyString lf(L"\n");
  if (kind == kCalledInt || kind == kCalledReal || kind == kCalledDist) {
    // Both bits are tested together first; otherwise flags of 6 would get only the nonzero
    // message. Bit 2 forbids zero and bit 4 forbids negative values.
    if ((flags & 2) && (flags & 4))
      return lf + tr("Value must be positive and nonzero.");
    if (flags & 2)
      return lf + tr("Value must be nonzero.");
    if (flags & 4)
      return lf + tr("Value must be positive.");
    return lf + L"ERROR!";
  }
  if (kind == kCalledPoint) {
    CVyDatabase* database = m_document ? m_document->GetVyDatabase() : nullptr;
    // The boundary text is used only while LIMCHECK is on, and unlike the others it also ends with
    // a line feed.
    if (database && database->getLIMCHECK())
      return lf + tr("Outside drawing boundaries") + lf;
  }
  return lf + L"ERROR!";
}

// ---- String and keyword ----

int CVyUserIOImpl::GetString(bool spaces, const CVyString& prompt, const CVyString& def, CVyString& result,
                             CVyEdInputTracker* tracker, std::vector<CVyTracker*>* extra)
{
  // Opens the request; EndInput closes it after the end event has fired. In between, snap and
  // tracking calculation are off because no point is wanted.
  BeginInput();
  CVyUserIOContext* context = GetCurrentUserIOContext();
  context->SetDefaultTrackers(kInputString);
  EnableOsnapCalculation(false);
  EnableOtrackCalculation(false);
  // Copied before result is cleared, since both are references and a caller may pass one string
  // for the two.
  const CVyString defaultText(def);
  result = CVyString();
  m_currentPrompt = prompt;
  Fire_BeginGetString();
  CVyExpressionParser* parser = GetParameterParser();
  // The former owner state is kept and goes to restorePauseOwner at the end, so a request that
  // runs inside another leaves the outer one's state as it was.
  const bool ownerBefore = m_parserPauseOwner;
  m_parserPauseOwner = true;
  bool white = false, lisp = false, quotes = false;
  if (parser) {
    // The three parser switches are saved, changed for this one request and put back after the
    // loop. White space is ignored only if the caller passes spaces as true.
    white = parser->IsWhiteSpaceIgnored();
    lisp = parser->IsLISPIgnored();
    quotes = parser->IsDoubleQuotesIgnored();
    parser->SetIgnoreWhiteSpace(spaces);
    parser->SetIgnoreLISP(true);
    parser->SetIgnoreDoubleQuotes(false);
  }
  int code = kError;
  for (bool done = false; !done;) {
    m_userInput = CVyString();
    CVyUserIOTracker wrapped(tracker);
    OdResBufPtr answer;
    GetInput(&wrapped, prompt, false, false, spaces, extra, answer);
    if (answer->restype() == 5005) {
      CVyString text(answer->getString());
      trimAnswer(text, !spaces);
      // One surrounding pair of quotes is removed, so "a b" in quotes gives a b. Two quotes alone
      // give an empty answer, which takes the default, and a single quote character is kept.
      // Keywords are looked up afterwards, so a quoted keyword still counts as one.
      const bool ignoreQuotes = parser && parser->IsDoubleQuotesIgnored();
      if (!ignoreQuotes && text.getLength() >= 2 && text.getAt(0) == L'"' &&
          text.getAt(text.getLength() - 1) == L'"')
        text = text.mid(1, text.getLength() - 2);
      answer = ProcessKeywords(text, nullptr, nullptr, false);
    }
    done = true;
    switch (answer->restype()) {
    case kKeyword:
      PrintParameter(answer);
      m_userInput = result = CVyString(answer->getString());
      code = kKeyword;
      break;
    case 5005:
      PrintParameter(answer);
      result = CVyString(answer->getString());
      // Enter takes the default. If that is empty too, the result is empty and the code is
      // kKeyword instead of kNormal, which is how a caller recognises a bare Enter.
      if (result.isEmpty())
        result = defaultText;
      code = result.isEmpty() ? kKeyword : kNormal;
      break;
    case kCancel:
    case kError:
      PrintParameter(answer);
      code = answer->restype();
      break;
    case kModeless:
      code = kModeless;
      break;
    case 5003:
      PrintParameter(answer);
      result = CVyString(QString::number(answer->getInt16()));
      code = kNormal;
      break;
    // A number handed over in a command list (the MODEL button's TILEMODE 0) is its text.
    case 5010:
      PrintParameter(answer);
      result = CVyString(QString::number(answer->getInt32()));
      code = kNormal;
      break;
    default:
      // Other answers, such as a picked point, are refused, and clearing done asks again.
      refuse(CVyString(L"\n") + tr("Invalid string value."));
      done = false;
      break;
    }
  }
  if (parser) {
    parser->SetIgnoreWhiteSpace(white);
    parser->SetIgnoreLISP(lisp);
    parser->SetIgnoreDoubleQuotes(quotes);
  }
  // The event fires while the request is still open, so listeners see its context before EndInput.
  Fire_EndGetString(code, result);
  EndInput();
  restorePauseOwner(ownerBefore, parser);
  return code;
}

int CVyUserIOImpl::GetKeyword(const CVyString& prompt, const CVyString& def, CVyString& result,
                              CVyEdInputTracker* tracker, std::vector<CVyTracker*>* extra)
{
  BeginInput();
  GetCurrentUserIOContext()->SetDefaultTrackers(kInputKeyword);
  // Taken before result is cleared, for callers that pass the same string as default and result.
  const CVyString defaultText(def);
  result = CVyString();
  m_currentPrompt = prompt;
  EnableOsnapCalculation(false);
  EnableOtrackCalculation(false);
  Fire_BeginGetKeyword();
  CVyExpressionParser* parser = GetParameterParser();
  const bool ownerBefore = m_parserPauseOwner;
  m_parserPauseOwner = true;
  const int flags = InitgetFlags();
  int code = kError;
  for (bool done = false; !done;) {
    m_userInput = CVyString();
    CVyUserIOTracker wrapped(tracker);
    OdResBufPtr answer;
    GetInput(&wrapped, prompt, false, false, false, extra, answer);
    if (answer->restype() == 5005) {
      CVyString text(answer->getString());
      trimAnswer(text);
      answer = ProcessKeywords(text, nullptr, nullptr, false);
    }
    bool invalid = false;
    done = true;
    switch (answer->restype()) {
    case kKeyword:
      PrintParameter(answer);
      m_userInput = result = CVyString(answer->getString());
      // A matched keyword is the normal outcome here, so the code is kNormal, while the other
      // requests report one as kKeyword.
      code = kNormal;
      break;
    case 5005: {
      PrintParameter(answer);
      result = CVyString(answer->getString());
      // The default is put in upper case and not checked against the keywords: "Yes" comes back as
      // "YES".
      if (result.isEmpty() && !defaultText.isEmpty()) {
        result = defaultText;
        result.makeUpper();
        m_userInput = result;
        code = kNormal;
      } else if (result.isEmpty()) {
        // Enter without a default depends on two bits, and 0x80 goes first. Flags 0 and 0x81 both
        // return kKeyword with an empty result; flags 1 alone refuses and asks again.
        if (flags & 0x80)
          code = kKeyword;
        else if (flags & 0x01)
          invalid = true;
        else
          code = kKeyword;
      } else if (flags & 0x80) {
        // With 0x80, text that names no keyword is accepted as typed.
        code = kNormal;
      } else {
        invalid = true;
      }
      break;
    }
    case kCancel:
    case kError:
      PrintParameter(answer);
      code = answer->restype();
      break;
    case kModeless:
      code = kModeless;
      break;
    default:
      invalid = true;
      break;
    }
    if (invalid) {
      // All refusals of this request end here with one message, and clearing done starts the next
      // round.
      refuse(CVyString(L"\n") + tr("Invalid option keyword."));
      done = false;
    }
  }
  Fire_EndGetKeyword(code, result);
  EndInput();
  restorePauseOwner(ownerBefore, parser);
  return code;
}

// ---- Numbers ----

namespace
{
CVyUnitsFormatter unitsOf(CVyDocument* document)
{
  return CVyUnitsFormatter(document ? document->GetVyDatabase() : nullptr);
}

// Only chooses between message texts with and without the mention of an option keyword.
bool hasKeywords(const CVyKeywordsResolver* resolver) { return resolver && !resolver->GetKeywords().empty(); }

// Six significant digits at most: 1234567.0 is shown as 1.23457e+06. This is for messages only;
// the range checks use the full values.
QString realText(double value) { return QString::number(value, 'g'); }
} // namespace

int CVyUserIOImpl::GetDouble(const CVyString& prompt, const double* def, double* result,
                             CVyRange<double>* range, CVyEdInputTracker* tracker, const CVyString* message,
                             std::vector<CVyTracker*>* extra)
{
  BeginInput();
  GetCurrentUserIOContext()->SetDefaultTrackers(kInputReal);
  // A caller may use one variable for both default and result. Zeroing it then would lose the
  // default, which is read just below.
  if (result != def)
    *result = 0.0;
  double value = 0.0;
  const double defaultValue = def ? *def : 0.0;
  m_currentPrompt = prompt;
  EnableOsnapCalculation(false);
  EnableOtrackCalculation(false);
  Fire_BeginGetReal(def);
  CVyExpressionParser* parser = GetParameterParser();
  const bool ownerBefore = m_parserPauseOwner;
  m_parserPauseOwner = true;
  const CVyUnitsFormatter units = unitsOf(m_document);
  const int flags = InitgetFlags();
  const bool keywords = hasKeywords(GetKeywordsResolver());
  int code = kError;
  for (bool done = false; !done;) {
    m_userInput = CVyString();
    CVyUserIOTracker wrapped(tracker);
    OdResBufPtr answer;
    GetInput(&wrapped, prompt, false, false, false, extra, answer);
    // The code to return once a number has passed the checks. It turns kNormal as soon as a real
    // number has been obtained.
    int requestCode = kError;
    if (answer->restype() == 5005) {
      CVyString text(answer->getString());
      trimAnswer(text);
      m_userInput = text;
      answer = ProcessKeywords(text, nullptr, extra, false);
      requestCode = kKeyword;
    }
    // validate sends the answer on to the checks after the switch. If it stays false, the continue
    // there finds done set and the loop ends with the code chosen in the switch.
    bool validate = false;
    done = true;
    switch (answer->restype()) {
    case kKeyword:
      PrintParameter(answer);
      m_userInput = CVyString(answer->getString());
      code = kKeyword;
      break;
    case 5005: {
      PrintParameter(answer);
      const CVyString text(answer->getString());
      double parsed = 0.0;
      // Typed text that reads as a real is swapped for a 5001 node, so "2.5" takes the same checks
      // as a number handed over directly.
      if (!text.isEmpty() && units.StringToReal(parsed, text) == kNormal) {
        answer = OdResBuf::newRb(5001);
        answer->setDouble(parsed);
        requestCode = kNormal;
        validate = true;
      } else if (text.isEmpty() && def) {
        // The default is returned as it is; neither the initget bits nor the range apply to it.
        value = defaultValue;
        code = kNormal;
      } else if (text.isEmpty()) {
        // Enter without a default is refused only when bit 1 is set and 0x80 is not. It then goes
        // on as 5005 text and fails the number test below.
        if (!(flags & 0x80) && (flags & 0x01))
          validate = true;
        else
          code = kKeyword;
      } else if (flags & 0x80) {
        code = kKeyword;
      } else {
        validate = true;
      }
      break;
    }
    case kCancel:
    case kError:
      PrintParameter(answer);
      code = answer->restype();
      break;
    case kModeless:
      code = kModeless;
      break;
    case 5001: {
      PrintParameter(answer);
      CVyUtils::ConvertToString(m_userInput, answer.get());
      requestCode = kNormal;
      validate = true;
      break;
    }
    case 5003:
    case 5010: {
      PrintParameter(answer);
      // Short and long integers become a real and join the same checks.
      const double number = answer->restype() == 5003 ? answer->getInt16() : answer->getInt32();
      answer = OdResBuf::newRb(5001);
      answer->setDouble(number);
      requestCode = kNormal;
      validate = true;
      break;
    }
    case kNone:
      validate = true;
      break;
    default: {
      CVyString text;
      if (CVyUtils::ConvertToString(text, answer.get()) != kNormal) {
        code = kError;
        break;
      }
      m_userInput = text;
      // Points and the like stay text on purpose of the check below: anything that is not 5001 is
      // refused, with the caller's message if there is one.
      answer = textAnswer(5005, text);
      requestCode = kKeyword;
      validate = true;
      break;
    }
    }
    if (!validate)
      continue;
    if (m_userInput.isEmpty())
      CVyUtils::ConvertToString(m_userInput, answer.get());
    // Taken back until every check has passed, so each refusal below only needs continue to ask
    // again.
    done = false;
    if (answer->restype() != 5001) {
      // The caller's message replaces only the "not a number" text; failures of sign or range keep
      // their own wording.
      if (message)
        refuse(*message);
      else
        refuse(CVyString(L"\n") +
               (keywords ? tr("Requires numeric value or option keyword.") : tr("Requires numeric value.")));
      continue;
    }
    value = answer->getDouble();
    if ((value == 0.0 && (flags & 2)) || (value < 0.0 && (flags & 4))) {
      refuse(GetInitGetErrorPrompt(kCalledReal));
      continue;
    }
    // Both ends belong to the range: with 0 to 10, 0 and 10 are accepted.
    if (range && (value < range->minimum || value > range->maximum)) {
      const QString text = QCoreApplication::translate(
        "CVyUserIOImpl", keywords ? "Requires a number between %1 and %2, or option keyword."
                                  : "Requires a number between %1 and %2.");
      refuse(CVyString(L"\n") + CVyString(text.arg(realText(range->minimum), realText(range->maximum))));
      continue;
    }
    code = requestCode;
    done = true;
  }
  *result = value;
  // The value is delivered with every code, cancel and keyword included, so callers should look at
  // the code before they use it.
  Fire_EndGetReal(code, value);
  EndInput();
  restorePauseOwner(ownerBefore, parser);
  return code;
}

int CVyUserIOImpl::GetInt(const CVyString& prompt, const int* def, int* result, CVyRange<int>* range,
                          CVyEdInputTracker* tracker, const CVyString* message,
                          std::vector<CVyTracker*>* extra)
{
  BeginInput();
  GetCurrentUserIOContext()->SetDefaultTrackers(kInputInteger);
  // *result is not cleared here. It keeps the caller's value until an integer or the default is
  // taken, and the end event reads it on every path, so it should hold a value on entry.
  m_currentPrompt = prompt;
  EnableOsnapCalculation(false);
  EnableOtrackCalculation(false);
  Fire_BeginGetInteger(def);
  CVyExpressionParser* parser = GetParameterParser();
  const bool ownerBefore = m_parserPauseOwner;
  m_parserPauseOwner = true;
  const CVyUnitsFormatter units = unitsOf(m_document);
  const int flags = InitgetFlags();
  const bool keywords = hasKeywords(GetKeywordsResolver());
  int code = kError;
  for (bool done = false; !done;) {
    m_userInput = CVyString();
    CVyUserIOTracker wrapped(tracker);
    OdResBufPtr answer;
    GetInput(&wrapped, prompt, false, false, false, extra, answer);
    int requestCode = kError;
    if (answer->restype() == 5005) {
      CVyString text(answer->getString());
      trimAnswer(text);
      m_userInput = text;
      answer = ProcessKeywords(text, nullptr, extra, false);
      requestCode = kKeyword;
    }
    bool validate = false;
    done = true;
    switch (answer->restype()) {
    case kKeyword:
      PrintParameter(answer);
      m_userInput = CVyString(answer->getString());
      code = kKeyword;
      break;
    case 5005: {
      PrintParameter(answer);
      const CVyString text(answer->getString());
      int parsed = 0;
      // Text that reads as an integer becomes a 5010 node and takes the checks below, as a number
      // handed over directly does.
      if (!text.isEmpty() && units.StringToInt(parsed, text) == kNormal) {
        answer = OdResBuf::newRb(5010);
        answer->setInt32(parsed);
        requestCode = kNormal;
        validate = true;
      } else if (text.isEmpty() && def) {
        *result = *def;
        code = kNormal;
      } else if (text.isEmpty()) {
        if (!(flags & 0x80) && (flags & 0x01))
          validate = true;
        else
          code = kKeyword;
      } else if (flags & 0x80) {
        code = kKeyword;
      } else {
        validate = true;
      }
      break;
    }
    case kCancel:
    case kError:
      PrintParameter(answer);
      code = answer->restype();
      break;
    case kModeless:
      code = kModeless;
      break;
    case 5001: {
      PrintParameter(answer);
      CVyUtils::ConvertToString(m_userInput, answer.get());
      const double number = answer->getDouble();
      // A real counts only if it is whole and fits an int: 3.0 becomes 3, while 3.5 ends the
      // request with kError. The limits come before the cast because casting a double outside the
      // range of int is undefined; NaN fails the first comparison.
      if (number != std::trunc(number) || number < std::numeric_limits<int>::min() ||
          number > std::numeric_limits<int>::max()) {
        code = kError;
        break;
      }
      answer = OdResBuf::newRb(5010);
      answer->setInt32(static_cast<int>(number));
      requestCode = kNormal;
      validate = true;
      break;
    }
    case 5003:
    case 5010: {
      PrintParameter(answer);
      const int number = answer->restype() == 5003 ? answer->getInt16() : answer->getInt32();
      answer = OdResBuf::newRb(5010);
      answer->setInt32(number);
      requestCode = kNormal;
      validate = true;
      break;
    }
    case kNone:
      validate = true;
      break;
    // Unlike GetDouble, this does not refuse an answer of another kind: its text goes into
    // m_userInput and the code is kKeyword.
    default: {
      CVyString text;
      if (CVyUtils::ConvertToString(text, answer.get()) != kNormal) {
        code = kError;
        break;
      }
      m_userInput = text;
      code = kKeyword;
      break;
    }
    }
    if (!validate)
      continue;
    CVyUtils::ConvertToString(m_userInput, answer.get());
    done = false;
    auto rangeMessage = [&]() {
      // Widened first, since the distance between the extreme int values would overflow an int.
      // Neighbouring limits such as 0 and 1 read better as "Requires 0 or 1 only." The lambda
      // reads range, so it is called only where range is not null.
      const bool two = static_cast<long long>(range->maximum) - range->minimum == 1;
      const char* source =
        two ? (keywords ? "Requires %1 or %2 only, or option keyword." : "Requires %1 or %2 only.")
            : (keywords ? "Requires an integer between %1 and %2, or an option keyword."
                        : "Requires an integer between %1 and %2.");
      refuse(CVyString(L"\n") +
             CVyString(
               QCoreApplication::translate("CVyUserIOImpl", source).arg(range->minimum).arg(range->maximum)));
    };
    if (answer->restype() != 5010) {
      // The caller's message goes first, then the range text, then the general one.
      if (message)
        refuse(*message);
      else if (range)
        rangeMessage();
      else
        refuse(CVyString(L"\n") + (keywords ? tr("Requires an integer value or option keyword.")
                                            : tr("Requires an integer value.")));
      continue;
    }
    const int value = answer->getInt32();
    *result = value;
    // *result already holds the number here, also when it is refused; the code tells whether it
    // counts.
    if ((value == 0 && (flags & 2)) || (value < 0 && (flags & 4))) {
      refuse(GetInitGetErrorPrompt(kCalledInt));
      continue;
    }
    if (range && (value < range->minimum || value > range->maximum)) {
      rangeMessage();
      continue;
    }
    code = requestCode;
    done = true;
  }
  Fire_EndGetInteger(code, *result);
  EndInput();
  restorePauseOwner(ownerBefore, parser);
  return code;
}

// ---- Distance ----

int CVyUserIOImpl::GetDist(const CVyString& prompt, const double* def, const OdGePoint3d* base,
                           double* result, CVyRange<double>* range, CVyEdInputTracker* tracker,
                           const CVyString* message, bool trackerSwitch, std::vector<CVyTracker*>* extra,
                           const OdGePlane* plane)
{
  BeginInput();
  CVyUserIOContext* context = GetCurrentUserIOContext();
  context->SetDefaultTrackers(kInputDistance);
  // Must come before the flags are read below, as the plane adds bit 0x400 to the initget data
  // that they are read from.
  if (plane) {
    SetWorkingPlane(*plane);
    context->GetInitgetData()->flags |= 0x400;
  }
  const int flags = InitgetFlags();
  // A copy, because the second stage swaps in its own prompt; stage() sees the change by
  // reference.
  CVyString currentPrompt(prompt);
  m_currentPrompt = currentPrompt;
  Fire_BeginGetDistance();
  CVyExpressionParser* parser = GetParameterParser();
  const bool ownerBefore = m_parserPauseOwner;
  m_parserPauseOwner = true;
  CVyDatabase* database = m_document ? m_document->GetVyDatabase() : nullptr;
  // Kept to be put back at the end, so a distance request leaves LASTPOINT as it found it, also
  // after an exception.
  const OdGePoint3d lastPoint = database ? database->getLASTPOINT() : OdGePoint3d::kOrigin;
  const CVyUnitsFormatter units = unitsOf(m_document);
  const bool keywords = hasKeywords(GetKeywordsResolver());
  // The base point of an enclosing request is copied by value, because the second stage sets its
  // own.
  const bool hadBase = GetBasePoint() != nullptr;
  const OdGePoint3d outerBase = hadBase ? *GetBasePoint() : OdGePoint3d::kOrigin;
  const CVyString lf(L"\n");
  auto withKeywords = [&](const char* plain, const char* keyword) {
    return lf + tr(keywords ? keyword : plain);
  };
  int code = kError;
  double distance = 0.0;

  // A number: 5100 when it passes the initget bits and the range; 0 to ask again.
  auto judge = [&](double v, bool second, bool fromFirstStage) -> int {
    distance = v;
    if (v == 0.0 && (flags & 0x02)) {
      refuse(GetInitGetErrorPrompt(kCalledDist));
      return 0;
    }
    if (v < 0.0 && (flags & 0x04)) {
      // When the first point was asked for in this request, a negative number at the second stage
      // loses its sign: -5 returns 5. With a base given by the caller, -5 is refused if bit 4 is
      // set.
      if (second && fromFirstStage) {
        distance = -v;
        return kNormal;
      }
      refuse(GetInitGetErrorPrompt(kCalledDist));
      return 0;
    }
    if (range && (distance < range->minimum || distance > range->maximum)) {
      // min() is the smallest positive normal double, so this range means "greater than zero". It
      // gets its own wording, as its limits would be unreadable in a message.
      if (range->minimum == std::numeric_limits<double>::min() &&
          range->maximum == std::numeric_limits<double>::max()) {
        refuse(withKeywords("Requires a positive non zero value.",
                            "Requires a positive non zero value, or option keyword."));
      } else {
        const QString text = QCoreApplication::translate(
          "CVyUserIOImpl", keywords ? "Requires a number between %1 and %2, or option keyword."
                                    : "Requires a number between %1 and %2.");
        refuse(lf + CVyString(text.arg(realText(range->minimum), realText(range->maximum))));
      }
      return 0;
    }
    return kNormal;
  };
  // Handles answers that are neither a number nor a usable point. The wording follows the stage,
  // unless the caller brought a message.
  auto notNumber = [&](bool second) {
    if (message)
      refuse(*message);
    else if (second)
      refuse(withKeywords("Requires valid numeric distance or second point.",
                          "Requires valid numeric distance or second point, or option keyword."));
    else
      refuse(withKeywords("Requires valid numeric distance or two points.",
                          "Requires valid numeric distance or two points, or option keyword."));
  };

  // One stage; returns the code that ends the request, or 0 when the first point was given.
  OdGePoint3d first = base ? *base : OdGePoint3d::kOrigin;
  // Each round makes a new tracker, waits, and sorts the answer into a point, a number or an
  // ending code. A first point is stored in first and returns 0, a later point gives a distance,
  // and a number goes through judge().
  auto stage = [&](bool second) -> int {
    for (;;) {
      if (!second)
        m_userInput = CVyString();
      std::unique_ptr<CVyUserIOTracker> wrapped;
      if (second) {
        // The first point becomes the base of the second stage, and the line tracker starts from
        // the same point.
        SetBasePoint(&first);
        wrapped = std::make_unique<CVyUserIOLineTracker>(tracker, first, (flags & 0x20) != 0, trackerSwitch);
      } else {
        wrapped = std::make_unique<CVyUserIOTracker>(tracker);
      }
      OdResBufPtr answer;
      GetInput(wrapped.get(), currentPrompt, true, false, false, extra, answer);
      bool parsedPoint = false, parsedNumber = false;
      OdGePoint3d point;
      double number = 0.0;
      if (answer->restype() == 5005) {
        CVyString text(answer->getString());
        trimAnswer(text);
        m_userInput = text;
        // A point is tried before a number, and in the second stage first goes along as the
        // reference. Text that is not read as a point, perhaps "5", is then tried as the number 5.
        if (!text.isEmpty() && units.StringToPoint(point, text, 0, second ? &first : nullptr) == kNormal)
          parsedPoint = true;
        else if (!text.isEmpty() && units.StringToReal(number, text) == kNormal)
          parsedNumber = true;
        // Parsed text stays a 5005 answer, so the echo shows what was typed; the two booleans
        // carry the meaning. It also skips the keyword lookup, so a keyword that reads as a number
        // is not matched.
        if (parsedPoint || parsedNumber)
          answer = textAnswer(5005, text);
        else
          answer = ProcessKeywords(text, second ? wrapped.get() : nullptr, extra, true);
      }
      switch (answer->restype()) {
      case kKeyword:
        PrintParameter(answer);
        m_userInput = CVyString(answer->getString());
        return kKeyword;
      case kCancel:
      case kError:
        PrintParameter(answer);
        return answer->restype();
      case kModeless:
        return kModeless;
      case 5002:
      case 5009:
        point = answer->getPoint3d();
        parsedPoint = true;
        break;
      case 5001:
        PrintParameter(answer);
        number = answer->getDouble();
        parsedNumber = true;
        break;
      case 5003:
      case 5010:
        PrintParameter(answer);
        number = answer->restype() == 5003 ? answer->getInt16() : answer->getInt32();
        parsedNumber = true;
        break;
      case 5005: {
        PrintParameter(answer);
        const CVyString text(answer->getString());
        // Already understood as a point or number, so only the echo was needed; the break leads to
        // the handling after the switch.
        if (parsedPoint || parsedNumber)
          break;
        if (!text.isEmpty()) {
          if (flags & 0x80)
            return kKeyword;
          notNumber(second);
          continue;
        }
        // Enter takes the default at either stage, without the initget or range checks.
        if (def) {
          distance = *def;
          return kNormal;
        }
        // Here bit 1 refuses Enter even when 0x80 is set, while GetDouble and GetInt let 0x80 go
        // first.
        if (flags & 0x01) {
          notNumber(second);
          continue;
        }
        m_userInput = CVyString();
        return kKeyword;
      }
      default: {
        CVyString text;
        if (CVyUtils::ConvertToString(text, answer.get()) != kNormal)
          return kError;
        // At the second stage an unknown kind of answer ends the request as text with kKeyword; at
        // the first it is refused and asked again.
        if (second) {
          m_userInput = text;
          return kKeyword;
        }
        notNumber(second);
        continue;
      }
      }
      if (parsedPoint && !second) {
        first = point;
        return 0;
      }
      if (parsedPoint) {
        // Copies, so flattening does not alter first, which later rounds still need. With bit 0x40
        // the height is ignored: from (0,0,0) to (3,4,12) gives 5 and not 13.
        OdGePoint3d a = first, b = point;
        if (flags & 0x40)
          a.z = b.z = 0.0;
        // Tested after the flattening, so with both bits set two points above each other count as
        // the same and are refused.
        if ((flags & 0x02) && a.isEqualTo(b)) {
          refuse(GetInitGetErrorPrompt(kCalledDist));
          continue;
        }
        distance = a.distanceTo(b);
        return kNormal;
      }
      // judge() returns 0 after a refusal, and the loop then asks the same stage again.
      const int judged = judge(number, second, base == nullptr);
      if (judged)
        return judged;
    }
  };

  try {
    // A given base replaces the first stage. 0 means that the second stage is still due; every
    // other code ends the request.
    code = base ? 0 : stage(false);
    if (code == 0) {
      if (base) {
        if (database)
          database->setLASTPOINTImpl(*base);
      } else {
        // Only a request that asked for the first point changes its prompt. With a base the
        // caller's prompt already serves the second point.
        currentPrompt = tr("Specify second point: ");
        m_currentPrompt = currentPrompt;
      }
      code = stage(true);
    }
  } catch (...) {
    // An exception must not leave the drawing's LASTPOINT, the outer base point or the open
    // request behind, so all are restored before it goes on.
    if (database)
      database->setLASTPOINTImpl(lastPoint);
    SetBasePoint(hadBase ? &outerBase : nullptr);
    EndInput();
    restorePauseOwner(ownerBefore, parser);
    throw;
  }
  // Without kNormal the caller's value stays in *result, and the end event below reports that
  // value.
  if (code == kNormal)
    *result = distance;
  if (database)
    database->setLASTPOINTImpl(lastPoint);
  SetBasePoint(hadBase ? &outerBase : nullptr);
  Fire_EndGetDistance(code, *result);
  EndInput();
  restorePauseOwner(ownerBefore, parser);
  return code;
}

// ---- Initget of the running request ----

std::unique_ptr<CVyUserIOImpl::InitgetDataReset> CVyUserIOImpl::InitgetCurrent(int flags)
{
  // The engine's own base context is no request.
  if (m_contexts.size() <= 1)
    return nullptr;
  auto guard = std::make_unique<InitgetDataReset>();
  CVyUserIOContext* context = m_contexts.back().get();
  guard->context = context;
  // The earlier data moves into the guard together with its context before the new data goes in,
  // so the guard keeps the former flags and keywords alive.
  guard->saved = context->TakeInitgetData();
  // Only the flags are filled in; the keywords of the saved data are not carried over.
  auto data = std::make_unique<InitgetData>();
  data->flags = flags;
  context->SetInitgetData(std::move(data));
  return guard;
}

namespace
{
// Static, because the getters below return a reference that has to outlive the call.
const std::vector<CVyString>& noKeywords()
{
  static const std::vector<CVyString> none;
  return none;
}
} // namespace

// The returned list is a reference into the resolver and lasts only as long as the initget data of
// the request, while the abbreviations are copied out. Without a resolver both are empty.
const std::vector<CVyString>&
CVyUserIOImpl::GetActiveGlobalKeywords(std::vector<CVyString>& abbreviations) const
{
  const CVyKeywordsResolver* resolver = GetKeywordsResolver();
  abbreviations = resolver ? resolver->GetAbbreviations() : std::vector<CVyString>();
  return resolver ? resolver->GetKeywords() : noKeywords();
}

// The local counterpart, with the same limit on how long the returned reference may be kept.
const std::vector<CVyString>&
CVyUserIOImpl::GetActiveLocalKeywords(std::vector<CVyString>& abbreviations) const
{
  const CVyKeywordsResolver* resolver = GetKeywordsResolver();
  abbreviations = resolver ? resolver->GetLocalAbbreviations() : std::vector<CVyString>();
  return resolver ? resolver->GetKeywordsLocal() : noKeywords();
}

void CVyUserIOImpl::SetCurrentPrompt(const CVyString& prompt, bool echo)
{
  if (echo && !prompt.isEmpty())
    writePrompt(prompt);
  // Remembered whether or not it was echoed or the dynamic input shows it.
  m_currentPrompt = prompt;
  CVyDocument* active = CVyUserIOHost::Get().GetActiveDocument();
  if (CVyDynamicInputTracker* dynamic = CVyDynamicInputTracker::GetTracker(active)) {
    CVyCommandContext* context = active ? active->GetCommandContext() : nullptr;
    // While a script runs in the active document, its dynamic prompt is left alone. Without a
    // command context it is updated.
    if (!context || !context->IsScriptActive())
      dynamic->updatePrompt(prompt);
  }
}
