#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include <QByteArray>
#include <QString>

#include "corekernel_export.h"

// A script's decoded text, cut into its lines one at a time as they are asked for: a line ends at
// "\n" or "\r\n", and a "\r" at the very end goes too. Lines whose very first character is ";"
// are comments and are left out; every other line is an entry, handed out with its line feed.
// A line that starts with "(" and leaves a LISP expression open (its parentheses, a string or a
// ";|" comment) takes the next lines into its entry, each with its line feed, until the expression
// closes at a line's end: at most kMostExpressionLines lines and kLongestExpression characters.
// An expression the end of the text leaves open is not handed out; one past the bounds is not
// either, and nor is anything after it (its inner lines are no commands). Problem says why.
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
  // Why an expression was left out (naming the line it began on); empty while none was.
  const QString& Problem() const { return m_problem; }
  // Where the problem is written too, when none is there yet: the lines may be gone by the time
  // it is read.
  void SetProblemNote(std::shared_ptr<QString> note) { m_note = std::move(note); }

private:
  // Takes the lines that an open expression at the start of line goes on into; false when it
  // does not close within the bounds or the text (the rest is then dropped).
  bool gather(std::wstring& line, std::size_t firstLine);
  void fail(const QString& problem);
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
  // The number (from 1) of the line that starts at m_next.
  std::size_t m_line = 1;
  bool m_hadEntries = false;
  QString m_problem;
  std::shared_ptr<QString> m_note;
};
