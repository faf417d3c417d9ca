#pragma once

#include <QString>

#include <ostream>

// Readable QString values in failure messages (found by argument-dependent lookup).
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
