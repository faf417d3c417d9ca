#pragma once

#include "corekernel_export.h"

class OdDbObject;

// The name the database extension's object events use for the per-object cache: the cache itself
// is CVyObjectManager.
class COREKERNEL_EXPORT CVyObjectCache
{
public:
  // Forgets everything kept for the object.
  static void Reset(const OdDbObject* object);
};
