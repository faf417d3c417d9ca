#pragma once

#include <cstdarg>
#include <string>

#include "OdPlatform.h"

// Wide text of every SDK interface. Narrow forms are UTF-8 throughout, also where an interface
// passes a code page: paths and file contents outside the ASCII range survive every round trip.
class ODSDK_EXPORT OdString
{
public:
  static const OdString kEmpty;

  OdString() = default;
  OdString(const OdChar* text);
  OdString(const OdChar* text, int length);
  OdString(const std::wstring& text) : m_text(text) {}
  OdString(std::wstring&& text) : m_text(std::move(text)) {}
  OdString(OdChar ch, int count) : m_text(count > 0 ? count : 0, ch) {}
  OdString(const char* utf8);
  OdString(const char* utf8, int codePage);
  OdString(const std::string& utf8);
  OdString(const std::string& utf8, int codePage);

  int getLength() const { return static_cast<int>(m_text.size()); }
  int length() const { return getLength(); }
  bool isEmpty() const { return m_text.empty(); }
  void empty() { m_text.clear(); }

  const OdChar* c_str() const { return m_text.c_str(); }
  operator const OdChar*() const { return m_text.c_str(); }
  const std::wstring& str() const { return m_text; }
  std::wstring& str() { return m_text; }
  // OdError(eInvalidIndex) outside 0..length-1.
  OdChar getAt(int index) const;
  OdChar operator[](int index) const { return getAt(index); }
  void setAt(int index, OdChar ch);

  // Ordinal, case-sensitive; -1, 0 or 1.
  int compare(const OdChar* other) const;
  int compare(const OdString& other) const { return compare(other.c_str()); }
  int iCompare(const OdChar* other) const;
  int iCompare(const OdString& other) const { return iCompare(other.c_str()); }
  int collate(const OdString& other) const { return compare(other); }

  OdString& makeUpper();
  OdString& makeLower();
  // Without argument white space; otherwise every character of the set, or the one character.
  OdString& trimLeft();
  OdString& trimRight();
  OdString& trimLeft(const OdChar* chars);
  OdString& trimRight(const OdChar* chars);
  OdString& trimLeft(OdChar ch);
  OdString& trimRight(OdChar ch);
  OdString left(int count) const;
  OdString right(int count) const;
  OdString mid(int start) const;
  OdString mid(int start, int count) const;
  int find(OdChar ch, int start = 0) const;
  int find(const OdChar* text, int start = 0) const;
  int reverseFind(OdChar ch) const;
  int replace(const OdChar* from, const OdChar* to);
  int replace(OdChar from, OdChar to);
  OdString& insert(int index, const OdChar* text);
  OdString& deleteChars(int index, int count = 1);

  // printf-style into a buffer that grows as needed. %s, %ls and %S take wide text and %c a wide
  // character, as the SDK's own format does; %hs takes narrow UTF-8 text and %hc a narrow character.
  // %n writes nothing.
  OdString& format(const OdChar* fmt, ...);
  OdString& formatV(const OdChar* fmt, va_list args);

  // UTF-8 form, for paths and narrow interfaces; invalid characters become U+FFFD.
  std::string toUtf8() const;
  static OdString fromUtf8(const char* utf8, int length);

  OdString& operator=(const OdChar* text);
  OdString& operator=(const char* utf8);
  OdString& operator+=(const OdString& other)
  {
    m_text += other.m_text;
    return *this;
  }
  OdString& operator+=(const OdChar* other)
  {
    if (other)
      m_text += other;
    return *this;
  }
  OdString& operator+=(OdChar ch)
  {
    m_text += ch;
    return *this;
  }

  friend OdString operator+(const OdString& a, const OdString& b) { return OdString(a.m_text + b.m_text); }
  friend OdString operator+(const OdString& a, const OdChar* b) { return a + OdString(b); }
  friend OdString operator+(const OdChar* a, const OdString& b) { return OdString(a) + b; }
  friend OdString operator+(const OdString& a, OdChar b) { return OdString(a.m_text + b); }
  friend bool operator==(const OdString& a, const OdString& b) { return a.m_text == b.m_text; }
  friend bool operator==(const OdString& a, const OdChar* b) { return a.compare(b) == 0; }
  friend bool operator==(const OdChar* a, const OdString& b) { return b.compare(a) == 0; }
  friend bool operator!=(const OdString& a, const OdString& b) { return a.m_text != b.m_text; }
  friend bool operator!=(const OdString& a, const OdChar* b) { return a.compare(b) != 0; }
  friend bool operator!=(const OdChar* a, const OdString& b) { return b.compare(a) != 0; }
  friend bool operator<(const OdString& a, const OdString& b) { return a.m_text < b.m_text; }
  friend bool operator>(const OdString& a, const OdString& b) { return a.m_text > b.m_text; }
  friend bool operator<=(const OdString& a, const OdString& b) { return a.m_text <= b.m_text; }
  friend bool operator>=(const OdString& a, const OdString& b) { return a.m_text >= b.m_text; }

private:
  std::wstring m_text;
};

using OdAnsiString = std::string;
