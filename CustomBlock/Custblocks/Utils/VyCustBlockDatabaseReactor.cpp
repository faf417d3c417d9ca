// The block-editing session's reactor: authoring entities made from the graph and taken back,
// entities the user adds turned into elements, visibility states and BVMODE applied.
#include "Custblocks/Database/VyCustBlockContext.h"

#include "VyCustBlockElementUtils.h"
#include "Custblocks/Database/VyCustBlockHostVars.h"
#include "Custblocks/Database/VyCustBlockParameter.h"
#include "Custblocks/Database/VyCustBlockSessionListener.h"
#include "Custblocks/Database/VyCustBlockUtilsImpl.h"
#include "Custblocks/Database/VyCustBlockVisibilityParameter.h"
#include "Custblocks/Database/VyDbCustBlockEntity.h"
#include "Custblocks/Database/VyDbCustBlockGraph.h"
#include "Custblocks/Database/VyDbCustBlockStorage.h"

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbEntity.h"
#include "cvyaccessors.h"
#include "cvyhostappservices.h"
#include "cvydocument.h"
#include "cvyinputpointmanagerimpl.h"
#include "cvyuserio.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace
{
CVyInputPointManagerImpl* inputPointManager(CVyDocument* document)
{
  // Null both for a missing document and for a manager of another class, so callers test the
  // result before they add or remove a tracker.
  return document ? dynamic_cast<CVyInputPointManagerImpl*>(document->GetVyUserIO()) : nullptr;
}

// Holds the flag for the length of an update, so that the changes the update makes do not run
// it again through the notifications.
class Suppress
{
public:
  // The earlier value is kept rather than assumed false, so holders can nest: if an outer update
  // has set the flag, the inner destructor puts back true and the outer one stays protected until
  // its own end.
  explicit Suppress(bool& flag) : m_flag(flag), m_was(flag) { m_flag = true; }
  ~Suppress() { m_flag = m_was; }

private:
  bool& m_flag;
  bool m_was;
};

bool contains(const CVyIntArray& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }
} // namespace

CVyCustBlockDatabaseReactor::CVyCustBlockDatabaseReactor() = default;

CVyCustBlockDatabaseReactor::~CVyCustBlockDatabaseReactor()
{
  // A destructor must not let an exception out, or the program terminates. After an explicit
  // Uninit that finished, the context is null and this call returns at once.
  try {
    Uninit(false);
  } catch (...) {
    // A drawing that went first leaves nothing to take back.
  }
}

OdDbDatabase* CVyCustBlockDatabaseReactor::database() const { return m_context ? m_context->GetDatabase() : nullptr; }
// Asked of the context on each call instead of being stored, because the session may gain its
// graph after Init. Until then the id is null, and opening it yields a null pointer that the
// callers test.
OdDbObjectId CVyCustBlockDatabaseReactor::graphId() const { return m_context ? m_context->GetGraphId(false) : OdDbObjectId(); }
OdDbObjectId CVyCustBlockDatabaseReactor::currentBlockId() const
{
  return m_context ? m_context->GetCurrentBlockId() : OdDbObjectId();
}

// Starts a session on the context's block. A fresh start makes or finds an entity for each node
// that has an extension and fills it from its element; a resumed one only picks up the entities
// already in the block and attaches the reactors again. A null context just ends the previous
// session.
void CVyCustBlockDatabaseReactor::Init(CVyCustBlockContext* context, bool resume)
{
  // Has to come before the new context is stored, since Uninit reaches the old database, graph and
  // block through m_context. With resume set it only detaches, so the authoring entities survive
  // to be found again below.
  Uninit(resume);
  m_context = context;
  if (!m_context)
    return;
  if (CVyInputPointManagerImpl* manager = inputPointManager(m_context->GetDocument())) {
    m_listener = CVyCustBlockSessionListener::Create();
    if (CVyTracker* tracker = m_listener ? m_listener->AsTracker() : nullptr)
      manager->AddTracker(tracker, true);
  }
  OdDbDatabase* db = database();
  const OdDbObjectId current = currentBlockId();
  // Only a fresh session resets the block's updated graph and erases its master custom data, and
  // it does so before any entity is made. A resumed session leaves both as they are.
  if (!resume) {
    CVyDbCustBlockStoragePtr storage = CVyDbCustBlockStorage::GetStorage(db, OdDb::kForRead, false);
    CVyDbCustBlockGraphPtr updated;
    if (!storage.isNull()) {
      if (storage->GetUpdatedGraph(current, updated) && !updated.isNull())
        updated->Reset(current, false);
      storage->upgradeOpen();
      storage->EraseMasterCustomData(current);
    }
  }
  // Becomes true only when the session is fresh and both graph and block opened; it decides
  // whether the entities still have to be filled from their elements.
  bool made = false;
  std::vector<std::pair<OdDbObjectId, int>> pairs; // entity, element
  {
    // Graph and block are held in this inner scope, so both pointers are gone before the update
    // passes further down open the same objects again.
    CVyDbCustBlockGraphPtr graph = CVyDbCustBlockGraph::cast(graphId().openObject(OdDb::kForRead).get());
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(current.openObject(OdDb::kForWrite).get());
    if (!graph.isNull() && !block.isNull()) {
      for (int id : graph->GetAllNodeIds()) {
        CVyCustBlockElementPtr element = graph->GetNode(id);
        // A node whose class has no extension has no authoring form, so it gets no entity and
        // never enters the pairs.
        if (element.isNull() || CVyCustBlockElementUtilsPE::Of(element).isNull())
          continue;
        if (!resume) {
          // An entity that already stands for the node is reused, so starting twice on the same
          // block does not give a node two entities.
          const OdDbObjectId existing = CVyCustBlockElementUtilsPE::SearchForEntity(current, id);
          if (!existing.isNull()) {
            pairs.emplace_back(existing, id);
            continue;
          }
          CVyDbCustBlockEntityPtr entity;
          if (CVyCustBlockElementUtilsPE::CreateEntityFromElement(element, entity) && !entity.isNull()) {
            // Defaults are set before the entity joins the block; the id that goes into the pair
            // is the one the append returns.
            entity->setDatabaseDefaults(block->database());
            pairs.emplace_back(block->appendOdDbEntity(entity), id);
          }
        } else {
          // When resuming, a node without an entity is passed over, not given a new one.
          const OdDbObjectId existing = CVyCustBlockElementUtilsPE::SearchForEntity(current, id);
          if (!CVyDbCustBlockEntity::cast(existing.openObject().get()).isNull())
            pairs.emplace_back(existing, id);
        }
      }
      made = !resume;
    }
    // Every node has its entity now: each kind's update finds the entities of the other nodes
    // (grips, parameters, actions). An entity whose update refuses goes.
    if (made) {
      Suppress quiet(m_suppressed);
      std::vector<std::pair<OdDbObjectId, int>> kept;
      for (const auto& pair : pairs) {
        CVyDbCustBlockEntityPtr entity = CVyDbCustBlockEntity::cast(pair.first.openObject(OdDb::kForWrite).get());
        CVyCustBlockElementPtr element = graph->GetNode(pair.second);
        CVyCustBlockElementUtilsPEPtr utils = CVyCustBlockElementUtilsPE::Of(entity);
        if (entity.isNull())
          continue;
        if (utils.isNull() || element.isNull() || !utils->UpdateEntityFromElement(element, entity))
          entity->erase();
        else
          kept.push_back(pair);
      }
      // From here on the pairs hold only entities that opened and took their element's state, so
      // the listener is not told of one that was just erased.
      pairs.swap(kept);
    }
  }
  // Positions are written to the parameter entities first, then visibility is applied to the
  // finished set. A resumed session skips this and keeps the visibility it finds.
  if (made) {
    UpdateActivityPosition(false);
    UpdateVisibilities(true);
    UpdateDynamicConstraints(true);
  }
  // The listener hears of the entities by hand here, because the database reactor that would
  // report them is not attached yet. This covers fresh and resumed sessions alike.
  if (m_listener)
    for (const auto& pair : pairs)
      m_listener->OnActionEntityAdded(pair.first);
  if (!resume && !made) {
    UpdateVisibilities(true);
    UpdateDynamicConstraints(true);
  }
  // Attached only now: the entities made above are the session's already.
  if (CVyDbCustBlockGraphPtr graph = CVyDbCustBlockGraph::cast(graphId().openObject(OdDb::kForRead).get())) {
    // The id is remembered so that Uninit can detach from exactly the graphs that were attached
    // to, even if the context names another graph by then.
    graph->addReactor(this);
    m_watched.append(graph->objectId());
  }
  if (db)
    db->addReactor(this);
  // This object serves as several kinds of reactor; the cast names the one the editor is to hold.
  // Uninit must use the same cast to remove it.
  if (OdEditorPtr editor = odedEditor())
    editor->addReactor(static_cast<OdEditorReactor*>(this));
}

// Ends the session. Detaching always happens; with detachOnly the entities and their visibility
// stay for a later resume, otherwise the default visibility state is applied and the authoring
// entities are erased. Without a context there is nothing to do, so a repeated call does no harm.
void CVyCustBlockDatabaseReactor::Uninit(bool detachOnly)
{
  if (!m_context)
    return;
  if (m_listener) {
    CVyInputPointManagerImpl* manager = inputPointManager(m_context->GetDocument());
    // The manager has to drop the tracker before the listener is deleted, or it would keep a
    // pointer to freed memory. If the manager is gone, the listener is still deleted.
    if (CVyTracker* tracker = manager ? m_listener->AsTracker() : nullptr)
      manager->RemoveTracker(tracker);
    delete m_listener;
    m_listener = nullptr;
  }
  if (OdEditorPtr editor = odedEditor())
    editor->removeReactor(static_cast<OdEditorReactor*>(this));
  // Detaching must precede the erasing below. With the database reactor still attached,
  // objectErased would answer each erased entity by removing its node, and closing the editor
  // would strip the graph.
  if (OdDbDatabase* db = database())
    db->removeReactor(this);
  // The true argument opens erased graphs as well, so the reactor also comes off a graph that was
  // erased during the session.
  for (const OdDbObjectId& id : m_watched)
    if (OdDbObjectPtr graph = id.openObject(OdDb::kForRead, true))
      graph->removeReactor(this);
  m_watched.clear();
  if (detachOnly) {
    m_context = nullptr;
    return;
  }
  // Needs the context still set, because the database, the graph and the block are all reached
  // through it. False selects the default state, and BVMODE is then ignored.
  UpdateVisibilities(false);
  UpdateDynamicConstraints(false);
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(currentBlockId().openObject(OdDb::kForWrite).get());
  if (block.isNull())
    return; // the context stays: the destructor tries again
  // The ids are gathered first and the entities erased afterwards, so the block is not changed
  // while its iterator is walking it.
  OdDbObjectIdArray entities;
  for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step())
    entities.append(it->objectId());
  // Only authoring entities are erased; the cast gives null for ordinary geometry, which stays in
  // the block.
  for (const OdDbObjectId& id : entities) {
    CVyDbCustBlockEntityPtr entity = CVyDbCustBlockEntity::cast(id.openObject(OdDb::kForWrite).get());
    if (!entity.isNull())
      entity->erase();
  }
  m_context = nullptr;
}

// Applies one visibility state to the block: the one being edited when editorState is true, the
// default one otherwise. The visibility parameter does its own forcing first, then the loop sets
// each authoring entity by comparing its element id with the state's hidden list. Does nothing
// without a visibility parameter.
void CVyCustBlockDatabaseReactor::UpdateVisibilities(bool editorState, bool)
{
  if (m_suppressed)
    return;
  // Setting an entity's visibility modifies it, which would come back through objectModified and
  // rewrite its element; the flag stops that, and also a nested call of this method.
  Suppress quiet(m_suppressed);
  OdDbDatabase* db = database();
  CVyCustBlockUtilsImpl* service = CVyCustBlockUtilsImpl::Get();
  if (!db || !service)
    return;
  CVyHostAppServices* app = VyCustBlockHostVars::AppServices();
  // BVMODE 1 lifts the hiding only while editing. For example, with BVMODE 1 and editorState
  // false, showAll is false and the default state applies in full.
  const bool showAll = editorState && app && app->getBVMODE() == 1;
  CVyDbCustBlockGraphPtr graph = CVyDbCustBlockGraph::cast(graphId().openObject(OdDb::kForRead).get());
  OdSmartPtr<CVyCustBlockVisibilityParameter> visibility = service->GetVisibilityParameter(db, graph, OdDb::kForRead);
  if (visibility.isNull())
    return;
  if (showAll)
    visibility->ForceShowAllEntities();
  else if (editorState)
    visibility->ForceHideEntitiesForBlockEditorState();
  else
    visibility->ForceHideEntitiesForDefaultState();
  const unsigned state = editorState ? visibility->GetBlockEditorState() : visibility->GetDefaultState();
  // A visibility element without states hides nothing.
  const CVyIntArray hidden = state < visibility->GetStateCount() ? visibility->GetHiddenElementIds(state) : CVyIntArray();
  // The hidden ids are already in a local array, so parameter and graph can be let go before the
  // entities are opened and changed.
  visibility.release();
  graph.release();
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(currentBlockId().openObject(OdDb::kForRead).get());
  if (block.isNull())
    return;
  OdDbObjectIdArray entities;
  for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step())
    entities.append(it->objectId());
  block.release();
  for (const OdDbObjectId& id : entities) {
    CVyDbCustBlockEntityPtr entity = CVyDbCustBlockEntity::cast(id.openObject(OdDb::kForRead).get());
    if (entity.isNull())
      continue;
    // If the hidden list is {4, 9}, the entity of element 9 becomes invisible and that of element
    // 5 visible; with showAll both become visible.
    const OdDb::Visibility wanted =
      !showAll && contains(hidden, entity->GetAssociatedElement()) ? OdDb::kInvisible : OdDb::kVisible;
    // The entity is upgraded to write only when its visibility differs, so an update that changes
    // nothing leaves the entities unmodified.
    if (entity->visibility() != wanted) {
      entity->upgradeOpen();
      entity->setVisibility(wanted, true);
    }
  }
}

// The drawing's dimensions carry no dynamic constraints without a constraint service.
void CVyCustBlockDatabaseReactor::UpdateDynamicConstraints(bool)
{
  if (m_suppressed || !GetConstraintUtils())
    return;
}

void CVyCustBlockDatabaseReactor::UpdateEntityVisibility(bool editorState)
{
  UpdateVisibilities(editorState, false);
  UpdateDynamicConstraints(editorState);
}

// Copies the defined activity positions between parameters and their entities: into the elements
// when toElements is true, into the entities otherwise. The side that receives is opened for write
// and the other for read. Unlike UpdateVisibilities it also runs while the flag is already held.
void CVyCustBlockDatabaseReactor::UpdateActivityPosition(bool toElements)
{
  if (!m_context)
    return;
  Suppress quiet(m_suppressed);
  CVyDbCustBlockGraphPtr graph =
    CVyDbCustBlockGraph::cast(graphId().openObject(toElements ? OdDb::kForWrite : OdDb::kForRead).get());
  if (graph.isNull())
    return;
  for (int id : graph->GetAllNodeIds()) {
    CVyCustBlockParameterPtr parameter = CVyCustBlockParameter::cast(graph->GetNode(id).get());
    OdSmartPtr<CVyCustBlockParameterUtilsPE> utils =
      CVyCustBlockParameterUtilsPE::cast(CVyCustBlockElementUtilsPE::Of(parameter).get());
    // Nodes that are no parameters end here: the cast gives null, and Of answers null for a null
    // object.
    if (parameter.isNull() || utils.isNull())
      continue;
    const OdDbObjectId entityId = CVyCustBlockElementUtilsPE::SearchForEntity(currentBlockId(), id);
    CVyDbCustBlockParameterEntityPtr entity = CVyDbCustBlockParameterEntity::cast(
      entityId.openObject(toElements ? OdDb::kForRead : OdDb::kForWrite).get());
    if (entity.isNull())
      continue;
    if (toElements)
      utils->UpdateElementDefinedActivityPositionFromEntity(entity, parameter);
    else
      utils->UpdateEntityDefinedActivityPositionFromElement(parameter, entity);
  }
}

// Drops the block from the storage when nothing is left in its graph. Cleanup runs before the
// emptiness test, so what it clears away does not count as content.
void CVyCustBlockDatabaseReactor::EraseEmptyGraph()
{
  if (!m_context)
    return;
  CVyDbCustBlockStoragePtr storage = CVyDbCustBlockStorage::GetStorage(database(), OdDb::kForWrite, false);
  CVyDbCustBlockGraphPtr graph = CVyDbCustBlockGraph::cast(graphId().openObject(OdDb::kForWrite).get());
  if (storage.isNull() || graph.isNull())
    return;
  graph->Cleanup();
  const bool empty = graph->IsEmpty();
  // The graph is open for write, so this pointer is let go before the storage removes the block it
  // belongs to.
  graph.release();
  if (empty)
    storage->RemoveBlock(currentBlockId(), true);
}

// Makes something new visible in the state being edited and hidden in the other states. Objects
// being undone, outside a database or owned by another block are left alone, as is a block without
// a visibility parameter.
void CVyCustBlockDatabaseReactor::UpdateNewEntityVisibility(const OdDbObject* object)
{
  const OdDbEntity* entity = OdDbEntity::cast(object).get();
  CVyCustBlockUtilsImpl* service = CVyCustBlockUtilsImpl::Get();
  if (!entity || entity->isUndoing() || !entity->database() || !m_context || !service ||
      entity->ownerId() != currentBlockId())
    return;
  OdDbDatabase* db = entity->database();
  CVyDbCustBlockGraphPtr graph = CVyDbCustBlockGraph::cast(graphId().openObject(OdDb::kForRead).get());
  OdSmartPtr<CVyCustBlockVisibilityParameter> visibility = service->GetVisibilityParameter(db, graph, OdDb::kForWrite);
  if (visibility.isNull())
    return;
  const unsigned editing = visibility->GetBlockEditorState();
  if (const CVyDbCustBlockEntity* authoring = CVyDbCustBlockEntity::cast(entity).get()) {
    const int e = authoring->GetAssociatedElement();
    // An authoring entity counts only when bound to this session's graph and to a node; the hidden
    // lists hold element ids, so an unbound one has nothing to enter.
    if (graph.isNull() || authoring->GetAssociatedGraph() != graph->objectId() || CVyCustBlockElement::IsNullId(e))
      return;
    CVyCustBlockElementPtr element = graph->GetNode(e);
    if (!element.isNull() && element->IsAlwaysVisible())
      return;
    // With states 0 to 2, state 1 being edited and element 7 new, 7 is added to the lists of 0 and
    // 2 and taken out of the list of 1. Testing for it first avoids double entries and needless
    // writes.
    for (unsigned s = 0; s < visibility->GetStateCount(); ++s) {
      CVyIntArray hidden = visibility->GetHiddenElementIds(s);
      const bool listed = contains(hidden, e);
      if (s == editing && listed) {
        CVyIntArray kept;
        for (int id : hidden)
          if (id != e)
            kept.append(id);
        visibility->SetHiddenElementIds(s, kept);
      } else if (s != editing && !listed) {
        hidden.append(e);
        visibility->SetHiddenElementIds(s, hidden);
      }
    }
    return;
  }
  // Geometry drawn while a state is shown belongs to that state alone.
  for (unsigned s = 0; s < visibility->GetStateCount(); ++s) {
    if (s == editing)
      continue;
    OdDbObjectIdArray hidden = visibility->GetDefinedHiddenEntities(s);
    hidden.append(entity->objectId());
    visibility->SetDefinedHiddenEntities(s, hidden);
  }
}

// A null pointer means all icons, while an empty array means none, as the loop then has nothing to
// visit. HideIcons and ResetIcons read their argument the same way.
void CVyCustBlockDatabaseReactor::ShowIcons(const OdDbObjectIdArray* ids)
{
  if (!m_listener)
    return;
  if (!ids)
    return m_listener->ShowAllIcons();
  for (const OdDbObjectId& id : *ids)
    m_listener->ShowIcons(id);
}

void CVyCustBlockDatabaseReactor::HideIcons(const OdDbObjectIdArray* ids)
{
  if (!m_listener)
    return;
  if (!ids)
    return m_listener->HideAllIcons();
  for (const OdDbObjectId& id : *ids)
    m_listener->HideIcons(id);
}

void CVyCustBlockDatabaseReactor::ResetIcons(const OdDbObjectIdArray* ids)
{
  if (!m_listener)
    return;
  if (!ids)
    return m_listener->ResetAllIcons();
  for (const OdDbObjectId& id : *ids)
    m_listener->ResetIcons(id);
}

void CVyCustBlockDatabaseReactor::objectAppended(const OdDbDatabase*, const OdDbObject* object)
{
  if (m_context && object)
    appended(object);
}

// Common path for objects that are appended, unerased, or modified while not bound to the session.
// Ordinary geometry only gets its visibility; an authoring entity new to the session also gets an
// element in the graph and is bound to it.
void CVyCustBlockDatabaseReactor::appended(const OdDbObject* object)
{
  const OdDbObjectId session = graphId();
  if (const CVyDbCustBlockGraph* graph = CVyDbCustBlockGraph::cast(object).get()) {
    // A graph the session made after it began is watched from now on.
    if (!session.isNull() && graph->objectId() == session && !m_watched.contains(session)) {
      const_cast<CVyDbCustBlockGraph*>(graph)->addReactor(this);
      m_watched.append(session);
    }
    return;
  }
  const CVyDbCustBlockEntity* entity = CVyDbCustBlockEntity::cast(object).get();
  if (!entity) {
    UpdateNewEntityVisibility(object);
    return;
  }
  if (m_listener)
    m_listener->OnActionEntityAdded(entity->objectId());
  // Already bound to a node of this graph, so making another element would give the entity a
  // second node.
  if (entity->GetAssociatedGraph() == session && !CVyCustBlockElement::IsNullId(entity->GetAssociatedElement()))
    return;
  if (entity->isUndoing()) {
    UpdateNewEntityVisibility(object);
    return;
  }
  // New to the session: an authoring command made it, or it is bound to another graph.
  CVyCustBlockElementPtr element;
  if (!CVyCustBlockElementUtilsPE::CreateElementFromEntity(entity, element) || element.isNull())
    return;
  {
    // Order matters: the element joins the graph, is filled again now that it can reach other
    // nodes, and only then is the entity bound to it. If the append fails, the entity stays
    // unbound, and its next modification comes through here again. The flag is released before the
    // visibility step that follows.
    Suppress quiet(m_suppressed);
    CVyDbCustBlockGraphPtr graph = CVyDbCustBlockGraph::cast(session.openObject(OdDb::kForWrite).get());
    if (graph.isNull() || !graph->AppendNode(element))
      return;
    if (CVyCustBlockElementUtilsPEPtr utils = CVyCustBlockElementUtilsPE::Of(entity))
      utils->UpdateElementFromEntity(entity, element);
    CVyDbCustBlockEntityPtr writable = CVyDbCustBlockEntity::cast(entity->objectId().openObject(OdDb::kForWrite).get());
    if (!writable.isNull()) {
      writable->SetAssociatedElement(element->GetElementId());
      writable->SetAssociatedGraph(session);
    }
  }
  UpdateNewEntityVisibility(object);
}

// Carries an edit of an authoring entity over to its element. Changes made by the session's own
// updates are filtered out by the flag, and an entity not bound to this graph is handed on to be
// adopted.
void CVyCustBlockDatabaseReactor::objectModified(const OdDbDatabase*, const OdDbObject* object)
{
  if (!m_context || m_suppressed || !CVyDbCustBlockEntity::cast(object).get())
    return;
  // Told as it closes: the entity is read open again for what follows.
  CVyDbCustBlockEntityPtr opened = CVyDbCustBlockEntity::cast(object->objectId().openObject(OdDb::kForRead).get());
  const CVyDbCustBlockEntity* entity = opened.get();
  if (!entity || entity->isErased())
    return;
  // During undo only the listener is refreshed; writing the element here would add a new edit in
  // the middle of the undo.
  if (entity->isUndoing()) {
    if (m_listener)
      m_listener->OnActionEntityModified(entity->objectId());
    return;
  }
  const OdDbObjectId session = graphId();
  const int e = entity->GetAssociatedElement();
  if (entity->GetAssociatedGraph() == session && !CVyCustBlockElement::IsNullId(e)) {
    Suppress quiet(m_suppressed);
    CVyDbCustBlockGraphPtr graph = CVyDbCustBlockGraph::cast(session.openObject(OdDb::kForWrite).get());
    CVyCustBlockElementPtr element = graph.isNull() ? CVyCustBlockElementPtr() : graph->GetNode(e);
    CVyCustBlockElementUtilsPEPtr utils = CVyCustBlockElementUtilsPE::Of(entity);
    // The listener is told only when the extension accepted the entity's state. A refused update,
    // or a missing node, leaves the icons as they were.
    if (!element.isNull() && !utils.isNull() && utils->UpdateElementFromEntity(opened, element) && m_listener)
      m_listener->OnActionEntityModified(entity->objectId());
    return;
  }
  appended(entity);
}

void CVyCustBlockDatabaseReactor::objectErased(const OdDbDatabase*, const OdDbObject* object, bool erased)
{
  if (!m_context || !object)
    return;
  // Erasing taken back arrives here with erased false and is treated like an append.
  if (!erased) {
    appended(object);
    return;
  }
  const CVyDbCustBlockEntity* entity = CVyDbCustBlockEntity::cast(object).get();
  if (!entity)
    return;
  if (m_listener)
    m_listener->OnActionEntityRemoved(entity->objectId());
  const OdDbObjectId session = graphId();
  const int e = entity->GetAssociatedElement();
  // The node goes only if the entity was bound to this graph and no undo is running. The listener
  // has been told before this test, so icons also go for entities that do not qualify.
  if (entity->isUndoing() || entity->GetAssociatedGraph() != session || CVyCustBlockElement::IsNullId(e))
    return;
  Suppress quiet(m_suppressed);
  if (CVyDbCustBlockGraphPtr graph = CVyDbCustBlockGraph::cast(session.openObject(OdDb::kForWrite).get()))
    graph->RemoveNode(e);
}

void CVyCustBlockDatabaseReactor::sysVarChanged(OdDbDatabase*, const OdString& name)
{
  // The name is compared without regard to case. The new value is not passed along:
  // UpdateVisibilities reads BVMODE itself.
  if (m_context && name.iCompare(L"BVMODE") == 0)
    UpdateVisibilities(true);
}

void CVyCustBlockDatabaseReactor::OnElementAppended(const CVyDbCustBlockGraph*, const CVyCustBlockElement* element)
{
  if (!m_suppressed && m_context && CVyCustBlockVisibilityParameter::cast(element).get())
    UpdateVisibilities(true);
}

void CVyCustBlockDatabaseReactor::OnElementRemoved(const CVyDbCustBlockGraph*, const int&) {}

// Only a change to the visibility parameter can alter which entities show, so other elements are
// ignored. The flag keeps a running update from starting another through this notification.
void CVyCustBlockDatabaseReactor::OnElementModified(const CVyDbCustBlockGraph*, const CVyCustBlockElement* element)
{
  if (!m_suppressed && m_context && CVyCustBlockVisibilityParameter::cast(element).get())
    UpdateVisibilities(true);
}
