// The block service's sessions, visibility states, palette filters, authoring entities,
// insertion-point cycling and test window.
#include "Custblocks/Database/VyCustBlockUtilsImpl.h"

#include "Custblocks/Database/VyCustBlockAction.h"
#include "Custblocks/Database/VyCustBlockAlignmentParameter.h"
#include "Custblocks/Database/VyCustBlockContext.h"
#include "Custblocks/Database/VyCustBlockMainWindowEvents.h"
#include "Custblocks/Database/VyCustBlockTestData.h"
#include "Custblocks/Database/VyCustBlockVisibilityParameter.h"
#include "Custblocks/Database/VyDbCustBlockEntity.h"
#include "VyCustBlockElementUtils.h"
#include "Custblocks/Database/Entities/VyDbCustBlockEntities.h"

#include "DbBlockReference.h"
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "DbIdMapping.h"
#include "RxEvent.h"
#include "Custblocks/Database/VyDbCustBlockStorage.h"
#include "DbEntity.h"
#include "OdError.h"
#include "StaticRxObject.h"
#include "cvyaccessors.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvydocumentmanager.h"
#include "cvyselectionsetimplprivate.h"
#include "cvysystemservices.h"
#include "cvypickaperture.h"
#include "cvyview.h"

#include <QCoreApplication>

#include <algorithm>
#include <QEvent>

namespace
{
// Posted as a QEvent type; it lies above QEvent::User (1000), so it cannot clash with Qt's own
// event types. The receiver has to test for this same number.
constexpr int kPropertiesForcedUpdateEvent = 1268;

// Set by the constructor and handed out by Get(). It does not own the service, so a pointer taken
// from Get() is good only as long as that service lives.
CVyCustBlockUtilsImpl* s_instance = nullptr;

// A null id gives a null database, so callers can compare databases without testing the id first.
OdDbDatabase* databaseOf(const OdDbObjectId& id) { return id.isNull() ? nullptr : id.database(); }

// Null when there is no service hub; callers have to test the result before they use it.
CVyDocumentManager* documentManager()
{
  CVySystemServices* hub = GetVySystemServices();
  return hub ? hub->GetVyDocumentManager() : nullptr;
}


// Clones a graph into the storage within a clone of entities, before the ids are translated, so
// that its selections name the copies.
class GraphCloner : public OdRxEventReactor
{
public:
  // Registration lasts exactly as long as the object. Its scope therefore has to enclose the clone
  // call and little else, or it would react to other deep clones as well.
  GraphCloner(const OdDbObjectId& graphId, const OdDbObjectId& storageId) : m_graphId(graphId), m_storageId(storageId)
  {
    if (OdRxEventPtr events = odrxEvent())
      events->addReactor(this);
  }
  ~GraphCloner() override
  {
    if (OdRxEventPtr events = odrxEvent())
      events->removeReactor(this);
  }
  GraphCloner(const GraphCloner&) = delete;
  GraphCloner& operator=(const GraphCloner&) = delete;
  // Lives on the stack: the event object must not delete it.
  void addRef() override {}
  void release() override {}
  // A constant that goes with the empty addRef and release: the enclosing scope, not a count, ends
  // this object.
  long numRefs() const override { return 1; }

  // Called when the entities are copied but their references still name the sources. Cloning the
  // graph into the same mapping now adds its own id pair, so the entity ids it holds are
  // translated together with the rest. A graph cloned after translation would go on naming the
  // entities of the source block.
  void beginDeepCloneXlation(OdDbIdMapping& mapping) override
  {
    // A pair already in the mapping means the graph has its copy, so a second one is not made.
    OdDbIdPair pair(m_graphId);
    if (mapping.compute(pair))
      return;
    OdDbObjectPtr graph = m_graphId.openObject(OdDb::kForRead);
    // The storage becomes the owner of the copy, hence the opening for write. With no graph or no
    // storage one of the two pointers is null, and the entities are copied without a graph.
    OdDbObjectPtr storage = m_storageId.openObject(OdDb::kForWrite);
    if (!graph.isNull() && !storage.isNull())
      graph->deepClone(storage.get(), mapping, false);
  }

private:
  OdDbObjectId m_graphId;
  OdDbObjectId m_storageId;
};
} // namespace

// Tells the service when a document goes away or loses its drawing; counts no references.
class CVyCustBlockUtilsImpl::DocumentReactor : public CVyDocumentManagerReactor
{
public:
  // The service owns this reactor, so the plain back pointer stays valid as long as the service
  // unregisters the reactor before it goes.
  explicit DocumentReactor(CVyCustBlockUtilsImpl* owner) : m_owner(owner) {}
  void addRef() override {}
  void release() override {}
  void DocumentToBeDestroyed(CVyDocument* document) override { m_owner->DocumentToBeDestroyed(document); }
  void DatabaseDetached(CVyDocument* document) override { m_owner->DatabaseDetached(document); }

private:
  CVyCustBlockUtilsImpl* m_owner;
};

// Without a document manager the service still works, but it hears nothing of closing documents,
// and sessions then end only through BeforeBEDITEnded.
CVyCustBlockUtilsImpl::CVyCustBlockUtilsImpl() : m_documentReactor(new DocumentReactor(this))
{
  s_instance = this;
  if (CVyDocumentManager* manager = documentManager())
    manager->AddReactor(m_documentReactor.get());
}

CVyCustBlockUtilsImpl::~CVyCustBlockUtilsImpl()
{
  // The reactor is unregistered first, so that no document notification reaches the service while
  // its sessions and test data are being torn down.
  if (CVyDocumentManager* manager = documentManager())
    manager->RemoveReactor(m_documentReactor.get());
  m_contexts.clear();
  m_testData.reset();
  // Only the registered instance clears the pointer; if a later instance has replaced this one, it
  // stays registered.
  if (s_instance == this)
    s_instance = nullptr;
}

CVyCustBlockUtilsImpl* CVyCustBlockUtilsImpl::Get() { return s_instance; }

// The map owns the context, so the returned pointer is good only until BeforeBEDITEnded removes
// the entry. A null document finds nothing, because AfterBEDITStarted never stores one.
CVyCustBlockContext* CVyCustBlockUtilsImpl::GetContext(CVyDocument* document) const
{
  auto it = m_contexts.find(document);
  return it == m_contexts.end() ? nullptr : it->second.get();
}

// A session is nothing more than an entry in m_contexts; there is no separate flag to keep in
// step.
bool CVyCustBlockUtilsImpl::IsBEDITActive(CVyDocument* document) { return GetContext(document) != nullptr; }

// A document has at most one session: a second start is ignored and leaves the first context as it
// is. The context is stored only after Begin returns, so while Begin runs IsBEDITActive still
// answers false for this document, and an exception from Begin leaves no half-started session
// behind.
void CVyCustBlockUtilsImpl::AfterBEDITStarted(CVyDocument* document, const OdDbObjectId& currentBlockId,
                                              const OdDbObjectId& originalBlockId, bool resume)
{
  if (!document || GetContext(document))
    return;
  std::unique_ptr<CVyCustBlockContext> context(new CVyCustBlockContext(document, originalBlockId, currentBlockId));
  context->Begin(resume);
  m_contexts[document] = std::move(context);
}

// Forms a pair with AfterBSAVE around the save, both on the same context. Without a session both
// do nothing.
void CVyCustBlockUtilsImpl::BeforeBSAVE(CVyDocument* document)
{
  if (CVyCustBlockContext* context = GetContext(document))
    context->BeginCopyFromCurrent();
}

void CVyCustBlockUtilsImpl::AfterBSAVE(CVyDocument* document)
{
  if (CVyCustBlockContext* context = GetContext(document))
    context->EndCopyFromCurrent();
}

// The test window belongs to the block edited so far, so it is closed before the context is
// pointed at the new original. CloseTestMode leaves the window alone when the document is neither
// its source nor the test document itself.
void CVyCustBlockUtilsImpl::OnBEDITBlockChanged(CVyDocument* document, const OdDbObjectId& blockId)
{
  CloseTestMode(document);
  if (CVyCustBlockContext* context = GetContext(document))
    context->SetOriginalBlockId(blockId);
}

// Ends the session in a fixed order: test window, map entry, current block, context. With
// endSession true the current block is erased before End; with false, as when the document is
// being destroyed, the block is left in place and End is told so by the inverted flag.
void CVyCustBlockUtilsImpl::BeforeBEDITEnded(CVyDocument* document, bool endSession)
{
  if (m_testData && document && m_testData->GetSourceDocument() == document) {
    // CloseTestMode is given the test document below, and in that case it does not forget the
    // source itself, so this has to happen here.
    m_testData->ForgetSourceDocument();
    CloseTestMode(m_testData->GetTestDocument());
  }
  auto it = m_contexts.find(document);
  if (it == m_contexts.end())
    return;
  // The context is taken out of the map before it is wound down. Calls that arrive during
  // EraseCurrent or End then find no session and cannot end it twice; the context itself is
  // deleted on return.
  std::unique_ptr<CVyCustBlockContext> context = std::move(it->second);
  m_contexts.erase(it);
  if (endSession)
    context->EraseCurrent();
  context->End(!endSession);
}

// Replaces the content of the original block with that of the current one. It collects the
// entities to keep, erases what the original holds, deep-clones the kept ones together with the
// graph, and then registers the copied graph through the same id mapping. It returns false without
// a session, for unsuitable ids, or when an OdError is raised.
bool CVyCustBlockUtilsImpl::CopyCurrentToOriginal(CVyDocument* document)
{
  CVyCustBlockContext* context = GetContext(document);
  if (!context)
    return false;
  const OdDbObjectId originalId = context->GetOriginalBlockId();
  const OdDbObjectId currentId = context->GetCurrentBlockId();
  OdDbDatabase* db = databaseOf(originalId);
  // With equal ids the erase below would remove the very entities to be copied. Both blocks must
  // also share one database, since deepCloneObjects copies only within a drawing.
  if (!db || originalId == currentId || databaseOf(currentId) != db)
    return false;
  try {
    OdDbBlockTableRecordPtr original = OdDbBlockTableRecord::cast(originalId.openObject(OdDb::kForWrite).get());
    OdDbBlockTableRecordPtr current = OdDbBlockTableRecord::cast(currentId.openObject(OdDb::kForRead).get());
    if (original.isNull() || current.isNull())
      return false;
    // The drawing keeps the elements; the authoring entities stay in the editor.
    OdDbObjectIdArray kept;
    for (OdDbObjectIteratorPtr it = current->newIterator(); !it->done(); it->step()) {
      OdDbObjectPtr entity = it->objectId().openObject(OdDb::kForRead);
      if (!entity.isNull() && !entity->isKindOf(CVyDbCustBlockEntity::desc()))
        kept.append(it->objectId());
    }
    // The ids are gathered first and erased afterwards, so that the iterator does not walk a block
    // whose entities are vanishing.
    OdDbObjectIdArray old;
    for (OdDbObjectIteratorPtr it = original->newIterator(); !it->done(); it->step())
      old.append(it->objectId());
    // Both records are closed before the erase and the clone, because the clone has to open the
    // original itself to append the copies.
    original.release();
    current.release();
    for (const OdDbObjectId& id : old)
      if (OdDbObjectPtr entity = id.openObject(OdDb::kForWrite))
        entity->erase();
    // One mapping serves the whole copy: the clone fills it with pairs of source and copy ids, and
    // CopyMasterBlock reads them to find the new entities and graph.
    OdDbIdMappingPtr mapping = OdDbIdMapping::createObject();
    mapping->setDestDb(db);
    // With nothing to keep, the clone is skipped and the mapping stays empty, but CopyMasterBlock
    // still runs for the original.
    if (!kept.isEmpty()) {
      CVyDbCustBlockStoragePtr storage = CVyDbCustBlockStorage::GetStorage(db, OdDb::kForRead, false);
      OdDbObjectId graphId;
      if (!storage.isNull())
        storage->GetMasterBlockGraphId(currentId, graphId);
      const OdDbObjectId storageId = storage.isNull() ? OdDbObjectId() : storage->objectId();
      // The read opening has to end here, since GraphCloner opens the same storage for write in
      // the middle of the clone.
      storage.release();
      // Has to be alive during the next call and is gone right after it, so only this clone
      // carries the graph along.
      GraphCloner cloner(graphId, storageId);
      db->deepCloneObjects(kept, originalId, *mapping);
    }
    // The graph follows with the ids of the copied entities; without one the original is plain.
    if (!CVyDbCustBlockStorage::CopyMasterBlock(currentId, originalId, *mapping))
      return false;
    // Comes last, when the original has both its new entities and its graph, so that its
    // references are updated from the finished state.
    CVyDbCustBlockStorage::UpdateBlockInstances(originalId, nullptr, false);
  } catch (const OdError&) {
    return false;
  }
  return true;
}

// Sets the session's stored objects aside and brings them back. Setting aside winds the context
// down first and then erases the objects; bringing back runs in mirror order, restoring the
// objects before the context begins again on them. The context stays in the map throughout, so
// IsBEDITActive remains true in between.
void CVyCustBlockUtilsImpl::SetAsideCurrent(CVyDocument* document, bool aside)
{
  CVyCustBlockContext* context = GetContext(document);
  if (!context)
    return;
  if (aside)
    context->End(true);
  CVyDbCustBlockStoragePtr storage = CVyDbCustBlockStorage::GetStorage(context->GetDatabase(), OdDb::kForRead, false);
  // The objects are opened with the erased ones included, without which the way back would find
  // none of them. erase(true) removes an object and erase(false) restores it, so the one flag
  // serves both directions.
  if (!storage.isNull())
    for (const OdDbObjectId& id : storage->GetOwnedObjectIds(context->GetCurrentBlockId()))
      if (OdDbObjectPtr object = id.openObject(OdDb::kForWrite, true))
        object->erase(aside);
  if (!aside)
    context->Begin(true);
}

// The original is the block that a save writes to, the current one the block being edited. Both
// getters give a null id for a document without a session.
OdDbObjectId CVyCustBlockUtilsImpl::GetOriginalBlockId(CVyDocument* document)
{
  CVyCustBlockContext* context = GetContext(document);
  return context ? context->GetOriginalBlockId() : OdDbObjectId();
}

OdDbObjectId CVyCustBlockUtilsImpl::GetCurrentBlockId(CVyDocument* document)
{
  CVyCustBlockContext* context = GetContext(document);
  return context ? context->GetCurrentBlockId() : OdDbObjectId();
}

// This call and the two after it do nothing for a document without a session. The id list is
// handed on unchecked, so a null pointer reaches the context as it is.
void CVyCustBlockUtilsImpl::ShowIcons(CVyDocument* document, const OdDbObjectIdArray* ids)
{
  if (CVyCustBlockContext* context = GetContext(document))
    context->ShowIcons(ids);
}

void CVyCustBlockUtilsImpl::HideIcons(CVyDocument* document, const OdDbObjectIdArray* ids)
{
  if (CVyCustBlockContext* context = GetContext(document))
    context->HideIcons(ids);
}

void CVyCustBlockUtilsImpl::ResetIcons(CVyDocument* document, const OdDbObjectIdArray* ids)
{
  if (CVyCustBlockContext* context = GetContext(document))
    context->ResetIcons(ids);
}

namespace
{
// One filter for the whole process, shared by all documents.
CVyCustBlockUtilsImpl::PaletteFilter s_paletteFilter = nullptr;
} // namespace

// Replaces any earlier filter; a null pointer switches filtering off.
void CVyCustBlockUtilsImpl::SetPaletteFilter(PaletteFilter filter) { s_paletteFilter = filter; }

// The filter gets the array by reference and may change it in place. With no filter set, the array
// stays untouched and the answer is false.
bool CVyCustBlockUtilsImpl::FilterOutCustomBlocks(OdArray<const OdRxClass*>& classes)
{
  return s_paletteFilter ? s_paletteFilter(classes) : false;
}

// desc() is null while the class is not registered, so it is tested before isKindOf uses it; in
// that state nothing counts as an authoring entity.
bool CVyCustBlockUtilsImpl::IsTemporaryCustomEntity(const OdDbObjectPtr& object)
{
  return !object.isNull() && CVyDbCustBlockEntity::desc() && object->isKindOf(CVyDbCustBlockEntity::desc());
}

// Finds the authoring entity under a double click and asks its utils for the command. In a session
// it searches the edited block around the point; otherwise, or when that finds nothing, it takes
// the picked entity if that is an authoring one. The entity comes back through the last argument,
// null when no command could be looked up.
CVyString CVyCustBlockUtilsImpl::GetDoubleClickCommand(CVyDocument* document, const OdDbObjectId& picked,
                                                       const OdGePoint3d& point, OdDbObjectId& entity)
{
  try {
    entity = OdDbObjectId();
    // A pick in a session lands on the shown reference, or (once the session picks within the
    // edited block) on one of the block's own entities, which stand where they are shown.
    OdDbEntityPtr pickedEntity = OdDbEntity::cast(picked.openObject().get());
    if (pickedEntity.isNull())
      return CVyString();
    // Stays null outside a session, and also when the pick has nothing to do with the edited
    // block; the search below is then skipped.
    OdDbObjectId space;
    OdGePoint3d inBlock = point;
    OdDbBlockReferencePtr reference = OdDbBlockReference::cast(pickedEntity.get());
    if (IsBEDITActive(document)) {
      if (!reference.isNull() && reference->blockTableRecord() == GetCurrentBlockId(document)) {
        space = reference->blockTableRecord();
        // The point was picked in the space that holds the reference, while the search runs in the
        // block's own coordinates. If the transform only shifts by (10, 5), a pick at (12, 6)
        // becomes (2, 1).
        inBlock.transformBy(reference->blockTransform().inverse());
      } else if (pickedEntity->ownerId() == GetCurrentBlockId(document)) {
        space = pickedEntity->ownerId();
      }
    }
    if (!space.isNull()) {
      // What the pick box there touches of the authoring entities, the last drawn first, as a
      // pick takes it. A grip is drawn as a marker over its element though its extents are its
      // point: within the pick box it comes before the element.
      const double aperture = VyPickAperture(document->GetActiveVyView());
      for (OdRxClass* kind : {CVyDbCustBlockGripEntity::desc(), CVyDbCustBlockEntity::desc()}) {
        CVySelectionSetImplPrivate under(document, false, false);
        under.SetDatabase(pickedEntity->database());
        under.SetSpaceId(space);
        under.AddObjectFilter([kind](const OdDbEntity* candidate) { return candidate->isKindOf(kind); });
        // The first pass looks for grips alone, the second for any authoring entity. The null test
        // keeps a grip from the first pass from being replaced by the element beneath it.
        if (entity.isNull() && under.SelectByPoint(inBlock, aperture) > 0)
          entity = under.GetAt(0);
      }
    }
    if (entity.isNull() && IsTemporaryCustomEntity(pickedEntity))
      entity = picked;
    CVyDbCustBlockEntityPtr found = CVyDbCustBlockEntity::cast(entity.openObject().get());
    CVyCustBlockElementUtilsPEPtr utils = CVyCustBlockElementUtilsPE::Of(found.get());
    if (!utils.isNull())
      return utils->GetDoubleClickCommand(found);
  } catch (const OdError&) {
  }
  // Reached when no utils were found or an OdError was raised. Any entity found on the way is
  // cleared, so the empty command goes with a null id.
  entity = OdDbObjectId();
  return CVyString();
}

// Removes the authoring entities and keeps the order of the rest. True means something was
// removed: of five ids with two authoring ones, three remain; with none among them the array is
// not written at all. An id that opens to null is kept.
bool CVyCustBlockUtilsImpl::FilterOutCustomBlockEntities(OdDbObjectIdArray& ids)
{
  OdDbObjectIdArray kept;
  for (const OdDbObjectId& id : ids)
    if (!IsTemporaryCustomEntity(id.openObject(OdDb::kForRead)))
      kept.append(id);
  if (kept.size() == ids.size())
    return false;
  ids = kept;
  return true;
}

// False means there is no point of that index, so a caller can count up from 0 until it gets
// false. The point is written only when the result is true.
bool CVyCustBlockUtilsImpl::GetTemporaryCustomEntityPoint(const OdDbObjectPtr& object, unsigned index,
                                                          OdGePoint3d& point)
{
  if (object.isNull())
    return false;
  if (CVyDbCustBlockParameterEntity::desc() && object->isKindOf(CVyDbCustBlockParameterEntity::desc())) {
    const OdArray<OdGePoint3d> points = CVyDbCustBlockParameterEntity::cast(object.get())->GetDefinitionPoints();
    if (index >= points.size())
      return false;
    point = points[index];
    return true;
  }
  // An action entity is not asked for points itself. They belong to the action in the graph, which
  // is reached through the entity's graph id and element id; its first selection definition
  // supplies them.
  if (CVyDbCustBlockActionEntity::desc() && object->isKindOf(CVyDbCustBlockActionEntity::desc())) {
    CVyDbCustBlockActionEntityPtr entity = CVyDbCustBlockActionEntity::cast(object.get());
    CVyDbCustBlockGraphPtr graph =
      CVyDbCustBlockGraph::cast(entity->GetAssociatedGraph().openObject(OdDb::kForRead).get());
    if (graph.isNull())
      return false;
    CVyCustBlockActionPtr action = CVyCustBlockAction::cast(graph->GetNode(entity->GetAssociatedElement()).get());
    if (action.isNull())
      return false;
    const OdArray<OdGePoint3d>& points = action->GetSelectionDefinition(0);
    if (index >= points.size())
      return false;
    point = points[index];
    return true;
  }
  return false;
}

// Goes by the active document and its active block, not by a session's context, so it also works
// for a block that is not being edited.
CVyDbCustBlockGraphPtr CVyCustBlockUtilsImpl::GetActiveGraph(OdDb::OpenMode mode) const
{
  CVyDocument* document = ACTIVE_DOCUMENT();
  CVyDatabase* db = document ? document->GetVyDatabase() : nullptr;
  return db ? GetGraph(db->GetActiveBlockId(), mode) : CVyDbCustBlockGraphPtr();
}

// The graph argument works both ways. A graph passed in is the one searched, reopened in the
// requested mode; with a null one the active block of the database is looked up. The graph found
// is handed back, and callers hold it for as long as they use the parameter.
OdSmartPtr<CVyCustBlockVisibilityParameter>
CVyCustBlockUtilsImpl::GetVisibilityParameter(OdDbDatabase* database, CVyDbCustBlockGraphPtr& graph,
                                              OdDb::OpenMode mode) const
{
  using Result = OdSmartPtr<CVyCustBlockVisibilityParameter>;
  CVyDatabase* db = dynamic_cast<CVyDatabase*>(database);
  CVyDbCustBlockStoragePtr storage = GetStorage(db, OdDb::kForRead, false);
  if (!db || storage.isNull())
    return Result();
  OdDbObjectId graphId;
  if (!graph.isNull())
    graphId = graph->objectId();
  else if (!storage->GetMasterBlockGraphId(db->GetActiveBlockId(), graphId))
    return Result();
  // The storage is no longer needed, and the passed graph gives up its earlier opening: held for
  // read, it would stand in the way of opening the same object for write.
  storage.release();
  graph.release();
  graph = CVyDbCustBlockGraph::cast(graphId.openObject(mode).get());
  if (graph.isNull())
    return Result();
  // The first visibility parameter in node order is the answer; later ones are not looked at.
  for (const OdInt32 id : graph->GetAllNodeIds()) {
    Result parameter = CVyCustBlockVisibilityParameter::cast(graph->GetNode(id).get());
    if (!parameter.isNull())
      return parameter;
  }
  return Result();
}

// The id serves only to reach the database; the count is that of its active block. A null id or a
// block without the parameter gives 0 here, while the name and index queries throw, so the count
// is the one to ask first.
unsigned CVyCustBlockUtilsImpl::GetVisibilityStateCount(const OdDbObjectId& id)
{
  if (id.isNull())
    return 0;
  CVyDbCustBlockGraphPtr graph;
  OdSmartPtr<CVyCustBlockVisibilityParameter> parameter = GetVisibilityParameter(id.database(), graph, OdDb::kForRead);
  return parameter.isNull() ? 0 : parameter->GetStateCount();
}

// Throws eNullObjectId for a null id and eNullObjectPointer when the active block has no
// visibility parameter. The index goes to the parameter unchecked.
CVyString CVyCustBlockUtilsImpl::GetVisibilityStateName(const OdDbObjectId& id, unsigned index)
{
  if (id.isNull())
    throw OdError(eNullObjectId);
  CVyDbCustBlockGraphPtr graph;
  OdSmartPtr<CVyCustBlockVisibilityParameter> parameter = GetVisibilityParameter(id.database(), graph, OdDb::kForRead);
  if (parameter.isNull())
    throw OdError(eNullObjectPointer);
  return CVyString(std::wstring(parameter->GetStateName(index).c_str()));
}

unsigned CVyCustBlockUtilsImpl::GetActiveVisibilityStateIndex(const OdDbObjectId& id)
{
  if (id.isNull())
    throw OdError(eNullObjectId);
  CVyDbCustBlockGraphPtr graph;
  OdSmartPtr<CVyCustBlockVisibilityParameter> parameter = GetVisibilityParameter(id.database(), graph, OdDb::kForRead);
  if (parameter.isNull())
    throw OdError(eNullObjectPointer);
  return parameter->GetBlockEditorState();
}

// Stores the state in the graph, then touches the authoring entity, then clears the selection. The
// id is used in two ways: its database leads to the parameter of the active block, and the block
// itself is searched for the authoring entity.
bool CVyCustBlockUtilsImpl::SetActiveVisibilityStateIndex(const OdDbObjectId& blockId, unsigned index)
{
  if (blockId.isNull())
    throw OdError(eNullObjectId);
  CVyDbCustBlockGraphPtr graph;
  OdSmartPtr<CVyCustBlockVisibilityParameter> parameter =
    GetVisibilityParameter(blockId.database(), graph, OdDb::kForWrite);
  if (parameter.isNull())
    throw OdError(eNullObjectPointer);
  parameter->SetBlockEditorState(index);
  // Read now, because the parameter is released on the next line and the entity is looked up by
  // this number.
  const int elementId = parameter->GetElementId();
  parameter.release();
  graph.release();
  // The parameter's authoring entity redraws with the state.
  const OdDbObjectId entityId = CVyCustBlockElementUtilsPE::SearchForEntity(blockId, elementId);
  // Nothing on the entity changes; assertWriteEnabled alone marks it as modified, and that is
  // enough to have it drawn again.
  if (OdDbEntityPtr entity = OdDbEntity::cast(entityId.openObject(OdDb::kForWrite).get()))
    entity->assertWriteEnabled();
  // What was picked may be hidden now: the selection goes, and the properties window shows that.
  CVyDocumentManager* manager = documentManager();
  CVyDocument* document = manager ? manager->GetVyDocument(blockId.database()) : nullptr;
  CVySelectionSet* selection = document ? document->GetVyMainSelectionSet() : nullptr;
  if (selection) {
    selection->Clear();
    VyPostCustBlockEventToMainWindow(new QEvent(static_cast<QEvent::Type>(kPropertiesForcedUpdateEvent)));
  }
  return true;
}

// Fills two arrays that run in parallel, one id for each point. False means the block has no
// graph; a graph without cycling points gives true and empty arrays.
bool CVyCustBlockUtilsImpl::GetCyclePoints(const OdDbObjectId& blockId, OdArray<OdGePoint3d>& points,
                                           OdArray<unsigned>& ids)
{
  points.clear();
  CVyDbCustBlockGraphPtr graph = GetUpdatedGraph(blockId);
  if (graph.isNull())
    return false;
  CVyIntArray gripIds;
  points.append(graph->GetCyclingPoints(&gripIds));
  // Both arrays must be equally long even if fewer grip ids come back: three points with the ids 7
  // and 9 give 7, 9 and 0.
  ids.resize(points.size());
  for (unsigned i = 0; i < points.size(); ++i)
    ids[i] = i < gripIds.size() ? static_cast<unsigned>(gripIds[i]) : 0u;
  return true;
}

bool CVyCustBlockUtilsImpl::HasAlignmentParameter(const OdDbObjectId& id)
{
  // Takes a block or a reference to one: a reference is first replaced by the block it shows, any
  // other id is used as it stands.
  OdDbObjectId blockId = id;
  if (OdDbBlockReferencePtr ref = OdDbBlockReference::cast(id.openObject(OdDb::kForRead).get()))
    blockId = ref->blockTableRecord();
  CVyDbCustBlockGraphPtr graph = GetGraph(blockId, OdDb::kForRead);
  if (graph.isNull())
    return false;
  for (const OdInt32 node : graph->GetAllNodeIds())
    if (!CVyCustBlockAlignmentParameter::cast(graph->GetNode(node).get()).isNull())
      return true;
  return false;
}

// The drag of an alignment grip during insertion is the instance grips' own; until they follow
// insertions, none begins.
bool CVyCustBlockUtilsImpl::BeginInsertPointCyclingCycling(CVyDocument*, const OdDbBlockReferencePtr&, unsigned)
{
  return false;
}

void CVyCustBlockUtilsImpl::EndInsertPointCyclingCycling(CVyDocument*) {}

bool CVyCustBlockUtilsImpl::ApplyInsertPointCyclingTransform(CVyDocument*, const OdDbBlockReferencePtr&,
                                                             const OdGePoint3d&, unsigned)
{
  return false;
}

// There is one test window at a time, so an open one is closed first, whichever document it came
// from. The three calls that open, close and detach return the same number on every path; use
// IsTestMode to learn whether a window is there.
int CVyCustBlockUtilsImpl::OpenTestMode(CVyDocument* document)
{
  if (m_testData) {
    m_testData->ForgetSourceDocument();
    CloseTestMode(m_testData->GetTestDocument());
  }
  // Takes ownership of the new test data. If none was created the member is empty, and IsTestMode
  // is false for every document.
  m_testData.reset(CVyCustBlockTestData::CreateTestDocument(document));
  return 5100;
}

// True for the test document only; the document it was opened from is not in test mode.
bool CVyCustBlockUtilsImpl::IsTestMode(CVyDocument* document)
{
  return m_testData && document && m_testData->GetTestDocument() == document;
}

// Accepts the test document, its source document, or null for whatever window is open. Any other
// document is ignored, which lets callers pass theirs without checking.
int CVyCustBlockUtilsImpl::CloseTestMode(CVyDocument* document)
{
  if (!m_testData)
    return 5100;
  if (document && document != m_testData->GetTestDocument() && document != m_testData->GetSourceDocument())
    return 5100;
  // When the request comes from the source side, or with null, the source is forgotten before
  // closing. When it comes from the test document, the link to the source is kept.
  if (document != m_testData->GetTestDocument())
    m_testData->ForgetSourceDocument();
  // The member is emptied before the document closes. Closing can bring DocumentToBeDestroyed or
  // DatabaseDetached back into this service, and they then find no test data and do not close it a
  // second time.
  std::unique_ptr<CVyCustBlockTestData> data = std::move(m_testData);
  data->CloseTestDocument();
  return 5100;
}

// Unlike CloseTestMode, it acts for the test document alone and lets go of it without asking it to
// close.
int CVyCustBlockUtilsImpl::DetachTestMode(CVyDocument* document)
{
  if (IsTestMode(document)) {
    std::unique_ptr<CVyCustBlockTestData> data = std::move(m_testData);
    data->DetachTestDocument();
  }
  return 5100;
}

// If the source of a test goes away, the test window is closed with it. The session ends
// afterwards with endSession false, so no block is erased in a drawing that is on its way out.
void CVyCustBlockUtilsImpl::DocumentToBeDestroyed(CVyDocument* document)
{
  if (m_testData && document) {
    if (m_testData->GetSourceDocument() == document) {
      m_testData->ForgetSourceDocument();
      CloseTestMode(m_testData->GetTestDocument());
    } else if (m_testData->GetTestDocument() == document) {
      // The test document is already being destroyed, so its data is just dropped; CloseTestMode
      // would ask for the same document to be closed again.
      m_testData.reset();
    }
  }
  BeforeBEDITEnded(document, false);
}

// Only a test document is affected; an editing session of the same document keeps its entry in the
// map.
void CVyCustBlockUtilsImpl::DatabaseDetached(CVyDocument* document) { DetachTestMode(document); }
