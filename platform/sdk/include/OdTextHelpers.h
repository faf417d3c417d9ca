#pragma once

#include <cstdarg>

#include "OdString.h"

// Upper-cases a NUL-terminated text in place; answers the text. Null stays null.
ODSDK_EXPORT OdChar* Od_strupr(OdChar* text);
ODSDK_EXPORT char* Od_strupr(char* text);

// Wide sscanf with C rules: leading blanks skipped, %i takes 0 (octal) and 0x (hexadecimal)
// prefixes, text after a conversion is ignored. As in the SDK's format, %s, %c and %[ store wide
// text; %hs and %hc store narrow. Numbers are read in the C locale whatever the user's locale.
// Answers the count of stored values, or -1 when the input ends before the first conversion.
ODSDK_EXPORT int Od_vswscanfV(const OdChar* buffer, const OdChar* format, va_list args);

// A double as text in the C locale: format 'f', 'e' or 'g' (others give 'f') with that many
// decimals; a result that is zero is written without a minus sign. The flag is accepted for
// callers of the SDK form and has no variants here.
ODSDK_EXPORT OdString odDToStr(double value, char format, int precision, int flag = 0);

// Nearest integer, halves away from zero (2.5 -> 3, -2.5 -> -3). OdError(eOutOfRange) for NaN
// and for results outside the 64-bit range.
ODSDK_EXPORT OdInt64 OdRoundToLong(double value);
