#pragma once

#include <map>
#include <mutex>

#include "DbObjectId.h"
#include "RxObject.h"
#include "corekernel_export.h"

// A per-object cache: data worked out for one drawing object, kept until the object changes.
// Callers drop an object's entry (ResetObj) when it is modified or erased. Thread-safe.
class COREKERNEL_EXPORT CVyObjectManager
{
public:
  // The process-wide cache.
  static CVyObjectManager* GetObjectManager();

  // Replaces what is kept for id; null data drops the entry. A null id keeps nothing.
  void InsertObj(const OdDbObjectId& id, const OdRxObjectPtr& data);
  // What is kept for id, or null.
  OdRxObjectPtr FindObj(const OdDbObjectId& id) const;
  // Drops what is kept for id; nothing when there is none.
  void ResetObj(const OdDbObjectId& id);
  void ResetAll();
  size_t Count() const;

private:
  mutable std::mutex m_mutex;
  std::map<OdDbObjectId, OdRxObjectPtr> m_objects;
};
