#pragma once

#include <algorithm>
#include <string>

#include <QString>

// Texts handed back to callers of the API.

// A text cut to the caller's buffer and terminated; nothing for a buffer without room.
template <typename Char>
void VyCopyOut(const std::basic_string<Char>& text, Char* out, int size)
{
  if (!out || size <= 0)
    return;
  const size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
  std::copy_n(text.c_str(), n, out);
  out[n] = 0;
}

// Upper case as the drawing's names compare, beyond ASCII too.
inline std::wstring VyUpper(const std::wstring& text)
{
  return QString::fromStdWString(text).toUpper().toStdWString();
}
