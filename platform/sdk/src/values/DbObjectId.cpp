/*
 * Converts database handles between their 64-bit value and hexadecimal text.
 */
#include "DbObjectId.h"

const OdDbObjectId OdDbObjectId::kNull;

// Surrounding blanks and a 0x prefix are accepted, but a digit must follow. On failure the handle
// keeps its old value, as it is assigned only at the end.
bool OdDbHandle::fromAscii(const OdString& hex, OdDbHandle& handle)
{
  OdString text(hex);
  text.trimLeft().trimRight();
  const OdChar* p = text.c_str();
  if (p[0] == L'0' && (p[1] == L'x' || p[1] == L'X'))
    p += 2;
  if (!*p)
    return false;
  OdUInt64 value = 0;
  for (; *p; ++p) {
    int v;
    if (*p >= L'0' && *p <= L'9')
      v = *p - L'0';
    else if (*p >= L'a' && *p <= L'f')
      v = *p - L'a' + 10;
    else if (*p >= L'A' && *p <= L'F')
      v = *p - L'A' + 10;
    else
      return false;
    // A nonzero top digit would be shifted out by the next step.
    if (value >> 60)
      return false; // more than 64 bits
    // "1F" gives 1, then 0x1F, which is 31.
    value = (value << 4) | static_cast<OdUInt64>(v);
  }
  handle = value;
  return true;
}

OdDbHandle::OdDbHandle(const OdString& hex) { fromAscii(hex, *this); }

OdString OdDbHandle::ascii() const
{
  OdString s;
  s.format(L"%llX", static_cast<unsigned long long>(m_value));
  return s;
}
