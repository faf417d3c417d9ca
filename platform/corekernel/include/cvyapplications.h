#pragma once

#include "corekernel_export.h"
#include "cvystring.h"

class CVyAppInfo;
class CVyDocument;

// The registry of add-in applications.
class COREKERNEL_EXPORT CVyApplications
{
public:
  virtual ~CVyApplications();
  virtual CVyAppInfo* FindApplication(const CVyString& name) = 0;
  virtual CVyAppInfo* CreateAppInfo(const CVyString& fileName) = 0;
  // Null when it did not load.
  virtual CVyAppInfo* LoadApplication(CVyDocument* document, const CVyString& name) = 0;
  virtual bool UnloadApplication(CVyDocument* document, const CVyString& name) = 0;
  virtual int GetCount() const = 0;
  virtual CVyAppInfo* GetAt(int index) = 0;
};
