#pragma once

#include <cstdint>
#include <string>

#include "OdString.h"

// A typed value of the SDK's automation-style interfaces (custom properties of sheet sets). The
// type codes are the SDK's; kByRef and kArray are flags on top of a type.
class OdVariant
{
public:
  enum Type
  {
    kVoid = 0x0000,
    kString = 0x0001,
    kBool = 0x0002,
    kInt8 = 0x0003,
    kInt16 = 0x0004,
    kInt32 = 0x0005,
    kInt64 = 0x0006,
    kDouble = 0x0007,
    kAnsiString = 0x0008,
    kByRef = 0x0040,
    kArray = 0x0080
  };

  OdVariant() = default;
  OdVariant(const OdString& value) : m_type(kString), m_string(value) {}
  OdVariant(const OdChar* value) : m_type(kString), m_string(value) {}
  explicit OdVariant(bool value) : m_type(kBool), m_int(value ? 1 : 0) {}
  explicit OdVariant(std::int32_t value) : m_type(kInt32), m_int(value) {}
  explicit OdVariant(double value) : m_type(kDouble), m_double(value) {}

  static OdVariant ansiString(const std::string& value)
  {
    OdVariant v;
    v.m_type = kAnsiString;
    v.m_ansi = value;
    return v;
  }

  int varType() const { return m_type; }
  const OdString& getString() const { return m_string; }
  const std::string& getAnsiString() const { return m_ansi; }
  bool getBool() const { return m_int != 0; }
  std::int32_t getInt32() const { return static_cast<std::int32_t>(m_int); }
  double getDouble() const { return m_double; }

  void setString(const OdString& value) { *this = OdVariant(value); }
  void setInt32(std::int32_t value) { *this = OdVariant(value); }

  friend bool operator==(const OdVariant& a, const OdVariant& b)
  {
    return a.m_type == b.m_type && a.m_string == b.m_string && a.m_ansi == b.m_ansi && a.m_int == b.m_int &&
           a.m_double == b.m_double;
  }
  friend bool operator!=(const OdVariant& a, const OdVariant& b) { return !(a == b); }

private:
  int m_type = kVoid;
  OdString m_string;
  std::string m_ansi;
  std::int64_t m_int = 0;
  double m_double = 0.0;
};
