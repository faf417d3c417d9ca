#include "OdTextHelpers.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cwchar>
#include <cwctype>
#include <string>

#include "CLocale.h"
#include "OdError.h"

OdChar* Od_strupr(OdChar* text)
{
  for (OdChar* p = text; p && *p; ++p)
    *p = static_cast<OdChar>(std::towupper(static_cast<wint_t>(*p)));
  return text;
}

char* Od_strupr(char* text)
{
  // Bytes of UTF-8 sequences are left alone; only ASCII letters change.
  for (char* p = text; p && *p; ++p)
    if (static_cast<unsigned char>(*p) < 0x80)
      *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
  return text;
}

int Od_vswscanfV(const OdChar* buffer, const OdChar* format, va_list args)
{
  if (!buffer || !format)
    return -1;
  // glibc's wide scanf stores %s, %c and %[ as narrow text; the SDK's store wide, so add the l.
  std::wstring f;
  for (const OdChar* p = format; *p; ++p) {
    f += *p;
    if (*p != L'%')
      continue;
    ++p;
    if (!*p)
      break;
    if (*p == L'%') {
      f += *p;
      continue;
    }
    if (*p == L'*')
      f += *p++;
    while (*p >= L'0' && *p <= L'9')
      f += *p++;
    if (*p == L'h' && (p[1] == L's' || p[1] == L'c' || p[1] == L'[')) {
      ++p; // narrow storage is glibc's plain form
    } else if (*p == L's' || *p == L'c' || *p == L'[') {
      f += L'l';
    }
    if (!*p)
      break;
    f += *p;
    if (*p == L'[') {
      // Copy the scan set through its closing bracket; a leading ] or ^] belongs to the set.
      ++p;
      if (*p == L'^')
        f += *p++;
      if (*p == L']')
        f += *p++;
      while (*p && *p != L']')
        f += *p++;
      if (!*p)
        break;
      f += *p;
    }
  }
  od::CLocaleScope cLocale;
  va_list copy;
  va_copy(copy, args);
  int n = std::vswscanf(buffer, f.c_str(), copy);
  va_end(copy);
  return n == EOF ? -1 : n;
}

OdString odDToStr(double value, char format, int precision, int)
{
  if (format != 'f' && format != 'e' && format != 'g' && format != 'E' && format != 'G')
    format = 'f';
  if (precision < 0)
    precision = 0;
  if (precision > 100)
    precision = 100;
  const char pattern[] = {'%', '.', '*', format, 0};
  std::string text;
  {
    od::CLocaleScope cLocale;
    int n = std::snprintf(nullptr, 0, pattern, precision, value);
    if (n < 0)
      return OdString();
    text.resize(static_cast<std::size_t>(n) + 1);
    std::snprintf(&text[0], text.size(), pattern, precision, value);
    text.resize(static_cast<std::size_t>(n));
  }
  if (!text.empty() && text[0] == '-' && text.find_first_of("123456789", 1) == std::string::npos &&
      text.find_first_of("ni", 1) == std::string::npos)
    text.erase(0, 1);
  return OdString(text);
}

OdInt64 OdRoundToLong(double value)
{
  const double r = std::round(value);
  // 2^63 is exact in a double; the range is [-2^63, 2^63).
  if (!(r >= -9223372036854775808.0 && r < 9223372036854775808.0))
    throw OdError(eOutOfRange);
  return static_cast<OdInt64>(r);
}
