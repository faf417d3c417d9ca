#pragma once

#include "DbAttribute.h"
#include "DbAttributeDefinition.h"
#include "DbObject.h"
#include "VyCustBlockElement.h"

#include <map>
#include <memory>

class CVyDbCustBlockGraphImpl;

// What one evaluation is for: the block whose entities change and how.
class CUSTBLOCKS_EXPORT CVyDbCustBlockGraphEvaluationContext
{
public:
  enum Mode : OdInt32
  {
    kIgnoreBlockEntities = 1,
    kAfterBlockRedefine = 2,
    kModifyBlockReferences = 4
  };

  CVyDbCustBlockGraphEvaluationContext(const OdDbObjectId& blockId, OdInt32 mode)
    : m_mode(mode), m_blockId(blockId)
  {}
  virtual ~CVyDbCustBlockGraphEvaluationContext();

  OdInt32 GetMode() const { return m_mode; }
  const OdDbObjectId& GetCurrentBlockId() const { return m_blockId; }
  bool IgnoreBlockEntities() const { return (m_mode & kIgnoreBlockEntities) != 0; }
  bool IsAfterBlockRedefine() const { return (m_mode & kAfterBlockRedefine) != 0; }
  bool ModifyBlockReferences() const { return (m_mode & kModifyBlockReferences) != 0; }

private:
  OdInt32 m_mode;
  OdDbObjectId m_blockId;
};

// What one save or load of a block's values is for.
class CUSTBLOCKS_EXPORT CVyDbCustBlockGraphInstanceContext
{
public:
  enum Mode : OdInt32
  {
    kNoObjectIds = 1,
    kForEvaluate = 2,
    kComposing = 4
  };

  CVyDbCustBlockGraphInstanceContext(OdDbDatabase* database, OdInt32 mode) : m_mode(mode), m_database(database) {}
  virtual ~CVyDbCustBlockGraphInstanceContext();

  OdInt32 GetMode() const { return m_mode; }
  OdDbDatabase* GetDatabase() const { return m_database; }
  bool IsObjectIdRequired() const { return (m_mode & kNoObjectIds) == 0; }
  bool IsForEvaluate() const { return (m_mode & kForEvaluate) != 0; }
  bool IsComposingRequired() const { return (m_mode & kComposing) != 0; }

private:
  OdInt32 m_mode;
  OdDbDatabase* m_database;
};

// A block reference's attributes and its block's definitions by tag, taken before an evaluation.
class CUSTBLOCKS_EXPORT CVyDbCustBlockAttributeSnapshot
{
public:
  struct AttributeInfo
  {
    OdArray<OdSmartPtr<OdDbAttributeDefinition>> definitions;
    OdArray<OdSmartPtr<OdDbAttribute>> attributes;
    OdArray<OdGePoint3d> definitionPositions;
    OdArray<OdGePoint3d> definitionAlignmentPoints;
  };
  std::map<OdString, AttributeInfo> m_tags;
};

// The element graph of one customizable block definition: its nodes by id, their filing into
// DWG and DXF, the graph format version and the notifications of its reactors. Filed as
// "VY_BLOCK_GRAPH" of the application "VYDBCB Classes".
//
// Ids are positive and handed out after the last one given, wrapping from 2147483647 to 1 and
// skipping ids in use. Every node is filed as a proxy record (base fields, class name, the kind's
// bytes, its ids); a record whose class is not registered, or whose bytes do not read, stays a
// proxy node and is written back as read. A graph of another version than 0.7 writes its nodes'
// kept records until a change is closed or it is upgraded.
// Reading fails with eBadDxfSequence on an unexpected DXF group (after the assertion
// "Invalid Execution.") and with eDwgObjectImproperlyRead on a count the data cannot hold; the
// graph then holds the nodes read before. Writing a node that cannot file its fields and has no
// kept record raises OdError(eFilerError) into a drawing file and DXF; a copy filer gets the node's
// base fields and the status eFilerError.
class CUSTBLOCKS_EXPORT CVyDbCustBlockGraph : public OdDbObject
{
  ODRX_DECLARE_MEMBERS(CVyDbCustBlockGraph);

public:
  static constexpr int kCurrentMajor = 0;
  static constexpr int kCurrentMinor = 7;

  CVyDbCustBlockGraph();
  ~CVyDbCustBlockGraph() override;

  CVyCustBlockElementPtr GetNode(int id) const;
  bool HasNode(int id) const;
  CVyIntArray GetAllNodeIds() const;
  bool AppendNode(CVyCustBlockElement* element);
  bool RemoveNode(int id);
  bool CanNodeBeAdded(OdRxClass* elementClass) const;
  bool IsEmpty() const;
  OdDbObjectId GetBlockDefinitionId() const;
  void SetBlockDefinitionId(const OdDbObjectId& id);
  int GetMajorVersion() const;
  int GetMinorVersion() const;
  const OdString& GetGraphIdentifier() const;
  void Reset(const OdDbObjectId& blockId, bool ignoreBlockEntities);
  void Cleanup();
  void AssertNodeReadEnabled(const CVyCustBlockElement* element) const;
  void AssertNodeWriteEnabled(const CVyCustBlockElement* element);

  // Runs the nodes that need it and their dependants: all begin passes, then evaluate, then end,
  // in topological order with priorities; the references' attributes follow.
  void Evaluate(const OdDbObjectId& blockId, bool modifyBlockReferences);
  // After the block definition changed: the dependants of the pending nodes, then the whole graph.
  void EvaluateFromBlockDefinition(const OdDbObjectId& blockId, bool ignoreBlockEntities);
  // The given ids in dependency order, higher priority first.
  CVyIntArray TopologicalSort(const CVyIntArray& ids) const;
  static void BeginUpdateAttributes(const OdDbObjectId& referenceId, CVyDbCustBlockAttributeSnapshot*& snapshot);
  static void UpdateAttributes(const OdDbObjectId& referenceId, CVyDbCustBlockAttributeSnapshot* snapshot);

  // One block's values as a chain: identifier, count, records, "VERSION", 7.
  OdResBufPtr SaveInstance(CVyDbCustBlockGraphInstanceContext* context) const;
  bool LoadInstance(const OdResBufPtr& chain, CVyDbCustBlockGraphInstanceContext* context);
  CVyIntArray GetCyclingOrder(bool onlyEnabled) const;
  // False, with nothing changed, when either position is outside the order.
  bool MoveCyclingOrder(unsigned from, unsigned to);
  OdArray<OdGePoint3d> GetCyclingPoints(CVyIntArray* ids) const;

  virtual OdResult NodeDwgInFields(OdDbDwgFiler* filer);
  virtual void NodeDwgOutFields(OdDbDwgFiler* filer) const;
  virtual OdResult NodeDxfInFields(OdDbDxfFiler* filer);
  virtual void NodeDxfOutFields(OdDbDxfFiler* filer) const;
  virtual void UpdateToCurrentVersion();

  void subClose() override;
  void audit(OdDbAuditInfo* auditInfo) override;
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dxfInFields(OdDbDxfFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;

  CVyDbCustBlockGraphImpl* GetImpl() const { return m_pGraphImpl.get(); }

private:
  std::unique_ptr<CVyDbCustBlockGraphImpl> m_pGraphImpl;
};

using CVyDbCustBlockGraphPtr = OdSmartPtr<CVyDbCustBlockGraph>;
