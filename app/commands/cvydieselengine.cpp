/*
 * Expands DIESEL macro text by copying literal characters and replacing $(name,arg,...) with the
 * function's result. CVyDIESELParser::ParseString builds an engine on the document's database and
 * calls diesel(), which lets macromode() split a call into fields and macrovalue() run it through
 * call(). Arguments arrive unexpanded; functions expand them with text(), real() or integer(),
 * which lead back into diesel(), and that is how nesting works. Failures show up as markers in the
 * output text. The EVAL depth and the replaceable clock are shared by all engines.
 */
#include "commands/cvydieselengine.h"

#include <QCoreApplication>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <cwctype>

#include "DbDictionary.h"
#include "DbHostAppServices.h"
#include "DbSysVarDict.h"
#include "OdError.h"
#include "cvyaccessors.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvyhostappservices.h"
#include "cvysystemservices.h"
#include "cvyunitsformatter.h"
#include "cvyutils.h"
#include "cvyutilsbase.h"

namespace
{
// Bounds both the output of diesel() and the raw text of one call in macromode(). diesel() tests
// after appending a character, so its output can reach 237 characters plus the overflow marker.
constexpr std::size_t kLimit = 236;
const wchar_t* const kOverflow = L" $(++)";
// Active EVAL re-evaluations, shared by all engines.
int depth = 0;

OdDbDieselEngineEx::Clock& testClock()
{
  static OdDbDieselEngineEx::Clock c;
  return c;
}

OdTimeStamp universalNow()
{
  // An installed clock replaces system time for every engine. Setting an empty one with SetClock()
  // returns to system time.
  if (testClock())
    return testClock()();
  OdTimeStamp now;
  now.getUniversalTime();
  return now;
}

std::wstring upper(std::wstring text)
{
  for (wchar_t& ch : text)
    ch = static_cast<wchar_t>(std::towupper(ch));
  return text;
}

std::wstring number(int value) { return std::to_wstring(value); }

std::wstring twoDigits(int value)
{
  // The width is a minimum, not a cut: 5 becomes 05, while a year such as 2024 keeps its four
  // digits.
  wchar_t buffer[16];
  std::swprintf(buffer, 16, L"%02d", value);
  return buffer;
}

bool startsNoCase(const std::wstring& text, std::size_t pos, const wchar_t* code)
{
  const std::size_t n = std::wcslen(code);
  // Keeps the comparison below from reading past the end of the text.
  if (pos + n > text.size())
    return false;
  for (std::size_t i = 0; i < n; ++i)
    if (std::towupper(text[pos + i]) != std::towupper(code[i]))
      return false;
  return true;
}
} // namespace

void OdDbDieselEngineEx::SetClock(Clock c) { testClock() = std::move(c); }

// Writes twelve decimals and then drops the zeros that carry nothing: 2.500000000000 becomes 2.5,
// and 3.000000000000 is trimmed to 3.0 and then to 3. Text without a decimal point, as for an
// infinity, is returned as it is.
std::wstring OdDbDieselEngineEx::mledreal(double value)
{
  // The largest double has 309 digits before the point, so sign, point and twelve decimals still
  // fit.
  wchar_t buffer[512];
  std::swprintf(buffer, 512, L"%.12f", value);
  std::wstring text(buffer);
  if (text.find(L'E') != std::wstring::npos || text.find(L'.') == std::wstring::npos)
    return text;
  while (text.size() > 1 && text.back() == L'0' && text[text.size() - 2] != L'.')
    text.pop_back();
  if (text.size() >= 3 && text.compare(text.size() - 2, 2, L".0") == 0)
    text.resize(text.size() - 2);
  return text;
}

// Returns 0 when the text was expanded, -1 for an unclosed quote, and a positive position in the
// input when a macro failed. Cutting the output at the limit also returns 0, so an enclosing
// function goes on with the shortened text and its marker. The input and output must be different
// strings, because the output is cleared first.
int OdDbDieselEngineEx::diesel(const std::wstring& in, std::wstring& out)
{
  out.clear();
  bool quoted = false;
  std::size_t i = 0;
  auto put = [&](wchar_t ch) {
    out += ch;
    if (out.size() > kLimit) {
      out += kOverflow;
      return false;
    }
    return true;
  };
  while (i < in.size()) {
    const wchar_t ch = in[i];
    // Inside quotes a $( is plain text and is not expanded. A doubled quote stands for one quote
    // character, and a single one ends the quoted part.
    if (quoted) {
      if (ch == L'"') {
        if (i + 1 < in.size() && in[i + 1] == L'"') {
          if (!put(L'"'))
            return 0;
          i += 2;
          continue;
        }
        quoted = false;
        ++i;
        continue;
      }
      if (!put(ch))
        return 0;
      ++i;
      continue;
    }
    if (ch == L'"') {
      quoted = true;
      ++i;
      continue;
    }
    if (ch == L'$' && i + 1 < in.size() && in[i + 1] == L'(') {
      std::vector<std::wstring> fields;
      std::size_t end = 0;
      if (macromode(in, i + 2, fields, end) < 0) {
        out += L"$?";
        // The position of the $ counted from 1, so it is above zero even when the macro opens the
        // text.
        return static_cast<int>(i + 1);
      }
      std::wstring result;
      // Both a failed call (0) and an overflow inside a function (2) stop the expansion here: the
      // marker is appended and the rest of the input is dropped.
      if (macrovalue(fields, result) != 1) {
        out += result;
        return static_cast<int>(end);
      }
      // A result that does not fit is left out whole, not cut in the middle.
      if (out.size() + result.size() > kLimit) {
        out += kOverflow;
        return 0;
      }
      out += result;
      i = end;
      continue;
    }
    if (!put(ch))
      return 0;
    ++i;
  }
  return quoted ? -1 : 0;
}

// Splits one call into its fields, starting just after the $( and setting end to the index after
// the matching parenthesis. Only commas outside quotes and inner parentheses separate fields, so
// $(+,1,$(*,2,3)) gives +, 1 and $(*,2,3). Returns the number of fields, or -1 if the call is
// unclosed, too long or has too many fields.
int OdDbDieselEngineEx::macromode(const std::wstring& in, std::size_t pos, std::vector<std::wstring>& fields,
                                  std::size_t& end) const
{
  fields.clear();
  std::wstring field;
  std::size_t area = 0;
  int level = 0;
  bool quoted = false;
  for (std::size_t i = pos; i < in.size(); ++i) {
    const wchar_t ch = in[i];
    if (quoted) {
      if (ch == L'"') {
        if (i + 1 < in.size() && in[i + 1] == L'"') {
          field += L'"';
          ++i;
        } else {
          quoted = false;
        }
      } else {
        field += ch;
      }
    } else if (ch == L'"') {
      // Quotes protect commas and parentheses at this level and are then removed. The field is
      // expanded again later, so a $( that stood in quotes here still runs when a function reads
      // its argument.
      quoted = true;
      continue;
    } else if (ch == L'(') {
      ++level;
      field += ch;
    } else if (ch == L')') {
      if (level == 0) {
        fields.push_back(field);
        end = i + 1;
        return static_cast<int>(fields.size());
      }
      --level;
      field += ch;
    } else if (ch == L',' && level == 0) {
      fields.push_back(field);
      field.clear();
      // Leaves room for the last field, which is added at the closing parenthesis: a call holds at
      // most a name and nine arguments.
      if (fields.size() >= 10)
        return -1;
    } else {
      field += ch;
    }
    if (++area > kLimit)
      return -1;
  }
  return -1;
}

int OdDbDieselEngineEx::macrovalue(const std::vector<std::wstring>& fields, std::wstring& out)
{
  out.clear();
  std::wstring name;
  // The name is expanded like any other text, so a macro can compute which function to call.
  if (fields.empty() || diesel(fields[0], name) != 0) {
    out = L"$?";
    return 0;
  }
  name = upper(name);
  const Args args(fields.begin() + 1, fields.end());
  // call() answers 1 for success, 0 for bad arguments, -1 for an unknown name and 2 when it has
  // already put an overflow marker in the output. The first two failures become markers here that
  // show the name.
  const int result = call(name, args, out);
  if (result == -1) {
    out = L" $(" + name + L")?? ";
    return 0;
  }
  if (result == 0) {
    out = L" $(" + name + L",?\?) ";
    return 0;
  }
  return result;
}

bool OdDbDieselEngineEx::text(const std::wstring& arg, std::wstring& value)
{
  return diesel(arg, value) == 0;
}

// Infinities and NaN are no numbers a macro can compute with.
bool OdDbDieselEngineEx::real(const std::wstring& arg, double& value)
{
  std::wstring t;
  // Only the start of the text has to be a number, so 12abc reads as 12.
  return text(arg, t) && std::swscanf(t.c_str(), L"%lf", &value) == 1 && std::isfinite(value);
}

// A number outside the 32-bit range is refused rather than cut to some other value.
bool OdDbDieselEngineEx::integer(const std::wstring& arg, int& value)
{
  std::wstring t;
  if (!text(arg, t))
    return false;
  const wchar_t* begin = t.c_str();
  while (std::iswspace(*begin))
    ++begin;
  wchar_t* end = nullptr;
  errno = 0;
  // Base 0 accepts prefixes, so 0x10 is 16 and 010 is 8. Reading stops at the first character that
  // does not fit, so 3.7 gives 3, and text with no leading number is refused.
  const long long parsed = std::wcstoll(begin, &end, 0);
  if (end == begin || errno == ERANGE || parsed < INT32_MIN || parsed > INT32_MAX)
    return false;
  value = static_cast<int>(parsed);
  return true;
}

CVyDatabase* OdDbDieselEngineEx::GetVyDatabase()
{
  if (m_database)
    return m_database;
  // Without a document's database, a default drawing is created on first need and kept by this
  // engine, so later GETVAR calls in the same expansion read the same one.
  if (m_defaultDrawing.isNull()) {
    CVySystemServices* hub = GetVySystemServices();
    OdDbHostAppServices* services = hub ? hub->GetHostAppServices() : nullptr;
    if (!services)
      return nullptr;
    try {
      m_defaultDrawing = services->createDatabase(true, OdDb::kEnglish);
    } catch (const OdError&) {
      return nullptr;
    }
  }
  return dynamic_cast<CVyDatabase*>(m_defaultDrawing.get());
}

int OdDbDieselEngineEx::arithmetic(wchar_t op, const Args& args, std::wstring& out)
{
  // The starting value is also the result when there are no arguments: 1 for * and /, 0 for + and
  // -.
  double value = (op == L'*' || op == L'/') ? 1.0 : 0.0;
  for (std::size_t i = 0; i < args.size(); ++i) {
    double v = 0;
    if (!real(args[i], v))
      return 0;
    // The first operand replaces the starting value, so $(-,10,3,2) goes 10, 7, 5 and a lone
    // operand comes back unchanged.
    if (i == 0 && (op == L'-' || op == L'/'))
      value = v;
    else if (op == L'+')
      value += v;
    else if (op == L'-')
      value -= v;
    else if (op == L'*')
      value *= v;
    else
      value /= v;
  }
  out = mledreal(value);
  return 1;
}

int OdDbDieselEngineEx::compare(const std::wstring& op, const Args& args, std::wstring& out)
{
  double a = 0, b = 0;
  if (args.size() != 2 || !real(args[0], a) || !real(args[1], b))
    return 0;
  bool r = false;
  if (op == L"=")
    r = std::fabs(a - b) < 1e-10;
  else if (op == L"!=")
    r = !(std::fabs(a - b) < 1e-10);
  else if (op == L"<")
    r = a < b;
  else if (op == L">")
    r = a > b;
  else if (op == L"<=")
    r = a <= b;
  else
    r = a >= b;
  out = number(r ? 1 : 0);
  return 1;
}

int OdDbDieselEngineEx::bitwise(wchar_t op, const Args& args, std::wstring& out)
{
  int value = op == L'&' ? 1 : 0;
  for (std::size_t i = 0; i < args.size(); ++i) {
    int v = 0;
    if (!integer(args[i], v))
      return 0;
    if (op == L'&')
      value = i == 0 ? v : (value & v);
    else if (op == L'|')
      value |= v;
    else
      value ^= v;
  }
  out = number(value);
  return 1;
}

int OdDbDieselEngineEx::edtime(const Args& args, std::wstring& out)
{
  double date = 0;
  std::wstring picture;
  if (args.size() != 2 || !real(args[0], date) || !text(args[1], picture))
    return 0;
  // Julian day numbers beyond the time stamp's range name no date.
  if (date < 0.0 || date >= 2147483647.0)
    return 0;
  OdTimeStamp stamp;
  // A date of zero stands for the present moment, converted from universal to local time.
  if (std::fabs(date) < 1e-10) {
    stamp = universalNow();
    stamp.universalToLocal();
  } else {
    // A Julian date whose fraction is the time of day, read as local time.
    const double day = std::floor(date);
    // The whole part is the day and the fraction becomes milliseconds: 2451545.5 gives day 2451545
    // and 43200000, which is noon.
    stamp =
      OdTimeStamp(static_cast<OdInt32>(day), static_cast<OdInt32>(std::lround((date - day) * 86400000.0)));
  }
  static const wchar_t* const months[] = {L"January",   L"February", L"March",    L"April",
                                          L"May",       L"June",     L"July",     L"August",
                                          L"September", L"October",  L"November", L"December"};
  static const wchar_t* const days[] = {L"Sunday",   L"Monday", L"Tuesday", L"Wednesday",
                                        L"Thursday", L"Friday", L"Saturday"};
  const int month = stamp.month(), day = stamp.day(), year = stamp.year();
  int hour = stamp.hour();
  const int minute = stamp.minute(), second = stamp.second();
  const int weekday = stamp.dayOfWeek() % 7;
  // Must be taken before the hour is reduced to twelve-hour form below, which loses the half of
  // the day.
  const bool afternoon = hour >= 12;
  for (const wchar_t* form : {L"AM/PM", L"A/P", L"am/pm", L"a/p"})
    if (picture.find(form) != std::wstring::npos) {
      // Maps 0 to 12 and 13 to 1, while 12 stays 12. One marker anywhere in the picture switches
      // all its hour codes.
      hour %= 12;
      if (hour == 0)
        hour = 12;
      break;
    }
  const std::wstring monthName = months[(month + 11) % 12];
  out.clear();
  std::size_t i = 0;
  while (i < picture.size()) {
    if (out.size() >= kLimit + 1) {
      out += kOverflow;
      return 2;
    }
    auto marker = [&]() {
      std::wstring m(1, afternoon ? L'P' : L'A');
      if (std::iswlower(picture[i]))
        m[0] = static_cast<wchar_t>(std::towlower(m[0]));
      return m;
    };
    // Longer codes must be tested before their own beginnings, or MONTH would be taken as M
    // followed by literal text. MM is the minute; the month is MO or M. Letters of a code are
    // replaced wherever they occur, even inside words.
    if (startsNoCase(picture, i, L"MONTH")) {
      out += monthName;
      i += 5;
    } else if (startsNoCase(picture, i, L"MON")) {
      out += monthName.substr(0, 3);
      i += 3;
    } else if (startsNoCase(picture, i, L"DDDD")) {
      out += days[weekday];
      i += 4;
    } else if (startsNoCase(picture, i, L"DDD")) {
      out += std::wstring(days[weekday]).substr(0, 3);
      i += 3;
    } else if (startsNoCase(picture, i, L"AM/PM")) {
      // The second letter is copied from the picture, so it keeps the case written there: am/pm
      // gives am or pm.
      out += marker() + picture[i + 1];
      i += 5;
    } else if (startsNoCase(picture, i, L"A/P")) {
      out += marker();
      i += 3;
    } else if (startsNoCase(picture, i, L"YYYY")) {
      out += twoDigits(year);
      i += 4;
    } else if (startsNoCase(picture, i, L"DD")) {
      out += twoDigits(day);
      i += 2;
    } else if (startsNoCase(picture, i, L"HH")) {
      out += twoDigits(hour);
      i += 2;
    } else if (startsNoCase(picture, i, L"MM")) {
      out += twoDigits(minute);
      i += 2;
    } else if (startsNoCase(picture, i, L"MO")) {
      out += twoDigits(month);
      i += 2;
    } else if (startsNoCase(picture, i, L"SS")) {
      out += twoDigits(second);
      i += 2;
    } else if (startsNoCase(picture, i, L"YY")) {
      out += twoDigits(year % 100);
      i += 2;
    } else if (startsNoCase(picture, i, L"D")) {
      out += number(day);
      ++i;
    } else if (startsNoCase(picture, i, L"H")) {
      out += number(hour);
      ++i;
    } else if (startsNoCase(picture, i, L"M")) {
      out += number(month);
      ++i;
    } else {
      out += picture[i++];
    }
  }
  return 1;
}

int OdDbDieselEngineEx::getvar(const Args& args, std::wstring& out)
{
  std::wstring name;
  if (args.size() != 1 || !text(args[0], name))
    return 0;
  out.clear();
  CVyDatabase* database = GetVyDatabase();
  // With no database to ask, the answer is empty text and not an error.
  if (!database)
    return 1;
  const std::wstring trim = L" \"'";
  // Strips spaces and quotes around the name, so a quoted name finds the same variable.
  const std::size_t first = name.find_first_not_of(trim);
  name = first == std::wstring::npos ? std::wstring()
                                     : name.substr(first, name.find_last_not_of(trim) - first + 1);
  name = upper(name);
  OdRxDictionaryPtr dictionary = odDbSysVarDictionary();
  OdSysVarInfo* info =
    dictionary.get() ? dynamic_cast<OdSysVarInfo*>(dictionary->getAt(OdString(name)).get()) : nullptr;
  if (!info || !info->m_getFn)
    return 0;
  OdResBufPtr value;
  try {
    // Reading a variable can throw. Catching it here turns the failure into an error marker for
    // this macro.
    value = info->m_getFn(database);
    if (info->m_mapTypeFn && value.get())
      info->m_mapTypeFn(database, value.get(), 0);
  } catch (const OdError&) {
    return 0;
  }
  // A variable that holds a table's entry (CLAYER, TEXTSTYLE, ...) answers the entry's name, as
  // SETVAR and LISP show it.
  if (value.get() && value->restype() == OdResBuf::kRtEntName) {
    out = oddbEntryName(value->getObjectId(nullptr)).c_str();
    return 1;
  }
  CVyString textValue;
  CVyUtils::ConvertToString(textValue, value.get(), database->GetUnitsFormatter(), 0);
  out = textValue.str();
  return 1;
}

// Finds the function by its name, which must already be in upper case, as macrovalue() makes it.
// The output is cleared first, so a branch that returns 1 without writing gives empty text.
int OdDbDieselEngineEx::call(const std::wstring& name, const Args& args, std::wstring& out)
{
  out.clear();
  if (name == L"+" || name == L"-" || name == L"*" || name == L"/")
    return arithmetic(name[0], args, out);
  if (name == L"=" || name == L"<" || name == L">" || name == L"!=" || name == L"<=" || name == L">=")
    return compare(name, args, out);
  if (name == L"AND")
    return bitwise(L'&', args, out);
  if (name == L"OR")
    return bitwise(L'|', args, out);
  if (name == L"XOR")
    return bitwise(L'^', args, out);
  if (name == L"EQ") {
    std::wstring a, b;
    if (args.size() != 2 || !text(args[0], a) || !text(args[1], b))
      return 0;
    out = number(a == b ? 1 : 0);
    return 1;
  }
  if (name == L"EVAL") {
    std::wstring once;
    // The limit ends endless re-evaluation, for example when a variable read by GETVAR holds a
    // macro that evaluates the same variable again.
    if (args.size() != 1 || !text(args[0], once) || depth >= 32)
      return 0;
    ++depth;
    const int r = diesel(once, out);
    --depth;
    return r == 0 ? 1 : 0;
  }
  if (name == L"FIX") {
    double v = 0;
    // The range is tested after dropping the fraction, because converting an out-of-range double
    // to int is undefined.
    if (args.size() != 1 || !real(args[0], v) || std::trunc(v) < INT32_MIN || std::trunc(v) > INT32_MAX)
      return 0;
    out = number(static_cast<int>(v));
    return 1;
  }
  if (name == L"IF") {
    int condition = 0;
    if ((args.size() != 2 && args.size() != 3) || !integer(args[0], condition))
      return 0;
    // Only the chosen branch is expanded, so an error in the other one has no effect. A false
    // condition without a third argument gives empty text.
    if (condition)
      return text(args[1], out) ? 1 : 0;
    return args.size() == 3 ? (text(args[2], out) ? 1 : 0) : 1;
  }
  if (name == L"INDEX") {
    int index = 0;
    std::wstring list;
    if (args.size() != 2 || !integer(args[0], index) || index < 0 || !text(args[1], list))
      return 0;
    std::size_t start = 0;
    // Counts items from 0: for index 1 in a,b,c the start moves to 2 and the next comma is at 3,
    // which gives b. Past the last item the answer is empty text.
    for (int k = 0; k < index; ++k) {
      start = list.find(L',', start);
      if (start == std::wstring::npos)
        return 1;
      ++start;
    }
    // For the last item find returns npos, and the resulting huge length is cut by substr to the
    // end of the text.
    out = list.substr(start, list.find(L',', start) - start);
    return 1;
  }
  if (name == L"NTH") {
    int index = 0;
    // Also counts from 0, but the items are separate arguments, and an index past the last one is
    // an error, unlike in INDEX.
    if (args.size() < 2 || !integer(args[0], index) || index < 0 ||
        index >= static_cast<int>(args.size()) - 1)
      return 0;
    return text(args[static_cast<std::size_t>(index) + 1], out) ? 1 : 0;
  }
  if (name == L"STRFILL") {
    std::wstring piece;
    int count = 0;
    if (args.size() != 2 || !text(args[0], piece) || !integer(args[1], count))
      return 0;
    // Nothing repeated is nothing, however often: no loop over a huge count.
    if (piece.empty())
      return 1;
    for (int k = 0; k < count; ++k) {
      out += piece;
      // At the limit the text built so far is replaced by the marker, not kept in front of it.
      if (out.size() >= kLimit) {
        out = kOverflow;
        return 2;
      }
    }
    return 1;
  }
  if (name == L"STRLEN") {
    std::wstring t;
    if (args.size() != 1 || !text(args[0], t))
      return 0;
    out = number(static_cast<int>(t.size()));
    return 1;
  }
  if (name == L"SUBSTR") {
    std::wstring t;
    int start = 0, length = 0;
    if ((args.size() != 2 && args.size() != 3) || !text(args[0], t) || !integer(args[1], start) ||
        (args.size() == 3 && !integer(args[2], length)))
      return 0;
    // Positions start at 1, so $(substr,abcdef,2,3) gives bcd. A start outside the text, or a
    // length below 1, yields empty text and no error.
    if (start < 1 || start > static_cast<int>(t.size()) || (args.size() == 3 && length <= 0))
      return 1;
    out = args.size() == 3 ? t.substr(static_cast<std::size_t>(start) - 1, static_cast<std::size_t>(length))
                           : t.substr(static_cast<std::size_t>(start) - 1);
    return 1;
  }
  if (name == L"UPPER") {
    if (args.size() != 1 || !text(args[0], out))
      return 0;
    out = upper(out);
    return 1;
  }
  if (name == L"EDTIME")
    return edtime(args, out);
  if (name == L"GETENV") {
    std::wstring key;
    if (args.size() != 1 || !text(args[0], key))
      return 0;
    out = CVyUtilsBase::getenvW(CVyString(key)).str();
    if (out.size() >= kLimit) {
      out = kOverflow;
      return 2;
    }
    return 1;
  }
  if (name == L"TIME") {
    if (!args.empty())
      return 0;
    out = std::to_wstring(static_cast<long>(universalNow().packedValue()));
    return 1;
  }
  if (name == L"GETVAR")
    return getvar(args, out);
  if (name == L"RTOS" || name == L"ANGTOS") {
    double values[3] = {0, 2, 2};
    if (args.empty() || args.size() > 3)
      return 0;
    // The arguments are still checked, so one that is not a finite number makes the macro fail.
    for (std::size_t k = 0; k < args.size(); ++k)
      if (!real(args[k], values[k]))
        return 0;
    // Formatting goes through the developer API of the active document, which this program
    // does not have: the text stays empty, as without an active document.
    return 1;
  }
  return -1;
}

// ---- The front end ----

CVyDIESELParser::CVyDIESELParser(CVyDocument* document, bool quiet)
  : CVyExpressionParser(document, OdResBufPtr()), m_quiet(quiet)
{}

CVyDIESELParser::~CVyDIESELParser() = default;

void CVyDIESELParser::ProcessToken(const OdResBufPtr& token, OdResBufPtr& result) { result = token; }

CVyString CVyDIESELParser::ParseString(const CVyString& text, const OdResBufPtr&)
{
  CVyDocument* document = GetVyDocument();
  CVySystemServices* hub = GetVySystemServices();
  bool trace = false;
  // Tracing needs a hub, a document and a parser that is not quiet, as well as the bit tested
  // below.
  if (hub && document && !m_quiet)
    if (auto* services = dynamic_cast<CVyHostAppServices*>(hub->GetHostAppServices()))
      trace = (services->getMENUECHO() & 8) != 0;
  if (trace) {
    hub->WriteLine(CVyString(L"$M= input:"), document, false);
    hub->WriteLine(text, document, false);
  }
  OdDbDieselEngineEx engine(document ? document->GetVyDatabase() : nullptr);
  std::wstring out;
  // The return code is dropped, since a failed macro leaves its marker in the text and the caller
  // gets whatever was expanded up to that point.
  engine.diesel(text.str(), out);
  const CVyString result(out);
  if (trace)
    hub->WriteLine(CVyString(L"$M= output:") + result, document, false);
  return result;
}
