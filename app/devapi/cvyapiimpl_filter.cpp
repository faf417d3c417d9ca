// Wild-card matching, selection filters and the selection request by mode string.
#include <QCoreApplication>
#include <algorithm>
#include <cstring>
#include <cwctype>
#include <string>
#include <vector>

#include "DbBlockReference.h"
#include "DbDatabase.h"
#include "DbEntity.h"
#include "OdError.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvyquiescentuserio.h"
#include "cvyselectionsetimplprivate.h"
#include "cvyunitsformatter.h"
#include "devapi/cvyapiimpl.h"
#include "userinput/cvyuserioimpl.h"

namespace
{
// ERRNO values of the filter evaluation.
constexpr int kErrBadName = 2;
constexpr int kErrOpenGroup = 56;
constexpr int kErrBadOperator = 58;
constexpr int kErrOperands = 61;
constexpr int kErrTooDeep = 62;
constexpr int kErrBadCode = 63;
constexpr int kErrEmptyList = 122;
constexpr int kMaxDepth = 1000;

enum GroupMode { kAnd = 0, kOr = 1, kXor = 2, kNot = 3 };

std::wstring upper(std::wstring text)
{
  for (wchar_t& c : text)
    c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
  return text;
}

// ---- Wild cards ------------------------------------------------------------------------------
// One place of a pattern: a character, a class of characters or a run of any.
struct WcToken
{
  enum Kind { kChar, kDigit, kAlpha, kOther, kAny, kRun, kClass } kind = kChar;
  wchar_t c = 0;
  bool negated = false;
  std::vector<std::pair<wchar_t, wchar_t>> ranges;
};

bool tokenMatches(const WcToken& t, wchar_t c)
{
  switch (t.kind) {
  case WcToken::kChar: return c == t.c;
  case WcToken::kDigit: return std::iswdigit(static_cast<wint_t>(c)) != 0;
  case WcToken::kAlpha: return std::iswalpha(static_cast<wint_t>(c)) != 0;
  case WcToken::kOther: return std::iswalnum(static_cast<wint_t>(c)) == 0;
  case WcToken::kAny: return true;
  case WcToken::kRun: return true;
  case WcToken::kClass: {
    bool in = false;
    for (const auto& r : t.ranges)
      if (c >= r.first && c <= r.second)
        in = true;
    return in != t.negated;
  }
  }
  return false;
}

// The pattern's alternatives (split at unescaped commas outside brackets) as tokens.
std::vector<std::pair<bool, std::vector<WcToken>>> parsePattern(const std::wstring& pattern)
{
  std::vector<std::pair<bool, std::vector<WcToken>>> alternatives(1);
  size_t i = 0;
  const size_t n = pattern.size();
  bool atStart = true;
  while (i < n) {
    auto& current = alternatives.back();
    const wchar_t c = pattern[i];
    if (c == L',') {
      alternatives.emplace_back();
      atStart = true;
      ++i;
      continue;
    }
    WcToken t;
    if (c == L'~' && atStart) {
      current.first = true;
      atStart = false;
      ++i;
      continue;
    }
    atStart = false;
    if (c == L'`' && i + 1 < n) {
      t.c = pattern[i + 1];
      i += 2;
    } else if (c == L'#') {
      t.kind = WcToken::kDigit;
      ++i;
    } else if (c == L'@') {
      t.kind = WcToken::kAlpha;
      ++i;
    } else if (c == L'.') {
      t.kind = WcToken::kOther;
      ++i;
    } else if (c == L'?') {
      t.kind = WcToken::kAny;
      ++i;
    } else if (c == L'*') {
      t.kind = WcToken::kRun;
      ++i;
    } else if (c == L'[') {
      const size_t close = pattern.find(L']', i + 2);
      if (close == std::wstring::npos) {
        // An unclosed bracket is itself.
        t.c = c;
        ++i;
      } else {
        t.kind = WcToken::kClass;
        size_t j = i + 1;
        if (pattern[j] == L'~' && j + 1 < close) {
          t.negated = true;
          ++j;
        }
        for (; j < close; ++j) {
          wchar_t from = pattern[j];
          if (from == L'`' && j + 1 < close)
            from = pattern[++j];
          wchar_t to = from;
          if (j + 2 < close && pattern[j + 1] == L'-') {
            to = pattern[j + 2];
            j += 2;
          }
          t.ranges.emplace_back(std::min(from, to), std::max(from, to));
        }
        i = close + 1;
      }
    } else {
      t.c = c;
      ++i;
    }
    current.second.push_back(t);
  }
  return alternatives;
}

// Runs match by the usual two-cursor walk: linear in the text for each run, never exponential.
bool matchTokens(const std::wstring& text, const std::vector<WcToken>& tokens)
{
  size_t t = 0, p = 0, starP = std::wstring::npos, starT = 0;
  while (t < text.size()) {
    if (p < tokens.size() && tokens[p].kind == WcToken::kRun) {
      starP = p++;
      starT = t;
    } else if (p < tokens.size() && tokenMatches(tokens[p], text[t])) {
      ++p;
      ++t;
    } else if (starP != std::wstring::npos) {
      p = starP + 1;
      t = ++starT;
    } else {
      return false;
    }
  }
  while (p < tokens.size() && tokens[p].kind == WcToken::kRun)
    ++p;
  return p == tokens.size();
}

// ---- Filter values -----------------------------------------------------------------------------
enum class ValueKind { kText, kPoint, kReal, kInteger, kHandle, kOther };

ValueKind kindOf(int code)
{
  auto in = [code](int a, int b) { return code >= a && code <= b; };
  if (in(0, 9) || in(410, 419) || in(1000, 1005))
    return ValueKind::kText;
  if (in(10, 19) || in(210, 239) || in(1010, 1013))
    return ValueKind::kPoint;
  if (in(20, 59) || in(120, 149))
    return ValueKind::kReal;
  if (in(60, 79) || in(90, 99) || in(160, 179) || in(270, 289) || in(370, 389) || in(400, 409) || in(420, 427) ||
      in(440, 447) || in(450, 459) || in(960, 979) || in(1060, 1071))
    return ValueKind::kInteger;
  if (in(330, 369) || in(390, 399))
    return ValueKind::kHandle;
  return ValueKind::kOther;
}

// Integers at the width the list holds them.
long long integerOf(const qpx_resbufW* rb)
{
  switch (VyQpxKind(rb->type)) {
  case QPX_T_SHORT: return rb->value.shortValue;
  case QPX_T_LONG: return rb->value.longValue;
  case QPX_T_REAL: return static_cast<long long>(rb->value.real);
  default: {
    // 64-bit groups keep their value in the first word.
    long long v = 0;
    std::memcpy(&v, &rb->value.name[0], sizeof(v));
    return v;
  }
  }
}

void writeInteger(qpx_resbufW* rb, long long value)
{
  switch (VyQpxKind(rb->type)) {
  case QPX_T_SHORT: rb->value.shortValue = static_cast<std::int16_t>(value); break;
  case QPX_T_LONG: rb->value.longValue = static_cast<std::int32_t>(value); break;
  default: std::memcpy(&rb->value.name[0], &value, sizeof(value)); break;
  }
}

std::wstring textOf(const qpx_resbufW* rb)
{
  return VyQpxKind(rb->type) == QPX_T_STRING && rb->value.string ? std::wstring(rb->value.string) : std::wstring();
}

std::wstring handleOf(const qpx_resbufW* rb)
{
  if (VyQpxKind(rb->type) == QPX_T_STRING)
    return upper(textOf(rb));
  OdDbObjectId id;
  const qpx_name name = {rb->value.name[0], rb->value.name[1]};
  if (CVyAPI::GetObjectId(name, id) != QPX_OK || id.isNull())
    return std::wstring();
  return upper(std::wstring(id.getHandle().ascii().c_str()));
}

// A scalar comparison by one operator ("" is "="); operators without a meaning pass.
template <class T>
bool compare(const std::wstring& op, const T& entity, const T& filter)
{
  if (op.empty() || op == L"=")
    return entity == filter;
  if (op == L"!=" || op == L"/=" || op == L"<>")
    return !(entity == filter);
  if (op == L"<")
    return entity < filter;
  if (op == L"<=" || op == L"=<")
    return entity <= filter;
  if (op == L">")
    return entity > filter;
  if (op == L">=" || op == L"=>")
    return entity >= filter;
  return true;
}

const wchar_t* const kOperators = L" * = != /= <> > < <= =< => >= & &= | ^= ";

bool isOperator(const std::wstring& op)
{
  if (op.empty() || op.find(L' ') != std::wstring::npos)
    return false;
  return std::wstring(kOperators).find(L" " + op + L" ") != std::wstring::npos;
}

std::vector<std::wstring> splitCommas(const std::wstring& text)
{
  std::vector<std::wstring> parts(1);
  for (wchar_t c : text) {
    if (c == L',')
      parts.emplace_back();
    else
      parts.back() += c;
  }
  return parts;
}

bool isBlockCloud(const OdDbObject* object, const qpx_resbufW* list)
{
  if (!object || !object->isKindOf(OdDbBlockReference::desc()))
    return false;
  for (const qpx_resbufW* rb = list; rb; rb = rb->next)
    if (rb->type == 1001 && upper(textOf(rb)) == L"PE_CLOUD")
      return true;
  return false;
}

// A missing group passes when the filter asks for its default.
bool defaultPasses(const qpx_resbufW* item)
{
  switch (item->type) {
  case 6: return upper(textOf(item)) == L"BYLAYER";
  case 8: return textOf(item) == L"0";
  case 39: return VyQpxKind(item->type) == QPX_T_REAL && item->value.real == 0.0;
  case 62: return integerOf(item) == 256;
  case 210: return item->value.point[0] == 0.0 && item->value.point[1] == 0.0 && item->value.point[2] == 1.0;
  case 370: return integerOf(item) == -1;
  case 380: return integerOf(item) == 0;
  default: return false;
  }
}

bool hasGroup(const qpx_resbufW* list, int code)
{
  for (const qpx_resbufW* rb = list; rb; rb = rb->next)
    if (rb->type == code)
      return true;
  return false;
}
} // namespace

// ---- Wild-card matching --------------------------------------------------------------------------

bool VyWcMatch(const std::wstring& text, const std::wstring& pattern)
{
  for (const auto& alternative : parsePattern(pattern))
    if (matchTokens(text, alternative.second) != alternative.first)
      return true;
  return false;
}

int CVyAPIImpl::qpx_wcmatchW(const wchar_t* text, const wchar_t* pattern)
{
  ResetVCERRNO();
  if (!text || !pattern)
    return QPX_ERROR;
  return VyWcMatch(text, pattern) ? QPX_OK : QPX_ERROR;
}

int CVyAPIImpl::qpx_wcmatchA(const char* text, const char* pattern)
{
  if (!text || !pattern)
    return QPX_ERROR;
  return qpx_wcmatchW(VyWideFromNarrow(text).c_str(), VyWideFromNarrow(pattern).c_str());
}

// ---- Filters ---------------------------------------------------------------------------------------

bool CVyAPIImpl::CommonEntPropsFilterCheck(const qpx_resbufW* filter)
{
  static const int kCommon[] = {-4, 0, 5, 6, 8, 48, 60, 62, 67, 330, 347, 370, 380, 390, 410, 440};
  for (const qpx_resbufW* rb = filter; rb; rb = rb->next)
    if (std::find(std::begin(kCommon), std::end(kCommon), rb->type) == std::end(kCommon))
      return false;
  return true;
}

bool CVyAPIImpl::Check_Tripple_Code(const std::wstring& text, const wchar_t* table)
{
  if (text.size() > 8 || !table)
    return false;
  const std::vector<std::wstring> parts = splitCommas(text);
  if (parts.size() != 3)
    return false;
  const std::wstring operators(table);
  for (const std::wstring& part : parts)
    if (part.empty() || part.size() > 2 || part.find(L' ') != std::wstring::npos ||
        operators.find(L" " + part + L" ") == std::wstring::npos)
      return false;
  return true;
}

bool CVyAPIImpl::Solve_Mode(int mode, bool result, bool value, int operands)
{
  switch (mode) {
  case kAnd: return result && value;
  case kOr: return result || value;
  case kXor: return operands == 0 ? value : result != value;
  case kNot: return !value;
  default: return result;
  }
}

bool CVyAPIImpl::CheckFilter(const qpx_name name, const qpx_resbufW* filter)
{
  if (!filter)
    return true;
  OdDbObjectId id;
  if (GetObjectId(name, id) != QPX_OK || id.isNull()) {
    setERRNO(kErrBadName);
    return false;
  }
  qpx_resbufW* list = nullptr;
  try {
    OdDbObjectPtr object = id.openObject(OdDb::kForRead);
    if (object.isNull())
      return false;
    qpx_resbufW everything;
    std::memset(&everything, 0, sizeof(everything));
    wchar_t star[] = L"*";
    everything.type = QPX_T_STRING;
    everything.value.string = star;
    // The list is this evaluation's own: what "&=" writes into it is seen by no other caller.
    if (GetEntityW(object.get(), &everything, false, &list, CommonEntPropsFilterCheck(filter), false) != QPX_OK)
      return false;
    if (!list || !list->next) {
      qpx_relrbW(list);
      setERRNO(kErrEmptyList);
      return false;
    }
    m_filterDepth = 0;
    const qpx_resbufW* cursor = filter;
    const int result = Check_Filter(cursor, list, kAnd, object.get());
    qpx_relrbW(list);
    if (result == -2)
      setERRNO(kErrTooDeep);
    return result == 0;
  } catch (const OdError&) {
    qpx_relrbW(list);
    return false;
  }
}

bool CVyAPIImpl::TestFilterItem(const qpx_resbufW* item, const std::wstring& op, qpx_resbufW* list,
                                const OdDbObject* object)
{
  const int code = item->type;
  if (code == 62 && hasGroup(list, 420))
    return false;
  if (code == 380 && !hasGroup(list, 380) && hasGroup(list, 390))
    return false;
  const ValueKind kind = kindOf(code);
  bool found = false;
  for (qpx_resbufW* rb = list; rb; rb = rb->next) {
    if (rb->type != code)
      continue;
    found = true;
    if (op == L"*")
      return true;
    bool passed = true;
    switch (kind) {
    case ValueKind::kText: {
      std::wstring value = textOf(rb);
      if (code == 0 && isBlockCloud(object, list))
        value = L"CLOUD";
      std::wstring pattern = textOf(item);
      if (code != 1 && code != 3) {
        value = upper(value);
        pattern = upper(pattern);
      }
      if (op.empty() || op == L"=")
        passed = VyWcMatch(value, pattern);
      else if (op == L"!=" || op == L"/=" || op == L"<>")
        passed = !VyWcMatch(value, pattern);
      break;
    }
    case ValueKind::kPoint: {
      const double* e = rb->value.point;
      const double* f = item->value.point;
      if (op.find(L',') != std::wstring::npos) {
        const std::vector<std::wstring> parts = splitCommas(op);
        for (int i = 0; i < 3 && passed; ++i)
          passed = compare(parts[i], e[i], f[i]);
      } else if (op.empty() || op == L"=") {
        passed = std::memcmp(e, f, 3 * sizeof(double)) == 0;
      } else if (op == L"!=" || op == L"/=" || op == L"<>") {
        passed = std::memcmp(e, f, 3 * sizeof(double)) != 0;
      } else {
        for (int i = 0; i < 3 && passed; ++i)
          passed = compare(op, e[i], f[i]);
      }
      // Only the first point of the group counts.
      return passed;
    }
    case ValueKind::kReal:
      if (op.find(L',') == std::wstring::npos)
        passed = compare(op, rb->value.real, item->value.real);
      break;
    case ValueKind::kInteger: {
      const long long value = integerOf(rb);
      const long long wanted = integerOf(item);
      if (op == L"&" || op == L"|") {
        passed = (value & wanted) != 0;
      } else if (op == L"&=" || op == L"^=") {
        const long long masked = value & wanted;
        passed = masked != 0;
        writeInteger(rb, masked);
      } else if (op.find(L',') == std::wstring::npos) {
        passed = compare(op, value, wanted);
      }
      break;
    }
    case ValueKind::kHandle: {
      const std::wstring value = handleOf(rb);
      const std::wstring pattern = handleOf(item);
      if (op.empty() || op == L"=")
        passed = VyWcMatch(value, pattern);
      else if (op == L"!=" || op == L"/=" || op == L"<>")
        passed = !VyWcMatch(value, pattern);
      break;
    }
    case ValueKind::kOther:
      return true;
    }
    if (passed)
      return true;
  }
  if (!found)
    return defaultPasses(item);
  return false;
}

int CVyAPIImpl::Check_Filter(const qpx_resbufW*& cursor, qpx_resbufW* list, int mode, const OdDbObject* object)
{
  if (++m_filterDepth > kMaxDepth)
    return -2;
  const int level = m_filterDepth;
  bool result = mode == kAnd || mode == kXor;
  int operands = 0;
  std::wstring op;
  auto fail = [this](int errorNumber) {
    setERRNO(errorNumber);
    return -1;
  };
  auto takesOperand = [&]() { return !((mode == kXor && operands >= 2) || (mode == kNot && operands >= 1)); };
  while (cursor) {
    const qpx_resbufW* item = cursor;
    if (item->type < -6 || item->type > 1099)
      return fail(kErrBadCode);
    if (item->type == -4) {
      std::wstring text = upper(textOf(item).substr(0, 8));
      if (isOperator(text) || Check_Tripple_Code(text, kOperators)) {
        op = text;
        cursor = cursor->next;
        continue;
      }
      int opened = -1;
      if (text == L"<AND")
        opened = kAnd;
      else if (text == L"<OR")
        opened = kOr;
      else if (text == L"<XOR")
        opened = kXor;
      else if (text == L"<NOT")
        opened = kNot;
      if (opened >= 0) {
        if (!takesOperand())
          return fail(kErrOperands);
        if (!cursor->next)
          return fail(kErrBadOperator);
        cursor = cursor->next;
        const int nested = Check_Filter(cursor, list, opened, object);
        if (nested < 0)
          return nested;
        result = Solve_Mode(mode, result, nested == 0, operands);
        ++operands;
        op.clear();
        continue;
      }
      int closed = -1;
      if (text == L"AND>")
        closed = kAnd;
      else if (text == L"OR>")
        closed = kOr;
      else if (text == L"XOR>")
        closed = kXor;
      else if (text == L"NOT>")
        closed = kNot;
      if (closed < 0 || level == 1 || closed != mode)
        return fail(kErrBadOperator);
      cursor = cursor->next;
      --m_filterDepth;
      return result ? 0 : 1;
    }
    if (!takesOperand())
      return fail(kErrOperands);
    bool passed = false;
    if (item->type == -3) {
      const qpx_resbufW* application = item->next;
      if (application) {
        const std::wstring pattern = upper(textOf(application));
        for (const qpx_resbufW* rb = list; rb && !passed; rb = rb->next)
          if (rb->type == 1001 && VyWcMatch(upper(textOf(rb)), pattern))
            passed = true;
        cursor = application->next;
      } else {
        cursor = nullptr;
      }
    } else {
      passed = TestFilterItem(item, op, list, object);
      cursor = cursor->next;
    }
    result = Solve_Mode(mode, result, passed, operands);
    ++operands;
    op.clear();
  }
  if (level > 1)
    return fail(kErrOpenGroup);
  return result ? 0 : 1;
}

// ---- Selection by mode -------------------------------------------------------------------------

namespace
{
std::wstring translated(const char* code)
{
  return upper(QCoreApplication::translate("CQPXWrapper", code).toStdWString());
}

// A code found literally or as the translation of its form without the leading underscore.
bool hasCode(const std::wstring& mode, const char* code)
{
  const std::wstring literal = QString::fromLatin1(code).toStdWString();
  if (mode.find(literal) != std::wstring::npos)
    return true;
  if (code[0] != '_')
    return false;
  const std::wstring local = translated(code + 1);
  return !local.empty() && mode.find(local) != std::wstring::npos;
}

void erase(std::wstring& mode, const std::wstring& code)
{
  if (code.empty())
    return;
  for (size_t at = mode.find(code); at != std::wstring::npos; at = mode.find(code))
    mode.erase(at, code.size());
}

const char* const kModifiers[] = {"_+L", "_-L", "_+A", "_-A", "_+B", "_-B", "_+M", "_-M",
                                  "_+P", "_-P", "_-C", "_-F", "_-W"};

bool toWorld(CVyDatabase* db, const double* ucs, OdGePoint3d& world)
{
  if (!ucs)
    return false;
  const OdGePoint3d point(ucs[0], ucs[1], ucs[2]);
  CVyUnitsFormatter* units = db ? db->GetUnitsFormatter() : nullptr;
  world = units ? units->PointFromUCS(point) : point;
  return true;
}

// Points of a result-buffer list until its end or the first node that is none.
bool pointList(CVyDatabase* db, const qpx_resbufW* list, std::vector<OdGePoint3d>& points)
{
  if (!list)
    return false;
  for (const qpx_resbufW* rb = list; rb; rb = rb->next) {
    if (rb->type != QPX_T_POINT3D && rb->type != QPX_T_POINT)
      return false;
    double p[3] = {rb->value.point[0], rb->value.point[1], rb->type == QPX_T_POINT ? 0.0 : rb->value.point[2]};
    OdGePoint3d world;
    if (!toWorld(db, p, world))
      return false;
    points.push_back(world);
  }
  return true;
}
std::vector<CVyString> splitBlanks(const std::wstring& text)
{
  std::vector<CVyString> words;
  std::wstring word;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == L' ') {
      if (!word.empty())
        words.emplace_back(word.c_str());
      word.clear();
    } else {
      word += text[i];
    }
  }
  return words;
}

// PICKAUTO off for one pick, and its value back on every path.
class ScopedPickAuto
{
public:
  ScopedPickAuto(CVyDatabase* db, bool off) : m_db(db)
  {
    if (!off || !m_db)
      return;
    try {
      m_old = m_db->getSysVar(L"PICKAUTO");
      if (m_old.isNull())
        return;
      OdResBufPtr now = OdResBuf::newRb(m_old->restype());
      if (m_old->restype() == OdResBuf::kRtInt16)
        now->setInt16(0);
      else
        now->setInt32(0);
      m_db->setSysVar(L"PICKAUTO", now.get());
      m_set = true;
    } catch (const OdError&) {
    }
  }
  ~ScopedPickAuto()
  {
    if (!m_set)
      return;
    try {
      m_db->setSysVar(L"PICKAUTO", m_old.get());
    } catch (const OdError&) {
    }
  }
  ScopedPickAuto(const ScopedPickAuto&) = delete;
  ScopedPickAuto& operator=(const ScopedPickAuto&) = delete;

private:
  CVyDatabase* m_db;
  OdResBufPtr m_old;
  bool m_set = false;
};
} // namespace

int CVyAPIImpl::ProcessKeywordModifiers(const std::wstring& mode)
{
  const bool single = mode.find(L":S") != std::wstring::npos;
  const int base = single ? 0x10000 : 0x53000;
  const bool plusAll = hasCode(mode, "_+A"), plusMulti = hasCode(mode, "_+M"), plusLast = hasCode(mode, "_+L"),
             plusPrev = hasCode(mode, "_+P"), plusHash = mode.find(L"+#") != std::wstring::npos;
  if (plusHash)
    return base | 0x810A;
  if (plusAll || plusMulti || plusLast || plusPrev)
    return base | (plusAll ? 0x8 : 0) | (plusMulti ? 0x4000 : 0) | (plusLast ? 0x2 : 0) | (plusPrev ? 0x8000 : 0);
  const bool minusHash = mode.find(L"-#") != std::wstring::npos;
  int mask = base;
  if (!hasCode(mode, "_-W"))
    mask |= 0x1 | 0x40;
  if (!hasCode(mode, "_-L") && !minusHash)
    mask |= 0x2;
  if (!hasCode(mode, "_-C"))
    mask |= 0x4 | 0x80;
  if (!hasCode(mode, "_-B"))
    mask |= 0x10 | 0x20000;
  if (!hasCode(mode, "_-A") && !minusHash)
    mask |= 0x8;
  if (!hasCode(mode, "_-F"))
    mask |= 0x20;
  if (!minusHash)
    mask |= 0x100 | 0x8000;
  if (!hasCode(mode, "_-M") && !single)
    mask |= 0x4000;
  return mask;
}

int CVyAPIImpl::PrepareSSGet(const std::wstring& modeText, const void* first, const void* second,
                             SSGetRequest& request)
{
  CVyDatabase* db = GetVyDatabase();
  const std::wstring mode = upper(modeText);
  request = SSGetRequest();
  request.single = mode.find(L":S") != std::wstring::npos;
  const bool prompts = mode.find(L":$") != std::wstring::npos;
  const bool keywords = mode.find(L":K") != std::wstring::npos;
  const bool everything = mode.find(L":E") != std::wstring::npos;
  request.keywordMask = ProcessKeywordModifiers(mode);
  const bool minusC = hasCode(mode, "_-C"), minusF = hasCode(mode, "_-F"), minusW = hasCode(mode, "_-W"),
             minusB = hasCode(mode, "_-B"), minusA = hasCode(mode, "_-A");
  std::wstring method = mode;
  for (const char* code : kModifiers) {
    erase(method, QString::fromLatin1(code).toStdWString());
    erase(method, translated(code + 1));
  }
  erase(method, L"+#");
  erase(method, L"-#");
  auto twoPoints = [&] {
    OdGePoint3d a, b;
    const bool one = toWorld(db, static_cast<const double*>(first), a);
    const bool two = one && toWorld(db, static_cast<const double*>(second), b);
    if (one)
      request.points.push_back(a);
    if (two)
      request.points.push_back(b);
    else
      request.single = true;
  };
  auto listPoints = [&] {
    if (!pointList(db, prompts ? nullptr : static_cast<const qpx_resbufW*>(first), request.points))
      request.single = true;
  };
  if (method.find(L"+.") != std::wstring::npos && (request.single || everything)) {
    request.method = everything ? 1025 : 1;
    request.removalFlags = 121;
    request.pickAutoOff = true;
  } else if (hasCode(method, "_CL")) {
    request.method = 4;
  } else if (hasCode(method, "_CP")) {
    request.method = 5;
    listPoints();
  } else if (hasCode(method, "_WP")) {
    request.method = 10;
    listPoints();
  } else if (hasCode(method, "_I")) {
    request.method = 2;
  } else if (hasCode(method, "_C") && !minusC) {
    request.method = 3;
    twoPoints();
  } else if (hasCode(method, "_F") && !minusF) {
    request.method = 6;
    listPoints();
  } else if (hasCode(method, "_:L")) {
    request.method = 1;
    request.removalFlags = 1;
  } else if (hasCode(method, "_L")) {
    request.method = 7;
  } else if (hasCode(method, "_P")) {
    request.method = 8;
  } else if (hasCode(method, "_W") && !minusW) {
    request.method = 9;
    twoPoints();
  } else if (hasCode(method, "_B") && !minusB) {
    request.method = 12;
    twoPoints();
  } else if (hasCode(method, "_X")) {
    request.method = 11;
  } else if (hasCode(method, "_A") && !minusA) {
    request.method = 11;
    request.removalFlags = 4;
    request.dropFilter = true;
  } else if (everything) {
    request.method = 1025;
    request.removalFlags = 121;
    OdGePoint3d at;
    if (!prompts && first && toWorld(db, static_cast<const double*>(first), at))
      request.points.push_back(at);
  } else if (!first || prompts) {
    request.method = 1;
    request.removalFlags = 121;
    request.interactive = true;
  } else {
    request.method = 14;
    OdGePoint3d at;
    if (toWorld(db, static_cast<const double*>(first), at))
      request.points.push_back(at);
  }
  request.duplicates = request.interactive && mode.find(L":D") != std::wstring::npos;
  request.subentities = request.interactive && mode.find(L":U") != std::wstring::npos;
  request.nested = request.interactive && mode.find(L":N") != std::wstring::npos;
  request.selectPrompt = QCoreApplication::translate("CVyUserIOImpl", "Specify entities").toStdWString();
  request.removePrompt = L"\n" + QCoreApplication::translate("CVyUserIOImpl", "Remove entities").toStdWString();
  if (prompts && first) {
    const wchar_t* const* texts = static_cast<const wchar_t* const*>(first);
    request.selectPrompt = texts[0] ? texts[0] : L"";
    request.removePrompt = texts[1] ? texts[1] : L"";
  }
  if (keywords && request.interactive && second) {
    std::wstring text = static_cast<const wchar_t*>(second);
    std::replace(text.begin(), text.end(), L',', L' ');
    const size_t split = text.find(L" _");
    if (split != std::wstring::npos) {
      request.localKeywords = text.substr(0, split);
      std::wstring global = text.substr(split + 1);
      if (global.size() >= 2 && global[0] == L'_' && global[1] == L' ')
        global.erase(0, 1);
      request.globalKeywords = global;
    } else {
      request.localKeywords = request.globalKeywords = text;
    }
    request.hasKeywords = true;
  }
  return QPX_OK;
}

int CVyAPIImpl::qpx_ssgetW(const wchar_t* mode, const void* first, const void* second, const qpx_resbufW* filter,
                           qpx_name set)
{
  ResetVCERRNO();
  CVyDatabase* db = GetVyDatabase();
  if (!db || !m_document)
    return QPX_ERROR;
  if (set)
    set[0] = set[1] = 0;
  SSGetRequest request;
  PrepareSSGet(mode ? mode : L"", first, second, request);
  auto* made = new (std::nothrow) CVySelectionSetImplPrivate(m_document, false, false);
  if (!made)
    return QPX_NOMEM;
  made->SetDatabase(db);
  // The interactive method's set settings, which the input engine's picks follow.
  made->AllowDuplicates(request.duplicates);
  made->SetSubentitySelection(request.subentities);
  made->SetNestedEntSelect(request.nested);
  int result = QPX_ERROR;
  {
    ScopedPickAuto pickAuto(db, request.pickAutoOff);
    if (request.hasKeywords) {
      if (auto* io = dynamic_cast<CVyUserIOImpl*>(m_document->GetVyUserIO()))
        io->Initget(0, splitBlanks(request.globalKeywords), splitBlanks(request.localKeywords));
    }
    CVyQuiescentUserIO input(m_document);
    result = input.DoSSGet(request.method, *made, request.keywordMask, OdString(request.selectPrompt.c_str()),
                           OdString(request.removePrompt.c_str()), request.dropFilter ? nullptr : filter,
                           request.points, request.single, request.removalFlags, nullptr);
  }
  made->SetRemoveMode(false);
  if (result == QPX_KEYWORD || result == QPX_CANCEL) {
    delete made;
    return result;
  }
  if (made->IsEmpty()) {
    delete made;
    return QPX_ERROR;
  }
  if (result != QPX_OK && result != QPX_NONE) {
    delete made;
    return result;
  }
  m_selectionSets.AddSS(made);
  if (set)
    GetSSName(made, set);
  return QPX_OK;
}

int CVyAPIImpl::qpx_ssgetA(const char* mode, const void* first, const void* second, const qpx_resbufA* filter,
                           qpx_name set)
{
  const std::wstring wideMode = VyWideFromNarrow(mode ? mode : "");
  const std::wstring upperMode = upper(wideMode);
  qpx_resbufW* wideFilter = filter ? ConvertToW(filter, 0) : nullptr;
  qpx_resbufW* wideFirst = nullptr;
  std::wstring prompts[2];
  const wchar_t* promptPointers[2] = {nullptr, nullptr};
  std::wstring keywords;
  const void* firstArgument = first;
  const void* secondArgument = second;
  const bool listed = wideMode.find(L"_CP") != std::wstring::npos || wideMode.find(L"_WP") != std::wstring::npos ||
                      wideMode.find(L"_F") != std::wstring::npos || hasCode(wideMode, "_CP") ||
                      hasCode(wideMode, "_WP") || hasCode(wideMode, "_F");
  if (upperMode.find(L":$") != std::wstring::npos && first) {
    const char* const* texts = static_cast<const char* const*>(first);
    for (int i = 0; i < 2; ++i) {
      prompts[i] = VyWideFromNarrow(texts[i] ? texts[i] : "");
      promptPointers[i] = prompts[i].c_str();
    }
    firstArgument = promptPointers;
  } else if (listed && first) {
    wideFirst = ConvertToW(static_cast<const qpx_resbufA*>(first), 0);
    firstArgument = wideFirst;
  }
  if (upperMode.find(L":K") != std::wstring::npos && second) {
    keywords = VyWideFromNarrow(static_cast<const char*>(second));
    secondArgument = keywords.c_str();
  }
  const int result = qpx_ssgetW(wideMode.c_str(), firstArgument, secondArgument, wideFilter, set);
  qpx_relrbW(wideFilter);
  qpx_relrbW(wideFirst);
  return result;
}
