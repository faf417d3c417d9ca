#pragma once

#include <cstdarg>

#include "ResBuf.h"

// Builds a chain of result buffers from (type code, value) pairs, in the order given, for texts
// sent with typed values. The codes and their values:
//   1000, 5005  const wchar_t* text (NUL-terminated)
//   5001        double
//   5003        int, of which the low 16 bits are kept
//   5006        const OdDbObjectId*
//   5007        const OdRxObject* (the selection set)
//   5009        const OdGePoint3d*
//   5010        int
//   -5001, -5002  no value: an error or a cancel item
//   5000, 0     no value: the end of the list
// Any other code makes no item and takes no value: the next argument is read as the next code,
// so callers pass no value after such a code. A null text or pointer makes an item without a
// value (an empty text, a null id, the origin). Null when the list ends before the first item.
OdResBufPtr CreateRbCommandChain(int type, va_list args);
// The same with the pairs as arguments.
OdResBufPtr VyRbCommandChain(int type, ...);
