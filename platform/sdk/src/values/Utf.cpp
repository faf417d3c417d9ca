/*
 * Converts text between UTF-8, UTF-16 and wide strings in which each wchar_t holds a whole code
 * point. Each direction works through its input once and puts U+FFFD in place of what is not a
 * valid character, then carries on. Both encoders and the UTF-8 decoder use isScalar to refuse
 * surrogates and values above 0x10FFFF.
 */
#include "Utf.h"

namespace
{
constexpr char32_t kReplacement = 0xFFFD;

bool isScalar(char32_t cp) { return cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF); }
} // namespace

namespace od
{
// Reads a lead byte, then its continuation bytes, six bits each: E2 82 AC gives 2, then 0x82, then
// 0x20AC.
std::wstring utf8ToWide(const char* s, std::size_t n)
{
  std::wstring out;
  out.reserve(n);
  std::size_t i = 0;
  while (i < n) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    char32_t cp;
    int extra;
    // The smallest code point that needs this length. C0 80 decodes to 0, below 0x80, and is
    // therefore replaced.
    char32_t minimum;
    if (c < 0x80) {
      out += static_cast<wchar_t>(c);
      ++i;
      continue;
    }
    if ((c & 0xE0) == 0xC0) {
      cp = c & 0x1F;
      extra = 1;
      minimum = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
      cp = c & 0x0F;
      extra = 2;
      minimum = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
      cp = c & 0x07;
      extra = 3;
      minimum = 0x10000;
    } else {
      // A continuation byte without a lead, or a byte that can start no sequence, costs one
      // replacement.
      out += static_cast<wchar_t>(kReplacement);
      ++i;
      continue;
    }
    int k = 1;
    for (; k <= extra; ++k) {
      if (i + k >= n)
        break;
      const unsigned char cc = static_cast<unsigned char>(s[i + k]);
      // The byte that breaks the sequence is not consumed: E2 82 41 gives U+FFFD and then the
      // letter A.
      if ((cc & 0xC0) != 0x80)
        break;
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (k <= extra) {
      // A broken sequence costs its lead byte and the continuation bytes already seen.
      out += static_cast<wchar_t>(kReplacement);
      i += static_cast<std::size_t>(k);
      continue;
    }
    // Overlong forms and surrogates are not characters.
    out += static_cast<wchar_t>(cp >= minimum && isScalar(cp) ? cp : kReplacement);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

std::string wideToUtf8(const std::wstring& s)
{
  std::string out;
  // A lower bound, enough for ASCII; the string grows for longer forms.
  out.reserve(s.size());
  for (wchar_t wc : s) {
    char32_t cp = static_cast<char32_t>(wc);
    if (!isScalar(cp))
      cp = kReplacement;
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      // Three bytes carry 4, 6 and 6 bits: U+20AC becomes E2 82 AC.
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
  return out;
}

std::u16string wideToUtf16(const std::wstring& s)
{
  std::u16string out;
  out.reserve(s.size());
  for (wchar_t wc : s) {
    char32_t cp = static_cast<char32_t>(wc);
    if (!isScalar(cp))
      cp = kReplacement;
    if (cp < 0x10000) {
      out += static_cast<char16_t>(cp);
    } else {
      // The 20 bits left are split into two halves: U+1F600 leaves 0xF600 and becomes D83D DE00.
      cp -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (cp >> 10));
      out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    }
  }
  return out;
}

std::wstring utf16ToWide(const char16_t* s, std::size_t n)
{
  std::wstring out;
  out.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    const char32_t u = s[i];
    // Joins a high surrogate with the low one right after it. One without its partner, also at the
    // end of the input, is replaced alone, and the unit after it is read afresh.
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      out += static_cast<wchar_t>(0x10000 + ((u - 0xD800) << 10) + (s[i + 1] - 0xDC00));
      ++i;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      out += static_cast<wchar_t>(kReplacement);
    } else {
      out += static_cast<wchar_t>(u);
    }
  }
  return out;
}
} // namespace od
