#pragma once

#include "DbObject.h"
#include "VyCustBlockElement.h"

#include <memory>

class CVyDbCustBlockGraphImpl;

// The element graph of one customizable block definition: its nodes by id, their filing into
// DWG and DXF, the graph format version and the notifications of its reactors.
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
