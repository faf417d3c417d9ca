/*
 * Implements a string over std::wstring in which narrow text is UTF-8 and a null pointer mostly
 * counts as empty text. Editing methods change the string in place and mostly return it for
 * chaining, while left, right and mid return new strings. Positions are ints that count wide
 * characters, and a failed search gives -1. Formatting has its own parser: it reads each
 * conversion, fetches the argument with the matching type, sends numbers through snprintf and pads
 * text itself.
 */
#include "OdString.h"

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <cwctype>

#include "CLocale.h"
#include "OdError.h"
#include "Utf.h"

const OdString OdString::kEmpty;

OdString::OdString(const OdChar* text) : m_text(text ? text : L"") {}
// The text needs no terminator, as exactly length characters are copied, zeros included. A length
// of 0 or less gives an empty string.
OdString::OdString(const OdChar* text, int length)
  : m_text(text && length > 0 ? std::wstring(text, static_cast<std::size_t>(length)) : std::wstring())
{}
OdString::OdString(const char* utf8) : m_text(utf8 ? od::utf8ToWide(utf8, std::strlen(utf8)) : std::wstring())
{}
// The code page is ignored on purpose: narrow text is UTF-8 everywhere.
OdString::OdString(const char* utf8, int) : OdString(utf8) {}
OdString::OdString(const std::string& utf8) : m_text(od::utf8ToWide(utf8.data(), utf8.size())) {}
OdString::OdString(const std::string& utf8, int) : OdString(utf8) {}

// Here the int is a byte count, unlike the one the narrow constructors accept and ignore.
OdString OdString::fromUtf8(const char* utf8, int length)
{
  if (!utf8 || length <= 0)
    return OdString();
  return OdString(od::utf8ToWide(utf8, static_cast<std::size_t>(length)));
}

// The terminator's position is out of range too: a string of length 3 accepts 0 to 2.
OdChar OdString::getAt(int index) const
{
  if (index < 0 || index >= getLength())
    throw OdError(eInvalidIndex);
  return m_text[static_cast<std::size_t>(index)];
}

void OdString::setAt(int index, OdChar ch)
{
  if (index < 0 || index >= getLength())
    throw OdError(eInvalidIndex);
  m_text[static_cast<std::size_t>(index)] = ch;
}

// Compares by character value, not by language rules, and stops at the first zero character. The
// result is brought down to -1, 0 or 1.
int OdString::compare(const OdChar* other) const
{
  int r = std::wcscmp(m_text.c_str(), other ? other : L"");
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

// Both sides are lowered one character at a time. The difference is tested before the end, so
// neither pointer runs past its terminator: "ab" against "abc" meets 0 against 'c' and gives -1.
int OdString::iCompare(const OdChar* other) const
{
  const OdChar* a = m_text.c_str();
  const OdChar* b = other ? other : L"";
  for (;; ++a, ++b) {
    wint_t ca = std::towlower(static_cast<wint_t>(*a));
    wint_t cb = std::towlower(static_cast<wint_t>(*b));
    if (ca != cb)
      return ca < cb ? -1 : 1;
    if (!*a)
      return 0;
  }
}

// Maps one character to one character, so the length never changes, even for a letter whose
// capital form would take two.
OdString& OdString::makeUpper()
{
  for (auto& c : m_text)
    c = static_cast<OdChar>(std::towupper(static_cast<wint_t>(c)));
  return *this;
}

OdString& OdString::makeLower()
{
  for (auto& c : m_text)
    c = static_cast<OdChar>(std::towlower(static_cast<wint_t>(c)));
  return *this;
}

OdString& OdString::trimLeft()
{
  std::size_t i = 0;
  while (i < m_text.size() && std::iswspace(static_cast<wint_t>(m_text[i])))
    ++i;
  m_text.erase(0, i);
  return *this;
}

OdString& OdString::trimRight()
{
  std::size_t n = m_text.size();
  while (n > 0 && std::iswspace(static_cast<wint_t>(m_text[n - 1])))
    --n;
  m_text.resize(n);
  return *this;
}

// The argument is a set of characters, not a prefix: trimming "abbaXab" with "ab" leaves "Xab". A
// null or empty set changes nothing.
OdString& OdString::trimLeft(const OdChar* chars)
{
  if (!chars || !*chars)
    return *this;
  std::size_t i = m_text.find_first_not_of(chars);
  // npos means that every character is in the set, so the whole string goes.
  m_text.erase(0, i == std::wstring::npos ? m_text.size() : i);
  return *this;
}

OdString& OdString::trimRight(const OdChar* chars)
{
  if (!chars || !*chars)
    return *this;
  std::size_t i = m_text.find_last_not_of(chars);
  // i is the last character to keep, hence the 1: "abc--" trimmed of '-' finds 2 and keeps 3
  // characters.
  m_text.resize(i == std::wstring::npos ? 0 : i + 1);
  return *this;
}

OdString& OdString::trimLeft(OdChar ch)
{
  const OdChar set[2] = {ch, 0};
  // A zero character would make an empty set, so the string is returned as it is.
  return ch ? trimLeft(set) : *this;
}

OdString& OdString::trimRight(OdChar ch)
{
  const OdChar set[2] = {ch, 0};
  return ch ? trimRight(set) : *this;
}

OdString OdString::left(int count) const
{
  // substr stops at the end by itself, so a count larger than the string returns all of it.
  return OdString(m_text.substr(0, count > 0 ? static_cast<std::size_t>(count) : 0));
}

OdString OdString::right(int count) const
{
  if (count <= 0)
    return OdString();
  // Without this the subtraction below would wrap for a count above the length. For "drawing" and
  // 3 it gives 4, and the result is "ing".
  if (count >= getLength())
    return *this;
  return OdString(m_text.substr(m_text.size() - static_cast<std::size_t>(count)));
}

OdString OdString::mid(int start) const { return mid(start, getLength()); }

// A negative start becomes 0 without shortening the count: start -2 with count 3 on "abcdef" gives
// "abc". A start at or past the end has to be caught here, because substr throws for one beyond
// the length.
OdString OdString::mid(int start, int count) const
{
  if (start < 0)
    start = 0;
  if (start >= getLength() || count <= 0)
    return OdString();
  return OdString(m_text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(count)));
}

int OdString::find(OdChar ch, int start) const
{
  if (start < 0)
    start = 0;
  auto i = m_text.find(ch, static_cast<std::size_t>(start));
  return i == std::wstring::npos ? -1 : static_cast<int>(i);
}

// Empty or null text is found at start itself, as long as start isn't past the end.
int OdString::find(const OdChar* text, int start) const
{
  if (start < 0)
    start = 0;
  auto i = m_text.find(text ? text : L"", static_cast<std::size_t>(start));
  return i == std::wstring::npos ? -1 : static_cast<int>(i);
}

int OdString::reverseFind(OdChar ch) const
{
  auto i = m_text.rfind(ch);
  return i == std::wstring::npos ? -1 : static_cast<int>(i);
}

int OdString::replace(const OdChar* from, const OdChar* to)
{
  // An empty search text would match at every position and the loop would never end.
  if (!from || !*from)
    return 0;
  // Copies are taken first, so either argument may point into this string.
  std::wstring f(from), t(to ? to : L"");
  int count = 0;
  // The search goes on after the inserted text, so a replacement that contains the search text
  // isn't replaced again: "a" to "aa" turns "aba" into "aabaa" with a count of 2.
  for (std::size_t pos = 0; (pos = m_text.find(f, pos)) != std::wstring::npos; pos += t.size(), ++count)
    m_text.replace(pos, f.size(), t);
  return count;
}

int OdString::replace(OdChar from, OdChar to)
{
  int count = 0;
  for (auto& c : m_text)
    if (c == from) {
      c = to;
      ++count;
    }
  return count;
}

// An index outside the string is moved to the nearer end instead of raising an error, and null
// text inserts nothing.
OdString& OdString::insert(int index, const OdChar* text)
{
  if (index < 0)
    index = 0;
  if (index > getLength())
    index = getLength();
  m_text.insert(static_cast<std::size_t>(index), text ? text : L"");
  return *this;
}

// A bad index or count leaves the string alone, and a count that reaches past the end removes only
// what is there.
OdString& OdString::deleteChars(int index, int count)
{
  if (index >= 0 && index < getLength() && count > 0)
    m_text.erase(static_cast<std::size_t>(index), static_cast<std::size_t>(count));
  return *this;
}

OdString& OdString::format(const OdChar* fmt, ...)
{
  va_list args;
  va_start(args, fmt);
  formatV(fmt, args);
  va_end(args);
  return *this;
}

namespace
{
// A va_list that can be handed to helpers and consumed in steps.
struct ArgList
{
  va_list ap;
};

enum class Length
{
  None,
  hh,
  h,
  l,
  ll,
  L,
  j,
  z,
  t
};

// Text conversions are done here, not by vswprintf: glibc reads %s as narrow text in the current
// locale and fails on anything outside it, which would lose the whole result.
void appendPadded(std::wstring& out, const std::wstring& text, bool leftAlign, int width)
{
  // The width is a minimum: "abc" in width 5 gets 2 spaces, and longer text is never cut.
  std::size_t pad = width > 0 && static_cast<std::size_t>(width) > text.size() ? width - text.size() : 0;
  if (!leftAlign)
    out.append(pad, L' ');
  out += text;
  if (leftAlign)
    out.append(pad, L' ');
}

// Numbers go through the narrow printf, whose output is plain ASCII.
template <class T>
void appendNumber(std::wstring& out, const std::string& pattern, int width, int precision, T value)
{
  // Enough for nearly all numbers. snprintf returns the full length even when it had to cut, so
  // "%200d" reports 200 and is printed again into a buffer of 201, the extra one for the
  // terminator.
  char small[128];
  int n;
  // The pattern must contain ".*" exactly when precision is 0 or more, or snprintf would take the
  // value for the precision; formatV builds it by the same test.
  if (precision >= 0)
    n = std::snprintf(small, sizeof small, pattern.c_str(), width, precision, value);
  else
    n = std::snprintf(small, sizeof small, pattern.c_str(), width, value);
  if (n < 0)
    return;
  std::string big;
  const char* text = small;
  if (static_cast<std::size_t>(n) >= sizeof small) {
    big.resize(static_cast<std::size_t>(n) + 1);
    if (precision >= 0)
      std::snprintf(&big[0], big.size(), pattern.c_str(), width, precision, value);
    else
      std::snprintf(&big[0], big.size(), pattern.c_str(), width, value);
    text = big.c_str();
  }
  for (int i = 0; i < n; ++i)
    out += static_cast<wchar_t>(static_cast<unsigned char>(text[i]));
}
} // namespace

// Walks the format once and collects the result in a separate string, so arguments may point into
// this string's own text. Each conversion must fetch exactly the type the caller passed, or the
// arguments after it would be misread.
OdString& OdString::formatV(const OdChar* fmt, va_list args)
{
  od::CLocaleScope cLocale;
  std::wstring out;
  ArgList a;
  // Working on a copy leaves the caller's list where it was; it is released by the va_end below.
  va_copy(a.ap, args);
  for (const OdChar* p = fmt ? fmt : L""; *p; ++p) {
    if (*p != L'%') {
      out += *p;
      continue;
    }
    const OdChar* start = p++;
    if (*p == L'%') {
      out += L'%';
      continue;
    }
    std::string flags;
    // The test of *p is needed because wcschr also finds the terminating zero.
    while (*p && std::wcschr(L"-+ #0'", *p))
      flags += static_cast<char>(*p++);
    int width = 0;
    if (*p == L'*') {
      width = va_arg(a.ap, int);
      // As in C, a negative width argument means left alignment with the absolute width.
      if (width < 0) {
        flags += '-';
        width = -width;
      }
      ++p;
    } else {
      while (*p >= L'0' && *p <= L'9')
        width = width * 10 + (*p++ - L'0');
    }
    // -1 stands for no precision. A point without digits means 0, and a negative value from an
    // argument counts as none, since later tests ask for 0 or more.
    int precision = -1;
    if (*p == L'.') {
      ++p;
      precision = 0;
      if (*p == L'*') {
        precision = va_arg(a.ap, int);
        ++p;
      } else {
        while (*p >= L'0' && *p <= L'9')
          precision = precision * 10 + (*p++ - L'0');
      }
    }
    Length len = Length::None;
    // The double letters are tested before the single ones, otherwise "hh" would be read as "h"
    // followed by a conversion 'h'.
    if (p[0] == L'h' && p[1] == L'h') {
      len = Length::hh;
      p += 2;
    } else if (*p == L'h') {
      len = Length::h;
      ++p;
    } else if (p[0] == L'l' && p[1] == L'l') {
      len = Length::ll;
      p += 2;
    } else if (*p == L'l') {
      len = Length::l;
      ++p;
    } else if (*p == L'L' || *p == L'q') {
      len = Length::L;
      ++p;
    } else if (*p == L'j') {
      len = Length::j;
      ++p;
    } else if (*p == L'z') {
      len = Length::z;
      ++p;
    } else if (*p == L't') {
      len = Length::t;
      ++p;
    } else if (p[0] == L'I' && p[1] == L'6' && p[2] == L'4') {
      len = Length::ll;
      p += 3;
    }

    const OdChar conv = *p;
    // The format ended inside a conversion, so the fragment is kept as text: "50%" stays "50%".
    // The loop has to stop here, as its increment would step over the terminator.
    if (!conv) {
      out.append(start, p);
      break;
    }
    const bool leftAlign = flags.find('-') != std::string::npos;
    // The width always goes in as an argument, 0 when none was given. "%-8.3f" becomes "%-*.*f"
    // with 8 and 3.
    std::string pattern = "%" + flags + "*";
    if (precision >= 0)
      pattern += ".*";

    switch (conv) {
    case L'd':
    case L'i': {
      // Every signed size is widened to long long, so one "lld" pattern serves them all.
      long long v;
      switch (len) {
      case Length::hh:
        // A char or short arrives promoted to int, so it is fetched as int and then cut back: 300
        // with "%hhd" prints 44.
        v = static_cast<signed char>(va_arg(a.ap, int));
        break;
      case Length::h:
        v = static_cast<short>(va_arg(a.ap, int));
        break;
      case Length::l:
        v = va_arg(a.ap, long);
        break;
      case Length::ll:
      case Length::L:
        v = va_arg(a.ap, long long);
        break;
      case Length::j:
        v = va_arg(a.ap, intmax_t);
        break;
      case Length::z:
      case Length::t:
        v = va_arg(a.ap, std::ptrdiff_t);
        break;
      default:
        v = va_arg(a.ap, int);
        break;
      }
      appendNumber(out, pattern + "lld", width, precision, v);
      break;
    }
    case L'u':
    case L'o':
    case L'x':
    case L'X': {
      unsigned long long v;
      switch (len) {
      case Length::hh:
        // The cast drops the upper bits before widening, so -1 with "%hhx" prints ff.
        v = static_cast<unsigned char>(va_arg(a.ap, unsigned));
        break;
      case Length::h:
        v = static_cast<unsigned short>(va_arg(a.ap, unsigned));
        break;
      case Length::l:
        v = va_arg(a.ap, unsigned long);
        break;
      case Length::ll:
      case Length::L:
        v = va_arg(a.ap, unsigned long long);
        break;
      case Length::j:
        v = va_arg(a.ap, uintmax_t);
        break;
      case Length::z:
      case Length::t:
        v = va_arg(a.ap, std::size_t);
        break;
      default:
        v = va_arg(a.ap, unsigned);
        break;
      }
      appendNumber(out, pattern + "ll" + static_cast<char>(conv), width, precision, v);
      break;
    }
    case L'e':
    case L'E':
    case L'f':
    case L'F':
    case L'g':
    case L'G':
    case L'a':
    case L'A':
      // A long double is passed differently from a double, so the fetch has to follow the length
      // prefix. A float argument arrives as a double and needs no case of its own.
      if (len == Length::L)
        appendNumber(out, pattern + "L" + static_cast<char>(conv), width, precision,
                     va_arg(a.ap, long double));
      else
        appendNumber(out, pattern + static_cast<char>(conv), width, precision, va_arg(a.ap, double));
      break;
    case L'p':
      // Only the width is used here; flags and precision are dropped, and -1 selects the call
      // without a precision.
      appendNumber(out, "%*p", width, -1, va_arg(a.ap, void*));
      break;
    case L'c':
    case L'C': {
      std::wstring ch;
      // With the h prefix the argument is one narrow byte converted as UTF-8; in every other case
      // it is a wide character.
      if (len == Length::h)
        ch = od::utf8ToWide(std::string(1, static_cast<char>(va_arg(a.ap, int))));
      else
        ch.assign(1, static_cast<wchar_t>(va_arg(a.ap, wint_t)));
      appendPadded(out, ch, leftAlign, width);
      break;
    }
    case L's':
    case L'S': {
      std::wstring text;
      // Plain %s means wide text here, and %hs means UTF-8. Both need terminated text even with a
      // precision, because the whole length is taken first.
      if (len == Length::h) {
        const char* s = va_arg(a.ap, const char*);
        std::size_t n = s ? std::strlen(s) : 0;
        // For narrow text the precision counts bytes before conversion, while the wide branch
        // counts characters.
        if (s && precision >= 0 && static_cast<std::size_t>(precision) < n)
          n = static_cast<std::size_t>(precision);
        text = s ? od::utf8ToWide(s, n) : std::wstring(L"(null)");
      } else {
        const wchar_t* s = va_arg(a.ap, const wchar_t*);
        text = s ? s : L"(null)";
        if (s && precision >= 0 && static_cast<std::size_t>(precision) < text.size())
          text.resize(static_cast<std::size_t>(precision));
      }
      appendPadded(out, text, leftAlign, width);
      break;
    }
    case L'n':
      // Writing through a caller pointer from a format text is a classic exploit; consume and ignore.
      (void)va_arg(a.ap, void*);
      break;
    default:
      // Unknown conversions are kept as written and consume nothing.
      out.append(start, p + 1);
      break;
    }
  }
  va_end(a.ap);
  // The old text is replaced only now, after the last argument has been read.
  m_text = std::move(out);
  return *this;
}

std::string OdString::toUtf8() const { return od::wideToUtf8(m_text); }

OdString& OdString::operator=(const OdChar* text)
{
  m_text = text ? text : L"";
  return *this;
}

OdString& OdString::operator=(const char* utf8)
{
  *this = OdString(utf8);
  return *this;
}
