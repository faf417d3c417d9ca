#include "OdString.h"

#include <cstdarg>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <vector>

#include "OdError.h"

const OdString OdString::kEmpty;

namespace
{
std::wstring fromUtf8(const char* s, std::size_t n)
{
  std::wstring out;
  out.reserve(n);
  std::size_t i = 0;
  while (i < n) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    char32_t cp = 0;
    int extra = 0;
    if (c < 0x80) { cp = c; }
    else if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; extra = 1; }
    else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; extra = 2; }
    else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; extra = 3; }
    else { out += L'\xFFFD'; ++i; continue; }
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      if (i + k >= n) { ok = false; break; }
      unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) { ok = false; break; }
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (!ok) { out += L'\xFFFD'; ++i; continue; }
    out += static_cast<wchar_t>(cp);
    i += extra + 1;
  }
  return out;
}

void appendUtf8(std::string& out, char32_t cp)
{
  if (cp < 0x80) out += static_cast<char>(cp);
  else if (cp < 0x800) { out += static_cast<char>(0xC0 | (cp >> 6)); out += static_cast<char>(0x80 | (cp & 0x3F)); }
  else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}
} // namespace

OdString::OdString(const OdChar* text) : m_text(text ? text : L"") {}
OdString::OdString(const OdChar* text, int length) : m_text(text ? std::wstring(text, length > 0 ? length : 0) : std::wstring()) {}
OdString::OdString(const char* utf8) : m_text(utf8 ? fromUtf8(utf8, std::strlen(utf8)) : std::wstring()) {}
OdString::OdString(const char* utf8, int) : OdString(utf8) {}
OdString::OdString(const std::string& utf8) : m_text(fromUtf8(utf8.data(), utf8.size())) {}

OdChar OdString::getAt(int index) const
{
  if (index < 0 || index >= getLength())
    throw OdError(eInvalidIndex);
  return m_text[index];
}

void OdString::setAt(int index, OdChar ch)
{
  if (index < 0 || index >= getLength())
    throw OdError(eInvalidIndex);
  m_text[index] = ch;
}

int OdString::compare(const OdChar* other) const
{
  int r = std::wcscmp(m_text.c_str(), other ? other : L"");
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

int OdString::iCompare(const OdChar* other) const
{
  const OdChar* a = m_text.c_str();
  const OdChar* b = other ? other : L"";
  for (;; ++a, ++b) {
    wint_t ca = std::towlower(*a), cb = std::towlower(*b);
    if (ca != cb) return ca < cb ? -1 : 1;
    if (!*a) return 0;
  }
}

OdString& OdString::makeUpper()
{
  for (auto& c : m_text) c = static_cast<OdChar>(std::towupper(c));
  return *this;
}

OdString& OdString::makeLower()
{
  for (auto& c : m_text) c = static_cast<OdChar>(std::towlower(c));
  return *this;
}

OdString& OdString::trimLeft()
{
  std::size_t i = 0;
  while (i < m_text.size() && std::iswspace(m_text[i])) ++i;
  m_text.erase(0, i);
  return *this;
}

OdString& OdString::trimRight()
{
  std::size_t n = m_text.size();
  while (n > 0 && std::iswspace(m_text[n - 1])) --n;
  m_text.resize(n);
  return *this;
}

OdString& OdString::trimLeft(const OdChar* chars)
{
  std::size_t i = m_text.find_first_not_of(chars ? chars : L"");
  m_text.erase(0, i == std::wstring::npos ? m_text.size() : i);
  return *this;
}

OdString& OdString::trimRight(const OdChar* chars)
{
  std::size_t i = m_text.find_last_not_of(chars ? chars : L"");
  m_text.resize(i == std::wstring::npos ? 0 : i + 1);
  return *this;
}

OdString OdString::left(int count) const { return OdString(m_text.substr(0, count > 0 ? count : 0)); }
OdString OdString::right(int count) const
{
  if (count <= 0) return OdString();
  if (count >= getLength()) return *this;
  return OdString(m_text.substr(m_text.size() - count));
}
OdString OdString::mid(int start) const { return mid(start, getLength()); }
OdString OdString::mid(int start, int count) const
{
  if (start < 0) start = 0;
  if (start >= getLength() || count <= 0) return OdString();
  return OdString(m_text.substr(start, count));
}

int OdString::find(OdChar ch, int start) const
{
  if (start < 0) start = 0;
  auto i = m_text.find(ch, start);
  return i == std::wstring::npos ? -1 : static_cast<int>(i);
}

int OdString::find(const OdChar* text, int start) const
{
  if (start < 0) start = 0;
  auto i = m_text.find(text ? text : L"", start);
  return i == std::wstring::npos ? -1 : static_cast<int>(i);
}

int OdString::reverseFind(OdChar ch) const
{
  auto i = m_text.rfind(ch);
  return i == std::wstring::npos ? -1 : static_cast<int>(i);
}

int OdString::replace(const OdChar* from, const OdChar* to)
{
  if (!from || !*from) return 0;
  std::wstring f(from), t(to ? to : L"");
  int count = 0;
  for (std::size_t pos = 0; (pos = m_text.find(f, pos)) != std::wstring::npos; pos += t.size(), ++count)
    m_text.replace(pos, f.size(), t);
  return count;
}

int OdString::replace(OdChar from, OdChar to)
{
  int count = 0;
  for (auto& c : m_text)
    if (c == from) { c = to; ++count; }
  return count;
}

OdString& OdString::insert(int index, const OdChar* text)
{
  if (index < 0) index = 0;
  if (index > getLength()) index = getLength();
  m_text.insert(index, text ? text : L"");
  return *this;
}

OdString& OdString::deleteChars(int index, int count)
{
  if (index >= 0 && index < getLength() && count > 0)
    m_text.erase(index, count);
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

OdString& OdString::formatV(const OdChar* fmt, va_list args)
{
  // glibc's %s in a wide format takes narrow text; the SDK's takes wide, so rewrite to %ls.
  std::wstring f;
  for (const OdChar* p = fmt ? fmt : L""; *p; ++p) {
    f += *p;
    if (*p != L'%') continue;
    ++p;
    if (*p == L'%') { f += *p; continue; }
    while (*p && std::wcschr(L"-+ #0123456789.*hlLqjzt", *p)) {
      f += *p;
      ++p;
    }
    if (!*p) break;
    if (*p == L's' && (f.size() < 2 || f[f.size() - 1] != L'l')) f += L'l';
    if (*p == L'c' && (f.size() < 2 || f[f.size() - 1] != L'l')) f += L'l';
    f += *p;
  }
  std::vector<wchar_t> buffer(256);
  for (;;) {
    va_list copy;
    va_copy(copy, args);
    int n = std::vswprintf(buffer.data(), buffer.size(), f.c_str(), copy);
    va_end(copy);
    if (n >= 0 && static_cast<std::size_t>(n) < buffer.size()) {
      m_text.assign(buffer.data(), n);
      return *this;
    }
    if (buffer.size() > (64u << 20)) { // refuse runaway output instead of exhausting memory
      m_text.clear();
      return *this;
    }
    buffer.resize(buffer.size() * 2);
  }
}

std::string OdString::toUtf8() const
{
  std::string out;
  out.reserve(m_text.size());
  for (wchar_t c : m_text) appendUtf8(out, static_cast<char32_t>(c));
  return out;
}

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
