#pragma once

#include <string>

#include <QString>

#include "cvystring.h"
#include "corekernel_export.h"

// Environment and user queries shared by the kernel's utility classes.
class COREKERNEL_EXPORT CVyUtilsBase
{
public:
  // The value of an environment variable; exists is true for a variable that is set, also when
  // it is set to the empty text.
  static QString getenv(const QString& name, bool* exists = nullptr);
  static CVyString getenvW(const CVyString& name, bool* exists = nullptr);
  // Narrow form (UTF-8).
  static std::string getenvA(const char* name, bool* exists = nullptr);
  // The login name of the user running the program.
  static QString getUserName();
};
