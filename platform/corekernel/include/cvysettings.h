#pragma once

#include <vector>

#include "ResBuf.h"
#include "corekernel_export.h"
#include "cvystring.h"

// A settings store addressed by a group path ("a/b", "\" counts as "/") and a key. The program's
// profiles implement it.
class COREKERNEL_EXPORT CVySettings
{
public:
  // Fixed to int, so a kind read from elsewhere is a value of it and the readers decide about it.
  enum ValueType : int
  {
    kNone = 0,
    kInt32 = 1,
    kInt64 = 2,
    kReal = 3,
    kText = 4,
    kBytes = 5
  };

  virtual ~CVySettings();
  virtual bool HasGroup(const CVyString& group) = 0;
  virtual bool HasKey(const CVyString& group, const CVyString& key) = 0;
  // Direct child groups and the keys of a group.
  virtual std::vector<CVyString> GetGroups(const CVyString& group) = 0;
  virtual std::vector<CVyString> GetKeys(const CVyString& group) = 0;
  virtual ValueType GetType(const CVyString& group, const CVyString& key) = 0;
  virtual OdSmartPtr<OdResBuf> Read(const CVyString& group, const CVyString& key, ValueType type) = 0;
  virtual bool Write(const CVyString& group, const CVyString& key, OdSmartPtr<OdResBuf> value) = 0;
  virtual bool RemoveKey(const CVyString& group, const CVyString& key) = 0;
  virtual bool RemoveGroup(const CVyString& group) = 0;
  virtual bool IsEmpty() = 0;
  virtual bool HasGroup(CVyString group, CVyString subgroup) = 0;
};
