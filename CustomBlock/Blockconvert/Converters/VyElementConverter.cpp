/*
 * Supplies the lookups and default steps on which the node converters rest. A converter is
 * attached to its source and destination classes by InitPE and found again by GetConverter, so one
 * object serves both the creation pass, which asks by source class, and the later walks, which ask
 * by destination class. Context translates source node ids and object ids into their destinations
 * through tables the driver owns and may still be filling.
 */
#include "VyElementConverter.h"

#include "DbBlockTableRecord.h"
#include "Custblocks/Database/VyDbCustBlockGraph.h"

namespace VyCustBlockConverter
{
// These bases are registered without a constructor because they leave pure virtuals open;
// DummyConverter below can be created through its class.
ODRX_NO_CONS_DEFINE_MEMBERS_ALTNAME(ElementConverter, OdRxObject, "VyCustBlockConverter::ElementConverter")
ODRX_NO_CONS_DEFINE_MEMBERS_ALTNAME(ParameterConverter, ElementConverter,
                                    "VyCustBlockConverter::ParameterConverter")
ODRX_NO_CONS_DEFINE_MEMBERS_ALTNAME(GripConverter, ElementConverter, "VyCustBlockConverter::GripConverter")
ODRX_NO_CONS_DEFINE_MEMBERS_ALTNAME(ActionConverter, ElementConverter,
                                    "VyCustBlockConverter::ActionConverter")
ODRX_NO_CONS_DEFINE_MEMBERS_ALTNAME(BaseOverrideActionConverter, ActionConverter,
                                    "BaseOverrideActionConverter")

ODRX_DEFINE_RTTI_MEMBERS(DummyConverter, ElementConverter)
OdRxObjectPtr DummyConverter::pseudoConstructor() { return OdRxObjectPtr(RXIMPL_CONSTR(DummyConverter)); }
ODRX_DEFINE_INIT_MEMBERS(DummyConverter, ElementConverter, "VyCustBlockConverter::DummyConverter",
                         &DummyConverter::pseudoConstructor, OdDb::kDHL_CURRENT, 0, 0, "", "", 0)

Context::Context(OdDbEvalGraph* srcGraph, CVyDbCustBlockGraph* destGraph,
                 OdDbBlockRepresentationContext* representation, const ObjectIdMap& objectIds,
                 const NodeMap& nodes, RejectedSet& rejected)
  : m_srcGraph(srcGraph), m_destGraph(destGraph), m_representation(representation), m_objectIds(objectIds),
    m_nodes(nodes), m_rejected(rejected)
{}

CVyCustBlockElementPtr Context::GetDestNode(const unsigned long& srcNodeId) const
{
  // Null covers a node that was never converted as well as one rejected and erased since, so
  // callers have to test the result.
  auto it = m_nodes.find(srcNodeId);
  if (it == m_nodes.end() || !m_destGraph)
    return CVyCustBlockElementPtr();
  return m_destGraph->GetNode(static_cast<int>(it->second));
}

CVyCustBlockElementPtr Context::GetDestNode(const OdDbObjectId&) const { return CVyCustBlockElementPtr(); }

OdArray<OdDbObjectId> Context::GetAllOriginalEntities() const
{
  OdArray<OdDbObjectId> ids;
  // After a copy, the map's keys are the source ids, in id order and with whatever else the copy
  // mapped. In place the map is empty, and the block's own entities are listed instead.
  if (!m_objectIds.empty()) {
    for (const auto& pair : m_objectIds)
      ids.push_back(pair.first);
    return ids;
  }
  if (!m_destGraph)
    return ids;
  OdDbBlockTableRecordPtr block =
    OdDbBlockTableRecord::cast(m_destGraph->GetBlockDefinitionId().openObject().get());
  if (block.isNull())
    return ids;
  // Starts at the first entity and skips erased ones.
  for (OdDbObjectIteratorPtr it = block->newIterator(true, true); !it->done(); it->step())
    ids.push_back(it->objectId());
  return ids;
}

OdDbObjectId Context::GetDestObjectId(const OdDbObjectId& objectId) const
{
  // An empty map means conversion in place, where an id stands for itself. With a map of A to B, A
  // gives B, but an unmapped C gives null and not C.
  if (m_objectIds.empty())
    return objectId;
  auto it = m_objectIds.find(objectId);
  return it == m_objectIds.end() ? OdDbObjectId() : it->second;
}

// Null means no element was made, which the driver passes over without counting a rejection.
CVyCustBlockElementPtr ElementConverter::CreateDestElement(Context* context, OdDbEvalExprPtr source) const
{
  if (OdDbBlockElement::cast(source.get()).isNull())
    return CVyCustBlockElementPtr();
  return CreateElement(context, source, GetDestClass(source));
}

CVyCustBlockElementPtr ElementConverter::CreateElement(Context* context, const OdDbEvalExprPtr& source,
                                                       OdRxClass* cls)
{
  OdDbBlockElementPtr element = OdDbBlockElement::cast(source.get());
  if (element.isNull() || !context || !context->GetDestGraph())
    return CVyCustBlockElementPtr();
  // A converter without a destination class, such as DummyConverter, ends here and leaves the
  // graph untouched.
  if (!cls)
    return CVyCustBlockElementPtr();
  CVyCustBlockElementPtr dest = CVyCustBlockElement::cast(cls->create().get());
  if (dest.isNull())
    return CVyCustBlockElementPtr();
  dest->SetName(element->name());
  // The caller reads the element's id after this, so an element that could not be appended must
  // not be returned.
  if (!context->GetDestGraph()->AppendNode(dest))
    return CVyCustBlockElementPtr();
  return dest;
}

bool ElementConverter::UpdateDefinitionData(Context*, OdDbEvalExprPtr) const { return true; }

// Writes nothing; it only tells whether the source is a block element with a living destination.
bool ElementConverter::UpdateCustomData(Context* context, OdDbEvalExprPtr source) const
{
  if (OdDbBlockElement::cast(source.get()).isNull() || !context)
    return false;
  return !context->GetDestNode(static_cast<unsigned long>(source->nodeId())).isNull();
}

void ElementConverter::OnDefinitionDataCreated(Context*, OdDbEvalExprPtr) const {}
void ElementConverter::OnCustomDataCreated(Context*, OdDbEvalExprPtr) const {}
bool ElementConverter::IsSuppressed() const { return false; }

ElementConverterPtr ElementConverter::GetConverter(OdRxClass* cls)
{
  // Without a registered converter class there is no key to look an extension up by.
  if (!cls || !desc())
    return ElementConverterPtr();
  OdRxObjectPtr extension = cls->getX(desc());
  return ElementConverter::cast(extension.get());
}

// The destination class is asked for with a null source, so each GetDestClass override has to cope
// with one. A null class is skipped, which means DummyConverter is attached nowhere by this call.
void ElementConverter::InitPE()
{
  if (OdRxClass* src = GetSrcClass())
    src->addX(desc(), this);
  if (OdRxClass* dest = GetDestClass(OdDbEvalExprPtr()))
    dest->addX(desc(), this);
}

// Undoes InitPE by asking for the classes again, so both getters must still give the same answers
// and the classes must still be registered.
void ElementConverter::UninitPE()
{
  if (OdRxClass* src = GetSrcClass())
    src->delX(desc());
  if (OdRxClass* dest = GetDestClass(OdDbEvalExprPtr()))
    dest->delX(desc());
}
} // namespace VyCustBlockConverter
