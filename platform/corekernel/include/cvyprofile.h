#pragma once

#include "corekernel_export.h"
#include "cvystring.h"

class CVySettings;
class CVySystemFiles;

// One profile: a named set of options with its settings store.
class COREKERNEL_EXPORT CVyProfile
{
public:
  virtual ~CVyProfile();
  virtual CVyString GetName() const = 0;
  virtual CVySettings* GetSettings() = 0;
  virtual CVySystemFiles* GetSystemFiles() = 0;
};
