#pragma once

#include <map>

#include "DbDictionary.h"
#include "DbObjectId.h"
#include "RxObject.h"

class OdDbDatabase;

namespace OdDb
{
enum DeepCloneType
{
  kDcCopy = 0,
  kDcExplode = 1,
  kDcBlock = 2,
  kDcXrefBind = 3,
  kDcSymTableMerge = 4,
  kDcInsert = 6,
  kDcWblock = 7,
  kDcObjects = 8,
  kDcXrefInsert = 9,
  kDcInsertCopy = 10,
  kDcWblkObjects = 11
};
} // namespace OdDb

// One source id and what it became in a clone.
class ODSDK_EXPORT OdDbIdPair
{
public:
  OdDbIdPair() = default;
  explicit OdDbIdPair(const OdDbObjectId& key) : m_key(key) {}
  OdDbIdPair(const OdDbObjectId& key, const OdDbObjectId& value, bool isCloned, bool isPrimary = false,
             bool isOwnerXlated = true)
    : m_key(key), m_value(value), m_cloned(isCloned), m_primary(isPrimary), m_ownerXlated(isOwnerXlated)
  {}

  OdDbObjectId key() const { return m_key; }
  OdDbObjectId value() const { return m_value; }
  // A new object was made for the key (false: the key maps to an object that was there already).
  bool isCloned() const { return m_cloned; }
  // The key was one of the ids the caller asked to clone.
  bool isPrimary() const { return m_primary; }
  bool isOwnerXlated() const { return m_ownerXlated; }
  void setKey(const OdDbObjectId& key) { m_key = key; }
  void setValue(const OdDbObjectId& value) { m_value = value; }
  void setIsCloned(bool cloned) { m_cloned = cloned; }
  void setIsPrimary(bool primary) { m_primary = primary; }
  void setIsOwnerXlated(bool xlated) { m_ownerXlated = xlated; }

private:
  OdDbObjectId m_key;
  OdDbObjectId m_value;
  bool m_cloned = false;
  bool m_primary = false;
  bool m_ownerXlated = true;
};

class OdDbIdMappingIter;
using OdDbIdMappingIterPtr = OdSmartPtr<OdDbIdMappingIter>;

// The ids of a clone: for each source, whether it was cloned and to what. Filled by
// deepCloneObjects, wblockCloneObjects, wblock and insert; the clone events receive it.
class ODSDK_EXPORT OdDbIdMapping : public OdRxObject
{
  ODRX_DECLARE_MEMBERS(OdDbIdMapping);

public:
  OdDbIdMapping();

  // Adds the pair or replaces the one of the same key.
  virtual void assign(const OdDbIdPair& pair);
  // Fills the pair of its key; false when the key is not mapped.
  virtual bool compute(OdDbIdPair& pair) const;
  virtual bool del(const OdDbObjectId& key);
  virtual OdDbIdMappingIterPtr newIterator() const;

  OdDbDatabase* destDb() const { return m_destDb; }
  void setDestDb(OdDbDatabase* pDb) { m_destDb = pDb; }
  OdDbDatabase* origDb() const { return m_origDb; }
  void setOrigDb(OdDbDatabase* pDb) { m_origDb = pDb; }
  OdDb::DeepCloneType deepCloneContext() const { return m_context; }
  void setDeepCloneContext(OdDb::DeepCloneType context) { m_context = context; }
  OdDb::DuplicateRecordCloning duplicateRecordCloning() const { return m_drc; }
  void setDuplicateRecordCloning(OdDb::DuplicateRecordCloning drc) { m_drc = drc; }

  // Number of pairs.
  unsigned int size() const { return static_cast<unsigned int>(m_pairs.size()); }

private:
  friend class OdDbIdMappingIterImpl;
  std::map<OdDbObjectId, OdDbIdPair> m_pairs;
  OdDbDatabase* m_destDb = nullptr;
  OdDbDatabase* m_origDb = nullptr;
  OdDb::DeepCloneType m_context = OdDb::kDcCopy;
  OdDb::DuplicateRecordCloning m_drc = OdDb::kDrcIgnore;
};

using OdDbIdMappingPtr = OdSmartPtr<OdDbIdMapping>;

// Walks the pairs of a mapping in key order (over a snapshot: the mapping may change meanwhile).
class ODSDK_EXPORT OdDbIdMappingIter : public OdRxObject
{
  ODRX_DECLARE_MEMBERS(OdDbIdMappingIter);

public:
  virtual void start() = 0;
  virtual bool done() const = 0;
  virtual void next() = 0;
  virtual bool getMap(OdDbIdPair& pair) = 0;
};
