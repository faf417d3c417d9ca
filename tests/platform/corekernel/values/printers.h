#pragma once

#include <ostream>

#include "cvystring.h"

// Readable failure messages for kernel strings.
inline void PrintTo(const CVyString& s, std::ostream* os) { *os << '"' << s.ansi_str() << '"'; }
