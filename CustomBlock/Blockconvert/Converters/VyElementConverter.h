#pragma once

// The converters that rebuild a dynamic block's evaluation graph as a customizable block's
// element graph: one stateless converter per node kind, attached as a protocol extension to the
// classes it serves and found again by class, and the context every step receives.
#include <map>
#include <set>

#include "DbDynBlocks.h"
#include "DbObjectId.h"
#include "OdArray.h"
#include "RxObject.h"
#include "Custblocks/Database/VyCustBlockElement.h"

class CVyDbCustBlockGraph;

#define BLOCKCONVERT_EXPORT __attribute__((visibility("default")))

namespace VyCustBlockConverter
{
typedef std::map<OdDbObjectId, OdDbObjectId> ObjectIdMap;
typedef std::map<unsigned long, unsigned int> NodeMap;
typedef std::set<unsigned long> RejectedSet;

// Owns nothing: the driver keeps graphs and tables alive while a context exists.
class BLOCKCONVERT_EXPORT Context
{
public:
  Context(OdDbEvalGraph* srcGraph, CVyDbCustBlockGraph* destGraph,
          OdDbBlockRepresentationContext* representation, const ObjectIdMap& objectIds, const NodeMap& nodes,
          RejectedSet& rejected);
  ~Context() {}

  OdDbEvalGraph* GetSrcGraph() const { return m_srcGraph; }
  CVyDbCustBlockGraph* GetDestGraph() const { return m_destGraph; }
  OdDbBlockRepresentationContext* GetRepresentationContext() const { return m_representation; }
  CVyCustBlockElementPtr GetDestNode(const unsigned long& srcNodeId) const;
  // The stand-in's graph nodes are no drawing objects: an id never names one.
  CVyCustBlockElementPtr GetDestNode(const OdDbObjectId& objectId) const;
  OdArray<OdDbObjectId> GetAllOriginalEntities() const;
  void RejectElement(const unsigned long& srcNodeId) { m_rejected.insert(srcNodeId); }
  OdDbObjectId GetDestObjectId(const OdDbObjectId& objectId) const;

private:
  OdDbEvalGraph* m_srcGraph;
  CVyDbCustBlockGraph* m_destGraph;
  OdDbBlockRepresentationContext* m_representation;
  const ObjectIdMap& m_objectIds;
  const NodeMap& m_nodes;
  RejectedSet& m_rejected;
};

class BLOCKCONVERT_EXPORT ElementConverter : public OdRxObject
{
  ODRX_DECLARE_MEMBERS(ElementConverter);

public:
  virtual CVyCustBlockElementPtr CreateDestElement(Context* context, OdDbEvalExprPtr source) const;
  virtual bool UpdateDefinitionData(Context* context, OdDbEvalExprPtr source) const;
  virtual bool UpdateCustomData(Context* context, OdDbEvalExprPtr source) const;
  virtual void OnDefinitionDataCreated(Context* context, OdDbEvalExprPtr source) const;
  virtual void OnCustomDataCreated(Context* context, OdDbEvalExprPtr source) const;
  virtual bool IsSuppressed() const;
  virtual OdRxClass* GetSrcClass() const = 0;
  virtual OdRxClass* GetDestClass(OdDbEvalExprPtr source) const = 0;
  virtual unsigned int GetPriority() const = 0;

  static OdSmartPtr<ElementConverter> GetConverter(OdRxClass* cls);
  void InitPE();
  void UninitPE();

protected:
  // An element of cls named after the source, appended to the context's destination graph.
  static CVyCustBlockElementPtr CreateElement(Context* context, const OdDbEvalExprPtr& source,
                                              OdRxClass* cls);
};
typedef OdSmartPtr<ElementConverter> ElementConverterPtr;

// Makes nothing; attached to the grip expressions so that they count as handled.
class BLOCKCONVERT_EXPORT DummyConverter : public ElementConverter
{
  ODRX_DECLARE_MEMBERS(DummyConverter);

public:
  bool IsSuppressed() const override { return true; }
  OdRxClass* GetSrcClass() const override { return nullptr; }
  OdRxClass* GetDestClass(OdDbEvalExprPtr) const override { return nullptr; }
  unsigned int GetPriority() const override { return 0; }
};

// The steps every parameter kind shares: defined points and their grips, the chain and property
// flags and the labels; per reference, the current points.
class BLOCKCONVERT_EXPORT ParameterConverter : public ElementConverter
{
  ODRX_DECLARE_MEMBERS(ParameterConverter);

public:
  bool UpdateDefinitionData(Context* context, OdDbEvalExprPtr source) const override;
  bool UpdateCustomData(Context* context, OdDbEvalExprPtr source) const override;
  unsigned int GetPriority() const override { return 1; }
  virtual bool UpdateLabelPosition(Context* context, OdDbEvalExprPtr source) const;
};

// The steps every grip kind shares: position, offset and cycling; the direction its parameter
// gives it once the definition stands (a grip without a parameter is rejected then); per
// reference, the current location.
class BLOCKCONVERT_EXPORT GripConverter : public ElementConverter
{
  ODRX_DECLARE_MEMBERS(GripConverter);

public:
  bool UpdateDefinitionData(Context* context, OdDbEvalExprPtr source) const override;
  bool UpdateCustomData(Context* context, OdDbEvalExprPtr source) const override;
  void OnDefinitionDataCreated(Context* context, OdDbEvalExprPtr source) const override;
  unsigned int GetPriority() const override { return 2; }
};

// The steps every action kind shares: its main selection set and its parameter's action icon;
// an action left without a parameter once the definition stands is rejected.
class BLOCKCONVERT_EXPORT ActionConverter : public ElementConverter
{
  ODRX_DECLARE_MEMBERS(ActionConverter);

public:
  bool UpdateDefinitionData(Context* context, OdDbEvalExprPtr source) const override;
  bool UpdateCustomData(Context* context, OdDbEvalExprPtr source) const override;
  void OnDefinitionDataCreated(Context* context, OdDbEvalExprPtr source) const override;
  unsigned int GetPriority() const override { return 3; }
};

// Scale and rotate: attached to their parameter, with their base point as an offset.
class BLOCKCONVERT_EXPORT BaseOverrideActionConverter : public ActionConverter
{
  ODRX_DECLARE_MEMBERS(BaseOverrideActionConverter);

public:
  bool UpdateDefinitionData(Context* context, OdDbEvalExprPtr source) const override;
};
} // namespace VyCustBlockConverter
