#pragma once

#include "DbFiler.h"
#include "DbObjectId.h"
#include "FlatFiler.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"
#include "OdArray.h"
#include "OdString.h"
#include "ResBuf.h"
#include "RxObject.h"
#include "custblocks_export.h"

#include <memory>

class CVyDbCustBlockGraph;
class CVyDbCustBlockGraphEvaluationContext;
class CVyDbCustBlockGraphInstanceContext;
class CVyCustBlockElementImpl;
class OdDbAuditInfo;
class OdDbDxfFiler;

using CVyDbCustBlockGraphPtr = OdSmartPtr<CVyDbCustBlockGraph>;
using CVyIntArray = OdArray<int>;

// A node of a customizable block's graph. The graph owns its elements, hands out their ids and
// files them; every read or write is checked against the graph's open state.
class CUSTBLOCKS_EXPORT CVyCustBlockElement : public OdRxObject
{
  ODRX_DECLARE_MEMBERS(CVyCustBlockElement);

public:
  CVyCustBlockElement();
  ~CVyCustBlockElement() override;

  virtual OdString GetBaseName() const;
  virtual bool BeginEvaluate(CVyDbCustBlockGraphEvaluationContext* context);
  virtual bool Evaluate(CVyDbCustBlockGraphEvaluationContext* context);
  virtual bool EndEvaluate(CVyDbCustBlockGraphEvaluationContext* context);
  virtual bool Reset(CVyDbCustBlockGraphEvaluationContext* context);
  virtual bool Transform(const OdGeMatrix3d& matrix, bool keepUpdated);
  virtual bool StretchPoints(const CVyIntArray& indices, const OdGeVector3d& offset, bool keepUpdated);
  virtual OdArray<OdGePoint3d> GetStretchPoints() const;
  virtual void ComposeInstanceForLoad();
  virtual void DecomposeInstanceForSave();
  virtual bool LoadInstance(OdResBufPtr& cursor, CVyDbCustBlockGraphInstanceContext* context);
  virtual OdResBufPtr SaveInstance(CVyDbCustBlockGraphInstanceContext* context) const;
  virtual bool IsConnectionSuppressed(int id) const;
  virtual bool NeedEvaluate() const;
  virtual bool IsValid() const;
  virtual bool IsUnique() const;
  virtual bool IsVisible() const;
  virtual bool IsAlwaysVisible() const;
  virtual const OdString& GetName() const;
  virtual void SetName(const OdString& name);
  virtual void ValidateAndUpdateName(CVyDbCustBlockGraph* graph);
  virtual bool IsProxy() const;
  virtual int GetPriority() const;
  virtual OdResult dwgInFields(OdDbDwgFiler* filer, CVyDbCustBlockGraph* graph);
  virtual void dwgOutFields(OdDbDwgFiler* filer, const CVyDbCustBlockGraph* graph) const;
  virtual OdResult dxfInFields(OdDbDxfFiler* filer, CVyDbCustBlockGraph* graph);
  virtual void dxfOutFields(OdDbDxfFiler* filer, const CVyDbCustBlockGraph* graph) const;
  virtual void Audit(OdDbAuditInfo* auditInfo);
  virtual void Cleanup();
  virtual void OnRemoved();

  int GetElementId() const;
  void SetElementId(int id);
  void SetGraph(CVyDbCustBlockGraph* graph);
  CVyDbCustBlockGraphPtr GetBlockGraph(OdDb::OpenMode mode = OdDb::kForRead) const;
  OdDbObjectId GetBlockGraphId() const;
  OdSmartPtr<CVyCustBlockElement> GetProxyElement() const;
  void SetProxyElement(CVyCustBlockElement* proxy);
  void AddConnection(int id, bool in, bool out);
  void RemoveConnection(int id, bool in, bool out);
  bool HasConnection(int id, bool in, bool out) const;
  void GetConnections(CVyIntArray& ids, bool in, bool out) const;
  static bool IsNullId(int id);
  void SetVisible(bool visible);
  OdString GenerateName(CVyDbCustBlockGraph* graph) const;
  OdString GenerateName(const OdDbObjectId& graphId) const;
  static bool ValidateName(const OdString& name, CVyDbCustBlockGraph* graph, const CVyCustBlockElement* self);
  static bool ValidateName(const OdString& name, const OdDbObjectId& graphId,
                           const CVyCustBlockElement* self);
  void ValidateAndUpdateName(const OdDbObjectId& graphId);
  void OnElementRemoved(int id);
  void AssertReadEnabled() const;
  void AssertWriteEnabled();

protected:
  explicit CVyCustBlockElement(CVyCustBlockElementImpl* impl);

private:
  friend class CVyCustBlockElementImpl;
  std::unique_ptr<CVyCustBlockElementImpl> m_pImpl;
};

using CVyCustBlockElementPtr = OdSmartPtr<CVyCustBlockElement>;

// A typed reference of one element to another, kept in step with both elements' connection lists.
class CUSTBLOCKS_EXPORT CVyCustBlockElementIdConnection
{
public:
  virtual ~CVyCustBlockElementIdConnection();
  virtual bool IsIn() const = 0;

  void Set(CVyCustBlockElement* owner, int id);
  void Reset(CVyCustBlockElement* owner);
  int Get() const { return m_id; }
  bool operator==(const CVyCustBlockElementIdConnection& other) const
  {
    return m_id == other.m_id && IsIn() == other.IsIn();
  }
  bool operator!=(const CVyCustBlockElementIdConnection& other) const { return !(*this == other); }

private:
  int m_id = 0;
};

class CUSTBLOCKS_EXPORT CVyCustBlockElementIdInConnection : public CVyCustBlockElementIdConnection
{
public:
  bool IsIn() const override { return true; }
};

class CUSTBLOCKS_EXPORT CVyCustBlockElementIdOutConnection : public CVyCustBlockElementIdConnection
{
public:
  bool IsIn() const override { return false; }
};

// A node kept as its record: the base fields, the class name, the kind's own bytes and the ids
// those bytes referred to. Kinds that are not registered stay proxies and are written back as read.
class CUSTBLOCKS_EXPORT CVyCustBlockProxyElement : public CVyCustBlockElement
{
  ODRX_DECLARE_MEMBERS(CVyCustBlockProxyElement);

public:
  CVyCustBlockProxyElement();

  OdResult dwgInFields(OdDbDwgFiler* filer, CVyDbCustBlockGraph* graph) override;
  void dwgOutFields(OdDbDwgFiler* filer, const CVyDbCustBlockGraph* graph) const override;
  OdResult dxfInFields(OdDbDxfFiler* filer, CVyDbCustBlockGraph* graph) override;
  void dxfOutFields(OdDbDxfFiler* filer, const CVyDbCustBlockGraph* graph) const override;

  // Null for a null element. A payload write that fails leaves the result null (nothing is kept
  // of a half-written record); the caller keeps the element's previous copy.
  static OdSmartPtr<CVyCustBlockProxyElement> CreateProxyFromElement(const CVyCustBlockElement* element,
                                                                     const CVyDbCustBlockGraph* graph);
  CVyCustBlockElementPtr CreateElement(CVyDbCustBlockGraph* graph) const;

  const OdString& GetClassName() const;
  const OdBinaryData& GetPayload() const;
};

using CVyCustBlockProxyElementPtr = OdSmartPtr<CVyCustBlockProxyElement>;

// The flat filer of an element's payload: values go into the stream, object ids into four lists
// of the node record, so that the SDK translates them like any other id.
class CUSTBLOCKS_EXPORT CVyCustBlockElementFiler : public OdFlatFiler
{
public:
  CVyCustBlockElementFiler(OdStreamBuf* stream, OdDbObjectIdArray& softOwnership,
                           OdDbObjectIdArray& hardOwnership, OdDbObjectIdArray& softPointer,
                           OdDbObjectIdArray& hardPointer);

  void wrSoftOwnershipId(const OdDbObjectId& id) override;
  void wrHardOwnershipId(const OdDbObjectId& id) override;
  void wrSoftPointerId(const OdDbObjectId& id) override;
  void wrHardPointerId(const OdDbObjectId& id) override;
  OdDbObjectId rdSoftOwnershipId() override;
  OdDbObjectId rdHardOwnershipId() override;
  OdDbObjectId rdSoftPointerId() override;
  OdDbObjectId rdHardPointerId() override;
  void wrString(const OdString& value) override;

private:
  OdDbObjectId next(int list);

  OdStreamBufPtr m_stream;
  OdDbObjectIdArray* m_lists[4];
  unsigned m_positions[4] = {0, 0, 0, 0};
};
