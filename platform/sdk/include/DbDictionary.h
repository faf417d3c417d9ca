#pragma once

#include "DbObject.h"
#include "RxIterator.h"

namespace OdDb
{
enum DuplicateRecordCloning
{
  kDrcNotApplicable = 0,
  kDrcIgnore = 1,
  kDrcReplace = 2,
  kDrcXrefMangleName = 3,
  kDrcMangleName = 4,
  kDrcUnmangleName = 5
};
} // namespace OdDb

// Walks a dictionary's entries in key order.
class ODSDK_EXPORT OdDbDictionaryIterator : public OdRxIterator
{
  ODRX_DECLARE_MEMBERS(OdDbDictionaryIterator);

public:
  virtual OdString name() const = 0;
  virtual OdDbObjectId objectId() const = 0;
  virtual OdDbObjectPtr getObject(OdDb::OpenMode mode = OdDb::kForRead) = 0;
};

using OdDbDictionaryIteratorPtr = OdSmartPtr<OdDbDictionaryIterator>;

// Objects by name. Keys compare without case and iterate in sorted order; the dictionary owns
// its entries.
class ODSDK_EXPORT OdDbDictionary : public OdDbObject
{
  ODRX_DECLARE_MEMBERS(OdDbDictionary);

public:
  OdDbDictionary();

  OdDbObjectId getAt(const OdString& name) const;
  OdDbObjectPtr getAt(const OdString& name, OdDb::OpenMode mode) const;
  // The key of an entry; empty when the object is not in this dictionary.
  OdString nameAt(const OdDbObjectId& objectId) const;
  bool has(const OdString& name) const;
  bool has(const OdDbObjectId& objectId) const;
  OdUInt32 numEntries() const;
  // Stores the object under the name, replacing (and erasing) an entry of that name; the object
  // is added to the drawing when it is not in one. An empty name raises eInvalidInput.
  OdDbObjectId setAt(const OdString& name, OdDbObject* pObject);
  // Takes the entry out; the object stays in the drawing without an owner. eKeyNotFound when absent.
  OdResult remove(const OdString& name);
  OdResult remove(const OdDbObjectId& objectId);
  // Renames an entry; false when the old name is absent or the new one taken.
  bool setName(const OdString& oldName, const OdString& newName);
  OdDbDictionaryIteratorPtr newIterator() const;

  bool isTreatElementsAsHard() const;
  void setTreatElementsAsHard(bool hard);
  OdDb::DuplicateRecordCloning mergeStyle() const;
  void setMergeStyle(OdDb::DuplicateRecordCloning style);

  OdResult subErase(bool erasing) override;
  OdResult dwgInFields(OdDbDwgFiler* pFiler) override;
  void dwgOutFields(OdDbDwgFiler* pFiler) const override;
  OdResult dxfInFields(OdDbDxfFiler* pFiler) override;
  void dxfOutFields(OdDbDxfFiler* pFiler) const override;
  // Entry changes record only the entry: their undo does not copy the dictionary.
  void applyPartialUndo(OdDbDwgFiler* pFiler, OdRxClass* pClass) override;

private:
  struct Entry
  {
    OdString name;
    OdDbObjectId id;
  };
  int findName(const OdString& name) const;
  int findId(const OdDbObjectId& id) const;
  // Every change of the entries goes through these two; each records what takes it back.
  void insertEntry(const Entry& entry);
  void removeEntry(unsigned int index);
  void recordEntry(OdInt16 kind, const Entry& entry);
  OdArray<Entry> m_entries; // kept sorted by key, without case
  bool m_hard = false;
  OdDb::DuplicateRecordCloning m_mergeStyle = OdDb::kDrcIgnore;
  friend class OdDbDictionaryIteratorImpl;
};

using OdDbDictionaryPtr = OdSmartPtr<OdDbDictionary>;

// The name of the symbol table record or dictionary entry an id names; empty for none, also
// when the object does not open.
ODSDK_EXPORT OdString oddbEntryName(const OdDbObjectId& id);
