/*
 * A wide string class with the search, trim, split, encode and format operations that the rest of
 * the code builds on, holding its text in a std::wstring. Narrow text is taken and given as UTF-8.
 * Positions and counts are int, and most out-of-range arguments yield an empty result or -1 rather
 * than an exception. Unicode case work is handed to Qt, with a short path for ASCII in
 * comparisons.
 */
#include "cvystring.h"

#include <cwchar>
#include <cwctype>

#include <QChar>

namespace
{
// ASCII folds to its lower case without asking Qt: command names and keywords are ASCII.
wchar_t folded(wchar_t ch)
{
  if (ch < 0x80)
    return ch >= L'A' && ch <= L'Z' ? static_cast<wchar_t>(ch + (L'a' - L'A')) : ch;
  return static_cast<wchar_t>(QChar::toCaseFolded(static_cast<uint>(ch)));
}

bool isOneOf(wchar_t ch, const wchar_t* chars)
{
  // wcschr also finds the terminating null, so without the last test a null character inside the
  // text would count as one of chars.
  return chars && std::wcschr(chars, ch) != nullptr && ch != L'\0';
}

bool isBlank(wchar_t ch) { return std::iswspace(static_cast<wint_t>(ch)) != 0; }
} // namespace

CVyString::CVyString(const wchar_t* text) : m_text(text ? text : L"") {}

// The caller vouches for length readable characters. Nulls among them are kept, unlike in the
// constructor that looks for the terminator.
CVyString::CVyString(const wchar_t* text, int length)
{
  if (text && length > 0)
    m_text.assign(text, static_cast<size_t>(length));
}

CVyString::CVyString(wchar_t ch, int count)
{
  if (count > 0)
    m_text.assign(static_cast<size_t>(count), ch);
}

CVyString::CVyString(const char* utf8)
{
  if (!utf8)
    return;
  // ASCII (class names, most literals) is its own code points: no round trip through QString.
  const char* end = utf8;
  while (*end && static_cast<unsigned char>(*end) < 0x80)
    ++end;
  // Reaching the terminator proves that the whole text is ASCII, so bytes can be widened one by
  // one.
  if (!*end)
    m_text.assign(utf8, end);
  else
    m_text = QString::fromUtf8(utf8).toStdWString();
}

CVyString CVyString::from_ansi_str(const char* utf8) { return CVyString(utf8); }

CVyString CVyString::from_ansi_str(const std::string& utf8)
{
  // The size is passed along, so embedded nulls survive; the const char* form stops at the first
  // one.
  return CVyString(QString::fromUtf8(utf8.data(), static_cast<int>(utf8.size())).toStdWString());
}

std::string CVyString::ansi_str() const { return toQString().toUtf8().toStdString(); }

wchar_t CVyString::getAt(int index) const
{
  if (index < 0 || index >= length())
    return L'\0';
  return m_text[static_cast<size_t>(index)];
}

// Orders by character value and reduces the result to -1, 0 or 1, so callers can compare against
// those exact values.
int CVyString::compare(const CVyString& other) const
{
  const int r = m_text.compare(other.m_text);
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

int CVyString::compare(const wchar_t* other) const
{
  // Without a copy of the other text: a null one is empty.
  const int r = m_text.compare(other ? other : L"");
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

int CVyString::compareNoCase(const CVyString& other) const { return compareNoCase(m_text, other.m_text); }

// Compares folded characters, then lengths: "abc" against "ABD" gives -1, and "Line" comes before
// "LINETYPE" because it is shorter. Nothing is allocated, as folding is done one character at a
// time.
int CVyString::compareNoCase(std::wstring_view first, std::wstring_view second)
{
  const size_t n = std::min(first.size(), second.size());
  for (size_t i = 0; i < n; ++i) {
    if (first[i] == second[i])
      continue;
    const wchar_t a = folded(first[i]);
    const wchar_t b = folded(second[i]);
    if (a != b)
      return a < b ? -1 : 1;
  }
  if (first.size() == second.size())
    return 0;
  return first.size() < second.size() ? -1 : 1;
}

int CVyString::find(const CVyString& text, int start) const
{
  // A start equal to the length is allowed, since an empty text can be found at the very end. The
  // single-character search refuses it, as no character stands there.
  if (start < 0 || start > length())
    return -1;
  const size_t pos = m_text.find(text.m_text, static_cast<size_t>(start));
  return pos == std::wstring::npos ? -1 : static_cast<int>(pos);
}

int CVyString::find(wchar_t ch, int start) const
{
  if (start < 0 || start >= length())
    return -1;
  const size_t pos = m_text.find(ch, static_cast<size_t>(start));
  return pos == std::wstring::npos ? -1 : static_cast<int>(pos);
}

int CVyString::reverseFind(wchar_t ch) const
{
  const size_t pos = m_text.rfind(ch);
  return pos == std::wstring::npos ? -1 : static_cast<int>(pos);
}

CVyString CVyString::left(int count) const
{
  if (count <= 0)
    return CVyString();
  // substr stops at the end of the text, so a count beyond the length gives the whole string.
  return CVyString(m_text.substr(0, static_cast<size_t>(count)));
}

CVyString CVyString::right(int count) const
{
  if (count <= 0)
    return CVyString();
  // Without this, a count above the size would make the unsigned subtraction below wrap, and
  // substr would throw.
  if (count >= length())
    return *this;
  return CVyString(m_text.substr(m_text.size() - static_cast<size_t>(count)));
}

CVyString CVyString::mid(int start) const { return mid(start, length()); }

CVyString CVyString::mid(int start, int count) const
{
  // A negative start is moved to 0 and count stays as given: mid(-2, 3) of "abcdef" is "abc".
  if (start < 0)
    start = 0;
  if (start >= length() || count <= 0)
    return CVyString();
  return CVyString(m_text.substr(static_cast<size_t>(start), static_cast<size_t>(count)));
}

CVyString& CVyString::makeUpper()
{
  // Upper-casing may change the length, as "ß" becomes "SS", so the text is replaced as a whole.
  m_text = toQString().toUpper().toStdWString();
  return *this;
}

CVyString& CVyString::makeLower()
{
  m_text = toQString().toLower().toStdWString();
  return *this;
}

int CVyString::replace(const CVyString& from, const CVyString& to)
{
  // An empty search text matches at every position, so the loop below would not end.
  if (from.isEmpty())
    return 0;
  int count = 0;
  size_t pos = 0;
  while ((pos = m_text.find(from.m_text, pos)) != std::wstring::npos) {
    m_text.replace(pos, from.m_text.size(), to.m_text);
    // Skips the inserted text so it is not searched again: replacing "a" by "aa" in "aaa" gives
    // six letters and a count of 3.
    pos += to.m_text.size();
    ++count;
  }
  return count;
}

CVyString& CVyString::trimLeft()
{
  size_t i = 0;
  while (i < m_text.size() && isBlank(m_text[i]))
    ++i;
  m_text.erase(0, i);
  return *this;
}

CVyString& CVyString::trimRight()
{
  size_t n = m_text.size();
  while (n > 0 && isBlank(m_text[n - 1]))
    --n;
  m_text.resize(n);
  return *this;
}

CVyString& CVyString::trimLeft(const wchar_t* chars)
{
  size_t i = 0;
  while (i < m_text.size() && isOneOf(m_text[i], chars))
    ++i;
  m_text.erase(0, i);
  return *this;
}

CVyString& CVyString::trimRight(const wchar_t* chars)
{
  size_t n = m_text.size();
  while (n > 0 && isOneOf(m_text[n - 1], chars))
    --n;
  m_text.resize(n);
  return *this;
}

// Keeps empty items: "a,,b," split at "," gives "a", "", "b" and "". The result has at least one
// item, even for an empty text or separator.
std::vector<CVyString> CVyString::SplitW(const CVyString& separator) const
{
  std::vector<CVyString> items;
  if (separator.isEmpty()) {
    items.push_back(*this);
    return items;
  }
  size_t start = 0;
  for (;;) {
    const size_t pos = m_text.find(separator.m_text, start);
    if (pos == std::wstring::npos) {
      items.emplace_back(m_text.substr(start));
      break;
    }
    items.emplace_back(m_text.substr(start, pos - start));
    start = pos + separator.m_text.size();
  }
  return items;
}

CVyString CVyString::EncodeHTML() const
{
  std::wstring out;
  out.reserve(m_text.size());
  for (wchar_t ch : m_text) {
    switch (ch) {
    case L'&':
      out += L"&amp;";
      break;
    case L'<':
      out += L"&lt;";
      break;
    case L'>':
      out += L"&gt;";
      break;
    case L'"':
      out += L"&quot;";
      break;
    case L'\'':
      out += L"&#39;";
      break;
    case L'\n':
      out += L"<br>";
      break;
    // Carriage returns are dropped, so a CR LF pair gives one <br> and not two.
    case L'\r':
      break;
    default:
      out += ch;
      break;
    }
  }
  return CVyString(std::move(out));
}

CVyString CVyString::EncodePrompt() const
{
  CVyString text = EncodeHTML();
  if (!text.isEmpty() && text.m_text.front() != L'\n')
    text.m_text.insert(text.m_text.begin(), L'\n');
  return text;
}

CVyString& CVyString::format(const wchar_t* fmt, ...)
{
  va_list args;
  va_start(args, fmt);
  vformat(fmt, args);
  va_end(args);
  return *this;
}

CVyString CVyString::formatted(const wchar_t* fmt, ...)
{
  CVyString result;
  va_list args;
  va_start(args, fmt);
  result.vformat(fmt, args);
  va_end(args);
  return result;
}

// Replaces the text with the formatted result; a null format or a failed one leaves it empty. The
// old text is cleared first, so the arguments must not point into this string.
CVyString& CVyString::vformat(const wchar_t* fmt, va_list args)
{
  m_text.clear();
  if (!fmt)
    return *this;
  // vswprintf answers -1 both for a too small buffer and for a real encoding error, so the buffer
  // grows up to a bound rather than forever.
  constexpr size_t kLimit = size_t(64) * 1024 * 1024;
  std::wstring buffer(256, L'\0');
  for (;;) {
    // vswprintf uses up the list it is given, so each attempt needs a fresh copy of args.
    va_list copy;
    va_copy(copy, args);
    const int written = std::vswprintf(&buffer[0], buffer.size(), fmt, copy);
    va_end(copy);
    if (written >= 0 && static_cast<size_t>(written) < buffer.size()) {
      buffer.resize(static_cast<size_t>(written));
      m_text = std::move(buffer);
      return *this;
    }
    if (buffer.size() >= kLimit)
      return *this;
    // The buffer grows fourfold from 256 and reaches the limit exactly on the tenth attempt, which
    // is the last.
    buffer.assign(buffer.size() * 4, L'\0');
  }
}
