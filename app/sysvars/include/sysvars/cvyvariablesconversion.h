#pragma once

#include "DbEnums.h"
#include "OdPlatform.h"
#include "OdString.h"
#include "cvystring.h"

// Turns the text that the settings hold for a host registry variable into the variable's type.
// A converter never fails: text it cannot read gives 0, 0.0, false (or the text itself for
// strings); whether the value is acceptable is the variable's setter's business.
class CVyVariablesConversion
{
public:
  // True exactly for "ON", "1" and "true", in any case; no blanks are trimmed.
  static bool ConvertToODTBOOL(const CVyString& text);
  static bool ConvertTobool(const CVyString& text);

  // Signed types: a decimal 32-bit integer (blanks around it allowed), narrowed to its low bits.
  static OdInt8 ConvertToOdInt8(const CVyString& text);
  static OdInt16 ConvertToOdInt16(const CVyString& text);
  static OdInt32 ConvertToOdInt32(const CVyString& text);
  // Unsigned types: a decimal unsigned integer within the type's range, else 0 (so that
  // 4294967295 reads back as itself rather than through a signed parse).
  static OdUInt8 ConvertToOdUInt8(const CVyString& text);
  static OdUInt16 ConvertToOdUInt16(const CVyString& text);
  static OdUInt32 ConvertToOdUInt32(const CVyString& text);
  // The integer as the enumeration value, unchecked.
  static OdDb::LineWeight ConvertToODTDB_LINEWEIGHT(const CVyString& text);
  static OdDb::ProxyImage ConvertToODTDB_PROXYIMAGE(const CVyString& text);

  // A real number with "." whatever the locale, exponent allowed; no unit or scaling applied.
  static double ConvertToODTUNITLESS4(const CVyString& text);
  static double ConvertToODTDIST(const CVyString& text);
  static double ConvertTodouble(const CVyString& text);

  // The text unchanged, every character kept (it passes as UTF-16, never as a narrow text).
  static OdString ConvertToOdString(const CVyString& text);
};
