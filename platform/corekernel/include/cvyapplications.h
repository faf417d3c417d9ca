#pragma once

#include <vector>

#include "corekernel_export.h"
#include "cvystring.h"

class CVyAppInfo;
class CVyDocument;

// The registry of add-in applications.
class COREKERNEL_EXPORT CVyApplications
{
public:
  virtual ~CVyApplications();
  // Every record loaded by document start-up, in registration order.
  virtual void GetStartupSuite(std::vector<CVyAppInfo*>& apps) = 0;
  virtual void GetApplicationsByDocument(CVyDocument* document, std::vector<CVyAppInfo*>& apps) = 0;
  virtual void GetExtendedApiModules(std::vector<CVyAppInfo*>& apps) = 0;
  // Null when it did not load.
  virtual CVyAppInfo* LoadApplication(CVyDocument* document, const CVyString& name) = 0;
  virtual bool UnloadApplication(CVyDocument* document, const CVyString& name) = 0;
  virtual CVyAppInfo* FindApplication(const CVyString& name) = 0;
  virtual int GetAppCount() const = 0;
  // Null outside 0 .. GetAppCount() - 1.
  virtual CVyAppInfo* GetAppInfo(int index) = 0;
  // The file-type filter of the add-in loading dialog: "description&patterns&...&".
  virtual CVyString FormatsFilterString() = 0;
  virtual CVyString DefaultFormat() = 0;
  virtual CVyString FileDescription(const CVyString& fileName) = 0;
  virtual CVyAppInfo* CreateAppInfo(const CVyString& fileName) = 0;
};
