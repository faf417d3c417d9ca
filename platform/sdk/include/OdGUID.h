#pragma once

#include <cstring>

#include "OdPlatform.h"
#include "OdString.h"

// A 128-bit identifier, shown as "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
class ODSDK_EXPORT OdGUID
{
public:
  OdGUID() { std::memset(m_bytes, 0, sizeof m_bytes); }
  explicit OdGUID(const OdUInt8 bytes[16]) { std::memcpy(m_bytes, bytes, sizeof m_bytes); }

  const OdUInt8* bytes() const { return m_bytes; }
  bool isNull() const;
  OdString toString() const;

  friend bool operator==(const OdGUID& a, const OdGUID& b)
  {
    return std::memcmp(a.m_bytes, b.m_bytes, 16) == 0;
  }
  friend bool operator!=(const OdGUID& a, const OdGUID& b) { return !(a == b); }

private:
  OdUInt8 m_bytes[16];
};
