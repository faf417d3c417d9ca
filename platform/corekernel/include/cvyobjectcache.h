#pragma once

#include <QVariant>

#include <mutex>
#include <unordered_map>

#include "corekernel_export.h"

class OdDbObject;

// Values the application derives from a drawing object (extents, texts, counts), kept per
// object until the object changes or goes away. Keyed by the object itself, not owned.
class COREKERNEL_EXPORT CVyObjectCache
{
public:
  // The process's cache.
  static CVyObjectCache& Instance();

  void Insert(const OdDbObject* object, int key, const QVariant& value);
  // An invalid variant when nothing is kept under the key.
  QVariant Find(const OdDbObject* object, int key) const;
  bool Contains(const OdDbObject* object) const;
  // Forgets everything kept for the object.
  static void Reset(const OdDbObject* object);
  void Clear();

private:
  mutable std::mutex m_mutex;
  std::unordered_map<const OdDbObject*, std::unordered_map<int, QVariant>> m_values;
};
