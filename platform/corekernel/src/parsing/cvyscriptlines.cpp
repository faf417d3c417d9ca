#include "cvyscriptlines.h"

#include <algorithm>

CVyScriptLines::CVyScriptLines(std::wstring text) : m_text(std::move(text))
{
  skipComments();
  m_hadEntries = !IsEmpty();
}

void CVyScriptLines::cut(std::size_t start, std::size_t& length, std::size_t& next) const
{
  std::size_t end = m_text.find(L'\n', start);
  const bool lineFeed = end != std::wstring::npos;
  if (!lineFeed)
    end = m_text.size();
  length = end - start;
  if (length > 0 && m_text[end - 1] == L'\r')
    --length;
  next = lineFeed ? end + 1 : end;
}

std::size_t CVyScriptLines::FirstLineLongerThan(std::size_t limit) const
{
  // Every line of the script is looked at once before it runs: its short lines are walked here
  // rather than each searched through the string.
  const wchar_t* const text = m_text.data();
  const std::size_t size = m_text.size();
  std::size_t number = 1;
  for (std::size_t start = 0; start < size; ++number) {
    std::size_t end = start;
    while (end < size && text[end] != L'\n')
      ++end;
    std::size_t length = end - start;
    if (length > 0 && text[end - 1] == L'\r')
      --length;
    if (length > limit)
      return number;
    start = end < size ? end + 1 : end;
  }
  return 0;
}

void CVyScriptLines::skipComments()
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
  // Script lines are short: looked for here rather than through the string's search.
  const wchar_t* const text = m_text.data();
  const std::size_t size = m_text.size();
  std::size_t end = m_next;
  while (end < size && text[end] != L'\n')
    ++end;
  const bool lineFeed = end < size;
  std::size_t length = end - m_next;
  if (length > 0 && text[end - 1] == L'\r')
    --length;
  // The buffer is the one the last lines went into: when it has to grow, it grows for the longer
  // lines that follow too, rather than by a few characters each time.
  if (line.capacity() < length + 1)
    line.reserve(std::max<std::size_t>(length + 1, 2 * line.capacity() + 16));
  // Written over in place: the room is there, so no part of it is made again.
  line.clear();
  if (lineFeed && end == m_next + length) {
    // A plain line feed ends it: copied with the line in one go.
    line.append(text + m_next, length + 1);
  } else {
    line.append(text + m_next, length);
    line += L'\n';
  }
  m_next = lineFeed ? end + 1 : end;
  if (m_next < size && text[m_next] == L';')
    skipComments();
  return true;
}
