/*
 * Keeps evaluation graphs, representation blocks and reference contexts in process-wide maps
 * beside the drawing, and files graphs and representation links into the drawing when it is saved.
 * getGraph answers from the maps first and otherwise reads the graph filed as an xrecord in the
 * object's extension dictionary. A save reactor calls fileDatabase, which writes the graphs back
 * and tags representation blocks with their definition's handle; OdDbDynBlockTableRecord follows
 * that tag from a representation to its definition. odDynBlocksInit has to run before filed graphs
 * can be read, and the last matching odDynBlocksUninit empties the maps.
 */
#include "DbDynBlocks.h"

#include <algorithm>
#include <tuple>

#include <random>

#include "DbBlockReference.h"
#include "DbBlockTable.h"
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbDictionary.h"
#include "DbObject.h"
#include "DbRegAppTableRecord.h"
#include "DbSymbolTable.h"
#include "DbXrecord.h"
#include "DynBlockFilingImpl.h"
#include "OdError.h"
#include "RxEvent.h"

// The second argument is the parent that cast and isKindOf follow, so it has to agree with the C++
// base class. The NO_CONS form serves the classes that are just bases for others and are not
// created by themselves.
ODRX_NO_CONS_DEFINE_MEMBERS(OdDbEvalExpr, OdRxObject)
ODRX_DEFINE_MEMBERS(OdDbBlockGripExpr, OdDbEvalExpr)
ODRX_NO_CONS_DEFINE_MEMBERS(OdDbBlockElement, OdDbEvalExpr)
ODRX_NO_CONS_DEFINE_MEMBERS(OdDbBlockParameter, OdDbBlockElement)
ODRX_NO_CONS_DEFINE_MEMBERS(OdDbBlock1PtParameter, OdDbBlockParameter)
ODRX_NO_CONS_DEFINE_MEMBERS(OdDbBlock2PtParameter, OdDbBlockParameter)
ODRX_DEFINE_MEMBERS(OdDbBlockPointParameter, OdDbBlock1PtParameter)
ODRX_DEFINE_MEMBERS(OdDbBlockBasepointParameter, OdDbBlock1PtParameter)
ODRX_DEFINE_MEMBERS(OdDbBlockLinearParameter, OdDbBlock2PtParameter)
ODRX_DEFINE_MEMBERS(OdDbBlockXYParameter, OdDbBlock2PtParameter)
ODRX_DEFINE_MEMBERS(OdDbBlockLookUpParameter, OdDbBlock1PtParameter)
ODRX_DEFINE_MEMBERS(OdDbBlockVisibilityParameter, OdDbBlock1PtParameter)
ODRX_DEFINE_MEMBERS(OdDbBlockGrip, OdDbBlockElement)
ODRX_DEFINE_MEMBERS(OdDbBlockLinearGrip, OdDbBlockGrip)
ODRX_DEFINE_MEMBERS(OdDbBlockVisibilityGrip, OdDbBlockGrip)
ODRX_DEFINE_MEMBERS(OdDbBlockXYGrip, OdDbBlockGrip)
ODRX_DEFINE_MEMBERS(OdDbBlockPolarParameter, OdDbBlock2PtParameter)
ODRX_DEFINE_MEMBERS(OdDbBlockRotationParameter, OdDbBlock2PtParameter)
ODRX_DEFINE_MEMBERS(OdDbBlockFlipParameter, OdDbBlock2PtParameter)
ODRX_DEFINE_MEMBERS(OdDbBlockAlignmentParameter, OdDbBlock2PtParameter)
ODRX_DEFINE_MEMBERS(OdDbBlockPolarGrip, OdDbBlockGrip)
ODRX_DEFINE_MEMBERS(OdDbBlockRotationGrip, OdDbBlockGrip)
ODRX_DEFINE_MEMBERS(OdDbBlockFlipGrip, OdDbBlockGrip)
ODRX_DEFINE_MEMBERS(OdDbBlockLookupGrip, OdDbBlockGrip)
ODRX_DEFINE_MEMBERS(OdDbBlockAlignmentGrip, OdDbBlockGrip)
ODRX_NO_CONS_DEFINE_MEMBERS(OdDbBlockAction, OdDbBlockElement)
ODRX_NO_CONS_DEFINE_MEMBERS(OdDbBlockActionWithBasePt, OdDbBlockAction)
ODRX_DEFINE_MEMBERS(OdDbBlockMoveAction, OdDbBlockAction)
ODRX_DEFINE_MEMBERS(OdDbBlockStretchAction, OdDbBlockMoveAction)
ODRX_DEFINE_MEMBERS(OdDbBlockLookupAction, OdDbBlockAction)
ODRX_DEFINE_MEMBERS(OdDbBlockPolarStretchAction, OdDbBlockAction)
ODRX_DEFINE_MEMBERS(OdDbBlockScaleAction, OdDbBlockActionWithBasePt)
ODRX_DEFINE_MEMBERS(OdDbBlockRotateAction, OdDbBlockActionWithBasePt)
ODRX_DEFINE_MEMBERS(OdDbBlockArrayAction, OdDbBlockAction)
ODRX_DEFINE_MEMBERS(OdDbBlockFlipAction, OdDbBlockAction)
ODRX_DEFINE_MEMBERS(OdDbEvalGraph, OdRxObject)
ODRX_DEFINE_MEMBERS(OdDbBlockRepresentationContext, OdRxObject)

namespace
{
// Number of odDynBlocksInit calls not yet matched by odDynBlocksUninit. At 0 the classes are not
// registered, so getGraph does not try to read filed graphs.
int g_initCount = 0;

// State shared by all the static methods below. Entries are not tied to the lifetime of a
// database: they stay until they are removed singly, by forgetDatabase, or by the last
// odDynBlocksUninit.
struct Store
{
  // Keyed by object and upper-case key. Both lookups and inserts must pass the key through
  // upper(), or the same graph would be held under two spellings.
  std::map<std::pair<OdDbObjectId, OdString>, OdDbEvalGraphPtr> graphs;
  // From a definition to its representation blocks. Erased blocks may stay in a list;
  // getAnonymousBlockIds leaves them out of its answer.
  std::map<OdDbObjectId, OdArray<OdDbObjectId>> anonymous;
  // From a block reference to the context set for it. This map is not filed into the drawing.
  std::map<OdDbObjectId, OdDbBlockRepresentationContextPtr> contexts;
};

Store& store()
{
  static Store s;
  return s;
}

// Makes keys independent of case: "acad_enhancedblock" and "ACAD_EnhancedBlock" reach the same
// entry.
OdString upper(const OdString& key)
{
  OdString k = key;
  k.makeUpper();
  return k;
}

// Must stay in upper case, because it is compared with the result of upper(). It is both the map
// key and the name of the xrecord in the extension dictionary, and graphs under other keys are not
// filed.
const OdChar* const kGraphKey = L"ACAD_ENHANCEDBLOCK";
const OdChar* const kRepTagApp = L"AcDbBlockRepBTag";
const OdChar* const kGuidApp = L"AcDbDynamicBlockGUID";

// The filed graph of an object, or null: none filed, or the filed one does not read.
OdDbEvalGraphPtr readFiledGraph(const OdDbObjectId& object)
{
  OdDbObjectPtr owner = object.openObject();
  if (owner.isNull() || owner->extensionDictionary().isNull())
    return OdDbEvalGraphPtr();
  // The cast gives null for an object of another class, so a foreign object is treated like a
  // missing one. The same holds for the xrecord below.
  OdDbDictionaryPtr xdict = OdDbDictionary::cast(owner->extensionDictionary().openObject().get());
  if (xdict.isNull())
    return OdDbEvalGraphPtr();
  OdDbXrecordPtr record = OdDbXrecord::cast(xdict->getAt(kGraphKey, OdDb::kForRead).get());
  if (record.isNull())
    return OdDbEvalGraphPtr();
  OdResBufPtr chain = record->rbChain();
  return OdDbEvalGraph::fromResBuf(chain.get(), object.database());
}

// Does nothing when no graph is filed. The dictionary and the record are both opened for write,
// since both change.
void removeFiledGraph(const OdDbObjectId& object)
{
  OdDbObjectPtr owner = object.openObject();
  if (owner.isNull() || owner->extensionDictionary().isNull())
    return;
  OdDbDictionaryPtr xdict =
    OdDbDictionary::cast(owner->extensionDictionary().openObject(OdDb::kForWrite).get());
  if (xdict.isNull())
    return;
  OdDbXrecordPtr record = OdDbXrecord::cast(xdict->getAt(kGraphKey, OdDb::kForWrite).get());
  if (record.isNull())
    return;
  // The entry goes before the record is erased, so the dictionary does not keep a name for an
  // erased object.
  xdict->remove(kGraphKey);
  record->erase();
}

// The definition an anonymous representation names in its extended data, or null.
OdDbObjectId filedDefinitionOf(const OdDbObjectId& block)
{
  OdDbObjectPtr object = block.openObject();
  OdDbDatabase* db = block.database();
  if (object.isNull() || !db)
    return OdDbObjectId();
  // Group 1005 holds a handle in extended data. The first one in the chain is taken as the
  // definition; fileDatabase writes it after the 1001 name and a 1070 integer.
  for (OdResBufPtr rb = object->xData(kRepTagApp); !rb.isNull(); rb = rb->next())
    if (rb->restype() == 1005) {
      const OdDbObjectId definition = db->getOdDbObjectId(rb->getHandle());
      // A block that names itself counts as having no definition. Otherwise it would be listed as
      // its own representation.
      return definition == block ? OdDbObjectId() : definition;
    }
  return OdDbObjectId();
}

// Extended data can be attached only under an application name that is in the drawing's
// registration table, so this has to come before setXData. A name already there is left as it is.
void registerApp(OdDbDatabase* db, const OdChar* name)
{
  OdDbSymbolTablePtr apps = OdDbSymbolTable::cast(db->getRegAppTableId().openObject(OdDb::kForWrite).get());
  if (apps.isNull() || apps->has(name))
    return;
  OdDbRegAppTableRecordPtr app = OdDbRegAppTableRecord::createObject();
  app->setName(name);
  apps->add(app);
}

OdString newGuid()
{
  std::random_device device;
  std::mt19937_64 random(device());
  // The first number fills the first three groups and the second the last two. For example
  // 0x0123456789ABCDEF and 0x0011223344556677 give {01234567-89AB-CDEF-0011-223344556677}. That is
  // 38 characters, which fit in the buffer with the closing zero.
  const OdUInt64 a = random(), b = random();
  char text[40];
  std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%04X-%012llX}", static_cast<unsigned>(a >> 32),
                static_cast<unsigned>((a >> 16) & 0xFFFF), static_cast<unsigned>(a & 0xFFFF),
                static_cast<unsigned>(b >> 48), static_cast<unsigned long long>(b & 0xFFFFFFFFFFFFULL));
  return OdString(text);
}

// Files the drawing's dynamic-block data into it before every save.
class SaveReactor : public OdRxEventReactor
{
public:
  void beginSave(OdDbDatabase* db, const OdString&) override
  {
    if (db)
      OdDbEvalGraph::fileDatabase(db);
  }
};
// Held so that odDynBlocksUninit can remove the same reactor that odDynBlocksInit added. It stays
// null when there was no event object to attach to.
OdSmartPtr<SaveReactor> g_saveReactor;
} // namespace

void odDynBlocksInit()
{
  // Calls nest: the first one sees 0 and registers, later ones just raise the count.
  if (g_initCount++ > 0)
    return;
  // Parents are registered before the classes derived from them, since a class description refers
  // to its parent's. A new class goes after its parent here and before it in odDynBlocksUninit.
  OdDbEvalExpr::rxInit();
  OdDbBlockGripExpr::rxInit();
  OdDbBlockElement::rxInit();
  OdDbBlockParameter::rxInit();
  OdDbBlock1PtParameter::rxInit();
  OdDbBlock2PtParameter::rxInit();
  OdDbBlockPointParameter::rxInit();
  OdDbBlockBasepointParameter::rxInit();
  OdDbBlockLinearParameter::rxInit();
  OdDbBlockXYParameter::rxInit();
  OdDbBlockLookUpParameter::rxInit();
  OdDbBlockVisibilityParameter::rxInit();
  OdDbBlockGrip::rxInit();
  OdDbBlockLinearGrip::rxInit();
  OdDbBlockVisibilityGrip::rxInit();
  OdDbBlockXYGrip::rxInit();
  OdDbBlockPolarParameter::rxInit();
  OdDbBlockRotationParameter::rxInit();
  OdDbBlockFlipParameter::rxInit();
  OdDbBlockAlignmentParameter::rxInit();
  OdDbBlockPolarGrip::rxInit();
  OdDbBlockRotationGrip::rxInit();
  OdDbBlockFlipGrip::rxInit();
  OdDbBlockLookupGrip::rxInit();
  OdDbBlockAlignmentGrip::rxInit();
  OdDbBlockAction::rxInit();
  OdDbBlockActionWithBasePt::rxInit();
  OdDbBlockMoveAction::rxInit();
  OdDbBlockStretchAction::rxInit();
  OdDbBlockLookupAction::rxInit();
  OdDbBlockPolarStretchAction::rxInit();
  OdDbBlockScaleAction::rxInit();
  OdDbBlockRotateAction::rxInit();
  OdDbBlockArrayAction::rxInit();
  OdDbBlockFlipAction::rxInit();
  OdDbEvalGraph::rxInit();
  OdDbBlockRepresentationContext::rxInit();
  if (OdRxEventPtr events = odrxEvent()) {
    g_saveReactor = OdRxObjectImpl<SaveReactor>::createObject();
    events->addReactor(g_saveReactor);
  }
}

void odDynBlocksUninit()
{
  // A call without a matching init returns at the first test, so the count cannot go below 0.
  // After two inits the first uninit lowers 2 to 1 and returns, and the second reaches 0 and
  // cleans up.
  if (g_initCount == 0 || --g_initCount > 0)
    return;
  // The reactor goes first, so that no save can call into fileDatabase while the maps and classes
  // are being taken down.
  if (!g_saveReactor.isNull()) {
    if (OdRxEventPtr events = odrxEvent())
      events->removeReactor(g_saveReactor);
    g_saveReactor.release();
  }
  // The kept graphs hold objects of these classes: they go first.
  store().graphs.clear();
  // Whatever was set since the last filing is lost with the maps; nothing is written to a drawing
  // here.
  store().anonymous.clear();
  store().contexts.clear();
  // Exactly the reverse of the order in odDynBlocksInit, so derived classes go before their
  // parents.
  OdDbBlockRepresentationContext::rxUninit();
  OdDbEvalGraph::rxUninit();
  OdDbBlockFlipAction::rxUninit();
  OdDbBlockArrayAction::rxUninit();
  OdDbBlockRotateAction::rxUninit();
  OdDbBlockScaleAction::rxUninit();
  OdDbBlockPolarStretchAction::rxUninit();
  OdDbBlockLookupAction::rxUninit();
  OdDbBlockStretchAction::rxUninit();
  OdDbBlockMoveAction::rxUninit();
  OdDbBlockActionWithBasePt::rxUninit();
  OdDbBlockAction::rxUninit();
  OdDbBlockAlignmentGrip::rxUninit();
  OdDbBlockLookupGrip::rxUninit();
  OdDbBlockFlipGrip::rxUninit();
  OdDbBlockRotationGrip::rxUninit();
  OdDbBlockPolarGrip::rxUninit();
  OdDbBlockAlignmentParameter::rxUninit();
  OdDbBlockFlipParameter::rxUninit();
  OdDbBlockRotationParameter::rxUninit();
  OdDbBlockPolarParameter::rxUninit();
  OdDbBlockXYGrip::rxUninit();
  OdDbBlockVisibilityGrip::rxUninit();
  OdDbBlockLinearGrip::rxUninit();
  OdDbBlockGrip::rxUninit();
  OdDbBlockVisibilityParameter::rxUninit();
  OdDbBlockLookUpParameter::rxUninit();
  OdDbBlockXYParameter::rxUninit();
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

// Sets the points the parameter was defined with and brings the current points back to them.
// Calling it after setPoints therefore discards the moved points.
void OdDbBlock2PtParameter::setDefinitionPoints(const OdGePoint3d& base, const OdGePoint3d& end)
{
  m_defBase = m_base = base;
  m_defEnd = m_end = end;
}

// Moves the current points alone. With a definition from 0,0 to 10,0, setting 0,0 to 15,0 leaves
// the definition points at a distance of 10 to compare with.
void OdDbBlock2PtParameter::setPoints(const OdGePoint3d& base, const OdGePoint3d& end)
{
  m_base = base;
  m_end = end;
}

// Components run from 0 to 3. Any other gives 0, the same answer as a slot that holds 0.
OdUInt64 OdDbBlock2PtParameter::getAssociatedGrip(int component) const
{
  return component >= 0 && component < 4 ? m_grips[component] : 0;
}

// A component outside 0 to 3 is ignored without a sign to the caller.
void OdDbBlock2PtParameter::setAssociatedGrip(int component, OdUInt64 grip)
{
  if (component >= 0 && component < 4)
    m_grips[component] = grip;
}

// The straight distance in space, so it is never negative and does not tell direction: 0,0 to 3,4
// gives 5.
double OdDbBlockLinearParameter::distance() const { return basePoint().distanceTo(endPoint()); }

// Names are not checked, so empty and repeated ones are kept as separate states. A state is
// therefore identified by its index, which is the order of adding, and not by its name.
void OdDbBlockVisibilityParameter::addState(const OdString& name, const OdArray<OdDbObjectId>& visible,
                                            const OdArray<OdUInt64>& visibleNodes)
{
  m_states.push_back(State{name, visible, visibleNodes});
}

// With two states, 0 and 1 are accepted; -1 and 2 return false and leave the current state as it
// was.
bool OdDbBlockVisibilityParameter::setCurrentState(int index)
{
  if (index < 0 || index >= static_cast<int>(m_states.size()))
    return false;
  m_current = index;
  return true;
}

// The component is optional: pass null when just the parameter's node id is wanted.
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

// An unknown connection gives an empty string, so it cannot be told from one whose name was set to
// empty.
OdString OdDbBlockAction::connectionName(int connection) const
{
  auto it = m_connections.find(connection);
  return it == m_connections.end() ? OdString() : it->second;
}

void OdDbBlockAction::setConnectionName(int connection, const OdString& name)
{
  m_connections[connection] = name;
}

// Appends without looking for an earlier binding, so one connection may be bound several times,
// even to the same node.
void OdDbBlockAction::bindConnection(const OdString& connection, OdUInt64 node,
                                     const OdString& nodeConnection)
{
  m_bindings.push_back(Binding{connection, node, nodeConnection});
}

// Gives the node's connection names in the order they were bound. The action's connection name is
// matched without regard to case, the node id exactly: bindings of "X" and "x" to node 4 are both
// found by "x" and 4.
OdArray<OdString> OdDbBlockAction::boundConnections(const OdString& connection, OdUInt64 node) const
{
  OdArray<OdString> names;
  for (const Binding& b : m_bindings)
    if (b.node == node && b.connection.iCompare(connection.c_str()) == 0)
      names.push_back(b.nodeConnection);
  return names;
}

// The list is indexed by entity position and grows as needed. Setting entity 3 in an empty list
// makes four entries, with 0 to 2 holding no indices. A second call for the same entity replaces
// its indices.
void OdDbBlockPolarStretchAction::setStretchPointIndices(unsigned entity, const OdArray<int>& indices)
{
  if (m_stretchPoints.size() <= entity)
    m_stretchPoints.resize(entity + 1);
  m_stretchPoints[entity] = indices;
}

void OdDbBlockStretchAction::setStretchPointIndices(unsigned entity, const OdArray<int>& indices)
{
  if (m_stretchPoints.size() <= entity)
    m_stretchPoints.resize(entity + 1);
  m_stretchPoints[entity] = indices;
}

// A row needs one value per column, so the columns have to be in place before the rows. With two
// columns a row of one value is refused and the table stays unchanged.
bool OdDbBlockLookupAction::addRow(const std::vector<OdString>& row)
{
  if (row.size() != m_columns.size())
    return false;
  m_rows.push_back(row);
  return true;
}

// Returns the kept graph itself and not a copy, so changes made through the pointer are seen by
// later callers and are filed at the next save.
OdDbEvalGraphPtr OdDbEvalGraph::getGraph(const OdDbObjectId& object, const OdString& key, int)
{
  if (object.isNull())
    return OdDbEvalGraphPtr();
  auto it = store().graphs.find({object, upper(key)});
  // A graph in memory wins over the filed one, which may be older than the last change.
  if (it != store().graphs.end())
    return it->second;
  // A drawing read from a file holds its graphs filed: read on first use.
  if (g_initCount == 0 || upper(key) != kGraphKey)
    return OdDbEvalGraphPtr();
  OdDbEvalGraphPtr filed = readFiledGraph(object);
  // A graph that was read is kept, so later calls share one object. A miss is not remembered: each
  // further call for an object without a graph opens it again.
  if (!filed.isNull())
    store().graphs[{object, upper(key)}] = filed;
  return filed;
}

// May read and keep the filed graph as a side effect, since it goes through getGraph.
bool OdDbEvalGraph::hasGraph(const OdDbObjectId& object, const OdString& key)
{
  return !getGraph(object, key).isNull();
}

// Setting and removing act at different times. A graph that is set stays in memory until
// fileDatabase runs, while a null graph also takes the filed record out of the drawing at once. A
// null object raises eNullObjectId in both cases.
void OdDbEvalGraph::setGraph(const OdDbObjectId& object, const OdString& key, OdDbEvalGraph* graph)
{
  if (object.isNull())
    throw OdError(eNullObjectId);
  if (graph) {
    store().graphs[{object, upper(key)}] = graph;
    return;
  }
  store().graphs.erase({object, upper(key)});
  // What was filed goes too, or the next read would bring it back.
  if (upper(key) == kGraphKey)
    removeFiledGraph(object);
}

void OdDbEvalGraph::removeGraph(const OdDbObjectId& object, const OdString& key)
{
  setGraph(object, key, nullptr);
}

// Clears memory alone; what is filed in the drawing stays and can be read again.
void OdDbEvalGraph::forgetDatabase(const OdDbDatabase* database)
{
  auto& s = store();
  // erase returns the iterator after the removed entry, so either branch moves on without touching
  // an invalid iterator.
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

// Ids come from a counter that is not turned back by removeNode, so the id of a removed node is
// not given out again. If the last id was 6 and node 6 is removed, the next node gets 7.
OdUInt64 OdDbEvalGraph::addNode(OdDbEvalExpr* node)
{
  if (!node)
    throw OdError(eInvalidInput);
  const OdUInt64 id = m_nextId++;
  node->setNodeId(id);
  m_nodes.emplace_back(id, OdDbEvalExprPtr(node));
  return id;
}

// Takes the edges at both sides of the node with it, so no edge names a missing node. With edges 1
// to 2 and 2 to 3, removing node 2 drops both.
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

// Both nodes have to be in the graph already, so nodes are added before edges. A false result
// leaves the graph unchanged.
bool OdDbEvalGraph::addEdge(OdUInt64 from, OdUInt64 to, bool suppressed)
{
  if (getNode(from).isNull() || getNode(to).isNull())
    return false;
  m_edges.push_back(OdDbEvalEdgeInfo{from, to, suppressed});
  return true;
}

// Suppressed edges are included; the caller has to look at the flag.
void OdDbEvalGraph::getIncomingEdges(OdUInt64 node, OdArray<OdDbEvalEdgeInfo>& edges) const
{
  edges.clear();
  for (const OdDbEvalEdgeInfo& e : m_edges)
    if (e.m_to == node)
      edges.push_back(e);
}

// The next id is written along with the nodes and edges, so the numbering goes on after a reload
// instead of starting over.
OdResBufPtr OdDbEvalGraph::toResBuf() const { return dynblocks::writeGraph(m_nodes, m_edges, m_nextId); }

OdDbEvalGraphPtr OdDbEvalGraph::fromResBuf(const OdResBuf* chain, OdDbDatabase* database)
{
  if (!chain)
    return OdDbEvalGraphPtr();
  OdDbEvalGraphPtr graph = OdDbEvalGraph::createObject();
  // Reads straight into the new graph's fields. When it fails, the partly filled graph is dropped
  // and the caller gets null.
  if (!dynblocks::readGraph(chain, database, graph->m_nodes, graph->m_edges, graph->m_nextId))
    return OdDbEvalGraphPtr();
  return graph;
}

// Works in two passes: first the graphs with a GUID for their blocks, then the tags that link
// representations to definitions. It can run before every save, because existing records are
// overwritten and an existing GUID is kept.
void OdDbEvalGraph::fileDatabase(OdDbDatabase* database)
{
  if (!database)
    return;
  bool registered = false;
  // Registers the application names at most once per call, and not at all when nothing needs
  // tagging. It must be called before each setXData below.
  auto ensureApps = [&]() {
    if (!registered) {
      registerApp(database, kRepTagApp);
      registerApp(database, kGuidApp);
      registered = true;
    }
  };
  for (const auto& entry : store().graphs) {
    const OdDbObjectId& id = entry.first.first;
    // The maps hold entries of every open drawing, so those of other databases are passed over, as
    // are other keys and erased objects.
    if (id.database() != database || entry.first.second != kGraphKey || id.isErased())
      continue;
    // The chain is built before the drawing is changed, so a graph that cannot be written does not
    // leave an empty dictionary or record behind.
    OdResBufPtr chain = entry.second->toResBuf();
    OdDbObjectPtr owner = id.openObject(OdDb::kForWrite);
    // A graph the chain cannot hold leaves what was filed before as it was.
    if (chain.isNull() || owner.isNull())
      continue;
    if (owner->extensionDictionary().isNull())
      owner->createExtensionDictionary();
    OdDbDictionaryPtr xdict =
      OdDbDictionary::cast(owner->extensionDictionary().openObject(OdDb::kForWrite).get());
    if (xdict.isNull())
      continue;
    // An existing xrecord gets new contents and keeps its identity in the drawing. An object of
    // another class under this key is left alone, and that block gets no GUID in this pass.
    OdDbObjectPtr existing = xdict->getAt(kGraphKey, OdDb::kForWrite);
    if (existing.isNull()) {
      OdDbXrecordPtr record = OdDbXrecord::createObject();
      record->setFromRbChain(chain.get());
      xdict->setAt(kGraphKey, record);
    } else if (OdDbXrecordPtr record = OdDbXrecord::cast(existing.get())) {
      record->setFromRbChain(chain.get());
    } else {
      continue;
    }
    xdict.release();
    // Block definitions alone get a GUID, and just once: a later save finds the data and leaves
    // it, so the value stays the same for the block's life.
    if (owner->xData(kGuidApp).isNull() && !OdDbBlockTableRecord::cast(owner.get()).isNull()) {
      ensureApps();
      OdResBufPtr rb = OdResBuf::newRb(1001);
      rb->setString(kGuidApp);
      rb->setNext(OdResBuf::newRb(1000))->setString(newGuid());
      owner->setXData(rb.get());
    }
  }
  for (const auto& entry : store().anonymous) {
    if (entry.first.database() != database || entry.first.isErased())
      continue;
    for (const OdDbObjectId& anonymous : entry.second) {
      OdDbObjectPtr block = anonymous.openObject(OdDb::kForWrite);
      if (block.isNull())
        continue;
      ensureApps();
      // The chain is the 1001 application name, a 1070 integer and the 1005 handle of the
      // definition. filedDefinitionOf reads the handle back, so the two must agree on the group
      // code.
      OdResBufPtr rb = OdResBuf::newRb(1001);
      rb->setString(kRepTagApp);
      OdResBufPtr next = rb->setNext(OdResBuf::newRb(1070));
      next->setInt16(1);
      next->setNext(OdResBuf::newRb(1005))->setHandle(entry.first.getHandle());
      block->setXData(rb.get());
    }
  }
}

OdDbEvalGraphPtr OdDbEvalGraph::copy() const
{
  // Nodes are shared: the stand-in's evaluated state changes no node field the converter reads.
  OdDbEvalGraphPtr graph = OdDbEvalGraph::createObject();
  // The lists are copied, so adding or removing a node in one graph does not show in the other.
  // Both go on from the same next id: if it is 8, each gives 8 to its next new node.
  graph->m_nodes = m_nodes;
  graph->m_edges = m_edges;
  graph->m_nextId = m_nextId;
  return graph;
}

OdDbBlockRepresentationContextPtr
OdDbBlockRepresentationContext::getRepresentationContext(const OdDbObjectId& reference)
{
  auto it = store().contexts.find(reference);
  return it == store().contexts.end() ? OdDbBlockRepresentationContextPtr() : it->second;
}

// A null context removes the entry for the reference; otherwise an earlier context is replaced.
void OdDbBlockRepresentationContext::setRepresentationContext(const OdDbObjectId& reference,
                                                              OdDbBlockRepresentationContext* context)
{
  if (context)
    store().contexts[reference] = context;
  else
    store().contexts.erase(reference);
}

// Gives the context its own graph, so nodes and edges added there do not reach the definition's
// graph. The context is not found by getRepresentationContext until it is passed to
// setRepresentationContext.
void OdDbBlockRepresentationContext::init(const OdDbObjectId& reference, const OdDbObjectId& dynamicBlock,
                                          OdDbEvalGraph* graph, bool)
{
  if (!graph || reference.isNull())
    throw OdError(eInvalidInput);
  m_reference = reference;
  m_block = dynamicBlock;
  m_graph = graph->copy();
}

// Accepts a definition or one of its representations and settles on the definition. The lists in
// memory are searched first, then the block's extended data; a block found in neither stands for
// itself.
OdDbDynBlockTableRecord::OdDbDynBlockTableRecord(const OdDbObjectId& blockId) : m_block(blockId)
{
  for (const auto& entry : store().anonymous)
    if (std::find(entry.second.begin(), entry.second.end(), blockId) != entry.second.end()) {
      m_block = entry.first;
      return;
    }
  const OdDbObjectId definition = filedDefinitionOf(blockId);
  if (!definition.isNull()) {
    // Remembers the link read from the drawing, so the next lookup of this block ends in the loop
    // above.
    addAnonymousBlock(definition, blockId);
    m_block = definition;
  }
}

// Also true for a representation block, because the constructor has already replaced it with its
// definition.
bool OdDbDynBlockTableRecord::isDynamicBlock() const
{
  return OdDbEvalGraph::hasGraph(m_block, L"ACAD_ENHANCEDBLOCK");
}

// Walks the whole block table on each call to pick up tagged blocks, and adds what it finds to the
// shared list although the method is const.
void OdDbDynBlockTableRecord::getAnonymousBlockIds(OdArray<OdDbObjectId>& ids) const
{
  ids.clear();
  // Representations a drawing read from a file names in their extended data.
  if (OdDbDatabase* db = m_block.database()) {
    OdDbBlockTablePtr table = OdDbBlockTable::cast(db->getBlockTableId().openObject().get());
    for (OdDbSymbolTableIteratorPtr it = table.isNull() ? OdDbSymbolTableIteratorPtr() : table->newIterator();
         !it.isNull() && !it->done(); it->step())
      if (filedDefinitionOf(it->getRecordId()) == m_block)
        addAnonymousBlock(m_block, it->getRecordId());
  }
  // Looked up after the walk, which may have just created the list.
  auto it = store().anonymous.find(m_block);
  if (it == store().anonymous.end())
    return;
  for (const OdDbObjectId& id : it->second)
    if (!id.isErased())
      ids.push_back(id);
}

// Adding the same block twice has no effect, which lets getAnonymousBlockIds offer every tagged
// block each time.
void OdDbDynBlockTableRecord::addAnonymousBlock(const OdDbObjectId& dynamicBlock,
                                                const OdDbObjectId& anonymous)
{
  OdArray<OdDbObjectId>& list = store().anonymous[dynamicBlock];
  if (std::find(list.begin(), list.end(), anonymous) == list.end())
    list.push_back(anonymous);
}

// Removes the graph, in memory and filed, and forgets the list of representations. The blocks
// themselves stay in the drawing.
void OdDbDynBlockTableRecord::removeDynamicData(const OdDbObjectId& dynamicBlock)
{
  OdDbEvalGraph::removeGraph(dynamicBlock, L"ACAD_ENHANCEDBLOCK");
  store().anonymous.erase(dynamicBlock);
}

OdDbDynBlockReference::OdDbDynBlockReference(const OdDbObjectId& referenceId) : m_reference(referenceId) {}

// Goes from the reference to the block it inserts, and from there to the definition. For an
// ordinary block the answer is that block itself, so a non-null id does not mean the block is
// dynamic; isDynamicBlock checks for the graph as well.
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
