#pragma once

#include <cstddef>
#include <string>

#include <QByteArray>

#include "corekernel_export.h"

// A script's decoded text, cut into its lines one at a time as they are asked for: a line ends at
// "\n" or "\r\n", and a "\r" at the very end goes too. Lines whose very first character is ";"
// are comments and are left out; every other line is an entry, handed out with its line feed.
// A script line that opens a LISP expression goes on into the lines that close it: at most this
// many lines and characters, after which the expression and the rest of the script are dropped.
constexpr std::size_t kMostExpressionLines = 10000;
constexpr std::size_t kLongestExpression = 1 << 20;

class COREKERNEL_EXPORT CVyScriptLines
{
public:
  explicit CVyScriptLines(std::wstring text);
  // A text of ASCII bytes, each byte its character: kept as the bytes (a quarter of the room of
  // its characters for the whole run) and widened a line at a time.
  explicit CVyScriptLines(QByteArray ascii);

  // The number (from 1, comments counted) of the first line longer than limit characters, or 0.
  std::size_t FirstLineLongerThan(std::size_t limit) const;
  // True while the text held at least one entry, also once all of them were handed out.
  bool HadEntries() const { return m_hadEntries; }
  bool IsEmpty() const { return m_next >= m_size; }
  // The next entry, with its line feed, written over line (its storage is kept); false when none
  // is left.
  bool Next(std::wstring& line);
  // The number (from 1, comments counted) of the line Next handed out last; 0 before the first.
  std::size_t LastLine() const { return m_lastLine; }

private:
  void nextAscii(std::wstring& line);
  // Moves m_next past comment lines.
  void skipComments();
  // The end of the line that starts at start, without "\r", and where the next line starts.
  template <class Char>
  static void cut(const Char* text, std::size_t size, std::size_t start, std::size_t& length,
                  std::size_t& next);
  void cut(std::size_t start, std::size_t& length, std::size_t& next) const;
  wchar_t at(std::size_t i) const
  {
    return m_narrow ? static_cast<wchar_t>(static_cast<unsigned char>(m_ascii.constData()[i])) : m_text[i];
  }

  // One of the two holds the text.
  std::wstring m_text;
  QByteArray m_ascii;
  bool m_narrow = false;
  std::size_t m_size = 0;
  std::size_t m_next = 0;
  std::size_t m_line = 1; // the number of the line that starts at m_next
  std::size_t m_lastLine = 0;
  bool m_hadEntries = false;
};
