#pragma once

#include "DbBlockTableRecord.h"
#include "DbBlockReference.h"
#include "DbSymbolTable.h"

// The reader and writer fill and walk the record lists of tables and the entity lists of blocks
// directly: a file gives them as owner links, and records of a file need not have unique names.
class OdDbDxfLoader
{
public:
  static OdDbObjectIdArray& records(OdDbSymbolTable* table) { return table->m_records; }
  static const OdDbObjectIdArray& records(const OdDbSymbolTable* table) { return table->m_records; }
  static OdDbObjectIdArray& entities(OdDbBlockTableRecord* block) { return block->m_entities; }
  static const OdDbObjectIdArray& entities(const OdDbBlockTableRecord* block) { return block->m_entities; }
  static OdDbObjectIdArray& attributes(OdDbBlockReference* ref) { return ref->m_attributes; }
  static const OdDbObjectIdArray& attributes(const OdDbBlockReference* ref) { return ref->m_attributes; }
  static const OdDbObjectId& sequenceEnd(const OdDbBlockReference* ref) { return ref->m_seqEnd; }
  static void setBlock(OdDbBlockReference* ref, const OdDbObjectId& block) { ref->m_blockId = block; }
};
