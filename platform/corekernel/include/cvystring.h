#pragma once

#include <cstdarg>
#include <string>
#include <string_view>
#include <vector>

#include <QString>

#include "OdString.h"
#include "corekernel_export.h"

// Wide text used by every kernel interface. Narrow forms are UTF-8.
class COREKERNEL_EXPORT CVyString
{
public:
  CVyString() = default;
  CVyString(const wchar_t* text);
  CVyString(const wchar_t* text, int length);
  CVyString(wchar_t ch, int count);
  CVyString(const std::wstring& text) : m_text(text) {}
  CVyString(std::wstring&& text) : m_text(std::move(text)) {}
  CVyString(const OdString& text) : m_text(text.str()) {}
  // Takes the buffer of a temporary instead of copying it.
  CVyString(OdString&& text) : m_text(std::move(text.str())) {}
  CVyString(const QString& text) : m_text(text.toStdWString()) {}
  // Narrow text is UTF-8.
  CVyString(const char* utf8);

  static CVyString from_ansi_str(const char* utf8);
  static CVyString from_ansi_str(const std::string& utf8);
  // The UTF-8 form.
  std::string ansi_str() const;

  operator QString() const { return QString::fromStdWString(m_text); }
  operator OdString() const& { return OdString(m_text); }
  operator OdString() && { return OdString(std::move(m_text)); }
  QString toQString() const { return QString::fromStdWString(m_text); }
  OdString toOdString() const& { return OdString(m_text); }
  OdString toOdString() && { return OdString(std::move(m_text)); }

  const wchar_t* c_str() const { return m_text.c_str(); }
  const std::wstring& str() const { return m_text; }
  std::wstring& str() { return m_text; }

  int length() const { return static_cast<int>(m_text.size()); }
  int getLength() const { return length(); }
  bool isEmpty() const { return m_text.empty(); }
  void empty() { m_text.clear(); }
  wchar_t getAt(int index) const;
  wchar_t operator[](int index) const { return getAt(index); }

  // Ordinal and case-sensitive: 0 when equal, the order of a map key otherwise.
  int compare(const CVyString& other) const;
  int compare(const wchar_t* other) const;
  // Case-insensitive (simple case folding); 0 when equal.
  int compareNoCase(const CVyString& other) const;
  int iCompare(const CVyString& other) const { return compareNoCase(other); }
  bool equalNoCase(const CVyString& other) const { return equalNoCase(m_text, other.m_text); }
  // The same comparisons of two texts where they are, for callers that hold no CVyString.
  static int compareNoCase(std::wstring_view first, std::wstring_view second);
  // Folding keeps every character one character: texts of other lengths are not compared.
  static bool equalNoCase(std::wstring_view first, std::wstring_view second)
  {
    return first.size() == second.size() && compareNoCase(first, second) == 0;
  }

  // Index of the first match at or after start, -1 when absent.
  int find(const CVyString& text, int start = 0) const;
  int find(wchar_t ch, int start = 0) const;
  int reverseFind(wchar_t ch) const;

  CVyString left(int count) const;
  CVyString right(int count) const;
  CVyString mid(int start) const;
  CVyString mid(int start, int count) const;
  CVyString& makeUpper();
  CVyString& makeLower();
  int replace(const CVyString& from, const CVyString& to);

  // White space, or any run made of the given characters.
  CVyString& trimLeft();
  CVyString& trimRight();
  CVyString& trimLeft(const wchar_t* chars);
  CVyString& trimRight(const wchar_t* chars);
  CVyString& trimRightW(const wchar_t* chars) { return trimRight(chars); }

  // Every item between separators, empty ones kept; an empty text gives one empty item.
  std::vector<CVyString> SplitW(const CVyString& separator) const;
  // Escapes & < > " ' and turns line feeds into <br>.
  CVyString EncodeHTML() const;
  // A plain prompt as the input's requests show prompts: marked up (a "<default>" shows as typed)
  // and on a line of its own.
  CVyString EncodePrompt() const;

  // Wide printf: %ls takes wide text, %s narrow text, as the C library defines them.
  CVyString& format(const wchar_t* fmt, ...);
  CVyString& vformat(const wchar_t* fmt, va_list args);
  static CVyString formatted(const wchar_t* fmt, ...);

  CVyString& operator+=(const CVyString& other)
  {
    m_text += other.m_text;
    return *this;
  }
  CVyString& operator+=(const wchar_t* other)
  {
    m_text += other ? other : L"";
    return *this;
  }
  CVyString& operator+=(wchar_t ch)
  {
    m_text += ch;
    return *this;
  }

  friend CVyString operator+(const CVyString& a, const CVyString& b)
  {
    return CVyString(a.m_text + b.m_text);
  }
  friend CVyString operator+(const CVyString& a, const wchar_t* b)
  {
    CVyString r(a);
    r += b;
    return r;
  }
  friend CVyString operator+(const wchar_t* a, const CVyString& b)
  {
    CVyString r(a);
    r += b;
    return r;
  }
  friend CVyString operator+(const CVyString& a, wchar_t b)
  {
    CVyString r(a);
    r += b;
    return r;
  }
  friend bool operator==(const CVyString& a, const CVyString& b) { return a.m_text == b.m_text; }
  friend bool operator!=(const CVyString& a, const CVyString& b) { return a.m_text != b.m_text; }
  friend bool operator==(const CVyString& a, const wchar_t* b) { return a.compare(b) == 0; }
  friend bool operator!=(const CVyString& a, const wchar_t* b) { return a.compare(b) != 0; }
  friend bool operator<(const CVyString& a, const CVyString& b) { return a.compare(b) < 0; }
  friend bool operator>(const CVyString& a, const CVyString& b) { return a.compare(b) > 0; }

private:
  std::wstring m_text;
};
