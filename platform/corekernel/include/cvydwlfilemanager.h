#pragma once

#include <utility>

#include "corekernel_export.h"
#include "cvystring.h"

// The lock-info file beside a drawing ("<file name>.dwl"): who opened it for editing and when, as
// UTF-8 lines "user=", "machine=", "time=" (dd MMM yyyy hh:mm:ss) and "pid=".
class COREKERNEL_EXPORT CVyDwlFileManager
{
public:
  static CVyString GetDwlFileName(const CVyString& drawingPath);
  // (user, date and time) of the drawing's lock-info file; false (and both empty) when it is
  // missing or unreadable.
  static bool ReadDwlFile(const CVyString& drawingPath, CVyString& user, CVyString& dateTime);
  static std::pair<CVyString, CVyString> ReadDwlFile(const CVyString& drawingPath);
  // Removes the drawing's lock-info file unless a process (this one included) holds the lock.
  static bool DeleteDwlFile(const CVyString& drawingPath);
};
