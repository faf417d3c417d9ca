#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

// The evaluator of the engine: values, the reader, the printer and the interpreter of the
// dialect. Symbols live in one namespace (a function is a symbol's value) with dynamic scope, as
// the dialect's users expect: a defun's arguments and locals shadow the global values for the
// time of the call and get them back afterwards, also when the call fails.
namespace vylisp
{
struct Value;
using Ptr = std::shared_ptr<Value>;

class Interpreter;
using BuiltinFn = Ptr (*)(Interpreter&, const std::vector<Ptr>& args, const std::wstring& name);

enum class Kind
{
  Int,
  Real,
  String,
  Symbol,
  Cons,
  Builtin,
  Lambda,
  External,
  // An entity name of the drawing (its object's stable id).
  Ename,
  // A selection set of the developer API, by its two-word name (ename and setWord).
  Pickset
};

struct Value
{
  explicit Value(Kind k);
  ~Value();
  Value(const Value&) = delete;
  Value& operator=(const Value&) = delete;
  Kind kind;
  // The bytes of text counted against the heap cap when the value was made.
  std::size_t charged = 0;
  int intValue = 0;
  double realValue = 0.0;
  std::uint64_t ename = 0;
  std::uint64_t setWord = 0;
  // String text, symbol name (upper case), function name.
  std::wstring text;
  Ptr car;
  Ptr cdr;
  // Builtins.
  BuiltinFn builtin = nullptr;
  // Lambdas: parameters, locals and body.
  std::vector<std::wstring> params;
  std::vector<std::wstring> locals;
  Ptr body;
};

// An error of the evaluation; message is the text after "; error: ".
struct LispError : std::runtime_error
{
  explicit LispError(const std::wstring& text);
  std::wstring message;
};
// A cancel, from the command processor or (exit)/(quit).
struct LispCancel : LispError
{
  explicit LispCancel(const std::wstring& text) : LispError(text) {}
};
// Text that does not read as expressions.
struct LispReadError : LispError
{
  explicit LispReadError(const std::wstring& text) : LispError(text) {}
};

// The bytes the engine's values hold, in all interpreters, and the cap past which making a string
// or a list cell raises an error instead of growing the process without end.
constexpr long long kDefaultHeapCap = 256ll << 20;
long long heapBytes();
long long heapCap();
void setHeapCap(long long bytes);
// Raises the cap's error when the values would grow past the cap by the bytes.
void reserveHeap(std::size_t bytes);
// What princ and prompt add to the echo line: the line as yet unended is held whole on the
// command line, so it has a bound of its own, the size of the values' cap; raises the cap's error
// before a text would carry it past. A line feed ends the line; each top-level evaluation starts
// anew.
void reserveEcho(const std::wstring& text);
void resetEcho();

Ptr makeInt(int value);
Ptr makeReal(double value);
Ptr makeString(const std::wstring& text);
Ptr makeEname(std::uint64_t id);
Ptr makePickset(std::uint64_t first, std::uint64_t second);
Ptr cons(const Ptr& car, const Ptr& cdr);
Ptr listOf(const std::vector<Ptr>& items, const Ptr& tail = nullptr);
bool isNumber(const Ptr& v);
double toDouble(const Ptr& v);
// Upper-cases ASCII letters (symbol names and command names).
std::wstring upper(const std::wstring& text);

// The expressions of a text, in order.
std::vector<Ptr> readAll(Interpreter& interp, const std::wstring& text);
// princ form (no quotes) or prin1 form.
std::wstring print(const Ptr& v, bool readable);

// What the interpreter asks of the program.
struct Host
{
  virtual ~Host() = default;
  // Text for the command line.
  virtual void Write(const std::wstring& text) = 0;
  // Runs a command with its arguments; answers the command processor's result code.
  virtual int Command(const std::vector<Ptr>& args) = 0;
  // A variable's value; nil when there is none. Raises LispError for an unknown name.
  virtual Ptr GetVar(const std::wstring& name) = 0;
  virtual Ptr SetVar(const std::wstring& name, const Ptr& value) = 0;
  // A command defined in LISP (name without "C:").
  virtual void CommandDefined(const std::wstring& name) = 0;
  // Reads a LISP file for (load); raises LispError when it may not or cannot.
  virtual std::wstring ReadSourceFile(const std::wstring& path) = 0;
  // Calls an external function; raises LispError when it has no handler.
  virtual Ptr CallExternal(const std::wstring& name, const std::vector<Ptr>& args) = 0;
  // The drawing's entity and table functions (ENTGET, ENTMOD, TBLSEARCH, ...): a host without a
  // drawing has none.
  virtual Ptr Drawing(const std::wstring& name, const std::vector<Ptr>& args)
  {
    (void)args;
    throw LispError(L"no function definition: " + name);
  }
  // Called every few thousand steps of a running evaluation: raises LispCancel when the user
  // asked to stop it.
  virtual void Poll() {}
};

class Interpreter
{
public:
  explicit Interpreter(Host& host);
  ~Interpreter();

  Ptr intern(const std::wstring& name);
  Ptr T() const { return m_t; }
  Ptr truth(bool b) const { return b ? m_t : nullptr; }

  Ptr eval(const Ptr& form);
  Ptr apply(const Ptr& fn, const std::vector<Ptr>& args, const std::wstring& name);
  // Reads and evaluates every expression of the text; the last value. Errors pass.
  Ptr evalText(const std::wstring& text);
  // Runs the text at top level: an error goes to *error* (when defined) or the command line.
  // Answers the last value; rethrows after reporting.
  Ptr evalTopLevel(const std::wstring& text);
  // Whether the user's *error* handled the last error evalTopLevel reported (it ran to its end).
  bool lastErrorHandled() const { return m_lastErrorHandled; }

  Ptr getSymbolValue(const std::wstring& name) const;
  void setSymbolValue(const std::wstring& name, const Ptr& value);
  bool isBound(const std::wstring& name) const;
  void defineExternal(const std::wstring& name);
  void removeExternal(const std::wstring& name);

  Host& host() { return m_host; }
  // The name of the function that runs now (innermost user function).
  std::wstring currentFunction() const { return m_callNames.empty() ? std::wstring() : m_callNames.back(); }

  // Nesting limits: deeper evaluation stops with an error instead of exhausting the stack.
  static constexpr int kMaxDepth = 2000;
  static constexpr int kMaxReadDepth = 1000;
  // A bound of evaluation steps (calls) for text that must not run unbounded; negative: none.
  void setStepLimit(long long steps) { m_stepsLeft = steps; }

private:
  friend struct DepthGuard;
  Ptr evalSpecial(const std::wstring& name, const Ptr& form, bool& handled);
  Ptr evalBody(const Ptr& body);
  void countStep();
  void installBuiltins();

  Host& m_host;
  std::unordered_map<std::wstring, Ptr> m_symbols;
  std::unordered_map<std::wstring, Ptr> m_values;
  Ptr m_t;
  int m_depth = 0;
  long long m_stepsLeft = -1;
  static constexpr int kPollEvery = 4096;
  int m_pollCountdown = kPollEvery;
  std::vector<std::wstring> m_callNames;
  bool m_inErrorHandler = false;
  bool m_lastErrorHandled = false;
};

void installBuiltins(Interpreter& interp, std::unordered_map<std::wstring, Ptr>& values);
} // namespace vylisp
