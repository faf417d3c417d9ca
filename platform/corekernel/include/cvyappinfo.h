#pragma once

#include "corekernel_export.h"
#include "cvystring.h"

class CVyDocument;

// One loadable add-in application.
class COREKERNEL_EXPORT CVyAppInfo
{
public:
  virtual ~CVyAppInfo();
  virtual CVyString GetAppName() const = 0;
  virtual CVyString GetFileName() const = 0;
  // 0 unknown, 1 known but not loaded, 2 loaded.
  virtual int GetStatus() const = 0;
  virtual bool Load(CVyDocument* document) = 0;
  virtual bool Unload(CVyDocument* document) = 0;
};
