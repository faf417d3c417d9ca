#pragma once

#include "DbObject.h"
#include "ResBuf.h"
#include "VyDbCustBlockGraph.h"

#include <memory>

class CVyDbCustBlockStorageImpl;
class OdDbDatabase;
class OdDbIdMapping;

// The registry of a drawing's customizable blocks, kept in the named-object dictionary under
// "VY_CUST_BLOCK_DATA" and filed as "VY_BLOCK_STORAGE": master blocks with their graphs, the
// instance blocks made from them, and each block's own values (custom data) as an xrecord. The
// storage owns the graphs and the xrecords. A new instance block is kept from purge by its
// "VyPurgePreventor" xrecord.
//
// DXF reading fails with eBadDxfSequence on a missing subclass marker or an unexpected group
// (after the assertion "Invalid Execution."); DWG and DXF reading fail with
// eDwgObjectImproperlyRead on an entry count the data cannot hold. Entries read before stay.
class CUSTBLOCKS_EXPORT CVyDbCustBlockStorage : public OdDbObject
{
  ODRX_DECLARE_MEMBERS(CVyDbCustBlockStorage);

public:
  static const OdChar* const kDictionaryKey;

  CVyDbCustBlockStorage();
  ~CVyDbCustBlockStorage() override;

  static OdSmartPtr<CVyDbCustBlockStorage> GetStorage(OdDbDatabase* database, OdDb::OpenMode mode,
                                                      bool create);

  bool IsBlockCustomizable(const OdDbObjectId& blockId) const;
  bool IsBlockMaster(const OdDbObjectId& blockId) const;
  bool GetMasterBlockId(const OdDbObjectId& blockId, OdDbObjectId& masterId) const;
  bool GetMasterBlockGraphId(const OdDbObjectId& blockId, OdDbObjectId& graphId) const;
  bool GetAllBlockInstancesForMasterBlock(const OdDbObjectId& masterId, OdDbObjectIdArray& instances) const;
  bool IsNewBlockInstanceRequired(const OdDbObjectId& blockId) const;
  bool GetCustomData(const OdDbObjectId& blockId, OdResBufPtr& data) const;
  bool GetUpdatedGraph(const OdDbObjectId& blockId, CVyDbCustBlockGraphPtr& graph) const;
  // The objects the storage owns for the block: a master's graph and the block's custom data.
  OdDbObjectIdArray GetOwnedObjectIds(const OdDbObjectId& blockId) const;

  bool SetCustomData(const OdDbObjectId& blockId, const OdResBuf* data);
  bool SetCustomData(const OdDbObjectId& masterId, const OdDbObjectId& blockId, const OdResBuf* data);
  bool EraseMasterCustomData(const OdDbObjectId& blockId);
  void CleanUp();

  // Registers a block as a master with its graph, which the storage then owns; false when the
  // block has an entry already or the graph is of another drawing.
  bool AppendMasterBlock(const OdDbObjectId& blockId, CVyDbCustBlockGraph* graph);
  // Makes the block a master with the given graph, or with a new one when the id is null; a
  // previous entry is replaced and the block's instances follow the new graph.
  bool AppendMasterBlock(const OdDbObjectId& blockId, const OdDbObjectId& graphId);
  // An anonymous copy of the source (a master or an instance) registered as an instance with the
  // source's state; the output id stays as it was on failure.
  bool CreateBlockInstance(const OdDbObjectId& sourceId, OdDbObjectId& newBlockId);
  // Exchanges the customization of two blocks, at least one a master and neither an instance.
  void SwapBlockIds(const OdDbObjectId& a, const OdDbObjectId& b);

  // Rebuilds the master's instance blocks (all, those listed, or all but those listed) from the
  // master's definition, carrying their values over where the graph still accepts them.
  static bool UpdateBlockInstances(const OdDbObjectId& masterId, const OdDbObjectIdArray* instances,
                                   bool exclude);
  // An anonymous copy of the block without customization; null for a null id.
  static OdDbObjectId CopyBlockTableRecord(const OdDbObjectId& blockId, OdSmartPtr<OdDbIdMapping>& mapping);
  static bool CopyBlockInstance(const OdDbObjectId& sourceId, const OdDbObjectId& masterId,
                                const OdDbObjectId& destinationId, OdDbIdMapping& mapping);
  static bool CopyMasterBlock(const OdDbObjectId& sourceId, const OdDbObjectId& destinationId,
                              OdDbIdMapping& mapping);
  static bool ApplyMappingToCustomData(OdResBuf* data, OdDbIdMapping& mapping);
  static void RemoveBlockCustomization(const OdDbObjectId& blockId, bool customization, bool dynamicBlock);
  static void RemoveReferenceCustomization(const OdDbObjectId& referenceId, bool customization,
                                           bool dynamicBlock);
  // Drops the block's entry, its custom data and, for a master, its graph and its instances'
  // entries.
  bool RemoveBlock(const OdDbObjectId& blockId, bool repoint);

  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dxfInFields(OdDbDxfFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;

  CVyDbCustBlockStorageImpl* GetImpl() const { return m_pImpl.get(); }

private:
  std::unique_ptr<CVyDbCustBlockStorageImpl> m_pImpl;
};

using CVyDbCustBlockStoragePtr = OdSmartPtr<CVyDbCustBlockStorage>;
