#pragma once

#include <vector>

#include "corekernel_export.h"
#include "cvystring.h"

class CVyDocument;
class CVySettings;

// One loadable add-in application: a LISP file, an add-in library, an SDK extension module or
// an extended API module. The registry (CVyApplications) creates, owns and deletes every record.
class COREKERNEL_EXPORT CVyAppInfo
{
public:
  enum _ApplicationType
  {
    kAppTypeNone = 0,
    kAppTypeExtendedApi = 1,
    kAppTypeLisp = 2,
    kAppTypeDll = 4,
    kAppTypeTx = 8
  };
  // Single bits that combine.
  enum _LoadReasons
  {
    kReasonProxy = 1,
    kReasonStartup = 2,
    kReasonCommand = 4,
    kReasonLoad = 8,
    kReasonDisable = 16,
    kReasonTransparent = 32,
    kReasonKeep = 64
  };
  enum _Status
  {
    kStatusNotLoaded = 1,
    kStatusLoaded = 2,
    kStatusFailed = 4,
    kStatusLoadedExternally = 5
  };

  virtual ~CVyAppInfo();
  virtual _ApplicationType GetType() const = 0;
  virtual void SetType(_ApplicationType type) = 0;
  virtual int GetLoadReasons() const = 0;
  virtual void SetLoadReasons(int reasons) = 0;
  virtual const CVyString& GetFileName() const = 0;
  virtual void SetFileName(const CVyString& fileName) = 0;
  virtual const CVyString& GetAppName() const = 0;
  virtual void SetAppName(const CVyString& name) = 0;
  virtual const CVyString& GetAppDesc() const = 0;
  virtual void SetAppDesc(const CVyString& description) = 0;
  virtual void SetManaged(bool managed) = 0;
  virtual bool IsManaged() const = 0;
  // The stored form in one group of a settings store; both answer true.
  virtual bool Load(CVySettings* settings, const CVyString& group) = 0;
  virtual bool Save(CVySettings* settings, const CVyString& group) = 0;
  virtual void SetGlobalCommandNames(const std::vector<CVyString>& names) = 0;
  virtual void GetGlobalCommandNames(std::vector<CVyString>& names) const = 0;
  virtual void SetLocalCommandNames(const std::vector<CVyString>& names) = 0;
  virtual void GetLocalCommandNames(std::vector<CVyString>& names) const = 0;
  virtual void SetGroupNames(const std::vector<CVyString>& names) = 0;
  virtual void GetGroupNames(std::vector<CVyString>& names) const = 0;
  virtual _Status GetStatus() const = 0;
  virtual void SetStatus(_Status status) = 0;
  // Position in the order of loading; -1 unless loaded.
  virtual int GetLoadOrderIndex() const = 0;
  // True when the application counts as loaded afterwards; the document may be null.
  virtual bool Load(CVyDocument* document) = 0;
  // True unless the record's kind cannot be unloaded.
  virtual bool Unload(CVyDocument* document) = 0;
};
