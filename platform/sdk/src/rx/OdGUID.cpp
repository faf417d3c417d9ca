/*
 * Tests an identifier for all zero bytes and prints its bytes in stored order as upper-case hex
 * within braces.
 */
#include "OdGUID.h"

#include <cstdio>

bool OdGUID::isNull() const
{
  for (OdUInt8 b : m_bytes)
    if (b)
      return false;
  return true;
}

OdString OdGUID::toString() const
{
  const OdUInt8* b = m_bytes;
  // 32 digits, 4 hyphens, 2 braces and the terminator take 39 characters.
  char text[40];
  std::snprintf(text, sizeof text, "{%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14],
                b[15]);
  return OdString(text);
}
