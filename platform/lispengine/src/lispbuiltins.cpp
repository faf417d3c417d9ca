#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <cwctype>

#include "lispcore.h"

// The built-in functions of the dialect.
namespace vylisp
{
namespace
{
using Args = std::vector<Ptr>;

void arity(const Args& a, const std::wstring& name, size_t least, size_t most)
{
  if (a.size() < least)
    throw LispError(L"too few arguments: " + name);
  if (a.size() > most)
    throw LispError(L"too many arguments: " + name);
}

[[noreturn]] void badType(const wchar_t* predicate, const Ptr& v, const std::wstring& name)
{
  throw LispError(std::wstring(L"bad argument type: ") + predicate + L": " + print(v, true) + L" in " + name);
}

const Ptr& number(const Ptr& v, const std::wstring& name)
{
  if (!isNumber(v))
    badType(L"numberp", v, name);
  return v;
}

int integer(const Ptr& v, const std::wstring& name)
{
  if (!v || v->kind != Kind::Int)
    badType(L"fixnump", v, name);
  return v->intValue;
}

const std::wstring& string(const Ptr& v, const std::wstring& name)
{
  if (!v || v->kind != Kind::String)
    badType(L"stringp", v, name);
  return v->text;
}

bool isList(const Ptr& v) { return !v || v->kind == Kind::Cons; }

const Ptr& list(const Ptr& v, const std::wstring& name)
{
  if (!isList(v))
    badType(L"listp", v, name);
  return v;
}

Ptr wrap(std::int64_t value) { return makeInt(static_cast<int>(static_cast<std::uint32_t>(value))); }

Args elements(const Ptr& l, const std::wstring& name)
{
  Args items;
  Ptr cell = list(l, name);
  for (; cell && cell->kind == Kind::Cons; cell = cell->cdr)
    items.push_back(cell->car);
  if (cell)
    badType(L"listp", l, name);
  return items;
}

// Arithmetic over integers while every argument is one, else over reals.
Ptr arith(const Args& a, const std::wstring& name, wchar_t op)
{
  bool real = false;
  for (const Ptr& v : a)
    if (number(v, name)->kind == Kind::Real)
      real = true;
  if (a.empty())
    return makeInt(op == L'*' ? 1 : 0);
  if (real) {
    double acc = toDouble(a[0]);
    if (a.size() == 1 && op == L'-')
      return makeReal(-acc);
    if (a.size() == 1 && op == L'/')
      return makeReal(acc);
    for (size_t i = 1; i < a.size(); ++i) {
      const double v = toDouble(a[i]);
      switch (op) {
      case L'+':
        acc += v;
        break;
      case L'-':
        acc -= v;
        break;
      case L'*':
        acc *= v;
        break;
      case L'/':
        if (v == 0.0)
          throw LispError(L"divide by zero");
        acc /= v;
        break;
      }
    }
    return makeReal(acc);
  }
  std::int64_t acc = a[0]->intValue;
  if (a.size() == 1 && op == L'-')
    return wrap(-acc);
  for (size_t i = 1; i < a.size(); ++i) {
    const std::int64_t v = a[i]->intValue;
    switch (op) {
    case L'+':
      acc = static_cast<std::int32_t>(static_cast<std::uint32_t>(acc + v));
      break;
    case L'-':
      acc = static_cast<std::int32_t>(static_cast<std::uint32_t>(acc - v));
      break;
    case L'*':
      acc = static_cast<std::int32_t>(static_cast<std::uint32_t>(acc * v));
      break;
    case L'/':
      if (v == 0)
        throw LispError(L"divide by zero");
      acc = static_cast<std::int32_t>(static_cast<std::uint32_t>(acc / v));
      break;
    }
  }
  return wrap(acc);
}

Ptr fnAdd(Interpreter&, const Args& a, const std::wstring& n) { return arith(a, n, L'+'); }
Ptr fnSub(Interpreter&, const Args& a, const std::wstring& n) { return arith(a, n, L'-'); }
Ptr fnMul(Interpreter&, const Args& a, const std::wstring& n) { return arith(a, n, L'*'); }
Ptr fnDiv(Interpreter&, const Args& a, const std::wstring& n) { return arith(a, n, L'/'); }

Ptr fnInc(Interpreter&, const Args& a, const std::wstring& n)
{
  arity(a, n, 1, 1);
  number(a[0], n);
  const double step = n == L"1+" ? 1 : -1;
  if (a[0]->kind == Kind::Real)
    return makeReal(a[0]->realValue + step);
  return wrap(static_cast<std::int64_t>(a[0]->intValue) + static_cast<std::int64_t>(step));
}

bool equalValues(const Ptr& x, const Ptr& y, double fuzz, int depth = 0);

int compareValues(const Ptr& x, const Ptr& y, const std::wstring& name)
{
  if (isNumber(x) && isNumber(y)) {
    const double a = toDouble(x), b = toDouble(y);
    return a < b ? -1 : (a > b ? 1 : 0);
  }
  if (x && y && x->kind == Kind::String && y->kind == Kind::String)
    return x->text < y->text ? -1 : (x->text > y->text ? 1 : 0);
  badType(L"numberp", isNumber(x) || (x && x->kind == Kind::String) ? y : x, name);
}

Ptr compareChain(Interpreter& in, const Args& a, const std::wstring& n, bool (*ok)(int))
{
  arity(a, n, 1, static_cast<size_t>(-1));
  for (size_t i = 0; i + 1 < a.size(); ++i)
    if (!ok(compareValues(a[i], a[i + 1], n)))
      return nullptr;
  if (a.size() == 1)
    compareValues(a[0], a[0], n);
  return in.T();
}

Ptr fnEq(Interpreter& in, const Args& a, const std::wstring& n)
{
  return compareChain(in, a, n, [](int c) { return c == 0; });
}
Ptr fnLt(Interpreter& in, const Args& a, const std::wstring& n)
{
  return compareChain(in, a, n, [](int c) { return c < 0; });
}
Ptr fnGt(Interpreter& in, const Args& a, const std::wstring& n)
{
  return compareChain(in, a, n, [](int c) { return c > 0; });
}
Ptr fnLe(Interpreter& in, const Args& a, const std::wstring& n)
{
  return compareChain(in, a, n, [](int c) { return c <= 0; });
}
Ptr fnGe(Interpreter& in, const Args& a, const std::wstring& n)
{
  return compareChain(in, a, n, [](int c) { return c >= 0; });
}
Ptr fnNe(Interpreter& in, const Args& a, const std::wstring& n)
{
  arity(a, n, 1, static_cast<size_t>(-1));
  for (size_t i = 0; i + 1 < a.size(); ++i)
    if (compareValues(a[i], a[i + 1], n) == 0)
      return nullptr;
  return in.T();
}

Ptr fnMinMax(Interpreter&, const Args& a, const std::wstring& n)
{
  if (a.empty())
    return makeInt(0);
  bool real = false;
  for (const Ptr& v : a)
    real = number(v, n)->kind == Kind::Real || real;
  Ptr best = a[0];
  for (const Ptr& v : a)
    if (n == L"MIN" ? toDouble(v) < toDouble(best) : toDouble(v) > toDouble(best))
      best = v;
  return real ? makeReal(toDouble(best)) : best;
}

Ptr fnRem(Interpreter&, const Args& a, const std::wstring& n)
{
  arity(a, n, 1, static_cast<size_t>(-1));
  bool real = false;
  for (const Ptr& v : a)
    real = number(v, n)->kind == Kind::Real || real;
  if (real) {
    double acc = toDouble(a[0]);
    for (size_t i = 1; i < a.size(); ++i) {
      if (toDouble(a[i]) == 0.0)
        throw LispError(L"divide by zero");
      acc = std::fmod(acc, toDouble(a[i]));
    }
    return makeReal(acc);
  }
  std::int64_t acc = a[0]->intValue;
  for (size_t i = 1; i < a.size(); ++i) {
    if (a[i]->intValue == 0)
      throw LispError(L"divide by zero");
    acc %= a[i]->intValue;
  }
  return wrap(acc);
}

Ptr fnMath(Interpreter&, const Args& a, const std::wstring& n)
{
  if (n == L"ATAN") {
    arity(a, n, 1, 2);
    const double y = toDouble(number(a[0], n));
    if (a.size() == 2)
      return makeReal(std::atan2(y, toDouble(number(a[1], n))));
    return makeReal(std::atan(y));
  }
  arity(a, n, 1, 1);
  const Ptr& v = number(a[0], n);
  const double x = toDouble(v);
  if (n == L"ABS")
    return v->kind == Kind::Int ? wrap(std::llabs(v->intValue)) : makeReal(std::fabs(x));
  if (n == L"FIX") {
    if (v->kind == Kind::Int)
      return v;
    const double t = std::trunc(x);
    if (t < -2147483648.0 || t > 2147483647.0 || std::isnan(t))
      return makeReal(t);
    return makeInt(static_cast<int>(t));
  }
  if (n == L"FLOAT")
    return makeReal(x);
  if (n == L"SQRT") {
    if (x < 0)
      throw LispError(L"function undefined for argument: " + print(v, true) + L" in SQRT");
    return makeReal(std::sqrt(x));
  }
  if (n == L"SIN")
    return makeReal(std::sin(x));
  if (n == L"COS")
    return makeReal(std::cos(x));
  if (n == L"EXP")
    return makeReal(std::exp(x));
  if (n == L"LOG") {
    if (x <= 0)
      throw LispError(L"function undefined for argument: " + print(v, true) + L" in LOG");
    return makeReal(std::log(x));
  }
  throw LispError(L"no function definition: " + n);
}

// Lists.

Ptr fnCxr(Interpreter&, const Args& a, const std::wstring& n)
{
  arity(a, n, 1, 1);
  Ptr v = a[0];
  // C[AD]+R: the letters apply from the right.
  for (size_t i = n.size() - 2; i >= 1; --i) {
    if (!isList(v))
      badType(L"consp", v, n);
    if (v)
      v = n[i] == L'A' ? v->car : v->cdr;
    if (i == 1)
      break;
  }
  return v;
}

Ptr fnCons(Interpreter&, const Args& a, const std::wstring& n)
{
  arity(a, n, 2, 2);
  return cons(a[0], a[1]);
}

Ptr fnList(Interpreter&, const Args& a, const std::wstring&) { return listOf(a); }

Ptr fnAppend(Interpreter&, const Args& a, const std::wstring& n)
{
  Args all;
  for (const Ptr& l : a) {
    Args items = elements(l, n);
    all.insert(all.end(), items.begin(), items.end());
  }
  return listOf(all);
}

Ptr fnNth(Interpreter&, const Args& a, const std::wstring& n)
{
  arity(a, n, 2, 2);
  int index = integer(a[0], n);
  list(a[1], n);
  Ptr cell = a[1];
  if (index < 0)
    return nullptr;
  for (; index > 0 && cell && cell->kind == Kind::Cons; --index)
    cell = cell->cdr;
  return cell && cell->kind == Kind::Cons ? cell->car : nullptr;
}

bool equalValues(const Ptr& x, const Ptr& y, double fuzz, int depth)
{
  if (depth > Interpreter::kMaxReadDepth)
    throw LispError(L"stack limit reached: lists too deep to compare");
  if (x == y)
    return true;
  if (!x || !y)
    return false;
  if (isNumber(x) && isNumber(y))
    return std::fabs(toDouble(x) - toDouble(y)) <= fuzz;
  if (x->kind != y->kind)
    return false;
  switch (x->kind) {
  case Kind::String:
  case Kind::Symbol:
    return x->text == y->text;
  case Kind::Ename:
    return x->ename == y->ename;
  case Kind::Pickset:
    return x->ename == y->ename && x->setWord == y->setWord;
  case Kind::Cons: {
    Ptr p = x, q = y;
    while (p && q && p->kind == Kind::Cons && q->kind == Kind::Cons) {
      if (!equalValues(p->car, q->car, fuzz, depth + 1))
        return false;
      p = p->cdr;
      q = q->cdr;
    }
    return equalValues(p, q, fuzz, depth + 1);
  }
  default:
    return false;
  }
}

bool eqValues(const Ptr& x, const Ptr& y)
{
  if (x == y)
    return true;
  if (x && y && x->kind == Kind::Symbol && y->kind == Kind::Symbol)
    return x->text == y->text;
  return false;
}

Ptr fnEqual(Interpreter& in, const Args& a, const std::wstring& n)
{
  arity(a, n, 2, 3);
  const double fuzz = a.size() == 3 ? toDouble(number(a[2], n)) : 0.0;
  return in.truth(equalValues(a[0], a[1], fuzz));
}

Ptr fnEqp(Interpreter& in, const Args& a, const std::wstring& n)
{
  arity(a, n, 2, 2);
  return in.truth(eqValues(a[0], a[1]) || (isNumber(a[0]) && isNumber(a[1]) && a[0]->kind == a[1]->kind &&
                                           toDouble(a[0]) == toDouble(a[1])));
}

Ptr fnAssoc(Interpreter&, const Args& a, const std::wstring& n)
{
  arity(a, n, 2, 2);
  for (const Ptr& item : elements(a[1], n))
    if (item && item->kind == Kind::Cons && equalValues(item->car, a[0], 0.0))
      return item;
  return nullptr;
}

Ptr fnMember(Interpreter&, const Args& a, const std::wstring& n)
{
  arity(a, n, 2, 2);
  list(a[1], n);
  for (Ptr cell = a[1]; cell && cell->kind == Kind::Cons; cell = cell->cdr)
    if (equalValues(cell->car, a[0], 0.0))
      return cell;
  return nullptr;
}

Ptr fnReverse(Interpreter&, const Args& a, const std::wstring& n)
{
  arity(a, n, 1, 1);
  Args items = elements(a[0], n);
  std::reverse(items.begin(), items.end());
  return listOf(items);
}

Ptr fnLength(Interpreter&, const Args& a, const std::wstring& n)
{
  arity(a, n, 1, 1);
  return makeInt(static_cast<int>(elements(a[0], n).size()));
}

Ptr fnLast(Interpreter&, const Args& a, const std::wstring& n)
{
  arity(a, n, 1, 1);
  Args items = elements(a[0], n);
  return items.empty() ? nullptr : items.back();
}

Ptr fnSubst(Interpreter&, const Args& a, const std::wstring& n);

Ptr substInto(const Ptr& tree, const Ptr& newItem, const Ptr& oldItem, int depth)
{
  if (depth > Interpreter::kMaxReadDepth)
    throw LispError(L"stack limit reached: list too deep in SUBST");
  if (equalValues(tree, oldItem, 0.0))
    return newItem;
  if (!tree || tree->kind != Kind::Cons)
    return tree;
  Args items;
  Ptr cell = tree;
  for (; cell && cell->kind == Kind::Cons; cell = cell->cdr)
    items.push_back(substInto(cell->car, newItem, oldItem, depth + 1));
  return listOf(items, substInto(cell, newItem, oldItem, depth + 1));
}

Ptr fnSubst(Interpreter&, const Args& a, const std::wstring& n)
{
  arity(a, n, 3, 3);
  return substInto(a[2], a[0], a[1], 0);
}

Ptr fnApply(Interpreter& in, const Args& a, const std::wstring& n)
{
  arity(a, n, 2, 2);
  Ptr fn = a[0];
  std::wstring name = n;
  if (fn && fn->kind == Kind::Symbol) {
    name = fn->text;
    fn = in.getSymbolValue(fn->text);
  }
  return in.apply(fn, elements(a[1], n), name);
}

Ptr fnMapcar(Interpreter& in, const Args& a, const std::wstring& n)
{
  arity(a, n, 2, static_cast<size_t>(-1));
  Ptr fn = a[0];
  std::wstring name = n;
  if (fn && fn->kind == Kind::Symbol) {
    name = fn->text;
    fn = in.getSymbolValue(fn->text);
  }
  std::vector<Args> lists;
  size_t shortest = static_cast<size_t>(-1);
  for (size_t i = 1; i < a.size(); ++i) {
    lists.push_back(elements(a[i], n));
    shortest = std::min(shortest, lists.back().size());
  }
  Args results;
  for (size_t i = 0; i < shortest; ++i) {
    Args call;
    for (const Args& l : lists)
      call.push_back(l[i]);
    results.push_back(in.apply(fn, call, name));
  }
  return listOf(results);
}

Ptr fnEval(Interpreter& in, const Args& a, const std::wstring& n)
{
  arity(a, n, 1, 1);
  return in.eval(a[0]);
}

// Predicates.

Ptr fnPredicate(Interpreter& in, const Args& a, const std::wstring& n)
{
  arity(a, n, 1, 1);
  const Ptr& v = a[0];
  if (n == L"NULL" || n == L"NOT")
    return in.truth(!v);
  if (n == L"ATOM")
    return in.truth(!v || v->kind != Kind::Cons);
  if (n == L"LISTP")
    return in.truth(isList(v));
  if (n == L"VL-CONSP")
    return in.truth(v && v->kind == Kind::Cons);
  if (n == L"NUMBERP")
    return in.truth(isNumber(v));
  if (n == L"MINUSP")
    return in.truth(isNumber(v) && toDouble(v) < 0);
  if (n == L"ZEROP")
    return in.truth(toDouble(number(v, n)) == 0.0);
  if (n == L"BOUNDP") {
    if (!v)
      return nullptr;
    if (v->kind != Kind::Symbol)
      badType(L"symbolp", v, n);
    return in.truth(in.isBound(v->text));
  }
  throw LispError(L"no function definition: " + n);
}

Ptr fnType(Interpreter& in, const Args& a, const std::wstring& n)
{
  arity(a, n, 1, 1);
  const Ptr& v = a[0];
  if (!v)
    return nullptr;
  switch (v->kind) {
  case Kind::Int:
    return in.intern(L"INT");
  case Kind::Real:
    return in.intern(L"REAL");
  case Kind::String:
    return in.intern(L"STR");
  case Kind::Symbol:
    return in.intern(L"SYM");
  case Kind::Cons:
    return in.intern(L"LIST");
  case Kind::Builtin:
    return in.intern(L"SUBR");
  case Kind::External:
    return in.intern(L"EXRXSUBR");
  case Kind::Lambda:
    return in.intern(L"USUBR");
  case Kind::Ename:
    return in.intern(L"ENAME");
  case Kind::Pickset:
    return in.intern(L"PICKSET");
  }
  return nullptr;
}

// Strings.

Ptr fnStrcat(Interpreter&, const Args& a, const std::wstring& n)
{
  // The cap is checked before the text is built: a doubling string must not first take the memory.
  std::size_t total = 0;
  for (const Ptr& v : a)
    total += string(v, n).size();
  reserveHeap(total * sizeof(wchar_t));
  std::wstring out;
  out.reserve(total);
  for (const Ptr& v : a)
    out += string(v, n);
  return makeString(out);
}

Ptr fnStrlen(Interpreter&, const Args& a, const std::wstring& n)
{
  size_t total = 0;
  for (const Ptr& v : a)
    total += string(v, n).size();
  return makeInt(static_cast<int>(total));
}

Ptr fnSubstr(Interpreter&, const Args& a, const std::wstring& n)
{
  arity(a, n, 2, 3);
  const std::wstring& s = string(a[0], n);
  const int start = integer(a[1], n);
  if (start < 1)
    throw LispError(L"bad argument value: positive " + print(a[1], true) + L" in SUBSTR");
  if (static_cast<size_t>(start) > s.size())
    return makeString(std::wstring());
  size_t length = std::wstring::npos;
  if (a.size() == 3) {
    const int l = integer(a[2], n);
    if (l < 0)
      throw LispError(L"bad argument value: non-negative " + print(a[2], true) + L" in SUBSTR");
    length = static_cast<size_t>(l);
  }
  return makeString(s.substr(static_cast<size_t>(start - 1), length));
}

Ptr fnStrcase(Interpreter&, const Args& a, const std::wstring& n)
{
  arity(a, n, 1, 2);
  std::wstring s = string(a[0], n);
  const bool lower = a.size() == 2 && a[1];
  for (wchar_t& c : s)
    c = lower ? static_cast<wchar_t>(towlower(c)) : static_cast<wchar_t>(towupper(c));
  return makeString(s);
}

Ptr fnItoa(Interpreter&, const Args& a, const std::wstring& n)
{
  arity(a, n, 1, 1);
  return makeString(std::to_wstring(integer(a[0], n)));
}

Ptr fnAtoi(Interpreter&, const Args& a, const std::wstring& n)
{
  arity(a, n, 1, 1);
  const double v = std::wcstod(string(a[0], n).c_str(), nullptr);
  if (std::isnan(v) || v < -2147483648.0 || v > 2147483647.0)
    return makeInt(0);
  return makeInt(static_cast<int>(std::wcstol(a[0]->text.c_str(), nullptr, 10)));
}

Ptr fnAtof(Interpreter&, const Args& a, const std::wstring& n)
{
  arity(a, n, 1, 1);
  return makeReal(std::wcstod(string(a[0], n).c_str(), nullptr));
}

Ptr fnRtos(Interpreter&, const Args& a, const std::wstring& n)
{
  arity(a, n, 1, 3);
  const double v = toDouble(number(a[0], n));
  const int mode = a.size() > 1 && a[1] ? integer(a[1], n) : 2;
  int precision = a.size() > 2 && a[2] ? integer(a[2], n) : 4;
  precision = std::max(0, std::min(precision, 15));
  wchar_t buffer[512];
  if (mode == 1)
    std::swprintf(buffer, 512, L"%.*E", precision, v);
  else
    std::swprintf(buffer, 512, L"%.*f", precision, v);
  return makeString(buffer);
}

// The drawing's setting, or the fallback without a drawing or with a value of another kind.
int drawingInt(Interpreter& in, const wchar_t* name, int fallback)
{
  Ptr v;
  try {
    v = in.host().GetVar(name);
  } catch (const LispError&) {
    return fallback;
  }
  return v && v->kind == Kind::Int ? v->intValue : fallback;
}

// An angle in radians as text: 0 degrees, 1 degrees/minutes/seconds, 2 grads, 3 radians, 4
// surveyor's units; the mode and precision default to the drawing's AUNITS and AUPREC.
Ptr fnAngtos(Interpreter& in, const Args& a, const std::wstring& n)
{
  arity(a, n, 1, 3);
  double angle = toDouble(number(a[0], n));
  const int mode = a.size() > 1 && a[1] ? integer(a[1], n) : drawingInt(in, L"AUNITS", 0);
  int precision = a.size() > 2 && a[2] ? integer(a[2], n) : drawingInt(in, L"AUPREC", 0);
  if (!std::isfinite(angle))
    throw LispError(L"bad argument value: " + print(a[0], true) + L" in ANGTOS");
  if (mode < 0 || mode > 4)
    throw LispError(L"bad argument value: " + print(a[1], true) + L" in ANGTOS");
  precision = std::max(0, std::min(precision, 8));
  const double turn = 2.0 * 3.14159265358979323846;
  angle = std::fmod(angle, turn);
  if (angle < 0)
    angle += turn;
  const double degrees = angle * 360.0 / turn;
  wchar_t buffer[128];
  switch (mode) {
  case 0:
    std::swprintf(buffer, 128, L"%.*f", precision, degrees);
    break;
  case 2:
    std::swprintf(buffer, 128, L"%.*fg", precision, angle * 400.0 / turn);
    break;
  case 3:
    std::swprintf(buffer, 128, L"%.*fr", precision, angle);
    break;
  default: {
    // Whole seconds; the precision says how many parts are shown.
    long total = std::lround(degrees * 3600.0) % (360L * 3600L);
    const long d = total / 3600, m = (total / 60) % 60, sec = total % 60;
    if (mode == 4) {
      // Bearing from north or south towards east or west.
      const double bearing = std::fmod(90.0 - degrees + 360.0, 360.0);
      const bool north = bearing <= 90.0 || bearing >= 270.0;
      const bool east = bearing <= 180.0;
      double off = north ? (bearing <= 90.0 ? bearing : 360.0 - bearing) : std::fabs(180.0 - bearing);
      std::swprintf(buffer, 128, L"%lc%.*fd%lc", north ? L'N' : L'S', precision, off, east ? L'E' : L'W');
    } else if (precision == 0)
      std::swprintf(buffer, 128, L"%ldd", d);
    else if (precision <= 2)
      std::swprintf(buffer, 128, L"%ldd%ld'", d, m);
    else
      std::swprintf(buffer, 128, L"%ldd%ld'%ld\"", d, m, sec);
    break;
  }
  }
  return makeString(buffer);
}

Ptr fnExpt(Interpreter&, const Args& a, const std::wstring& n)
{
  arity(a, n, 2, 2);
  const Ptr& base = number(a[0], n);
  const Ptr& power = number(a[1], n);
  if (base->kind == Kind::Int && power->kind == Kind::Int && power->intValue >= 0) {
    // Integers wrap as the dialect's 32-bit arithmetic does; squaring keeps big powers quick.
    std::uint32_t acc = 1, factor = static_cast<std::uint32_t>(base->intValue);
    for (unsigned e = static_cast<unsigned>(power->intValue); e; e >>= 1, factor *= factor)
      if (e & 1)
        acc *= factor;
    return makeInt(static_cast<int>(acc));
  }
  return makeReal(std::pow(toDouble(base), toDouble(power)));
}

Ptr fnChr(Interpreter&, const Args& a, const std::wstring& n)
{
  arity(a, n, 1, 1);
  const int code = integer(a[0], n);
  if (code <= 0 || code > 0x10FFFF)
    return makeString(std::wstring());
  return makeString(std::wstring(1, static_cast<wchar_t>(code)));
}

Ptr fnAscii(Interpreter&, const Args& a, const std::wstring& n)
{
  arity(a, n, 1, 1);
  const std::wstring& s = string(a[0], n);
  return makeInt(s.empty() ? 0 : static_cast<int>(s[0]));
}

// Output.

Ptr fnPrinc(Interpreter& in, const Args& a, const std::wstring& n)
{
  arity(a, n, 0, 2);
  if (a.empty())
    return in.intern(std::wstring());
  const bool readable = n != L"PRINC";
  // A string princ'd goes out as it is held, not copied first.
  if (!readable && a[0] && a[0]->kind == Kind::String) {
    reserveEcho(a[0]->text);
    in.host().Write(a[0]->text);
    return a[0];
  }
  std::wstring text = print(a[0], readable);
  if (n == L"PRINT")
    text = L"\n" + text + L" ";
  reserveEcho(text);
  in.host().Write(text);
  return a[0];
}

Ptr fnPrompt(Interpreter& in, const Args& a, const std::wstring& n)
{
  arity(a, n, 1, 1);
  reserveEcho(string(a[0], n));
  in.host().Write(string(a[0], n));
  return nullptr;
}

Ptr fnTerpri(Interpreter& in, const Args& a, const std::wstring& n)
{
  arity(a, n, 0, 0);
  reserveEcho(L"\n");
  in.host().Write(L"\n");
  return nullptr;
}

// The program.

Ptr fnCommand(Interpreter&, const Args& a, const std::wstring&);

Ptr fnGetvar(Interpreter& in, const Args& a, const std::wstring& n)
{
  arity(a, n, 1, 1);
  return in.host().GetVar(upper(string(a[0], n)));
}

Ptr fnSetvar(Interpreter& in, const Args& a, const std::wstring& n)
{
  arity(a, n, 2, 2);
  return in.host().SetVar(upper(string(a[0], n)), a[1]);
}

Ptr fnLoad(Interpreter& in, const Args& a, const std::wstring& n)
{
  arity(a, n, 1, 2);
  const std::wstring& path = string(a[0], n);
  std::wstring text;
  try {
    text = in.host().ReadSourceFile(path);
  } catch (const LispError&) {
    if (a.size() == 2)
      return a[1];
    throw;
  }
  return in.evalText(text);
}

Ptr fnExit(Interpreter&, const Args& a, const std::wstring& n)
{
  arity(a, n, 0, 0);
  throw LispCancel(L"quit / exit abort");
}

Ptr fnRead(Interpreter& in, const Args& a, const std::wstring& n)
{
  arity(a, n, 0, 1);
  if (a.empty())
    return nullptr;
  std::vector<Ptr> forms = readAll(in, string(a[0], n));
  return forms.empty() ? nullptr : forms.front();
}

struct Entry
{
  const wchar_t* name;
  BuiltinFn fn;
};

const Entry kBuiltins[] = {
  {L"+", fnAdd},
  {L"-", fnSub},
  {L"*", fnMul},
  {L"/", fnDiv},
  {L"1+", fnInc},
  {L"1-", fnInc},
  {L"=", fnEq},
  {L"/=", fnNe},
  {L"<", fnLt},
  {L">", fnGt},
  {L"<=", fnLe},
  {L">=", fnGe},
  {L"MIN", fnMinMax},
  {L"MAX", fnMinMax},
  {L"REM", fnRem},
  {L"ABS", fnMath},
  {L"FIX", fnMath},
  {L"FLOAT", fnMath},
  {L"SQRT", fnMath},
  {L"SIN", fnMath},
  {L"COS", fnMath},
  {L"ATAN", fnMath},
  {L"EXP", fnMath},
  {L"LOG", fnMath},
  {L"CONS", fnCons},
  {L"LIST", fnList},
  {L"APPEND", fnAppend},
  {L"NTH", fnNth},
  {L"ASSOC", fnAssoc},
  {L"MEMBER", fnMember},
  {L"REVERSE", fnReverse},
  {L"LENGTH", fnLength},
  {L"LAST", fnLast},
  {L"SUBST", fnSubst},
  {L"APPLY", fnApply},
  {L"MAPCAR", fnMapcar},
  {L"EVAL", fnEval},
  {L"EQUAL", fnEqual},
  {L"EQ", fnEqp},
  {L"NULL", fnPredicate},
  {L"NOT", fnPredicate},
  {L"ATOM", fnPredicate},
  {L"LISTP", fnPredicate},
  {L"VL-CONSP", fnPredicate},
  {L"NUMBERP", fnPredicate},
  {L"MINUSP", fnPredicate},
  {L"ZEROP", fnPredicate},
  {L"BOUNDP", fnPredicate},
  {L"TYPE", fnType},
  {L"STRCAT", fnStrcat},
  {L"STRLEN", fnStrlen},
  {L"SUBSTR", fnSubstr},
  {L"STRCASE", fnStrcase},
  {L"ITOA", fnItoa},
  {L"ATOI", fnAtoi},
  {L"ATOF", fnAtof},
  {L"CHR", fnChr},
  {L"ASCII", fnAscii},
  {L"EXPT", fnExpt},
  {L"PRINC", fnPrinc},
  {L"PRIN1", fnPrinc},
  {L"PRINT", fnPrinc},
  {L"PROMPT", fnPrompt},
  {L"TERPRI", fnTerpri},
  {L"COMMAND", fnCommand},
  {L"GETVAR", fnGetvar},
  {L"SETVAR", fnSetvar},
  {L"LOAD", fnLoad},
  {L"EXIT", fnExit},
  {L"QUIT", fnExit},
  {L"READ", fnRead},
  {L"ENTGET", [](Interpreter& in, const Args& a, const std::wstring&) { return in.host().Drawing(L"ENTGET", a); }},
  {L"ENTLAST", [](Interpreter& in, const Args& a, const std::wstring&) { return in.host().Drawing(L"ENTLAST", a); }},
  {L"ENTNEXT", [](Interpreter& in, const Args& a, const std::wstring&) { return in.host().Drawing(L"ENTNEXT", a); }},
  {L"ENTMOD", [](Interpreter& in, const Args& a, const std::wstring&) { return in.host().Drawing(L"ENTMOD", a); }},
  {L"ENTDEL", [](Interpreter& in, const Args& a, const std::wstring&) { return in.host().Drawing(L"ENTDEL", a); }},
  {L"TBLSEARCH", [](Interpreter& in, const Args& a, const std::wstring&) { return in.host().Drawing(L"TBLSEARCH", a); }},
  {L"TBLNEXT", [](Interpreter& in, const Args& a, const std::wstring&) { return in.host().Drawing(L"TBLNEXT", a); }},
  {L"TBLOBJNAME", [](Interpreter& in, const Args& a, const std::wstring&) { return in.host().Drawing(L"TBLOBJNAME", a); }},
  {L"NAMEDOBJDICT", [](Interpreter& in, const Args& a, const std::wstring&) { return in.host().Drawing(L"NAMEDOBJDICT", a); }},
  {L"DICTSEARCH", [](Interpreter& in, const Args& a, const std::wstring&) { return in.host().Drawing(L"DICTSEARCH", a); }},
  {L"DICTNEXT", [](Interpreter& in, const Args& a, const std::wstring&) { return in.host().Drawing(L"DICTNEXT", a); }},
  {L"DICTADD", [](Interpreter& in, const Args& a, const std::wstring&) { return in.host().Drawing(L"DICTADD", a); }},
  {L"DICTREMOVE", [](Interpreter& in, const Args& a, const std::wstring&) { return in.host().Drawing(L"DICTREMOVE", a); }},
  {L"DICTRENAME", [](Interpreter& in, const Args& a, const std::wstring&) { return in.host().Drawing(L"DICTRENAME", a); }},
  {L"SNVALID", [](Interpreter& in, const Args& a, const std::wstring&) { return in.host().Drawing(L"SNVALID", a); }},
  {L"REGAPP", [](Interpreter& in, const Args& a, const std::wstring&) { return in.host().Drawing(L"REGAPP", a); }},
  {L"ENTUPD", [](Interpreter& in, const Args& a, const std::wstring&) { return in.host().Drawing(L"ENTUPD", a); }},
  {L"HANDENT", [](Interpreter& in, const Args& a, const std::wstring&) { return in.host().Drawing(L"HANDENT", a); }},
  {L"ENTMAKE", [](Interpreter& in, const Args& a, const std::wstring&) { return in.host().Drawing(L"ENTMAKE", a); }},
  {L"ENTMAKEX", [](Interpreter& in, const Args& a, const std::wstring&) { return in.host().Drawing(L"ENTMAKEX", a); }},
  {L"ENTSEL", [](Interpreter& in, const Args& a, const std::wstring&) { return in.host().Drawing(L"ENTSEL", a); }},
  {L"NENTSEL", [](Interpreter& in, const Args& a, const std::wstring&) { return in.host().Drawing(L"NENTSEL", a); }},
  {L"NENTSELP", [](Interpreter& in, const Args& a, const std::wstring&) { return in.host().Drawing(L"NENTSELP", a); }},
  {L"SSADD", [](Interpreter& in, const Args& a, const std::wstring&) { return in.host().Drawing(L"SSADD", a); }},
  {L"SSLENGTH", [](Interpreter& in, const Args& a, const std::wstring&) { return in.host().Drawing(L"SSLENGTH", a); }},
  {L"SSNAME", [](Interpreter& in, const Args& a, const std::wstring&) { return in.host().Drawing(L"SSNAME", a); }},
  {L"SSDEL", [](Interpreter& in, const Args& a, const std::wstring&) { return in.host().Drawing(L"SSDEL", a); }},
  {L"SSMEMB", [](Interpreter& in, const Args& a, const std::wstring&) { return in.host().Drawing(L"SSMEMB", a); }},
  {L"SSGET", [](Interpreter& in, const Args& a, const std::wstring&) { return in.host().Drawing(L"SSGET", a); }},
  {L"SSSETFIRST", [](Interpreter& in, const Args& a, const std::wstring&) { return in.host().Drawing(L"SSSETFIRST", a); }},
  {L"SSGETFIRST", [](Interpreter& in, const Args& a, const std::wstring&) { return in.host().Drawing(L"SSGETFIRST", a); }},
  {L"TEXTBOX", [](Interpreter& in, const Args& a, const std::wstring&) { return in.host().Drawing(L"TEXTBOX", a); }},
  {L"INITGET", [](Interpreter& in, const Args& a, const std::wstring&) { return in.host().Drawing(L"INITGET", a); }},
  {L"GETPOINT", [](Interpreter& in, const Args& a, const std::wstring&) { return in.host().Drawing(L"GETPOINT", a); }},
  {L"GETDIST", [](Interpreter& in, const Args& a, const std::wstring&) { return in.host().Drawing(L"GETDIST", a); }},
  {L"GETINT", [](Interpreter& in, const Args& a, const std::wstring&) { return in.host().Drawing(L"GETINT", a); }},
  {L"GETREAL", [](Interpreter& in, const Args& a, const std::wstring&) { return in.host().Drawing(L"GETREAL", a); }},
  {L"GETKWORD", [](Interpreter& in, const Args& a, const std::wstring&) { return in.host().Drawing(L"GETKWORD", a); }},
  {L"GETSTRING", [](Interpreter& in, const Args& a, const std::wstring&) { return in.host().Drawing(L"GETSTRING", a); }},
  {L"GRVECS", [](Interpreter& in, const Args& a, const std::wstring&) { return in.host().Drawing(L"GRVECS", a); }},
  {L"GRDRAW", [](Interpreter& in, const Args& a, const std::wstring&) { return in.host().Drawing(L"GRDRAW", a); }},
  {L"GRCLEAR", [](Interpreter& in, const Args& a, const std::wstring&) { return in.host().Drawing(L"GRCLEAR", a); }},
  {L"GRREAD", [](Interpreter& in, const Args& a, const std::wstring&) { return in.host().Drawing(L"GRREAD", a); }},
  {L"GRTEXT", [](Interpreter& in, const Args& a, const std::wstring&) { return in.host().Drawing(L"GRTEXT", a); }},
  {L"OSNAP", [](Interpreter& in, const Args& a, const std::wstring&) { return in.host().Drawing(L"OSNAP", a); }},
  {L"LOAD_DIALOG", [](Interpreter& in, const Args& a, const std::wstring&) { return in.host().Drawing(L"LOAD_DIALOG", a); }},
  {L"UNLOAD_DIALOG", [](Interpreter& in, const Args& a, const std::wstring&) { return in.host().Drawing(L"UNLOAD_DIALOG", a); }},
  {L"NEW_DIALOG", [](Interpreter& in, const Args& a, const std::wstring&) { return in.host().Drawing(L"NEW_DIALOG", a); }},
  {L"START_DIALOG", [](Interpreter& in, const Args& a, const std::wstring&) { return in.host().Drawing(L"START_DIALOG", a); }},
  {L"DONE_DIALOG", [](Interpreter& in, const Args& a, const std::wstring&) { return in.host().Drawing(L"DONE_DIALOG", a); }},
  {L"TERM_DIALOG", [](Interpreter& in, const Args& a, const std::wstring&) { return in.host().Drawing(L"TERM_DIALOG", a); }},
  {L"SET_TILE", [](Interpreter& in, const Args& a, const std::wstring&) { return in.host().Drawing(L"SET_TILE", a); }},
  {L"GET_TILE", [](Interpreter& in, const Args& a, const std::wstring&) { return in.host().Drawing(L"GET_TILE", a); }},
  {L"START_LIST", [](Interpreter& in, const Args& a, const std::wstring&) { return in.host().Drawing(L"START_LIST", a); }},
  {L"ADD_LIST", [](Interpreter& in, const Args& a, const std::wstring&) { return in.host().Drawing(L"ADD_LIST", a); }},
  {L"END_LIST", [](Interpreter& in, const Args& a, const std::wstring&) { return in.host().Drawing(L"END_LIST", a); }},
  // Files, registry, configuration and environment through the API.
  {L"VL-FILE-COPY", [](Interpreter& in, const Args& a, const std::wstring&) { return in.host().Drawing(L"VL-FILE-COPY", a); }},
  {L"VL-FILE-DELETE", [](Interpreter& in, const Args& a, const std::wstring&) { return in.host().Drawing(L"VL-FILE-DELETE", a); }},
  {L"VL-FILE-RENAME", [](Interpreter& in, const Args& a, const std::wstring&) { return in.host().Drawing(L"VL-FILE-RENAME", a); }},
  {L"VL-FILE-SIZE", [](Interpreter& in, const Args& a, const std::wstring&) { return in.host().Drawing(L"VL-FILE-SIZE", a); }},
  {L"VL-FILE-DIRECTORY-P", [](Interpreter& in, const Args& a, const std::wstring&) { return in.host().Drawing(L"VL-FILE-DIRECTORY-P", a); }},
  {L"VL-FILE-SYSTIME", [](Interpreter& in, const Args& a, const std::wstring&) { return in.host().Drawing(L"VL-FILE-SYSTIME", a); }},
  {L"VL-FILENAME-DIRECTORY", [](Interpreter& in, const Args& a, const std::wstring&) { return in.host().Drawing(L"VL-FILENAME-DIRECTORY", a); }},
  {L"VL-FILENAME-BASE", [](Interpreter& in, const Args& a, const std::wstring&) { return in.host().Drawing(L"VL-FILENAME-BASE", a); }},
  {L"VL-FILENAME-EXTENSION", [](Interpreter& in, const Args& a, const std::wstring&) { return in.host().Drawing(L"VL-FILENAME-EXTENSION", a); }},
  {L"VL-FILENAME-MKTEMP", [](Interpreter& in, const Args& a, const std::wstring&) { return in.host().Drawing(L"VL-FILENAME-MKTEMP", a); }},
  {L"VL-DIRECTORY-FILES", [](Interpreter& in, const Args& a, const std::wstring&) { return in.host().Drawing(L"VL-DIRECTORY-FILES", a); }},
  {L"VL-REGISTRY-READ", [](Interpreter& in, const Args& a, const std::wstring&) { return in.host().Drawing(L"VL-REGISTRY-READ", a); }},
  {L"VL-REGISTRY-WRITE", [](Interpreter& in, const Args& a, const std::wstring&) { return in.host().Drawing(L"VL-REGISTRY-WRITE", a); }},
  {L"VL-REGISTRY-DELETE", [](Interpreter& in, const Args& a, const std::wstring&) { return in.host().Drawing(L"VL-REGISTRY-DELETE", a); }},
  {L"VL-REGISTRY-DESCENDENTS", [](Interpreter& in, const Args& a, const std::wstring&) { return in.host().Drawing(L"VL-REGISTRY-DESCENDENTS", a); }},
  {L"GETENV", [](Interpreter& in, const Args& a, const std::wstring&) { return in.host().Drawing(L"GETENV", a); }},
  {L"SETENV", [](Interpreter& in, const Args& a, const std::wstring&) { return in.host().Drawing(L"SETENV", a); }},
  {L"GETCFG", [](Interpreter& in, const Args& a, const std::wstring&) { return in.host().Drawing(L"GETCFG", a); }},
  {L"SETCFG", [](Interpreter& in, const Args& a, const std::wstring&) { return in.host().Drawing(L"SETCFG", a); }},
  {L"GETCORNER", [](Interpreter& in, const Args& a, const std::wstring&) { return in.host().Drawing(L"GETCORNER", a); }},
  {L"GETANGLE", [](Interpreter& in, const Args& a, const std::wstring&) { return in.host().Drawing(L"GETANGLE", a); }},
  {L"GETORIENT", [](Interpreter& in, const Args& a, const std::wstring&) { return in.host().Drawing(L"GETORIENT", a); }},
  {L"ALERT", [](Interpreter& in, const Args& a, const std::wstring&) { return in.host().Drawing(L"ALERT", a); }},
  {L"FINDFILE", [](Interpreter& in, const Args& a, const std::wstring&) { return in.host().Drawing(L"FINDFILE", a); }},
  {L"GETFILED", [](Interpreter& in, const Args& a, const std::wstring&) { return in.host().Drawing(L"GETFILED", a); }},
  {L"MENUCMD", [](Interpreter& in, const Args& a, const std::wstring&) { return in.host().Drawing(L"MENUCMD", a); }},
  {L"CVUNIT", [](Interpreter& in, const Args& a, const std::wstring&) { return in.host().Drawing(L"CVUNIT", a); }},
  {L"DISTOF", [](Interpreter& in, const Args& a, const std::wstring&) { return in.host().Drawing(L"DISTOF", a); }},
  {L"ANGTOF", [](Interpreter& in, const Args& a, const std::wstring&) { return in.host().Drawing(L"ANGTOF", a); }},
  // In the drawing's units where there is a drawing; the engine's own forms without one.
  {L"RTOS",
   [](Interpreter& in, const Args& a, const std::wstring& n) {
     try {
       return in.host().Drawing(L"RTOS", a);
     } catch (const LispError& e) {
       if (e.message.rfind(L"no function definition", 0) != 0)
         throw;
     }
     return fnRtos(in, a, n);
   }},
  {L"ANGTOS",
   [](Interpreter& in, const Args& a, const std::wstring& n) {
     try {
       return in.host().Drawing(L"ANGTOS", a);
     } catch (const LispError& e) {
       if (e.message.rfind(L"no function definition", 0) != 0)
         throw;
     }
     return fnAngtos(in, a, n);
   }},
  // Selection details of named sets.
  {L"SSNAMEX", [](Interpreter& in, const Args& a, const std::wstring&) { return in.host().Drawing(L"SSNAMEX", a); }},
  // Geometry and coordinate systems.
  {L"TRANS", [](Interpreter& in, const Args& a, const std::wstring&) { return in.host().Drawing(L"TRANS", a); }},
  {L"INTERS", [](Interpreter& in, const Args& a, const std::wstring&) { return in.host().Drawing(L"INTERS", a); }},
  {L"ANGLE", [](Interpreter& in, const Args& a, const std::wstring&) { return in.host().Drawing(L"ANGLE", a); }},
  {L"DISTANCE", [](Interpreter& in, const Args& a, const std::wstring&) { return in.host().Drawing(L"DISTANCE", a); }},
  {L"POLAR", [](Interpreter& in, const Args& a, const std::wstring&) { return in.host().Drawing(L"POLAR", a); }},
  // Screens and redraws of the document's display.
  {L"GRAPHSCR", [](Interpreter& in, const Args& a, const std::wstring&) { return in.host().Drawing(L"GRAPHSCR", a); }},
  {L"TEXTSCR", [](Interpreter& in, const Args& a, const std::wstring&) { return in.host().Drawing(L"TEXTSCR", a); }},
  {L"TEXTPAGE", [](Interpreter& in, const Args& a, const std::wstring&) { return in.host().Drawing(L"TEXTPAGE", a); }},
  {L"REDRAW", [](Interpreter& in, const Args& a, const std::wstring&) { return in.host().Drawing(L"REDRAW", a); }},
};

Ptr fnCommand(Interpreter& in, const Args& a, const std::wstring&)
{
  const int result = in.host().Command(a);
  if (result == -5002)
    throw LispCancel(L"Function cancelled");
  return nullptr;
}

void addBuiltin(std::unordered_map<std::wstring, Ptr>& values, const std::wstring& name, BuiltinFn fn)
{
  auto v = std::make_shared<Value>(Kind::Builtin);
  v->text = name;
  v->builtin = fn;
  values[name] = v;
}
} // namespace

void installBuiltins(Interpreter&, std::unordered_map<std::wstring, Ptr>& values)
{
  for (const Entry& e : kBuiltins)
    addBuiltin(values, e.name, e.fn);
  // CAR, CDR and their compositions up to four levels.
  for (int levels = 1; levels <= 4; ++levels) {
    for (int bits = 0; bits < (1 << levels); ++bits) {
      std::wstring name = L"C";
      for (int i = 0; i < levels; ++i)
        name += (bits >> i) & 1 ? L'D' : L'A';
      name += L'R';
      addBuiltin(values, name, fnCxr);
    }
  }
}
} // namespace vylisp
