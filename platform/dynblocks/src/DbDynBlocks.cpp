#include "DbDynBlocks.h"

#include <algorithm>
#include <tuple>

#include "DbBlockReference.h"
#include "DbObject.h"
#include "OdError.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdDbEvalExpr, OdRxObject)
ODRX_DEFINE_MEMBERS(OdDbBlockGripExpr, OdDbEvalExpr)
ODRX_NO_CONS_DEFINE_MEMBERS(OdDbBlockElement, OdDbEvalExpr)
ODRX_NO_CONS_DEFINE_MEMBERS(OdDbBlockParameter, OdDbBlockElement)
ODRX_NO_CONS_DEFINE_MEMBERS(OdDbBlock1PtParameter, OdDbBlockParameter)
ODRX_NO_CONS_DEFINE_MEMBERS(OdDbBlock2PtParameter, OdDbBlockParameter)
ODRX_DEFINE_MEMBERS(OdDbBlockPointParameter, OdDbBlock1PtParameter)
ODRX_DEFINE_MEMBERS(OdDbBlockBasepointParameter, OdDbBlock1PtParameter)
ODRX_DEFINE_MEMBERS(OdDbBlockLinearParameter, OdDbBlock2PtParameter)
ODRX_DEFINE_MEMBERS(OdDbBlockVisibilityParameter, OdDbBlock1PtParameter)
ODRX_DEFINE_MEMBERS(OdDbBlockGrip, OdDbBlockElement)
ODRX_DEFINE_MEMBERS(OdDbBlockLinearGrip, OdDbBlockGrip)
ODRX_DEFINE_MEMBERS(OdDbBlockVisibilityGrip, OdDbBlockGrip)
ODRX_NO_CONS_DEFINE_MEMBERS(OdDbBlockAction, OdDbBlockElement)
ODRX_NO_CONS_DEFINE_MEMBERS(OdDbBlockActionWithBasePt, OdDbBlockAction)
ODRX_DEFINE_MEMBERS(OdDbBlockMoveAction, OdDbBlockAction)
ODRX_DEFINE_MEMBERS(OdDbBlockStretchAction, OdDbBlockMoveAction)
ODRX_DEFINE_MEMBERS(OdDbBlockLookupAction, OdDbBlockAction)
ODRX_DEFINE_MEMBERS(OdDbEvalGraph, OdRxObject)
ODRX_DEFINE_MEMBERS(OdDbBlockRepresentationContext, OdRxObject)

namespace
{
int g_initCount = 0;

struct Store
{
  std::map<std::pair<OdDbObjectId, OdString>, OdDbEvalGraphPtr> graphs;
  std::map<OdDbObjectId, OdArray<OdDbObjectId>> anonymous;
  std::map<OdDbObjectId, OdDbBlockRepresentationContextPtr> contexts;
};

Store& store()
{
  static Store s;
  return s;
}

OdString upper(const OdString& key)
{
  OdString k = key;
  k.makeUpper();
  return k;
}
} // namespace

void odDynBlocksInit()
{
  if (g_initCount++ > 0)
    return;
  OdDbEvalExpr::rxInit();
  OdDbBlockGripExpr::rxInit();
  OdDbBlockElement::rxInit();
  OdDbBlockParameter::rxInit();
  OdDbBlock1PtParameter::rxInit();
  OdDbBlock2PtParameter::rxInit();
  OdDbBlockPointParameter::rxInit();
  OdDbBlockBasepointParameter::rxInit();
  OdDbBlockLinearParameter::rxInit();
  OdDbBlockVisibilityParameter::rxInit();
  OdDbBlockGrip::rxInit();
  OdDbBlockLinearGrip::rxInit();
  OdDbBlockVisibilityGrip::rxInit();
  OdDbBlockAction::rxInit();
  OdDbBlockActionWithBasePt::rxInit();
  OdDbBlockMoveAction::rxInit();
  OdDbBlockStretchAction::rxInit();
  OdDbBlockLookupAction::rxInit();
  OdDbEvalGraph::rxInit();
  OdDbBlockRepresentationContext::rxInit();
}

void odDynBlocksUninit()
{
  if (g_initCount == 0 || --g_initCount > 0)
    return;
  // The kept graphs hold objects of these classes: they go first.
  store().graphs.clear();
  store().anonymous.clear();
  store().contexts.clear();
  OdDbBlockRepresentationContext::rxUninit();
  OdDbEvalGraph::rxUninit();
  OdDbBlockLookupAction::rxUninit();
  OdDbBlockStretchAction::rxUninit();
  OdDbBlockMoveAction::rxUninit();
  OdDbBlockActionWithBasePt::rxUninit();
  OdDbBlockAction::rxUninit();
  OdDbBlockVisibilityGrip::rxUninit();
  OdDbBlockLinearGrip::rxUninit();
  OdDbBlockGrip::rxUninit();
  OdDbBlockVisibilityParameter::rxUninit();
  OdDbBlockLinearParameter::rxUninit();
  OdDbBlockBasepointParameter::rxUninit();
  OdDbBlockPointParameter::rxUninit();
  OdDbBlock2PtParameter::rxUninit();
  OdDbBlock1PtParameter::rxUninit();
  OdDbBlockParameter::rxUninit();
  OdDbBlockElement::rxUninit();
  OdDbBlockGripExpr::rxUninit();
  OdDbEvalExpr::rxUninit();
}

void OdDbBlock2PtParameter::setDefinitionPoints(const OdGePoint3d& base, const OdGePoint3d& end)
{
  m_defBase = m_base = base;
  m_defEnd = m_end = end;
}

void OdDbBlock2PtParameter::setPoints(const OdGePoint3d& base, const OdGePoint3d& end)
{
  m_base = base;
  m_end = end;
}

OdUInt64 OdDbBlock2PtParameter::getAssociatedGrip(int component) const
{
  return component >= 0 && component < 4 ? m_grips[component] : 0;
}

void OdDbBlock2PtParameter::setAssociatedGrip(int component, OdUInt64 grip)
{
  if (component >= 0 && component < 4)
    m_grips[component] = grip;
}

double OdDbBlockLinearParameter::distance() const { return basePoint().distanceTo(endPoint()); }

void OdDbBlockVisibilityParameter::addState(const OdString& name, const OdArray<OdDbObjectId>& visible)
{
  m_states.push_back(State{name, visible});
}

bool OdDbBlockVisibilityParameter::setCurrentState(int index)
{
  if (index < 0 || index >= static_cast<int>(m_states.size()))
    return false;
  m_current = index;
  return true;
}

OdUInt64 OdDbBlockGrip::getAssociatedParameter(int* component) const
{
  if (component)
    *component = m_component;
  return m_parameter;
}

void OdDbBlockGrip::setAssociatedParameter(OdUInt64 parameter, int component)
{
  m_parameter = parameter;
  m_component = component;
}

OdString OdDbBlockAction::connectionName(int connection) const
{
  auto it = m_connections.find(connection);
  return it == m_connections.end() ? OdString() : it->second;
}

void OdDbBlockAction::setConnectionName(int connection, const OdString& name) { m_connections[connection] = name; }

bool OdDbBlockLookupAction::addRow(const std::vector<OdString>& row)
{
  if (row.size() != m_columns.size())
    return false;
  m_rows.push_back(row);
  return true;
}

OdDbEvalGraphPtr OdDbEvalGraph::getGraph(const OdDbObjectId& object, const OdString& key, int)
{
  if (object.isNull())
    return OdDbEvalGraphPtr();
  auto it = store().graphs.find({object, upper(key)});
  return it == store().graphs.end() ? OdDbEvalGraphPtr() : it->second;
}

bool OdDbEvalGraph::hasGraph(const OdDbObjectId& object, const OdString& key)
{
  return !getGraph(object, key).isNull();
}

void OdDbEvalGraph::setGraph(const OdDbObjectId& object, const OdString& key, OdDbEvalGraph* graph)
{
  if (object.isNull())
    throw OdError(eNullObjectId);
  if (graph)
    store().graphs[{object, upper(key)}] = graph;
  else
    store().graphs.erase({object, upper(key)});
}

void OdDbEvalGraph::removeGraph(const OdDbObjectId& object, const OdString& key) { setGraph(object, key, nullptr); }

void OdDbEvalGraph::forgetDatabase(const OdDbDatabase* database)
{
  auto& s = store();
  for (auto it = s.graphs.begin(); it != s.graphs.end();)
    it = it->first.first.database() == database ? s.graphs.erase(it) : std::next(it);
  for (auto it = s.anonymous.begin(); it != s.anonymous.end();)
    it = it->first.database() == database ? s.anonymous.erase(it) : std::next(it);
  for (auto it = s.contexts.begin(); it != s.contexts.end();)
    it = it->first.database() == database ? s.contexts.erase(it) : std::next(it);
}

void OdDbEvalGraph::getAllNodes(OdArray<OdUInt64>& ids) const
{
  ids.clear();
  for (const auto& node : m_nodes)
    ids.push_back(node.first);
}

OdDbEvalExprPtr OdDbEvalGraph::getNode(OdUInt64 id, int) const
{
  for (const auto& node : m_nodes)
    if (node.first == id)
      return node.second;
  return OdDbEvalExprPtr();
}

OdUInt64 OdDbEvalGraph::addNode(OdDbEvalExpr* node)
{
  if (!node)
    throw OdError(eInvalidInput);
  const OdUInt64 id = m_nextId++;
  node->setNodeId(id);
  m_nodes.emplace_back(id, OdDbEvalExprPtr(node));
  return id;
}

bool OdDbEvalGraph::removeNode(OdUInt64 id)
{
  auto it = std::find_if(m_nodes.begin(), m_nodes.end(), [&](const auto& n) { return n.first == id; });
  if (it == m_nodes.end())
    return false;
  m_nodes.erase(it);
  m_edges.erase(std::remove_if(m_edges.begin(), m_edges.end(),
                               [&](const OdDbEvalEdgeInfo& e) { return e.m_from == id || e.m_to == id; }),
                m_edges.end());
  return true;
}

bool OdDbEvalGraph::addEdge(OdUInt64 from, OdUInt64 to, bool suppressed)
{
  if (getNode(from).isNull() || getNode(to).isNull())
    return false;
  m_edges.push_back(OdDbEvalEdgeInfo{from, to, suppressed});
  return true;
}

void OdDbEvalGraph::getIncomingEdges(OdUInt64 node, OdArray<OdDbEvalEdgeInfo>& edges) const
{
  edges.clear();
  for (const OdDbEvalEdgeInfo& e : m_edges)
    if (e.m_to == node)
      edges.push_back(e);
}

OdDbEvalGraphPtr OdDbEvalGraph::copy() const
{
  // Nodes are shared: the stand-in's evaluated state changes no node field the converter reads.
  OdDbEvalGraphPtr graph = OdDbEvalGraph::createObject();
  graph->m_nodes = m_nodes;
  graph->m_edges = m_edges;
  graph->m_nextId = m_nextId;
  return graph;
}

OdDbBlockRepresentationContextPtr OdDbBlockRepresentationContext::getRepresentationContext(const OdDbObjectId& reference)
{
  auto it = store().contexts.find(reference);
  return it == store().contexts.end() ? OdDbBlockRepresentationContextPtr() : it->second;
}

void OdDbBlockRepresentationContext::setRepresentationContext(const OdDbObjectId& reference,
                                                              OdDbBlockRepresentationContext* context)
{
  if (context)
    store().contexts[reference] = context;
  else
    store().contexts.erase(reference);
}

void OdDbBlockRepresentationContext::init(const OdDbObjectId& reference, const OdDbObjectId& dynamicBlock,
                                          OdDbEvalGraph* graph, bool)
{
  if (!graph || reference.isNull())
    throw OdError(eInvalidInput);
  m_reference = reference;
  m_block = dynamicBlock;
  m_graph = graph->copy();
}

OdDbDynBlockTableRecord::OdDbDynBlockTableRecord(const OdDbObjectId& blockId) : m_block(blockId)
{
  for (const auto& entry : store().anonymous)
    if (std::find(entry.second.begin(), entry.second.end(), blockId) != entry.second.end())
      m_block = entry.first;
}

bool OdDbDynBlockTableRecord::isDynamicBlock() const { return OdDbEvalGraph::hasGraph(m_block, L"ACAD_ENHANCEDBLOCK"); }

void OdDbDynBlockTableRecord::getAnonymousBlockIds(OdArray<OdDbObjectId>& ids) const
{
  ids.clear();
  auto it = store().anonymous.find(m_block);
  if (it == store().anonymous.end())
    return;
  for (const OdDbObjectId& id : it->second)
    if (!id.isErased())
      ids.push_back(id);
}

void OdDbDynBlockTableRecord::addAnonymousBlock(const OdDbObjectId& dynamicBlock, const OdDbObjectId& anonymous)
{
  OdArray<OdDbObjectId>& list = store().anonymous[dynamicBlock];
  if (std::find(list.begin(), list.end(), anonymous) == list.end())
    list.push_back(anonymous);
}

void OdDbDynBlockTableRecord::removeDynamicData(const OdDbObjectId& dynamicBlock)
{
  OdDbEvalGraph::removeGraph(dynamicBlock, L"ACAD_ENHANCEDBLOCK");
  store().anonymous.erase(dynamicBlock);
}

OdDbDynBlockReference::OdDbDynBlockReference(const OdDbObjectId& referenceId) : m_reference(referenceId) {}

OdDbObjectId OdDbDynBlockReference::dynamicBlockTableRecord() const
{
  OdDbBlockReferencePtr reference = OdDbBlockReference::cast(m_reference.openObject().get());
  if (reference.isNull())
    return OdDbObjectId();
  return OdDbDynBlockTableRecord(reference->blockTableRecord()).blockTableRecordId();
}

bool OdDbDynBlockReference::isDynamicBlock() const
{
  const OdDbObjectId block = dynamicBlockTableRecord();
  return !block.isNull() && OdDbDynBlockTableRecord(block).isDynamicBlock();
}
