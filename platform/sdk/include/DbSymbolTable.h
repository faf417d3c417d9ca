#pragma once

#include "DbObject.h"

class OdDbSymbolTableRecord;
using OdDbSymbolTableRecordPtr = OdSmartPtr<OdDbSymbolTableRecord>;

// A named record of a symbol table. Names are unique in their table, compared without case.
class ODSDK_EXPORT OdDbSymbolTableRecord : public OdDbObject
{
  ODRX_DECLARE_MEMBERS(OdDbSymbolTableRecord);

public:
  OdDbSymbolTableRecord();

  OdString getName() const;
  // An empty name or one with characters that names cannot hold raises eInvalidInput; a name
  // that another live record of the same table has raises eDuplicateRecordName.
  virtual void setName(const OdString& name);
  // A record of an external reference ("xref|name").
  bool isDependent() const;

  // The drawing's own records (layer "0", the current layer, the standard linetypes, model space,
  // the standard styles, "ACAD", "*ACTIVE") refuse with eCannotBeErased.
  OdResult subErase(bool erasing) override;
  OdResult dwgInFields(OdDbDwgFiler* pFiler) override;
  void dwgOutFields(OdDbDwgFiler* pFiler) const override;
  OdResult dxfInFields(OdDbDxfFiler* pFiler) override;
  void dxfOutFields(OdDbDxfFiler* pFiler) const override;

private:
  friend class OdDbSymbolTable;
  OdString m_name;
};

// Walks the records of a table in the order they were added.
class ODSDK_EXPORT OdDbSymbolTableIterator : public OdRxObject
{
  ODRX_DECLARE_MEMBERS(OdDbSymbolTableIterator);

public:
  virtual void start(bool atBeginning = true, bool skipErased = true) = 0;
  virtual bool done() const = 0;
  virtual void step(bool forward = true, bool skipErased = true) = 0;
  virtual OdDbObjectId getRecordId() const = 0;
  virtual OdDbSymbolTableRecordPtr getRecord(OdDb::OpenMode mode = OdDb::kForRead,
                                             bool openErased = false) const = 0;
  // Positions the iterator on the record; eInvalidInput when the table has no such record.
  virtual void seek(OdDbObjectId recordId) = 0;
};

using OdDbSymbolTableIteratorPtr = OdSmartPtr<OdDbSymbolTableIterator>;

// Base of the block, layer, linetype, text style, dimension style, view, viewport, UCS and
// registered application tables.
class ODSDK_EXPORT OdDbSymbolTable : public OdDbObject
{
  ODRX_DECLARE_MEMBERS(OdDbSymbolTable);

public:
  OdDbSymbolTable();

  // The id of the live record of that name, else (getErasedRecord) of the last erased one, else null.
  OdDbObjectId getAt(const OdString& name, bool getErasedRecord = false) const;
  OdDbSymbolTableRecordPtr getAt(const OdString& name, OdDb::OpenMode mode,
                                 bool getErasedRecord = false) const;
  bool has(const OdString& name) const;
  bool has(const OdDbObjectId& recordId) const;
  // Adds a named record of this table's kind (a wrong kind raises eWrongObjectType) to the table
  // and the database.
  virtual OdDbObjectId add(OdDbSymbolTableRecord* pRecord);
  OdDbSymbolTableIteratorPtr newIterator(bool atBeginning = true, bool skipErased = true) const;

  OdResult dwgInFields(OdDbDwgFiler* pFiler) override;
  void dwgOutFields(OdDbDwgFiler* pFiler) const override;
  OdResult dxfInFields(OdDbDxfFiler* pFiler) override;
  void dxfOutFields(OdDbDxfFiler* pFiler) const override;
  // Adds record only the record's id: their undo does not copy the table's list.
  void applyPartialUndo(OdDbDwgFiler* pFiler, OdRxClass* pClass) override;

  // The record class this table holds.
  virtual OdRxClass* recordClass() const;

private:
  friend class OdDbSymbolTableRecord;
  friend class OdDbSymbolTableIteratorImpl;
  friend class OdDbDxfLoader;
  OdDbObjectIdArray m_records;
};

using OdDbSymbolTablePtr = OdSmartPtr<OdDbSymbolTable>;

// A table class that holds records of RecordClass.
#define ODDB_DECLARE_SYMBOL_TABLE(TableClass)            \
  class ODSDK_EXPORT TableClass : public OdDbSymbolTable \
  {                                                      \
    ODRX_DECLARE_MEMBERS(TableClass);                    \
                                                         \
  public:                                                \
    OdRxClass* recordClass() const override;             \
  };                                                     \
  using TableClass##Ptr = OdSmartPtr<TableClass>
