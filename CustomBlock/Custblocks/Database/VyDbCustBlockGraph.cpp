/*
 * Keeps a block's elements in a map from id to element and files that map to DWG and DXF.
 * AppendNode, RemoveNode and AssertNodeWriteEnabled log what happens to nodes in a change list,
 * which subClose replays to the graph reactors and then empties. On reading, each record arrives
 * as a proxy and becomes a live element where its class can be made; on writing, each node is
 * turned back into such a record. The graph's version numbers decide which fields follow the
 * nodes, so they are read first, and a graph of another version is raised to the current one when
 * its nodes have changed, on audit, or after a cycling order is read.
 */
#include "VyDbCustBlockGraphImpl.h"

#include "VyCustBlockElementImpl.h"
#include "VyCustBlockParameter.h"
#include "VyCustBlockSettingsElement.h"

#include "DbAuditInfo.h"
#include "DbBlockTableRecord.h"
#include "DbDxfFiler.h"
#include "OdAssert.h"
#include "OdError.h"

#include <QUuid>

ODRX_DEFINE_RTTI_MEMBERS(CVyDbCustBlockGraph, OdDbObject)
OdRxObjectPtr CVyDbCustBlockGraph::pseudoConstructor()
{
  return OdRxObjectPtr(NEWOBJ_CONSTR(CVyDbCustBlockGraph));
}
ODRX_DEFINE_INIT_MEMBERS(CVyDbCustBlockGraph, OdDbObject, "VyDbCustBlockGraph",
                         &CVyDbCustBlockGraph::pseudoConstructor, 25, 55, 1153, "VY_BLOCK_GRAPH",
                         "VYDBCB Classes", 128)

namespace
{
// The DXF subclass marker: dxfInFields refuses a record that lacks it, so a new name would make
// existing DXF files unreadable.
const OdChar kSubclass[] = L"VyDbCustBlockGraph";
} // namespace

// Starts after the last id handed out rather than at the lowest free one, so the id of a node just
// removed is not normally given out again at once.
int CVyDbCustBlockGraphImpl::AllocateId()
{
  int candidate = Successor(m_lastId);
  // A full map has no free id; the bound keeps the walk finite.
  for (std::size_t tries = 0; m_nodes.count(candidate) && tries <= m_nodes.size(); ++tries)
    candidate = Successor(candidate);
  // Filed with the graph, so numbering goes on from here after a reload.
  m_lastId = candidate;
  return candidate;
}

OdString CVyDbCustBlockGraphImpl::NewIdentifier()
{
  return OdString(QUuid::createUuid().toString(QUuid::WithBraces).toStdWString());
}

CVyDbCustBlockGraph::CVyDbCustBlockGraph() : m_pGraphImpl(new CVyDbCustBlockGraphImpl)
{
  m_pGraphImpl->m_identifier = CVyDbCustBlockGraphImpl::NewIdentifier();
}

// Elements are reference counted and may outlive the graph; without this their link back to it
// would dangle.
CVyDbCustBlockGraph::~CVyDbCustBlockGraph()
{
  for (auto& node : m_pGraphImpl->m_nodes)
    if (!node.second.isNull())
      node.second->SetGraph(nullptr);
}

CVyCustBlockElementPtr CVyDbCustBlockGraph::GetNode(int id) const
{
  assertReadEnabled();
  auto it = m_pGraphImpl->m_nodes.find(id);
  // Id 0 means "no node" and gives null, as an unknown id does.
  return id == 0 || it == m_pGraphImpl->m_nodes.end() ? CVyCustBlockElementPtr() : it->second;
}

// Tells only that the id has an entry. The entry may hold a null element until an audit drops it,
// so GetNode can still return null for the same id.
bool CVyDbCustBlockGraph::HasNode(int id) const
{
  assertReadEnabled();
  return m_pGraphImpl->m_nodes.count(id) != 0;
}

// The ids are a snapshot: the caller may remove nodes while walking them, as audit does.
CVyIntArray CVyDbCustBlockGraph::GetAllNodeIds() const
{
  assertReadEnabled();
  CVyIntArray ids;
  for (const auto& node : m_pGraphImpl->m_nodes)
    ids.append(node.first);
  return ids;
}

// Takes the element in under a fresh id, whatever id it had before, and moves it out of the graph
// it belonged to. An element that is already here is left alone and gives true; null gives false.
bool CVyDbCustBlockGraph::AppendNode(CVyCustBlockElement* element)
{
  if (!element)
    return false;
  assertWriteEnabled();
  CVyDbCustBlockGraphImpl& d = *m_pGraphImpl;
  // Ids are compared only for a graph in the database; outside it the object id is null, and two
  // null ids could pass for a match. The map lookup below covers that case by pointer.
  if (isDBRO() && element->GetBlockGraphId() == objectId())
    return true;
  auto it = d.m_nodes.find(element->GetElementId());
  if (it != d.m_nodes.end() && it->second.get() == element)
    return true;
  CVyDbCustBlockGraphPtr other = element->GetBlockGraph();
  if (!other.isNull() && other.get() != this) {
    // RemoveNode needs write access, so a graph in the database is opened for write through its
    // id; one outside the database is used as it stands.
    if (other->isDBRO())
      other = CVyDbCustBlockGraph::cast(other->objectId().openObject(OdDb::kForWrite));
    if (!other.isNull())
      other->RemoveNode(element->GetElementId());
  }
  CVyCustBlockElementPtr keep(element);
  // Runs before the element enters the map, so the nodes it can find in this graph are the others
  // and not the element itself.
  element->ValidateAndUpdateName(this);
  const int id = d.AllocateId();
  element->SetElementId(id);
  element->SetGraph(this);
  d.m_nodes[id] = keep;
  d.m_changes.emplace_back(CVyDbCustBlockGraphImpl::kAppended, id);
  return true;
}

// An unknown id gives false before write access is asked for, so such a call also works on a graph
// open for read.
bool CVyDbCustBlockGraph::RemoveNode(int id)
{
  CVyDbCustBlockGraphImpl& d = *m_pGraphImpl;
  auto it = d.m_nodes.find(id);
  if (it == d.m_nodes.end())
    return false;
  assertWriteEnabled();
  // Holds the element through the erase. OnRemoved runs while the node is still in the map, and
  // the erase goes by id, not by iterator, so it still holds if OnRemoved has changed the map.
  CVyCustBlockElementPtr element = it->second;
  if (!element.isNull())
    element->OnRemoved();
  d.m_nodes.erase(id);
  d.m_changes.emplace_back(CVyDbCustBlockGraphImpl::kRemoved, id);
  return true;
}

// A class is refused when the graph holds a unique element of that same class or of one of its
// bases. The test runs one way: a unique element of a derived class does not keep out its base
// class.
bool CVyDbCustBlockGraph::CanNodeBeAdded(OdRxClass* elementClass) const
{
  if (!elementClass)
    return false;
  assertReadEnabled();
  for (const auto& node : m_pGraphImpl->m_nodes)
    if (!node.second.isNull() && elementClass->isDerivedFrom(node.second->isA()) && node.second->IsUnique())
      return false;
  return true;
}

// Empty means without parameters and proxies; elements of other kinds may be present. A proxy
// counts because it stands for an element whose class could not be made, which may be a parameter.
bool CVyDbCustBlockGraph::IsEmpty() const
{
  assertReadEnabled();
  for (const auto& node : m_pGraphImpl->m_nodes)
    if (node.second->isKindOf(CVyCustBlockParameter::desc()) ||
        node.second->isKindOf(CVyCustBlockProxyElement::desc()))
      return false;
  return true;
}

OdDbObjectId CVyDbCustBlockGraph::GetBlockDefinitionId() const
{
  assertReadEnabled();
  return m_pGraphImpl->m_blockId;
}

// The block must open as a block table record: an audit that may repair erases a graph whose id
// does not.
void CVyDbCustBlockGraph::SetBlockDefinitionId(const OdDbObjectId& id)
{
  assertWriteEnabled();
  m_pGraphImpl->m_blockId = id;
}

int CVyDbCustBlockGraph::GetMajorVersion() const
{
  assertReadEnabled();
  return m_pGraphImpl->m_major;
}

int CVyDbCustBlockGraph::GetMinorVersion() const
{
  assertReadEnabled();
  return m_pGraphImpl->m_minor;
}

const OdString& CVyDbCustBlockGraph::GetGraphIdentifier() const
{
  assertReadEnabled();
  return m_pGraphImpl->m_identifier;
}

// All nodes share one evaluation context. The readers call this only after the last node is in the
// map, so a node's Reset can find the others through the graph.
void CVyDbCustBlockGraph::Reset(const OdDbObjectId& blockId, bool ignoreBlockEntities)
{
  CVyDbCustBlockGraphEvaluationContext context(
    blockId, ignoreBlockEntities ? CVyDbCustBlockGraphEvaluationContext::kIgnoreBlockEntities : 0);
  for (auto& node : m_pGraphImpl->m_nodes)
    node.second->Reset(&context);
}

void CVyDbCustBlockGraph::Cleanup()
{
  for (auto& node : m_pGraphImpl->m_nodes)
    node.second->Cleanup();
}

void CVyDbCustBlockGraph::AssertNodeReadEnabled(const CVyCustBlockElement*) const { assertReadEnabled(); }

// Logs a modification on each call, whether or not a field then changes. One element can thus
// appear several times in the list, and subClose reports each entry.
void CVyDbCustBlockGraph::AssertNodeWriteEnabled(const CVyCustBlockElement* element)
{
  assertWriteEnabled();
  m_pGraphImpl->m_changes.emplace_back(CVyDbCustBlockGraphImpl::kModified, element->GetElementId());
}

// ---------------------------------------------------------------------------------------------
// Nodes

namespace
{
// The record a node is written as: its kept copy, itself when it is a proxy, else a fresh one;
// null when the element's own fields could not be written.
CVyCustBlockProxyElementPtr recordOf(const CVyCustBlockElement* node, const CVyDbCustBlockGraph* graph)
{
  // adoptNode keeps a copy only while the graph's version is not current, so an untouched graph of
  // another version is written from the records it was read from.
  if (CVyCustBlockProxyElementPtr kept = CVyCustBlockProxyElement::cast(node->GetProxyElement().get()))
    return kept;
  if (CVyCustBlockProxyElementPtr self = CVyCustBlockProxyElement::cast(node))
    return self;
  return CVyCustBlockProxyElement::CreateProxyFromElement(node, graph);
}

// A record that could not be made still carries the node's base fields, so the frame stays whole.
CVyCustBlockProxyElementPtr baseOnlyRecord(const CVyCustBlockElement* node)
{
  CVyCustBlockProxyElementPtr record = CVyCustBlockProxyElement::createObject();
  CVyCustBlockElementImpl* to = CVyCustBlockElementImpl::GetImplBase(record.get());
  const CVyCustBlockElementImpl* from = CVyCustBlockElementImpl::GetImplBase(node);
  to->m_elementId = from->m_elementId;
  to->m_visible = from->m_visible;
  to->m_name = from->m_name;
  to->m_in = from->m_in;
  to->m_out = from->m_out;
  // Keeps the class name of the real element, not of the proxy. The cast holds because the record
  // was created as a proxy above.
  static_cast<CVyCustBlockProxyElementImpl*>(to)->m_className = node->isA()->name();
  return record;
}

// The status is set before a caller throws, so the failure stays visible in the filer even where
// the exception is caught.
void reportUnwritten(OdDbFiler* filer)
{
  odAssert("A customizable block element could not be written.", __FILE__, __LINE__);
  filer->setFilerStatus(eFilerError);
}

// Puts a record that was read into the map, as a live element or, if none can be made, as the
// proxy itself, so unknown elements are written out again. Unlike AppendNode it keeps the filed id
// and logs no change.
void adoptNode(CVyDbCustBlockGraph* graph, CVyDbCustBlockGraphImpl& d,
               const CVyCustBlockProxyElementPtr& proxy, bool keepCopy)
{
  CVyCustBlockElementPtr node = proxy->CreateElement(graph);
  if (node.isNull())
    node = proxy;
  else if (keepCopy)
    node->SetProxyElement(proxy);
  node->SetGraph(graph);
  // Two records with one id: the first wins.
  d.m_nodes.emplace(node->GetElementId(), node);
}
} // namespace

OdResult CVyDbCustBlockGraph::NodeDwgInFields(OdDbDwgFiler* filer)
{
  CVyDbCustBlockGraphImpl& d = *m_pGraphImpl;
  d.m_nodes.clear();
  OdInt32 count = 0;
  // Each frame holds at least its base fields' 17 bytes.
  if (!vyReadCount(filer, 17, count))
    return eDwgObjectImproperlyRead;
  for (OdInt32 i = 0; i < count; ++i) {
    CVyCustBlockProxyElementPtr proxy = CVyCustBlockProxyElement::createObject();
    const OdResult res = proxy->dwgInFields(filer, this);
    if (res != eOk)
      return res;
    // The version was read before the nodes, so IsCurrent already answers for the data being read.
    adoptNode(this, d, proxy, !d.IsCurrent());
  }
  Reset(OdDbObjectId(), false);
  return eOk;
}

void CVyDbCustBlockGraph::NodeDwgOutFields(OdDbDwgFiler* filer) const
{
  const CVyDbCustBlockGraphImpl& d = *m_pGraphImpl;
  // The count goes out before the records, so each node must then yield exactly one; otherwise a
  // reader would take the fields after the nodes for another node.
  filer->wrInt32(static_cast<OdInt32>(d.m_nodes.size()));
  for (const auto& node : d.m_nodes) {
    CVyCustBlockProxyElementPtr record = recordOf(node.second.get(), this);
    if (record.isNull()) {
      // A drawing file is not written without the element; other copies keep the frame whole
      // for the nodes after it and carry the failure in the filer's status.
      reportUnwritten(filer);
      if (filer->filerType() == OdDbFiler::kFileFiler)
        throw OdError(eFilerError);
      record = baseOnlyRecord(node.second.get());
    }
    record->dwgOutFields(filer, this);
  }
}

OdResult CVyDbCustBlockGraph::NodeDxfInFields(OdDbDxfFiler* filer)
{
  CVyDbCustBlockGraphImpl& d = *m_pGraphImpl;
  d.m_nodes.clear();
  if (!vyDxfExpect(filer, 90))
    return eBadDxfSequence;
  const OdInt32 count = filer->rdInt32();
  if (count < 0) {
    ODA_FAIL();
    return eBadDxfSequence;
  }
  for (OdInt32 i = 0; i < count; ++i) {
    // A count past the nodes the record holds ends at the first group that starts none.
    const int next = filer->nextItem();
    // The group is only peeked at, so the proxy or the caller reads it again. With a count of 5
    // but three records followed by the identifier's group 100, the loop ends at i = 3 and the 100
    // is left for dxfInFields.
    filer->pushBackItem();
    if (next != 90)
      break;
    CVyCustBlockProxyElementPtr proxy = CVyCustBlockProxyElement::createObject();
    const OdResult res = proxy->dxfInFields(filer, this);
    if (res != eOk)
      return res;
    adoptNode(this, d, proxy, !d.IsCurrent());
  }
  Reset(OdDbObjectId(), false);
  return eOk;
}

void CVyDbCustBlockGraph::NodeDxfOutFields(OdDbDxfFiler* filer) const
{
  const CVyDbCustBlockGraphImpl& d = *m_pGraphImpl;
  filer->wrInt32(90, static_cast<OdInt32>(d.m_nodes.size()));
  for (const auto& node : d.m_nodes) {
    CVyCustBlockProxyElementPtr record = recordOf(node.second.get(), this);
    if (record.isNull()) {
      // Graphs go into DXF files only: the file is not written without the element.
      reportUnwritten(filer);
      throw OdError(eFilerError);
    }
    record->dxfOutFields(filer, this);
  }
}

// From here on the graph is filed with the current version's fields. It may append a node, so
// callers must not be iterating over the map.
void CVyDbCustBlockGraph::UpdateToCurrentVersion()
{
  CVyDbCustBlockGraphImpl& d = *m_pGraphImpl;
  if (d.IsCurrent())
    return;
  // Only versions 0.3 to 0.5 with a cycling order get a settings element, and only if they have
  // none: 0.4 with two ids in the order gains one, 0.2 or an empty order does not.
  if (!d.m_cyclingOrder.empty() && d.m_major == 0 && d.m_minor >= 3 && d.m_minor <= 5) {
    bool has = false;
    for (const auto& node : d.m_nodes)
      has = has || node.second->isKindOf(CVyCustBlockSettingsElement::desc());
    if (!has)
      AppendNode(CVyCustBlockSettingsElement::createObject());
  }
  d.m_major = kCurrentMajor;
  d.m_minor = kCurrentMinor;
  // The kept copies belong to the version just left. Once they are gone, recordOf builds records
  // from the live elements, to match the new version numbers.
  for (auto& node : d.m_nodes)
    node.second->SetProxyElement(nullptr);
}

// ---------------------------------------------------------------------------------------------
// The object

void CVyDbCustBlockGraph::subClose()
{
  CVyDbCustBlockGraphImpl& d = *m_pGraphImpl;
  if (!isErased() && !isModified())
    return;
  // Gathered once, so the callbacks below run over this list and not over the graph's own, which a
  // reactor might change.
  std::vector<CVyCustBlockGraphReactor*> reactors;
  for (OdDbObjectReactor* reactor : getTransientReactors())
    if (CVyCustBlockGraphReactor* graphReactor = dynamic_cast<CVyCustBlockGraphReactor*>(reactor))
      reactors.push_back(graphReactor);
  const bool hadChanges = !d.m_changes.empty();
  if (isModified()) {
    // A copy, because a reactor that changes the graph appends to m_changes and would upset the
    // loop. Such late entries are not replayed; they go when the list is cleared below.
    const auto changes = d.m_changes;
    for (const auto& change : changes) {
      if (change.first == CVyDbCustBlockGraphImpl::kRemoved) {
        for (CVyCustBlockGraphReactor* reactor : reactors)
          reactor->OnElementRemoved(this, change.second);
      } else {
        // The node may be gone by now. If node 7 was appended and then removed before this close,
        // its append entry is skipped and reactors hear only of the removal.
        auto it = d.m_nodes.find(change.second);
        if (it == d.m_nodes.end())
          continue;
        for (CVyCustBlockGraphReactor* reactor : reactors) {
          if (change.first == CVyDbCustBlockGraphImpl::kAppended)
            reactor->OnElementAppended(this, it->second.get());
          else
            reactor->OnElementModified(this, it->second.get());
        }
      }
      // An explicit cycling order keeps only ids that still exist.
      if (!d.m_cyclingOrder.empty() && !d.m_nodes.count(change.second)) {
        auto at = std::find(d.m_cyclingOrder.begin(), d.m_cyclingOrder.end(), change.second);
        if (at != d.m_cyclingOrder.end())
          d.m_cyclingOrder.erase(at);
      }
    }
  }
  // An erased graph still holds its nodes, so each one left in the map is reported as removed
  // here.
  if (isErased())
    for (const auto& node : d.m_nodes)
      for (CVyCustBlockGraphReactor* reactor : reactors)
        reactor->OnElementRemoved(this, node.first);
  // Cleared before the upgrade, so a settings element appended by it stays logged for a later
  // close. The upgrade depends on hadChanges: a graph modified without any node change keeps its
  // version.
  d.m_changes.clear();
  if (hadChanges && !isErased())
    UpdateToCurrentVersion();
}

// Works in two ways. Outside the database it cleans up and audits the elements; in the database it
// checks the graph itself: its block, its map entries, its last id and its version.
void CVyDbCustBlockGraph::audit(OdDbAuditInfo* auditInfo)
{
  CVyDbCustBlockGraphImpl& d = *m_pGraphImpl;
  const bool fix = auditInfo->fixErrors();
  if (!isDBRO()) {
    if (fix)
      Cleanup();
    // An element's audit may remove it from the graph: walk the ids, not the map.
    for (int id : GetAllNodeIds())
      if (CVyCustBlockElementPtr node = GetNode(id))
        node->Audit(auditInfo);
    return;
  }
  OdDbObject::audit(auditInfo);
  if (OdDbBlockTableRecord::cast(d.m_blockId.openObject()).isNull()) {
    auditInfo->errorsFound(1);
    if (fix) {
      upgradeOpen();
      erase();
      auditInfo->errorsFixed(1);
    }
    return;
  }
  // Collected first and erased later, since erasing inside the loop would invalidate its iterator.
  std::vector<int> empty;
  for (auto& node : d.m_nodes) {
    if (node.second.isNull()) {
      empty.push_back(node.first);
    } else if (node.second->GetElementId() != node.first) {
      // The map key wins over the id the element carries, as lookups go by the key.
      auditInfo->errorsFound(1);
      if (fix) {
        node.second->SetElementId(node.first);
        auditInfo->errorsFixed(1);
      }
    }
  }
  auditInfo->errorsFound(static_cast<int>(empty.size()));
  if (fix) {
    upgradeOpen();
    for (int id : empty) {
      d.m_nodes.erase(id);
      d.m_changes.emplace_back(CVyDbCustBlockGraphImpl::kRemoved, id);
      auditInfo->errorsFixed(1);
    }
    // Brings the last id down to the highest one in use, never up: with nodes 2 and 5 and a last
    // id of 9 it becomes 5. An empty map leaves it alone.
    if (!d.m_nodes.empty() && d.m_nodes.rbegin()->first < d.m_lastId)
      d.m_lastId = d.m_nodes.rbegin()->first;
    if (!d.IsCurrent())
      UpdateToCurrentVersion();
  }
}

OdResult CVyDbCustBlockGraph::dwgInFields(OdDbDwgFiler* filer)
{
  OdResult res = OdDbObject::dwgInFields(filer);
  if (res != eOk)
    return res;
  CVyDbCustBlockGraphImpl& d = *m_pGraphImpl;
  d.m_cyclingOrder.clear();
  d.m_major = filer->rdInt32();
  d.m_minor = filer->rdInt32();
  // A filed value of 0 or below becomes 1, so numbering never starts from a negative id.
  d.m_lastId = std::max<OdInt32>(filer->rdInt32(), 1);
  d.m_blockId = filer->rdSoftPointerId();
  res = NodeDwgInFields(filer);
  if (res != eOk)
    return res;
  // A version that files no identifier gets a new one on each read, so it is not stable across
  // loads until the graph is saved in a version that files it.
  d.m_identifier = d.FilesIdentifier() ? filer->rdString() : CVyDbCustBlockGraphImpl::NewIdentifier();
  if (d.FilesCyclingOrder()) {
    OdInt32 n = 0;
    // Each id takes four bytes; the check comes before the resize so that a damaged count cannot
    // ask for a huge list.
    if (!vyReadCount(filer, 4, n))
      return eDwgObjectImproperlyRead;
    d.m_cyclingOrder.resize(static_cast<std::size_t>(n));
    for (int& id : d.m_cyclingOrder)
      id = filer->rdInt32();
    // Must follow the list, since a non-empty order decides whether a settings element is added. A
    // version without an order is not raised here.
    UpdateToCurrentVersion();
  }
  return eOk;
}

// The order of fields must match dwgInFields, as DWG data carries no tags to tell them apart.
void CVyDbCustBlockGraph::dwgOutFields(OdDbDwgFiler* filer) const
{
  OdDbObject::dwgOutFields(filer);
  const CVyDbCustBlockGraphImpl& d = *m_pGraphImpl;
  filer->wrInt32(d.m_major);
  filer->wrInt32(d.m_minor);
  filer->wrInt32(d.m_lastId);
  filer->wrSoftPointerId(d.m_blockId);
  NodeDwgOutFields(filer);
  if (d.FilesIdentifier())
    filer->wrString(d.m_identifier);
  if (d.FilesCyclingOrder()) {
    filer->wrInt32(static_cast<OdInt32>(d.m_cyclingOrder.size()));
    for (int id : d.m_cyclingOrder)
      filer->wrInt32(id);
  }
}

OdResult CVyDbCustBlockGraph::dxfInFields(OdDbDxfFiler* filer)
{
  OdResult res = OdDbObject::dxfInFields(filer);
  if (res != eOk)
    return res;
  if (!filer->atSubclassData(kSubclass)) {
    ODA_FAIL();
    return eBadDxfSequence;
  }
  CVyDbCustBlockGraphImpl& d = *m_pGraphImpl;
  // The two version numbers and the last id share group 90, so only their order tells them apart.
  if (!vyDxfExpect(filer, 90))
    return eBadDxfSequence;
  d.m_major = filer->rdInt32();
  if (!vyDxfExpect(filer, 90))
    return eBadDxfSequence;
  d.m_minor = filer->rdInt32();
  if (!vyDxfExpect(filer, 90))
    return eBadDxfSequence;
  d.m_lastId = std::max<OdInt32>(filer->rdInt32(), 1);
  if (!vyDxfExpect(filer, 330))
    return eBadDxfSequence;
  d.m_blockId = filer->rdObjectId();
  res = NodeDxfInFields(filer);
  if (res != eOk)
    return res;
  if (d.FilesIdentifier()) {
    if (!vyDxfExpect(filer, 100))
      return eBadDxfSequence;
    d.m_identifier = filer->rdString();
  } else {
    d.m_identifier = CVyDbCustBlockGraphImpl::NewIdentifier();
  }
  return eOk;
}

// Writes no cycling order, whatever the version, so that list travels in DWG data only.
void CVyDbCustBlockGraph::dxfOutFields(OdDbDxfFiler* filer) const
{
  OdDbObject::dxfOutFields(filer);
  const CVyDbCustBlockGraphImpl& d = *m_pGraphImpl;
  filer->wrSubclassMarker(kSubclass);
  filer->wrInt32(90, d.m_major);
  filer->wrInt32(90, d.m_minor);
  filer->wrInt32(90, d.m_lastId);
  filer->wrObjectId(330, d.m_blockId);
  NodeDxfOutFields(filer);
  if (d.FilesIdentifier())
    filer->wrString(100, d.m_identifier);
}
