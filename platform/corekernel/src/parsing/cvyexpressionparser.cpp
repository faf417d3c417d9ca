#include "cvyexpressionparser.h"

#include <cwctype>

#include <QCoreApplication>

#include "OdError.h"
#include "cvyaccessors.h"
#include "cvyexecutioncontext.h"
#include "cvyscriptengine.h"
#include "cvyscriptlines.h"

namespace
{
CVyExpressionParser* g_staticParser = nullptr;
CVyExpressionParser* g_queueParser = nullptr;

bool isText(const OdResBuf* rb)
{
  return rb->restype() == OdResBuf::kRtString || rb->restype() == OdResBuf::kDxfXdAsciiString;
}

bool isEndMarker(const OdResBuf* rb) { return rb->restype() == OdResBuf::kRtNone; }

bool isTerminator(wchar_t c, bool ignoreWhiteSpace) { return c == L'\n' || (c == L' ' && !ignoreWhiteSpace); }

// Length of the control code at position i of s, 0 when there is none.
std::size_t macroCodeAt(std::wstring_view s, std::size_t i, bool atTokenStart)
{
  const wchar_t c = s[i];
  if (c == 27 || c == L';' || c == L'\\')
    return 1;
  if (atTokenStart && c == L'*' && i + 2 < s.size() && s[i + 1] == L'^' && std::towupper(s[i + 2]) == L'C')
    return 3;
  if (c == L'^' && i + 1 < s.size()) {
    constexpr std::wstring_view codes = L"BCDEGHIMOPQTVZ^";
    if (codes.find(static_cast<wchar_t>(std::towupper(s[i + 1]))) != std::wstring_view::npos)
      return 2;
  }
  return 0;
}
} // namespace

// The items script lines go out in. A line's token is passed on and let go by whoever took it
// (a command holds its own line while its answers are read); the item then comes back here
// rather than being freed, so the next line needs no new buffer, and the holder, being the only
// one, may take the text out of it. Main thread only, as the parser.
class CVyExpressionParser::LinePool
{
public:
  LinePool() = default;
  LinePool(const LinePool&) = delete;
  LinePool& operator=(const LinePool&) = delete;
  ~LinePool()
  {
    // Items still held outlive the parser as plain buffers.
    for (Item* item : m_made) {
      if (item->m_refs == 0)
        delete item;
      else
        item->m_pool = nullptr;
    }
  }

  // A text item for the next line, held only by the caller.
  OdResBufPtr take()
  {
    if (!m_spare.empty()) {
      Item* item = m_spare.back();
      m_spare.pop_back();
      item->m_refs = 1;
      return OdResBufPtr(item, kOdRxObjAttach);
    }
    // A few are enough: more lines held at once (nested scripts, LISP) get buffers of their own.
    constexpr std::size_t kKept = 4;
    if (m_made.size() >= kKept)
      return OdResBuf::newRb(OdResBuf::kDxfXdAsciiString);
    Item* item = new Item(this);
    m_made.push_back(item);
    return OdResBufPtr(item, kOdRxObjAttach);
  }

private:
  class Item : public OdResBuf
  {
  public:
    explicit Item(LinePool* pool) : m_pool(pool) {}
    void addRef() override { ++m_refs; }
    // Let go of as often as it is passed on: only the last holder's call goes further.
    void release() override
    {
      if (--m_refs == 0)
        recycle();
    }
    long numRefs() const override { return m_refs; }

    [[gnu::noinline]] void recycle()
    {
      if (!m_pool) {
        delete this;
        return;
      }
      // What it was linked to is not kept alive by a spare.
      if (!next().isNull())
        setNext(nullptr);
      m_pool->m_spare.push_back(this);
    }

    LinePool* m_pool;
    long m_refs = 1;
  };

  std::vector<Item*> m_made;
  std::vector<Item*> m_spare;
};

CVyExpressionParser::CVyExpressionParser(CVyDocument* document, const OdResBufPtr& text)
  : m_document(document), m_buffer(text.isNull() ? OdResBufPtr() : text->cloneChain())
{}

CVyExpressionParser::~CVyExpressionParser()
{
  if (g_staticParser == this)
    g_staticParser = nullptr;
  if (g_queueParser == this)
    g_queueParser = nullptr;
  if (m_prev)
    m_prev->m_next = nullptr;
  if (m_next) {
    m_next->m_prev = nullptr;
    delete m_next;
  }
}

std::size_t CVyExpressionParser::ParseString(const CVyString& text, OdResBufPtr& token)
{
  const std::size_t length = TokenLength(text.str(), IsWhiteSpaceIgnored(), IsMacroSymbolsIgnored(),
                                         IsDoubleQuotesIgnored(), false, IsLISPIgnored());
  token = OdResBuf::newRb(OdResBuf::kRtString);
  token->setString(OdString(text.str().substr(0, length)));
  return length;
}

bool CVyExpressionParser::PrepareStringToParse(CVyString&) { return false; }

CVyString CVyExpressionParser::ExtractToken(const CVyString& text, bool ignoreWhiteSpace,
                                            bool ignoreMacroSymbols, bool ignoreDoubleQuotes,
                                            bool completeTokensOnly, bool ignoreLISP)
{
  const std::size_t length = TokenLength(text.str(), ignoreWhiteSpace, ignoreMacroSymbols, ignoreDoubleQuotes,
                                         completeTokensOnly, ignoreLISP);
  return length >= text.str().size() ? text : CVyString(text.str().substr(0, length));
}

std::size_t CVyExpressionParser::generalTokenLength(std::wstring_view s, bool ignoreWhiteSpace,
                                                    bool ignoreMacroSymbols, bool ignoreDoubleQuotes,
                                                    bool completeTokensOnly, bool ignoreLISP)
{
  const std::size_t n = s.size();
  if (n == 0)
    return 0;
  // What is answered when no token is complete.
  const std::size_t incomplete = completeTokensOnly ? 0 : n;

  if (!ignoreMacroSymbols) {
    if (const std::size_t code = macroCodeAt(s, 0, true))
      return code;
  }

  if (!ignoreLISP && s[0] == L'(') {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < n; ++i) {
      const wchar_t c = s[i];
      if (inString) {
        if (c == L'\\')
          ++i; // an escaped character inside a LISP string
        else if (c == L'"')
          inString = false;
        continue;
      }
      if (c == L'"') {
        inString = true;
      } else if (c == L';') {
        // A LISP comment: to the line's end, or a ";| ... |;" block; its parentheses count for
        // nothing, as for the LISP reader.
        const bool block = i + 1 < n && s[i + 1] == L'|';
        const std::size_t end = block ? s.find(L"|;", i + 2) : s.find(L'\n', i + 1);
        if (end == std::wstring_view::npos)
          return incomplete;
        i = block ? end + 1 : end;
      } else if (c == L'(') {
        ++depth;
      } else if (c == L')' && --depth == 0) {
        std::size_t end = i + 1;
        if (end < n && (s[end] == L' ' || s[end] == L'\n'))
          ++end;
        return end;
      }
    }
    return incomplete;
  }

  bool inQuotes = false;
  // What ends a token or a quote (a line feed, a blank, the quote) lies at or below '"': with the
  // macro codes taken as text, every other character is text, passed over at once (a script's
  // line is mostly such a run up to its line feed).
  std::size_t i = 0;
  if (ignoreMacroSymbols)
    while (i < n && s[i] > L'"')
      ++i;
  for (; i < n; ++i) {
    const wchar_t c = s[i];
    if (ignoreMacroSymbols && c > L'"')
      continue;
    if (c == L'\n') // Enter ends a token even inside unclosed quotes
      return i + 1;
    if (inQuotes) {
      if (c == L'"')
        inQuotes = false;
      continue;
    }
    if (c == L'"' && !ignoreDoubleQuotes) {
      inQuotes = true;
      continue;
    }
    if (isTerminator(c, ignoreWhiteSpace))
      return i + 1;
    if (!ignoreMacroSymbols && i > 0 && macroCodeAt(s, i, false))
      return i;
  }
  return incomplete;
}

OdResBufPtr CVyExpressionParser::GetBuffer() const
{
  takeAllScriptLines();
  return m_buffer;
}

void CVyExpressionParser::SetBuffer(const OdResBufPtr& chain, bool prepare)
{
  m_lines.reset();
  m_headLine = 0;
  m_buffer = chain;
  m_headPrepared = !prepare;
  m_headStarted = false;
}

void CVyExpressionParser::SetScriptLines(std::unique_ptr<CVyScriptLines> lines)
{
  ClearBuffer();
  m_lines = std::move(lines);
}

void CVyExpressionParser::ClearBuffer()
{
  m_lines.reset();
  m_headLine = 0;
  m_buffer.release();
  m_headPrepared = false;
  m_headStarted = false;
}

void CVyExpressionParser::PopHead()
{
  m_headLine = 0;
  m_buffer = m_buffer->next();
  m_headPrepared = false;
  m_headStarted = false;
}

inline bool CVyExpressionParser::hasScriptLine() const { return m_lines && !m_lines->IsEmpty(); }

bool CVyExpressionParser::takeScriptLine()
{
  if (!hasScriptLine())
    return false;
  if (!m_linePool)
    m_linePool = std::make_unique<LinePool>();
  // Read straight into the head: the buffer is empty whenever a line is taken.
  m_buffer = m_linePool->take();
  OdResBuf* const item = m_buffer.get();
  const OdString* text = nullptr;
  if (!item->IsNull() && isText(item)) {
    try {
      text = &item->getString();
    } catch (const OdError&) {
      text = nullptr;
    }
  }
  // New, or given a value of another kind meanwhile: a text again.
  if (!text) {
    item->setString(OdString());
    text = &item->getString();
  }
  item->setRestype(OdResBuf::kDxfXdAsciiString);
  m_lines->Next(const_cast<OdString&>(*text).str());
  m_headLine = m_lines->LastLine();
  m_headPrepared = false;
  m_headStarted = false;
  return true;
}

void CVyExpressionParser::takeAllScriptLines() const
{
  if (!m_lines)
    return;
  std::unique_ptr<CVyScriptLines> lines = std::move(m_lines);
  OdResBufPtr last = m_buffer.isNull() ? OdResBufPtr() : m_buffer->last();
  const auto append = [&](const OdResBufPtr& item) {
    if (last.isNull()) {
      m_buffer = item;
      m_headPrepared = false;
      m_headStarted = false;
    } else {
      last->setNext(item.get());
    }
    last = item;
  };
  std::wstring line;
  while (lines->Next(line)) {
    OdResBufPtr item = OdResBuf::newRb(OdResBuf::kDxfXdAsciiString);
    item->setString(OdString(line));
    append(item);
  }
  if (lines->HadEntries())
    append(OdResBuf::newRb(OdResBuf::kRtNone));
}

// The head used up as a text token: when only this parser holds it, the head itself becomes the
// token (a script's lines are read once) instead of a new buffer made while the head is freed.
void CVyExpressionParser::takeHeadAsToken(OdString&& text, OdResBufPtr& token)
{
  m_headLine = 0;
  if (heldHereOnly(m_buffer.get())) {
    // Handed over, not shared and let go: the rest of the chain becomes the head.
    token = std::move(m_buffer);
    OdResBuf* const head = token.get();
    m_headPrepared = false;
    m_headStarted = false;
    OdResBufPtr rest = head->next();
    if (!rest.isNull()) {
      m_buffer = std::move(rest);
      head->setNext(nullptr);
    }
    head->setRestype(OdResBuf::kRtString);
  } else {
    PopHead();
    token = OdResBuf::newRb(OdResBuf::kRtString);
  }
  token->setString(std::move(text));
}

bool CVyExpressionParser::takeToken(OdResBufPtr& token)
{
  token.release();
  for (;;) {
    // A line read into the empty buffer is a text only this parser holds: it is taken out.
    bool own = true;
    if (m_buffer.isNull()) {
      // Asked here first: a parser with nothing left is asked for tokens as often as one with.
      if (!hasScriptLine() || !takeScriptLine())
        break;
    } else if (isEndMarker(m_buffer.get())) {
      PopHead();
      continue;
    } else if (!isText(m_buffer.get())) {
      // A typed value (point, number, cancel ...) is a token of its own.
      token = OdResBuf::newRb(m_buffer->restype());
      token->copyFrom(m_buffer.get());
      PopHead();
      return true;
    } else {
      own = heldHereOnly(m_buffer.get());
    }
    // Taken out of the head when only this parser holds it (every path below pops the head or
    // sets its rest); copied when the chain is shared.
    std::wstring& held = const_cast<OdString&>(m_buffer->getString()).str();
    CVyString text = own ? CVyString(std::move(held)) : CVyString(held);
    if (!m_headPrepared) {
      m_headPrepared = true;
      // Prepared in place: a text it leaves alone (false) needs no copy.
      if (PrepareStringToParse(text))
        m_buffer->setString(text);
    }
    // A script line that opens a LISP expression and leaves it open goes on into the next
    // script lines; not where "(" is plain text (a string asked for).
    if (!text.isEmpty() && text.str()[0] == L'(' && m_buffer->restype() == OdResBuf::kDxfXdAsciiString &&
        !isLISPIgnoredInChain() && !joinOpenExpression(text)) {
      PopHead();
      continue;
    }
    if (text.isEmpty()) {
      const bool emptyItem = !m_headStarted;
      if (emptyItem) { // an empty text of its own is an Enter
        takeHeadAsToken(OdString(), token);
        return true;
      }
      PopHead();
      continue;
    }
    OdResBufPtr parsed;
    std::size_t length = ParseString(text, parsed);
    if (length == 0) {
      // Nothing complete: the rest of the text is the last token.
      length = text.str().size();
      parsed.release();
    }
    if (length >= text.str().size()) {
      if (parsed.isNull()) {
        // The whole text is the token: it goes on as it is, without a copy.
        takeHeadAsToken(std::move(text).toOdString(), token);
        return true;
      }
      PopHead();
    } else {
      if (parsed.isNull()) {
        parsed = OdResBuf::newRb(OdResBuf::kRtString);
        parsed->setString(OdString(text.str().substr(0, length)));
      }
      m_buffer->setString(text.mid(length));
      m_headStarted = true;
    }
    token = std::move(parsed);
    return true;
  }
  return m_next ? m_next->GetToken(token) : false;
}

namespace
{
// Whether a LISP expression is still open, read as the LISP reader reads it: strings with their
// escapes, ";" comments to the line's end and ";| ... |;" comments. Between expressions only a
// "(" where a token starts opens one, as the tokens are cut.
class OpenExpression
{
public:
  bool IsOpen() const { return m_depth > 0; }

  void Feed(const std::wstring& text)
  {
    for (const wchar_t c : text)
      feed(c);
  }

private:
  void feed(wchar_t c)
  {
    const wchar_t before = m_before;
    m_before = c;
    if (m_depth == 0) {
      if (c == L'(' && (m_atStart || before == L' ' || before == L'\n' || before == L')'))
        m_depth = 1;
      m_atStart = false;
      return;
    }
    switch (m_state) {
    case State::String:
      if (m_escaped)
        m_escaped = false;
      else if (c == L'\\')
        m_escaped = true;
      else if (c == L'"')
        m_state = State::Code;
      return;
    case State::Semicolon:
      m_state = c == L'|' ? State::Block : c == L'\n' ? State::Code : State::Line;
      m_bar = false;
      return;
    case State::Line:
      if (c == L'\n')
        m_state = State::Code;
      return;
    case State::Block:
      if (m_bar && c == L';')
        m_state = State::Code;
      m_bar = c == L'|';
      return;
    case State::Code:
      break;
    }
    if (c == L'"')
      m_state = State::String;
    else if (c == L';')
      m_state = State::Semicolon;
    else if (c == L'(')
      ++m_depth;
    else if (c == L')')
      --m_depth;
  }

  enum class State
  {
    Code,
    String,
    Semicolon,
    Line,
    Block
  };
  State m_state = State::Code;
  std::size_t m_depth = 0;
  wchar_t m_before = 0;
  bool m_atStart = true;
  bool m_escaped = false;
  bool m_bar = false;
};

// The expression as the message names it: by its line when that is known, else by its start.
QString expressionNamed(std::size_t line, const std::wstring& text)
{
  if (line)
    return QCoreApplication::translate("CVyExpressionParser", "The LISP expression that begins on line %1 of "
                                                              "the script")
      .arg(line);
  QString start = QString::fromStdWString(text.substr(0, text.find(L'\n')));
  if (start.size() > 60)
    start = start.left(60) + QStringLiteral("...");
  return QCoreApplication::translate("CVyExpressionParser", "The LISP expression of the script that begins "
                                                            "\"%1\"")
    .arg(start);
}
} // namespace

bool CVyExpressionParser::isLISPIgnoredInChain() const
{
  const auto ignored = [](const CVyExpressionParser* parser) {
    for (const CVyExpressionParser* p = parser; p; p = p->m_prev)
      if (p->IsLISPIgnored())
        return true;
    for (const CVyExpressionParser* p = parser ? parser->m_next : nullptr; p; p = p->m_next)
      if (p->IsLISPIgnored())
        return true;
    return false;
  };
  // A request for a text ignores LISP on the parser it answers through (the running context's),
  // which need not be the one holding the script.
  CVyExecutionContext* context = CVyExecutionContext::GetActiveVyExecutionContext();
  return ignored(this) || ignored(g_staticParser) || (context && ignored(context->GetVyExpressionParser()));
}

bool CVyExpressionParser::joinOpenExpression(CVyString& text)
{
  OpenExpression expression;
  expression.Feed(text.str());
  if (!expression.IsOpen())
    return true;
  std::wstring joined = text.str();
  std::wstring piece;
  const std::size_t firstLine = m_headLine;
  std::size_t lines = 1;
  const auto refuse = [&](const QString& why) {
    if (CVyScriptEngine* engine = GetVyScriptEngine())
      engine->NoteRunProblem(CVyString(expressionNamed(firstLine, joined) + why));
    return false;
  };
  while (expression.IsOpen()) {
    // The script's next line: the next text of the chain, or the next of the lines not read yet.
    OdResBufPtr next = m_buffer->next();
    if (!next.isNull() && next->restype() == OdResBuf::kDxfXdAsciiString) {
      piece = next->getString().str();
      m_buffer->setNext(next->next().get());
    } else if (next.isNull() && hasScriptLine()) {
      m_lines->Next(piece);
    } else {
      return refuse(QCoreApplication::translate("CVyExpressionParser", " is not closed by its end; it was "
                                                                       "not run."));
    }
    if (++lines > kMostExpressionLines || joined.size() + piece.size() > kLongestExpression) {
      // Its inner lines are no commands: the rest of the script goes too.
      m_lines.reset();
      for (next = m_buffer->next(); !next.isNull() && next->restype() == OdResBuf::kDxfXdAsciiString;
           next = m_buffer->next())
        m_buffer->setNext(next->next().get());
      return refuse(QCoreApplication::translate("CVyExpressionParser", " is not closed within %1 lines or %2 "
                                                                       "characters; it and the rest of the "
                                                                       "script were not run.")
                      .arg(kMostExpressionLines)
                      .arg(kLongestExpression));
    }
    joined += piece;
    expression.Feed(piece);
  }
  text = CVyString(std::move(joined));
  return true;
}

bool CVyExpressionParser::HasOwnInput() const
{
  if (m_lines && !m_lines->IsEmpty())
    return true;
  bool first = true;
  for (OdResBufPtr rb = m_buffer; !rb.isNull(); rb = rb->next(), first = false) {
    if (isEndMarker(rb.get()))
      continue;
    if (!isText(rb.get()))
      return true;
    if (!rb->getString().isEmpty() || !(first && m_headStarted))
      return true;
  }
  return false;
}

bool CVyExpressionParser::IsEmpty() const { return !HasOwnInput() && (!m_next || m_next->IsEmpty()); }

CVyExpressionParser* CVyExpressionParser::lastChained() const
{
  CVyExpressionParser* last = m_next;
  while (last->m_next)
    last = last->m_next;
  return last;
}

void CVyExpressionParser::SetNextParser(CVyExpressionParser* next)
{
  if (!next || next == this || next->m_prev)
    return;
  for (CVyExpressionParser* p = next; p; p = p->m_next)
    if (p == this)
      return; // would make a ring
  CVyExpressionParser* tail = this;
  while (tail->m_next)
    tail = tail->m_next;
  tail->takeAllScriptLines();
  next->takeAllScriptLines();
  if (!tail->m_buffer.isNull()) {
    // The new parser's own text comes first, then what the chain had left.
    if (next->m_buffer.isNull())
      next->SetBuffer(tail->m_buffer, !tail->m_headPrepared);
    else
      next->m_buffer->last()->setNext(tail->m_buffer.get());
    tail->ClearBuffer();
  }
  if (tail->IsWhiteSpaceIgnored())
    next->m_data.ignoreWhiteSpace = true;
  tail->m_next = next;
  next->m_prev = tail;
}

void CVyExpressionParser::PopEmptyParsers()
{
  // Asked before every script line: nearly always nothing is chained.
  if (!m_next)
    return;
  CVyExpressionParser* prev = this;
  while (CVyExpressionParser* p = prev->m_next) {
    if (!p->HasOwnInput() && !p->m_busy) {
      prev->m_next = p->m_next;
      if (p->m_next)
        p->m_next->m_prev = prev;
      p->m_next = nullptr;
      p->m_prev = nullptr;
      delete p;
    } else {
      prev = p;
    }
  }
}

CVyExecutionContext* CVyExpressionParser::GetExecutionContext() const
{
  if (m_context)
    return m_context;
  if (m_prev)
    return m_prev->GetExecutionContext();
  // The outermost context of the chain that holds this parser runs it; a started context that
  // was handed the same parser only runs for it.
  CVyExecutionContext* active = CVyExecutionContext::GetActiveVyExecutionContext();
  CVyExecutionContext* context = active;
  while (context && context->GetParentExecutionContext())
    context = context->GetParentExecutionContext();
  for (; context; context = context->GetNextExecutionContext())
    if (context->GetVyExpressionParser() == this)
      return context;
  return active;
}

bool CVyExpressionParser::IsContinuousExpressionEmpty() const
{
  for (const CVyExpressionParser* p = this; p; p = p->m_next)
    if (p->m_continuous && p->HasOwnInput())
      return false;
  return true;
}

void CVyExpressionParser::ClearContinuousExpression()
{
  for (CVyExpressionParser* p = this; p; p = p->m_next)
    if (p->m_continuous)
      p->ClearBuffer();
}

void CVyExpressionParser::SetParserData(const CVySystemServices::CVyExpressionParserData& data)
{
  m_data = data;
}

void CVyExpressionParser::SetIgnoreWhiteSpace(bool on)
{
  for (CVyExpressionParser* p = this; p; p = p->m_next)
    p->m_data.ignoreWhiteSpace = on;
}

CVyExpressionParser* CVyExpressionParser::GetStaticExpressionParser() { return g_staticParser; }
void CVyExpressionParser::SetStaticExpressionParser(CVyExpressionParser* parser) { g_staticParser = parser; }
CVyExpressionParser* CVyExpressionParser::GetExecutionQueueParser() { return g_queueParser; }
void CVyExpressionParser::SetExecutionQueueParser(CVyExpressionParser* parser) { g_queueParser = parser; }
