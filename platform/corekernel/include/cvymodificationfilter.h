#pragma once

#include <mutex>
#include <vector>

#include "DbObjectId.h"
#include "corekernel_export.h"

// A filter of the objects a modification may touch: it keeps the ids it lets through.
class COREKERNEL_EXPORT CVyDbModificationFilter
{
public:
  virtual ~CVyDbModificationFilter();
  virtual bool Accept(const OdDbObjectId& id) const = 0;
};

// The filters registered by outside modules, applied in the order they came.
class COREKERNEL_EXPORT CVyModificationFilterManager
{
public:
  static CVyModificationFilterManager* GetManager();
  // A filter is registered once; null is ignored.
  void AddFilter(CVyDbModificationFilter* filter);
  void RemoveFilter(CVyDbModificationFilter* filter);
  // The ids every filter accepts, in their order.
  OdDbObjectIdArray FilterObjects(const OdDbObjectIdArray& ids) const;

private:
  mutable std::mutex m_mutex;
  std::vector<CVyDbModificationFilter*> m_filters;
};
