/*
 * Reads program text into forms, evaluates them and prints values, within limits on memory, steps
 * and recursion. evalTopLevel resets the echo count and passes the text to evalText, where readAll
 * parses all of it before eval runs the first form. eval tries the special forms first, then
 * evaluates the arguments and hands them to apply, which runs a builtin, asks the host or runs a
 * lambda body. Nil is a null Ptr throughout, and setting a symbol to nil removes it from m_values.
 * Variables and functions share that one map, and calls bind their parameters in it for as long as
 * they run.
 */
#include "lispcore.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cwchar>
#include <cwctype>

namespace vylisp
{
namespace
{
// Bytes held by the living Values of the whole process. The constructor adds and the destructor
// subtracts, so whoever adds text bytes must also record them in charged.
std::atomic<long long> g_heapBytes{0};
std::atomic<long long> g_heapCap{kDefaultHeapCap};
// Characters written on the echo line since its last line feed.
std::atomic<long long> g_echoChars{0};
} // namespace

long long heapBytes() { return g_heapBytes.load(); }
long long heapCap() { return g_heapCap.load(); }
// Zero or a negative number brings back the default cap instead of blocking further allocation.
void setHeapCap(long long bytes) { g_heapCap.store(bytes > 0 ? bytes : kDefaultHeapCap); }

// Only checks; the bytes are added by Value's constructor and by makeString. Call it before
// allocating, so that a value over the cap is never built. Landing exactly on the cap is allowed.
void reserveHeap(std::size_t bytes)
{
  const long long cap = g_heapCap.load();
  if (g_heapBytes.load() + static_cast<long long>(bytes) > cap)
    throw LispError(L"LISP memory cap reached: more than " + std::to_wstring(cap >> 20) +
                    L" MB of strings and lists");
}

// Works out how long the echo line will be once text is written. A line feed in text starts a new
// line, so only what follows the last one counts: "ab\ncd" has 5 characters with the feed at index
// 2, which leaves 5 - 2 - 1 = 2 pending. On a throw the old count stays.
void reserveEcho(const std::wstring& text)
{
  const std::size_t lineFeed = text.rfind(L'\n');
  const long long pending = lineFeed == std::wstring::npos
                              ? g_echoChars.load() + static_cast<long long>(text.size())
                              : static_cast<long long>(text.size() - lineFeed - 1);
  // A bound of its own, as large as the values' cap: one long value can still be shown.
  const long long cap = g_heapCap.load();
  // The count is in characters and the cap in bytes, hence the multiplication.
  if (pending * static_cast<long long>(sizeof(wchar_t)) > cap)
    throw LispError(L"LISP memory cap reached: the echo line would hold more than " + std::to_wstring(cap >> 20) +
                    L" MB");
  g_echoChars.store(pending);
}

void resetEcho() { g_echoChars.store(0); }

Value::Value(Kind k) : kind(k) { g_heapBytes += static_cast<long long>(sizeof(Value)); }

Value::~Value()
{
  // Must mirror what the constructor and makeString added, or the total drifts and the cap is
  // reached too early or too late.
  g_heapBytes -= static_cast<long long>(sizeof(Value) + charged);
  // Lists are released cell by cell from a work list: a recursive release of a long or deeply
  // nested list would exhaust the stack.
  if (!car && !cdr)
    return;
  // The children are moved out, so car and cdr are already empty when the members are destroyed.
  std::vector<Ptr> pending;
  pending.push_back(std::move(car));
  pending.push_back(std::move(cdr));
  while (!pending.empty()) {
    Ptr cell = std::move(pending.back());
    pending.pop_back();
    // Only a cell that nobody else holds is taken apart; for a shared one just this reference is
    // dropped. The emptied cell dies at the end of the pass, and its own destructor returns early
    // because car and cdr are null.
    if (cell && cell.use_count() == 1 && cell->kind == Kind::Cons) {
      pending.push_back(std::move(cell->car));
      pending.push_back(std::move(cell->cdr));
    }
  }
}

namespace
{
// The base exception takes narrow text, so each character outside printable ASCII becomes '?'. The
// full wording stays in LispError::message.
std::string narrow(const std::wstring& text)
{
  std::string out;
  for (wchar_t c : text)
    out += (c >= 32 && c < 127) ? static_cast<char>(c) : '?';
  return out;
}
} // namespace

LispError::LispError(const std::wstring& text) : std::runtime_error(narrow(text)), message(text) {}

Ptr makeInt(int value)
{
  auto v = std::make_shared<Value>(Kind::Int);
  v->intValue = value;
  return v;
}

Ptr makeReal(double value)
{
  auto v = std::make_shared<Value>(Kind::Real);
  v->realValue = value;
  return v;
}

// The characters are charged on top of the Value itself. With a 2-byte wchar_t, "abc" adds 6 bytes
// beyond sizeof(Value), and the same 6 go into charged for the destructor to subtract.
Ptr makeString(const std::wstring& text)
{
  const std::size_t bytes = text.size() * sizeof(wchar_t);
  reserveHeap(bytes + sizeof(Value));
  auto v = std::make_shared<Value>(Kind::String);
  v->text = text;
  v->charged = bytes;
  g_heapBytes += static_cast<long long>(bytes);
  return v;
}

// The two words are kept in ename and setWord; the printer shows only part of the first.
Ptr makePickset(std::uint64_t first, std::uint64_t second)
{
  reserveHeap(sizeof(Value));
  auto v = std::make_shared<Value>(Kind::Pickset);
  v->ename = first;
  v->setWord = second;
  return v;
}

Ptr makeEname(std::uint64_t id)
{
  reserveHeap(sizeof(Value));
  auto v = std::make_shared<Value>(Kind::Ename);
  v->ename = id;
  return v;
}

Ptr cons(const Ptr& car, const Ptr& cdr)
{
  reserveHeap(sizeof(Value));
  auto v = std::make_shared<Value>(Kind::Cons);
  v->car = car;
  v->cdr = cdr;
  return v;
}

// Builds from the back, since each cons needs its finished rest. Items 1 and 2 with tail 3 give (1
// 2 . 3); with no items the result is tail itself, so an empty list is nil.
Ptr listOf(const std::vector<Ptr>& items, const Ptr& tail)
{
  Ptr list = tail;
  for (auto it = items.rbegin(); it != items.rend(); ++it)
    list = cons(*it, list);
  return list;
}

bool isNumber(const Ptr& v) { return v && (v->kind == Kind::Int || v->kind == Kind::Real); }

// Call it only once isNumber holds: v is dereferenced untested, and any kind other than Int is
// read through realValue.
double toDouble(const Ptr& v) { return v->kind == Kind::Int ? v->intValue : v->realValue; }

// Changes a to z only. Other letters keep their case, so symbol names that differ in the case of
// such letters stay distinct.
std::wstring upper(const std::wstring& text)
{
  std::wstring out = text;
  for (wchar_t& c : out)
    if (c >= L'a' && c <= L'z')
      c = static_cast<wchar_t>(c - L'a' + L'A');
  return out;
}

// ---------------------------------------------------------------------------------------------
// Reader

namespace
{
// A recursive descent reader over one text. m_pos only moves forward, and both the text and the
// interpreter are held by reference, so they must outlive the reader.
class Reader
{
public:
  Reader(Interpreter& interp, const std::wstring& text) : m_interp(interp), m_text(text) {}

  // False at the end of the text.
  bool next(Ptr& out)
  {
    skipBlank();
    if (m_pos >= m_text.size())
      return false;
    if (m_text[m_pos] == L')')
      throw LispReadError(L"extra right paren on input");
    out = read(0);
    return true;
  }

private:
  // Loops because comments and blanks may alternate. On return m_pos is at the end of the text or
  // on a character that starts a token.
  void skipBlank()
  {
    while (m_pos < m_text.size()) {
      const wchar_t c = m_text[m_pos];
      if (c == L';') {
        if (m_pos + 1 < m_text.size() && m_text[m_pos + 1] == L'|') {
          // The search starts after the opening ";|", so its bar cannot serve as the start of the
          // closing mark: ";|;" is still an open comment.
          const size_t end = m_text.find(L"|;", m_pos + 2);
          if (end == std::wstring::npos)
            throw LispReadError(L"malformed comment on input: missing \"|;\"");
          m_pos = end + 2;
        } else {
          while (m_pos < m_text.size() && m_text[m_pos] != L'\n')
            ++m_pos;
        }
      } else if (c == L' ' || c == L'\t' || c == L'\n' || c == L'\r' || c == L'\f' || c == L'\v') {
        ++m_pos;
      } else {
        return;
      }
    }
  }

  // The dot is not in this set, which keeps 1.5 and a.b whole as single atoms.
  static bool isDelimiter(wchar_t c)
  {
    return c == L'(' || c == L')' || c == L'\'' || c == L'"' || c == L';' || c == L' ' || c == L'\t' ||
           c == L'\n' || c == L'\r' || c == L'\f' || c == L'\v';
  }

  // depth grows with each nested list and each quote mark. The limit turns input such as thousands
  // of open parens into a read error before the recursion uses up the stack.
  Ptr read(int depth)
  {
    if (depth > Interpreter::kMaxReadDepth)
      throw LispReadError(L"malformed list on input: nested too deeply");
    skipBlank();
    if (m_pos >= m_text.size())
      throw LispReadError(L"malformed list on input");
    const wchar_t c = m_text[m_pos];
    if (c == L'(') {
      ++m_pos;
      return readList(depth + 1);
    }
    if (c == L')')
      throw LispReadError(L"extra right paren on input");
    if (c == L'\'') {
      ++m_pos;
      Ptr quoted = read(depth + 1);
      // 'x becomes (QUOTE X), so eval needs no separate case for quoted forms.
      return listOf({m_interp.intern(L"QUOTE"), quoted});
    }
    if (c == L'"')
      return readString();
    return readAtom();
  }

  // Entered just after the open paren. Elements are collected first and linked at the closing
  // paren; "()" collects none and gives nil.
  Ptr readList(int depth)
  {
    std::vector<Ptr> items;
    Ptr tail;
    for (;;) {
      skipBlank();
      if (m_pos >= m_text.size())
        throw LispReadError(L"malformed list on input");
      if (m_text[m_pos] == L')') {
        ++m_pos;
        return listOf(items, tail);
      }
      // A lone dot makes a dotted pair.
      if (m_text[m_pos] == L'.' && !items.empty() &&
          (m_pos + 1 >= m_text.size() || isDelimiter(m_text[m_pos + 1]))) {
        // The dot counts only after at least one element and before a delimiter or the end of
        // text. (1 . 5) is a pair, while (1 .5) is a list of two numbers. One form must follow,
        // then the closing paren; a list as tail simply continues this one, so (1 . (2 3)) reads
        // as (1 2 3).
        ++m_pos;
        tail = read(depth);
        skipBlank();
        if (m_pos >= m_text.size() || m_text[m_pos] != L')')
          throw LispReadError(L"malformed dotted pair on input");
        ++m_pos;
        return listOf(items, tail);
      }
      items.push_back(read(depth));
    }
  }

  Ptr readString()
  {
    // Steps over the opening quote. A line feed inside the string is kept as a character, and
    // reaching the end of the text without a closing quote is an error.
    ++m_pos;
    std::wstring out;
    while (m_pos < m_text.size()) {
      wchar_t c = m_text[m_pos++];
      if (c == L'"')
        return makeString(out);
      if (c == L'\\' && m_pos < m_text.size()) {
        const wchar_t e = m_text[m_pos++];
        switch (e) {
        case L'n':
          out += L'\n';
          break;
        case L't':
          out += L'\t';
          break;
        case L'r':
          out += L'\r';
          break;
        case L'e':
          out += L'\x1b';
          break;
        default:
          out += e;
          break;
        }
        continue;
      }
      out += c;
    }
    throw LispReadError(L"malformed string on input");
  }

  // read comes here only on a character that is no delimiter, so the token has at least one
  // character and the reader moves on.
  Ptr readAtom()
  {
    const size_t start = m_pos;
    while (m_pos < m_text.size() && !isDelimiter(m_text[m_pos]))
      ++m_pos;
    const std::wstring token = m_text.substr(start, m_pos - start);
    // nil is the empty list wherever it is read, in quoted lists and dotted pairs too.
    if (token.size() == 3 && upper(token) == L"NIL")
      return nullptr;
    Ptr number;
    if (parseNumber(token, number))
      return number;
    return m_interp.intern(upper(token));
  }

  // Checks the shape of the whole token before converting, because the conversion functions would
  // accept a numeric prefix. 1+ and 1e are refused and become symbols; 1. and .5 are reals.
  static bool parseNumber(const std::wstring& token, Ptr& out)
  {
    size_t i = 0;
    if (i < token.size() && (token[i] == L'+' || token[i] == L'-'))
      ++i;
    size_t digits = 0;
    bool real = false;
    while (i < token.size() && iswdigit(token[i])) {
      ++i;
      ++digits;
    }
    if (i < token.size() && token[i] == L'.') {
      real = true;
      ++i;
      while (i < token.size() && iswdigit(token[i])) {
        ++i;
        ++digits;
      }
    }
    // A sign or dot without digits, as in - or +, is a symbol.
    if (digits == 0)
      return false;
    if (i < token.size() && (token[i] == L'e' || token[i] == L'E')) {
      real = true;
      ++i;
      if (i < token.size() && (token[i] == L'+' || token[i] == L'-'))
        ++i;
      size_t exponent = 0;
      while (i < token.size() && iswdigit(token[i])) {
        ++i;
        ++exponent;
      }
      if (exponent == 0)
        return false;
    }
    if (i != token.size())
      return false;
    // The range is tested on the double, so the integer conversion below cannot overflow:
    // 2147483647 stays an integer and 2147483648 becomes a real.
    const double value = std::wcstod(token.c_str(), nullptr);
    // An integer beyond 32 bits reads as a real, as the dialect does.
    if (!real && value >= -2147483648.0 && value <= 2147483647.0)
      out = makeInt(static_cast<int>(std::wcstol(token.c_str(), nullptr, 10)));
    else
      out = makeReal(value);
    return true;
  }

  Interpreter& m_interp;
  const std::wstring& m_text;
  size_t m_pos = 0;
};
} // namespace

// Reads every form before returning, so an error late in the text means that no form reaches the
// caller.
std::vector<Ptr> readAll(Interpreter& interp, const std::wstring& text)
{
  Reader reader(interp, text);
  std::vector<Ptr> forms;
  Ptr form;
  while (reader.next(form))
    forms.push_back(form);
  return forms;
}

// ---------------------------------------------------------------------------------------------
// Printer

namespace
{
// Shows six significant digits, so printing a real and reading it back may lose precision.
std::wstring printReal(double value)
{
  if (std::isnan(value))
    return L"1.#QNAN";
  if (std::isinf(value))
    return value > 0 ? L"1.#INF" : L"-1.#INF";
  wchar_t buffer[64];
  std::swprintf(buffer, 64, L"%.6g", value);
  std::wstring text = buffer;
  // Keeps a whole real distinct from an integer: 2.0 formats as "2" and becomes "2.0", while 1e+20
  // already has an e and is left alone.
  if (text.find_first_of(L".e") == std::wstring::npos)
    text += L".0";
  return text;
}

// Recursion is spent on nesting alone, as the cells of one list are walked in a loop. Parts nested
// beyond the reader's limit are cut to "..." instead of raising an error.
void printInto(std::wstring& out, const Ptr& v, bool readable, int depth)
{
  if (!v) {
    out += L"nil";
    return;
  }
  if (depth > Interpreter::kMaxReadDepth) {
    out += L"...";
    return;
  }
  switch (v->kind) {
  case Kind::Int:
    out += std::to_wstring(v->intValue);
    return;
  case Kind::Real:
    out += printReal(v->realValue);
    return;
  case Kind::String:
    if (!readable) {
      out += v->text;
      return;
    }
    // These escapes are the ones readString undoes, so a string printed readably reads back the
    // same.
    out += L'"';
    for (wchar_t c : v->text) {
      switch (c) {
      case L'"':
        out += L"\\\"";
        break;
      case L'\\':
        out += L"\\\\";
        break;
      case L'\n':
        out += L"\\n";
        break;
      case L'\t':
        out += L"\\t";
        break;
      case L'\r':
        out += L"\\r";
        break;
      case L'\x1b':
        out += L"\\e";
        break;
      default:
        out += c;
        break;
      }
    }
    out += L'"';
    return;
  case Kind::Symbol:
    out += v->text;
    return;
  case Kind::Builtin:
    out += L"#<SUBR @" + v->text + L">";
    return;
  case Kind::External:
    out += L"#<EXRXSUBR @" + v->text + L">";
    return;
  case Kind::Lambda:
    out += L"#<USUBR @" + v->text + L">";
    return;
  case Kind::Pickset: {
    wchar_t hex[32];
    // Only the low 24 bits are shown: 0x1234567 prints as 234567, so different sets can print
    // alike.
    std::swprintf(hex, 32, L"%llx", static_cast<unsigned long long>(v->ename & 0xffffffu));
    out += L"<Selection set: ";
    out += hex;
    out += L'>';
    return;
  }
  case Kind::Ename: {
    wchar_t hex[32];
    std::swprintf(hex, 32, L"%llx", static_cast<unsigned long long>(v->ename));
    out += L"<Entity name: ";
    out += hex;
    out += L'>';
    return;
  }
  case Kind::Cons: {
    out += L'(';
    Ptr cell = v;
    bool first = true;
    while (cell && cell->kind == Kind::Cons) {
      if (!first)
        out += L' ';
      printInto(out, cell->car, readable, depth + 1);
      first = false;
      cell = cell->cdr;
    }
    // What is left after the last cons is a dotted tail: for (1 . 2) the loop writes "(1" and this
    // adds " . 2".
    if (cell) {
      out += L" . ";
      printInto(out, cell, readable, depth + 1);
    }
    out += L')';
    return;
  }
  }
}
} // namespace

std::wstring print(const Ptr& v, bool readable)
{
  std::wstring out;
  printInto(out, v, readable, 0);
  return out;
}

// ---------------------------------------------------------------------------------------------
// Interpreter

struct DepthGuard
{
  explicit DepthGuard(Interpreter& interp) : m_interp(interp)
  {
    if (++m_interp.m_depth > Interpreter::kMaxDepth) {
      // The destructor does not run when the constructor throws, so the count is taken back here.
      --m_interp.m_depth;
      throw LispError(L"stack limit reached: recursion too deep");
    }
  }
  ~DepthGuard() { --m_interp.m_depth; }
  Interpreter& m_interp;
};

namespace
{
// Saves the values of the symbols a call binds and puts them back when the call ends.
class Bindings
{
public:
  explicit Bindings(std::unordered_map<std::wstring, Ptr>& values) : m_values(values) {}
  // Runs on a normal return and on an exception alike. Going backwards matters when one name was
  // bound twice: with X at 5, bound to 1 and then 2, the saved values 5 and 1 are put back as 1,
  // then 5.
  ~Bindings()
  {
    for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
      if (it->bound)
        m_values[it->name] = it->value;
      else
        m_values.erase(it->name);
    }
  }
  // Remembers whether the name was present as well as its value, so an unbound name is unbound
  // again afterwards.
  void bind(const std::wstring& name, const Ptr& value)
  {
    auto found = m_values.find(name);
    m_saved.push_back({name, found != m_values.end() ? found->second : nullptr, found != m_values.end()});
    if (value)
      m_values[name] = value;
    else
      m_values.erase(name);
  }

private:
  struct Saved
  {
    std::wstring name;
    Ptr value;
    bool bound;
  };
  std::unordered_map<std::wstring, Ptr>& m_values;
  std::vector<Saved> m_saved;
};

// The returned reference points into the symbol, so it is valid only while that Value lives. A
// written nil arrives here as null and is refused.
const std::wstring& symbolName(const Ptr& v, const wchar_t* what)
{
  if (!v || v->kind != Kind::Symbol)
    throw LispError(std::wstring(L"bad argument type: symbolp: ") + print(v, true) + L" in " + what);
  return v->text;
}
} // namespace

Interpreter::Interpreter(Host& host) : m_host(host)
{
  m_t = intern(L"T");
  // T evaluates to itself; setSymbolValue refuses to change it.
  m_values[L"T"] = m_t;
  m_values[L"PI"] = makeReal(3.14159265358979323846);
  // What (command) hands on for "wait for the user's answer here".
  m_values[L"PAUSE"] = makeString(L"\\");
  vylisp::installBuiltins(*this, m_values);
}

Interpreter::~Interpreter() = default;

// One Value per name, kept alive by m_symbols. Names are matched exactly, so callers pass them in
// upper case, as the reader does.
Ptr Interpreter::intern(const std::wstring& name)
{
  auto found = m_symbols.find(name);
  if (found != m_symbols.end())
    return found->second;
  auto symbol = std::make_shared<Value>(Kind::Symbol);
  symbol->text = name;
  m_symbols.emplace(name, symbol);
  return symbol;
}

// Null means either nil or never set; the two are not told apart.
Ptr Interpreter::getSymbolValue(const std::wstring& name) const
{
  auto found = m_values.find(name);
  return found == m_values.end() ? nullptr : found->second;
}

void Interpreter::setSymbolValue(const std::wstring& name, const Ptr& value)
{
  if (name == L"T" || name == L"NIL")
    throw LispError(L"attempt to set constant symbol: " + name);
  if (value)
    m_values[name] = value;
  else
    m_values.erase(name);
}

bool Interpreter::isBound(const std::wstring& name) const { return m_values.count(name) != 0; }

// Replaces whatever value or function the name had, since they share one map.
void Interpreter::defineExternal(const std::wstring& name)
{
  auto fn = std::make_shared<Value>(Kind::External);
  fn->text = upper(name);
  m_values[fn->text] = fn;
}

void Interpreter::removeExternal(const std::wstring& name)
{
  auto found = m_values.find(upper(name));
  // A name that has since been given another value, for example by DEFUN, is left as it is.
  if (found != m_values.end() && found->second && found->second->kind == Kind::External)
    m_values.erase(found);
}

Ptr Interpreter::evalBody(const Ptr& body)
{
  // Counted even for an empty body, so (repeat 1000000 ) uses up steps and still lets the host
  // poll.
  countStep();
  Ptr result;
  for (Ptr cell = body; cell && cell->kind == Kind::Cons; cell = cell->cdr)
    result = eval(cell->car);
  return result;
}

// m_stepsLeft at zero means the budget is spent and a negative value means no limit. The poll
// countdown runs in both cases.
void Interpreter::countStep()
{
  if (m_stepsLeft == 0)
    throw LispError(L"step limit reached");
  if (m_stepsLeft > 0)
    --m_stepsLeft;
  if (--m_pollCountdown <= 0) {
    m_pollCountdown = kPollEvery;
    m_host.Poll();
  }
}

Ptr Interpreter::eval(const Ptr& form)
{
  countStep();
  if (!form)
    return nullptr;
  switch (form->kind) {
  case Kind::Symbol:
    if (form->text == L"NIL")
      return nullptr;
    // An unbound symbol evaluates to nil without an error.
    return getSymbolValue(form->text);
  case Kind::Cons:
    break;
  default:
    return form;
  }

  DepthGuard guard(*this);
  const Ptr& head = form->car;
  Ptr fn;
  std::wstring name;
  if (head && head->kind == Kind::Symbol) {
    name = head->text;
    bool handled = false;
    // Special forms come before the lookup, so a user function named IF would not be reached by
    // (if ...).
    Ptr result = evalSpecial(name, form, handled);
    if (handled)
      return result;
    // The function is resolved before its arguments, so a call to an undefined name fails without
    // running their side effects.
    fn = getSymbolValue(name);
    if (!fn || (fn->kind != Kind::Builtin && fn->kind != Kind::Lambda && fn->kind != Kind::External))
      throw LispError(L"no function definition: " + name);
  } else if (head && head->kind == Kind::Cons) {
    fn = eval(head);
    name = fn && fn->kind == Kind::Lambda ? fn->text : print(head, true);
    if (!fn || (fn->kind != Kind::Builtin && fn->kind != Kind::Lambda && fn->kind != Kind::External))
      throw LispError(L"bad function: " + print(head, true));
  } else {
    throw LispError(L"bad function: " + print(head, true));
  }

  // Arguments are evaluated left to right, before any parameter is bound, so they still see the
  // caller's values.
  std::vector<Ptr> args;
  for (Ptr cell = form->cdr; cell && cell->kind == Kind::Cons; cell = cell->cdr)
    args.push_back(eval(cell->car));
  return apply(fn, args, name);
}

namespace
{
Ptr makeLambda(const std::wstring& name, const Ptr& params, const Ptr& body);
} // namespace

Ptr Interpreter::apply(const Ptr& fnGiven, const std::vector<Ptr>& args, const std::wstring& name)
{
  // This copy keeps the function and its body alive even if the body redefines or clears its own
  // name.
  Ptr fn = fnGiven;
  // A quoted lambda expression is a function too: (mapcar '(lambda (x) ...) l).
  if (fn && fn->kind == Kind::Cons && fn->car && fn->car->kind == Kind::Symbol &&
      fn->car->text == L"LAMBDA" && fn->cdr && fn->cdr->kind == Kind::Cons)
    fn = makeLambda(std::wstring(), fn->cdr->car, fn->cdr->cdr);
  if (!fn)
    throw LispError(L"no function definition: " + name);
  switch (fn->kind) {
  case Kind::Builtin:
    return fn->builtin(*this, args, name.empty() ? fn->text : name);
  case Kind::External:
    return m_host.CallExternal(fn->text, args);
  case Kind::Lambda: {
    DepthGuard guard(*this);
    const std::wstring& called = fn->text.empty() ? name : fn->text;
    if (args.size() < fn->params.size())
      throw LispError(L"too few arguments: " + called);
    if (args.size() > fn->params.size())
      throw LispError(L"too many arguments: " + called);
    // Binding is dynamic: functions called from the body see these values too. Locals after the
    // slash start as nil, and all of it is undone when bindings goes out of scope.
    Bindings bindings(m_values);
    for (size_t i = 0; i < fn->params.size(); ++i)
      bindings.bind(fn->params[i], args[i]);
    for (const std::wstring& local : fn->locals)
      bindings.bind(local, nullptr);
    m_callNames.push_back(called);
    // Takes the name off again when the body throws as well.
    struct PopName
    {
      std::vector<std::wstring>& names;
      ~PopName() { names.pop_back(); }
    } pop{m_callNames};
    return evalBody(fn->body);
  }
  default:
    throw LispError(L"bad function: " + print(fn, true));
  }
}

namespace
{
// Splits the parameter list at a lone slash: (a b / c) gives params A and B and local C. A nil
// list means no parameters; a dotted list, a non-symbol or a second slash is an error. The body is
// shared with the source form, not copied.
Ptr makeLambda(const std::wstring& name, const Ptr& params, const Ptr& body)
{
  auto fn = std::make_shared<Value>(Kind::Lambda);
  fn->text = name;
  bool locals = false;
  if (params && params->kind != Kind::Cons)
    throw LispError(L"bad argument list: " + print(params, true) + (name.empty() ? L"" : L" in " + name));
  for (Ptr cell = params; cell; cell = cell->cdr) {
    if (cell->kind != Kind::Cons || !cell->car || cell->car->kind != Kind::Symbol)
      throw LispError(L"bad argument list: " + print(params, true) + (name.empty() ? L"" : L" in " + name));
    const std::wstring& symbol = cell->car->text;
    if (symbol == L"/") {
      if (locals)
        throw LispError(L"bad argument list: " + print(params, true));
      locals = true;
      continue;
    }
    (locals ? fn->locals : fn->params).push_back(symbol);
  }
  fn->body = body;
  return fn;
}

size_t countArgs(const Ptr& form)
{
  size_t n = 0;
  for (Ptr cell = form->cdr; cell && cell->kind == Kind::Cons; cell = cell->cdr)
    ++n;
  return n;
}

// Counts the unevaluated arguments, so a wrong count fails before anything runs. Passing
// static_cast<size_t>(-1) as most means no upper limit.
void needArgs(const Ptr& form, const std::wstring& name, size_t least, size_t most)
{
  const size_t n = countArgs(form);
  if (n < least)
    throw LispError(L"too few arguments: " + name);
  if (n > most)
    throw LispError(L"too many arguments: " + name);
}

// Past the end the result is nil, which is how an IF without an else branch yields nil.
Ptr nth(const Ptr& list, size_t index)
{
  Ptr cell = list;
  for (size_t i = 0; i < index && cell; ++i)
    cell = cell->cdr;
  return cell ? cell->car : nullptr;
}

// Only integers pass; a real such as 3.0 is refused, not rounded.
int toCount(const Ptr& v, const std::wstring& name)
{
  if (!v || v->kind != Kind::Int)
    throw LispError(L"bad argument type: fixnump: " + print(v, true) + L" in " + name);
  return v->intValue;
}
} // namespace

// Receives the form unevaluated, and each branch decides what to evaluate. handled tells a nil
// result apart from "not a special form", in which case eval goes on to an ordinary call.
Ptr Interpreter::evalSpecial(const std::wstring& name, const Ptr& form, bool& handled)
{
  handled = true;
  const Ptr args = form->cdr;
  if (name == L"QUOTE") {
    needArgs(form, name, 1, 1);
    return args->car;
  }
  if (name == L"FUNCTION") {
    needArgs(form, name, 1, 1);
    const Ptr& f = args->car;
    // A lambda expression is turned into a function value here; any other argument is returned
    // unevaluated.
    if (f && f->kind == Kind::Cons && f->car && f->car->kind == Kind::Symbol && f->car->text == L"LAMBDA")
      return eval(f);
    return f;
  }
  if (name == L"SETQ") {
    Ptr value;
    Ptr cell = args;
    if (!cell)
      throw LispError(L"too few arguments: SETQ");
    // Pairs are assigned in order, so (setq a 1 b a) sets B to 1. The value of the last pair is
    // returned.
    while (cell) {
      const std::wstring& symbol = symbolName(cell->car, L"SETQ");
      if (!cell->cdr)
        throw LispError(L"too few arguments: SETQ");
      value = eval(cell->cdr->car);
      setSymbolValue(symbol, value);
      cell = cell->cdr->cdr;
    }
    return value;
  }
  if (name == L"IF") {
    needArgs(form, name, 2, 3);
    if (eval(args->car))
      return eval(nth(args, 1));
    return eval(nth(args, 2));
  }
  if (name == L"COND") {
    for (Ptr clause = args; clause; clause = clause->cdr) {
      const Ptr& c = clause->car;
      if (!c || c->kind != Kind::Cons)
        throw LispError(L"bad argument type: consp: " + print(c, true) + L" in COND");
      Ptr test = eval(c->car);
      // A clause with only a test returns the test's own value: (cond (5)) gives 5.
      if (test)
        return c->cdr ? evalBody(c->cdr) : test;
    }
    return nullptr;
  }
  if (name == L"WHILE") {
    needArgs(form, name, 1, static_cast<size_t>(-1));
    Ptr result;
    while (eval(args->car))
      result = evalBody(args->cdr);
    return result;
  }
  if (name == L"REPEAT") {
    needArgs(form, name, 1, static_cast<size_t>(-1));
    // The count is evaluated once; zero or a negative number runs nothing and gives nil.
    const int count = toCount(eval(args->car), name);
    Ptr result;
    for (int i = 0; i < count; ++i)
      result = evalBody(args->cdr);
    return result;
  }
  if (name == L"FOREACH") {
    needArgs(form, name, 2, static_cast<size_t>(-1));
    const std::wstring& symbol = symbolName(args->car, L"FOREACH");
    // Evaluated before the loop symbol is bound, so (foreach x x ...) walks the outer value of X.
    Ptr list = eval(args->cdr->car);
    if (list && list->kind != Kind::Cons)
      throw LispError(L"bad argument type: listp: " + print(list, true) + L" in FOREACH");
    Bindings bindings(m_values);
    // Saves the outer value once; each pass then overwrites the symbol without saving it again.
    bindings.bind(symbol, nullptr);
    Ptr result;
    for (Ptr cell = list; cell && cell->kind == Kind::Cons; cell = cell->cdr) {
      setSymbolValue(symbol, cell->car);
      result = evalBody(args->cdr->cdr);
    }
    return result;
  }
  if (name == L"PROGN")
    return evalBody(args);
  // Stops at the first nil and otherwise gives T, not the last value. With no arguments the result
  // is T, whereas OR gives nil.
  if (name == L"AND") {
    for (Ptr cell = args; cell; cell = cell->cdr)
      if (!eval(cell->car))
        return nullptr;
    return m_t;
  }
  if (name == L"OR") {
    for (Ptr cell = args; cell; cell = cell->cdr)
      if (eval(cell->car))
        return m_t;
    return nullptr;
  }
  if (name == L"LAMBDA") {
    needArgs(form, name, 1, static_cast<size_t>(-1));
    return makeLambda(std::wstring(), args->car, args->cdr);
  }
  if (name == L"DEFUN") {
    needArgs(form, name, 2, static_cast<size_t>(-1));
    // Copied, as the name is still needed after the definition is stored.
    const std::wstring fname = symbolName(args->car, L"DEFUN");
    Ptr fn = makeLambda(fname, args->cdr->car, args->cdr->cdr);
    // Stored before the host is told, so the function already exists when CommandDefined runs. For
    // C:FOO the host gets "FOO"; a bare "C:" is an ordinary function.
    setSymbolValue(fname, fn);
    if (fname.size() > 2 && fname.compare(0, 2, L"C:") == 0)
      m_host.CommandDefined(fname.substr(2));
    return args->car;
  }
  handled = false;
  return nullptr;
}

// Returns the value of the last form, or nil when the text holds none.
Ptr Interpreter::evalText(const std::wstring& text)
{
  Ptr result;
  for (const Ptr& form : readAll(*this, text))
    result = eval(form);
  return result;
}

// Even a handled error is thrown on to the caller; m_lastErrorHandled says whether the handler
// returned normally.
Ptr Interpreter::evalTopLevel(const std::wstring& text)
{
  resetEcho();
  try {
    return evalText(text);
  } catch (const LispError& error) {
    m_lastErrorHandled = false;
    // By now the stack has unwound and the bindings are restored, so the handler sees the outer
    // values, not the locals of the function that failed.
    Ptr handler = getSymbolValue(L"*ERROR*");
    // The flag keeps an error raised in a nested top-level call during the handler from starting
    // the handler again.
    if (!m_inErrorHandler && handler && handler->kind == Kind::Lambda) {
      m_inErrorHandler = true;
      try {
        apply(handler, {makeString(error.message)}, L"*ERROR*");
        m_lastErrorHandled = true;
      } catch (const LispCancel& inner) {
        // (exit) in a handler ends it; the error it handled is the one reported.
        m_host.Write(L"; error: " + inner.message + L"\n");
      } catch (const LispError& inner) {
        // The handler's own error is the one the caller reports; it does not call the handler again.
        m_inErrorHandler = false;
        m_host.Write(L"; error: " + inner.message + L"\n");
        throw;
      }
      m_inErrorHandler = false;
    } else {
      m_host.Write(L"; error: " + error.message + L"\n");
    }
    // Throws the original error again, even after an inner exception was caught and dropped above.
    throw;
  }
}
} // namespace vylisp
