#pragma once

#include "DbObjectId.h"
#include "OdString.h"
#include "VyDbCustBlockReferenceProperty.h"
#include "custblocks_export.h"

class OdDbBlockReference;

// A block reference seen as a customizable block, for code outside the module. Without the
// module initialised every query answers false or null.
class CUSTBLOCKS_EXPORT CVyDbCustBlockReference
{
public:
  CVyDbCustBlockReference() = default;
  explicit CVyDbCustBlockReference(const OdDbObjectId& referenceId) : m_referenceId(referenceId) {}
  explicit CVyDbCustBlockReference(const OdDbBlockReference* reference);
  virtual ~CVyDbCustBlockReference();
  CVyDbCustBlockReference(const CVyDbCustBlockReference&) = delete;
  CVyDbCustBlockReference& operator=(const CVyDbCustBlockReference&) = delete;

  // A registered block whose graph has at least one element.
  static bool IsCustomBlock(const OdDbObjectId& blockId);
  bool IsCustomBlock() const;
  OdDbObjectId GetBlockReferenceId() const { return m_referenceId; }
  OdDbObjectId GetMasterBlockTableRecord() const;
  // The instance block the reference shows; null when it shows its master directly.
  OdDbObjectId GetAnonymousBlockTableRecord() const;
  // One property per top-level value of each parameter of the reference's master graph.
  void GetBlockProperties(OdArray<CVyDbCustBlockReferencePropertyPtr>& properties) const;
  bool ResetBlock();
  // The reference keeps its look on a block of its own that is no longer customizable.
  bool ConvertToStaticBlock(const OdString& name = OdString(L"*U"));

private:
  OdDbObjectId blockOf() const;
  OdDbObjectId m_referenceId;
};

// A block definition seen as a customizable block.
class CUSTBLOCKS_EXPORT CVyDbCustomBlockTableRecord
{
public:
  CVyDbCustomBlockTableRecord() = default;
  explicit CVyDbCustomBlockTableRecord(const OdDbObjectId& blockId) : m_blockId(blockId) {}

  bool IsCustomBlock() const;
  OdDbObjectId GetBlockTableRecordId() const { return m_blockId; }
  void GetAnonymousBlockIds(OdDbObjectIdArray& ids) const;
  // Rebuilds every instance block of the block's master.
  bool UpdateAnonymousBlocks() const;

private:
  OdDbObjectId m_blockId;
};
