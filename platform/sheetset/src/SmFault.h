#pragma once

#include <string>

#include "OdString.h"

namespace dst
{
// Throws when the test hook asks the operation on path to fail.
void checkFault(const char* operation, const OdString& path);
// The bytes of a sheet set file; throws when it cannot be read or is beyond any sheet set's size.
std::string readSheetSetFile(const OdString& path);
} // namespace dst
