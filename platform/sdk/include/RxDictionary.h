#pragma once

#include "OdString.h"
#include "RxIterator.h"

namespace OdRx
{
enum DictIterType
{
  kDictCollated = 0, // key order (ordinal, case-sensitive)
  kDictReserved = 1  // insertion order
};
} // namespace OdRx

class ODSDK_EXPORT OdRxDictionaryIterator : public OdRxIterator
{
  ODRX_DECLARE_MEMBERS(OdRxDictionaryIterator);

public:
  virtual OdString getKey() const = 0;
};

using OdRxDictionaryIteratorPtr = OdSmartPtr<OdRxDictionaryIterator>;

// Objects by exact (case-sensitive) text key; each entry holds a reference.
class ODSDK_EXPORT OdRxDictionary : public OdRxObject
{
  ODRX_DECLARE_MEMBERS(OdRxDictionary);

public:
  // The object under the key, or null.
  virtual OdRxObjectPtr getAt(const OdString& key) const = 0;
  // Stores the object under the key and answers the one it replaces (or null).
  virtual OdRxObjectPtr putAt(const OdString& key, OdRxObject* object) = 0;
  // Removes the entry and answers its object, or null when there was none.
  virtual OdRxObjectPtr remove(const OdString& key) = 0;
  virtual bool has(const OdString& key) const = 0;
  virtual OdUInt32 numEntries() const = 0;
  // Iterates over a snapshot of the entries, so the dictionary may change meanwhile.
  virtual OdRxDictionaryIteratorPtr newIterator(OdRx::DictIterType type = OdRx::kDictCollated) const = 0;
  virtual bool isCaseSensitive() const = 0;
};

using OdRxDictionaryPtr = OdSmartPtr<OdRxDictionary>;

// A new, empty dictionary (thread-safe).
ODSDK_EXPORT OdRxDictionaryPtr odrxCreateRxDictionary();
