#pragma once

#include "corekernel_export.h"
#include "cvystring.h"

// Decides which files may be loaded as code (modules, add-ins, scripts).
class COREKERNEL_EXPORT CVySecurity
{
public:
  virtual ~CVySecurity();
  // path: the file to load; a module name without folder is allowed.
  virtual bool IsPathTrusted(const CVyString& path) = 0;
};
