#include "cvyscriptlines.h"

#include <algorithm>
#include <cstring>

CVyScriptLines::CVyScriptLines(std::wstring text) : m_text(std::move(text)), m_size(m_text.size())
{
  skipComments();
  m_hadEntries = !IsEmpty();
}

CVyScriptLines::CVyScriptLines(QByteArray ascii)
  : m_ascii(std::move(ascii)), m_narrow(true), m_size(static_cast<std::size_t>(m_ascii.size()))
{
  skipComments();
  m_hadEntries = !IsEmpty();
}

template <class Char>
inline void CVyScriptLines::cut(const Char* text, std::size_t size, std::size_t start, std::size_t& length,
                                std::size_t& next)
{
  // Script lines are short: walked here rather than searched through the string.
  std::size_t end = start;
  while (end < size && text[end] != Char('\n'))
    ++end;
  length = end - start;
  if (length > 0 && text[end - 1] == Char('\r'))
    --length;
  next = end < size ? end + 1 : end;
}

inline void CVyScriptLines::cut(std::size_t start, std::size_t& length, std::size_t& next) const
{
  if (m_narrow)
    cut(m_ascii.constData(), m_size, start, length, next);
  else
    cut(m_text.data(), m_size, start, length, next);
}

std::size_t CVyScriptLines::FirstLineLongerThan(std::size_t limit) const
{
  std::size_t number = 1;
  for (std::size_t start = 0, length = 0, next = 0; start < m_size; start = next, ++number) {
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
  while (m_next < m_size && at(m_next) == L';') {
    cut(m_next, length, next);
    m_next = next;
    ++m_line;
  }
}

namespace
{
// The buffer is the one the last lines went into: when it has to grow, it grows for the longer
// lines that follow too, rather than by a few characters each time.
inline void makeRoom(std::wstring& line, std::size_t size)
{
  if (line.capacity() < size)
    line.reserve(std::max<std::size_t>(size, 2 * line.capacity() + 16));
}
} // namespace

// Cut and widened in one walk over the bytes.
[[gnu::always_inline]] inline void CVyScriptLines::nextAscii(std::wstring& line)
{
  // Held in locals: the bytes could be any object to the compiler, which would read the members
  // again after every byte.
  const char* const text = m_ascii.constData();
  const std::size_t size = m_size;
  const std::size_t start = m_next;
  const char* const from = text + start;
  const auto* const found = static_cast<const char*>(std::memchr(from, '\n', size - start));
  std::size_t length = found ? static_cast<std::size_t>(found - from) : size - start;
  std::size_t next = found ? start + length + 1 : size;
  if (length > 0 && from[length - 1] == '\r')
    --length;
  makeRoom(line, length + 1);
  line.resize(length + 1);
  wchar_t* const to = &line[0];
  const auto* const bytes = reinterpret_cast<const unsigned char*>(from);
  // Script lines are short: four at a time, without the set-up of a vector loop.
  std::size_t i = 0;
  for (; i + 4 <= length; i += 4) {
    to[i] = bytes[i];
    to[i + 1] = bytes[i + 1];
    to[i + 2] = bytes[i + 2];
    to[i + 3] = bytes[i + 3];
  }
  for (; i < length; ++i)
    to[i] = bytes[i];
  to[length] = L'\n';
  m_next = next;
  skipComments();
}

bool CVyScriptLines::Next(std::wstring& line)
{
  if (IsEmpty())
    return false;
  m_lastLine = m_line++;
  if (m_narrow) {
    nextAscii(line);
    return true;
  }
  const std::size_t start = m_next;
  std::size_t length = 0;
  std::size_t next = 0;
  cut(start, length, next);
  m_next = next;
  makeRoom(line, length + 1);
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
