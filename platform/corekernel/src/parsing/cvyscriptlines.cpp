#include "cvyscriptlines.h"

#include <algorithm>

CVyScriptLines::CVyScriptLines(std::wstring text) : m_text(std::move(text))
{
  skipComments();
  m_hadEntries = !IsEmpty();
}

inline void CVyScriptLines::cut(std::size_t start, std::size_t& length, std::size_t& next) const
{
  // Script lines are short: walked here rather than searched through the string.
  const wchar_t* const text = m_text.data();
  const std::size_t size = m_text.size();
  std::size_t end = start;
  while (end < size && text[end] != L'\n')
    ++end;
  length = end - start;
  if (length > 0 && text[end - 1] == L'\r')
    --length;
  next = end < size ? end + 1 : end;
}

std::size_t CVyScriptLines::FirstLineLongerThan(std::size_t limit) const
{
  std::size_t number = 1;
  for (std::size_t start = 0, length = 0, next = 0; start < m_text.size(); start = next, ++number) {
    cut(start, length, next);
    if (length > limit)
      return number;
  }
  return 0;
}

inline void CVyScriptLines::skipComments()
{
  std::size_t length = 0;
  std::size_t next = 0;
  // Only the very first character makes a comment; leading blanks do not.
  while (m_next < m_text.size() && m_text[m_next] == L';') {
    cut(m_next, length, next);
    m_next = next;
  }
}

bool CVyScriptLines::Next(std::wstring& line)
{
  if (IsEmpty())
    return false;
  const std::size_t start = m_next;
  std::size_t length = 0;
  std::size_t next = 0;
  cut(start, length, next);
  m_next = next;
  // The buffer is the one the last lines went into: when it has to grow, it grows for the longer
  // lines that follow too, rather than by a few characters each time.
  if (line.capacity() < length + 1)
    line.reserve(std::max<std::size_t>(length + 1, 2 * line.capacity() + 16));
  // Written over in place: the room is there, so no part of it is made again.
  line.clear();
  const wchar_t* const text = m_text.data();
  if (next == start + length + 1 && text[start + length] == L'\n') {
    // A plain line feed ends it: copied with the line in one go.
    line.append(text + start, length + 1);
  } else {
    line.append(text + start, length);
    line += L'\n';
  }
  skipComments();
  return true;
}
