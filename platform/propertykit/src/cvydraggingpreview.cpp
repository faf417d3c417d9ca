/*
 * Keeps copies of a set of entities that can be changed and drawn while the originals stay as they
 * are. Create asks the registered factories for overrides, adds the entities these depend on and
 * makes the copies, either as loose clones or, when an override wants it, in a drawing that the
 * preview owns. Modify changes the copies between the overrides' begin and end calls, Revert
 * brings back unchanged copies, and Draw sends them to a tracker context. The entity preview adds
 * a document, over whose view it can show itself as an overlay. The factory list is shared by all
 * previews and has no lock.
 */
#include "cvydraggingpreview.h"

#include <algorithm>

#include "DbHostAppServices.h"
#include "DbIdMapping.h"
#include "Ge/GeMatrix3d.h"
#include "StaticRxObject.h"
#include "OdError.h"
#include "cvydocument.h"
#include "cvyinputpointmanagerimpl.h"
#include "cvyuserio.h"
#include "cvyrenderbasegateimpl.h"
#include "cvytracker.h"

ODRX_NO_CONS_DEFINE_MEMBERS(CVyDraggingPreviewOverride, OdRxObject)

CVyDraggingPreviewOverride::CVyDraggingPreviewOverride() = default;
CVyDraggingPreviewOverride::~CVyDraggingPreviewOverride() = default;
// Initialize drops an override whose state is 0, so a subclass that does not replace this takes no
// part in the preview.
int CVyDraggingPreviewOverride::GetState(const CVyDraggingPreview*) { return 0; }
// This and the hooks below do nothing by default, so an override implements only the steps it
// needs; an untouched list means no further entities here and no hidden ones in
// FilterModifiedEntities.
void CVyDraggingPreviewOverride::GetDependencies(const CVyDraggingPreview*, std::vector<OdDbObjectId>&) {}
void CVyDraggingPreviewOverride::BeginClone(CVyDraggingPreview*) {}
void CVyDraggingPreviewOverride::EndClone(CVyDraggingPreview*) {}
void CVyDraggingPreviewOverride::BeginModification(CVyDraggingPreview*) {}
void CVyDraggingPreviewOverride::Evaluate(CVyDraggingPreview*) {}
void CVyDraggingPreviewOverride::EndModification(CVyDraggingPreview*) {}
void CVyDraggingPreviewOverride::Revert(CVyDraggingPreview*) {}
void CVyDraggingPreviewOverride::FilterModifiedEntities(const CVyDraggingPreview*, std::vector<OdDbObjectId>&)
{}
void CVyDraggingPreviewOverride::addRef() { ++m_refs; }
void CVyDraggingPreviewOverride::release()
{
  if (--m_refs == 0)
    delete this;
}
long CVyDraggingPreviewOverride::numRefs() const { return m_refs; }

CVyDraggingPreviewOverrideFactory::~CVyDraggingPreviewOverrideFactory() = default;

namespace
{
// Previews are made and dragged on the main thread only.
std::vector<CVyDraggingPreviewOverrideFactory*>& factories()
{
  // Built at the first call, so a factory that registers from another file's static initialiser
  // already finds the list constructed.
  static std::vector<CVyDraggingPreviewOverrideFactory*> list;
  return list;
}
} // namespace

void CVyDraggingPreview::AddFactory(CVyDraggingPreviewOverrideFactory* factory)
{
  // Null and a factory already listed are ignored, so one RemoveFactory undoes any number of adds.
  // The list holds plain pointers and deletes none of them: a factory has to be removed before it
  // is destroyed.
  if (factory && std::find(factories().begin(), factories().end(), factory) == factories().end())
    factories().push_back(factory);
}

void CVyDraggingPreview::RemoveFactory(CVyDraggingPreviewOverrideFactory* factory)
{
  factories().erase(std::remove(factories().begin(), factories().end(), factory), factories().end());
}

int CVyDraggingPreview::FactoryCount() { return static_cast<int>(factories().size()); }

CVyDraggingPreview::CVyDraggingPreview(const std::vector<OdDbObjectId>& ids, int transformMode, int kind)
  : m_ids(ids), m_transformMode(transformMode), m_kind(kind)
{}

CVyDraggingPreview::~CVyDraggingPreview() { closeOwnDrawing(); }

OdSmartPtr<CVyDraggingPreview> CVyDraggingPreview::Create(const std::vector<OdDbObjectId>& ids,
                                                          int transformMode)
{
  // Mode 1 makes a transform preview, any other mode a generic one. The smart pointer takes over
  // the new object's reference without adding one, so a preview whose Initialize fails is released
  // on return and the caller gets null.
  OdSmartPtr<CVyDraggingPreview> preview(
    new CVyDraggingPreview(ids, transformMode, transformMode == 1 ? kTransform : kGeneric), kOdRxObjAttach);
  return preview->Initialize() ? preview : OdSmartPtr<CVyDraggingPreview>();
}

int CVyDraggingPreview::GetKind() const { return m_kind; }
bool CVyDraggingPreview::IsHighlighted() const { return false; }

bool CVyDraggingPreview::Initialize()
{
  m_overrides.clear();
  // Walks a copy of the list, because a factory may add or remove factories while it is called and
  // that would invalidate the iteration.
  for (CVyDraggingPreviewOverrideFactory* factory :
       std::vector<CVyDraggingPreviewOverrideFactory*>(factories())) {
    CVyDraggingPreviewOverridePtr taking;
    try {
      taking = factory->CreateDraggingPreviewOverride(this);
    } catch (const OdError&) {
      // A plug-in that cannot make its override only loses its say in this preview.
      continue;
    }
    const int state = taking.isNull() ? 0 : taking->GetState(this);
    if (state != 0)
      m_overrides.push_back(taking);
    // One override that asks for an own drawing is enough to want it for the whole preview.
    m_wantsOwnDrawing = m_wantsOwnDrawing || state == CVyDraggingPreviewOverride::kOwnDrawing;
  }
  // Runs before the copies are made, so that dependencies are copied too. With ids A, B and an
  // override that names B, C the list becomes A, B, C.
  for (const CVyDraggingPreviewOverridePtr& taking : m_overrides) {
    std::vector<OdDbObjectId> more;
    taking->GetDependencies(this, more);
    for (const OdDbObjectId& id : more)
      if (std::find(m_ids.begin(), m_ids.end(), id) == m_ids.end())
        m_ids.push_back(id);
  }
  return cloneAll();
}

// Copies the entities into a new drawing in one go. False leaves m_drawing and m_items as they
// were, and cloneAll then falls back to loose clones.
bool CVyDraggingPreview::copyIntoOwnDrawing()
{
  OdDbDatabase* source = nullptr;
  OdDbObjectIdArray ids;
  for (const OdDbObjectId& id : m_ids) {
    // One cloning call has one source drawing, so a null id or an id of a second database gives up
    // the whole set.
    if (id.isNull() || (source && id.database() != source))
      return false;
    source = id.database();
    ids.append(id);
  }
  if (!source || !source->appServices())
    return false;
  try {
    OdDbDatabasePtr drawing = source->appServices()->createDatabase(true, source->getMEASUREMENT());
    OdStaticRxObject<OdDbIdMapping> map;
    // All ids go in a single call, so references between the copied objects are translated to the
    // copies.
    drawing->wblockCloneObjects(ids, drawing->getModelSpaceId(), map, OdDb::kDrcIgnore);
    // Collected apart and moved into m_items only at the end, so an exception on the way leaves
    // the members untouched.
    std::vector<Item> items;
    for (const OdDbObjectId& id : m_ids) {
      OdDbIdPair pair(id);
      if (map.compute(pair) && pair.isCloned() && !pair.value().isNull())
        items.push_back(Item{id, OdDbEntity::cast(pair.value().openObject()), pair.value()});
    }
    if (items.empty())
      return false;
    // Every step starts from the copies as made: a transaction that the next step takes back.
    drawing->startTransaction();
    m_drawing = drawing;
    m_items = std::move(items);
  } catch (const OdError&) {
    return false;
  }
  return true;
}

void CVyDraggingPreview::closeOwnDrawing()
{
  if (m_drawing.isNull())
    return;
  // The clones are let go first, so that no item holds an object open while the transactions are
  // aborted and the drawing is released.
  for (Item& item : m_items)
    item.clone.release();
  m_items.clear();
  try {
    while (m_drawing->numActiveTransactions() > 0)
      m_drawing->abortTransaction();
  } catch (const OdError&) {
    // The preview's drawing goes away whole all the same.
  }
  m_drawing.release();
}

// Makes the copies anew in the first way that works: roll back the own drawing, create one, or
// clone each entity loosely. Whichever way returns, each override gets one BeginClone before and
// one EndClone after it.
bool CVyDraggingPreview::cloneAll()
{
  for (const CVyDraggingPreviewOverridePtr& taking : m_overrides)
    taking->BeginClone(this);
  if (!m_drawing.isNull()) {
    for (Item& item : m_items)
      item.clone.release();
    bool rolledBack = true;
    try {
      // The abort undoes what changed since the last start, and the new start at once gives the
      // next step something to take back. Without it the following Revert would have no
      // transaction to abort.
      m_drawing->abortTransaction();
      m_drawing->startTransaction();
    } catch (const OdError&) {
      rolledBack = false;
    }
    if (rolledBack) {
      // The objects were released for the rollback and are opened again by the id of the copy.
      for (Item& item : m_items)
        item.clone = OdDbEntity::cast(item.copyId.openObject());
      for (const CVyDraggingPreviewOverridePtr& taking : m_overrides)
        taking->EndClone(this);
      return true;
    }
    // Copies that cannot be taken back are made anew.
    closeOwnDrawing();
  }
  if (m_wantsOwnDrawing && copyIntoOwnDrawing()) {
    for (const CVyDraggingPreviewOverridePtr& taking : m_overrides)
      taking->EndClone(this);
    return true;
  }
  // Loose clones belong to no drawing, and their items get no copyId; Modify tells by that how to
  // change them. Entities that cannot be opened or cloned are left out.
  m_items.clear();
  for (const OdDbObjectId& id : m_ids) {
    OdDbEntityPtr original = OdDbEntity::cast(id.openObject());
    if (original.isNull())
      continue;
    OdDbEntityPtr copy = OdDbEntity::cast(original->clone());
    if (!copy.isNull())
      m_items.push_back(Item{id, copy});
  }
  for (const CVyDraggingPreviewOverridePtr& taking : m_overrides)
    taking->EndClone(this);
  // False when nothing could be copied, which makes Create return null.
  return !m_items.empty();
}

// The pointer is borrowed from the item. Revert replaces the item's clone, and so does Modify for
// copies in the own drawing, so it should not be kept across those calls.
OdDbEntity* CVyDraggingPreview::GetClone(const OdDbObjectId& id) const
{
  for (const Item& item : m_items)
    if (item.id == id)
      return item.clone.get();
  return nullptr;
}

// Transform adds to what the copies already went through, so a drag that gives its matrix from the
// start point reverts before each step: moves of 5 and then 8 end at 8, not at 13.
void CVyDraggingPreview::Revert()
{
  for (const CVyDraggingPreviewOverridePtr& taking : m_overrides)
    taking->Revert(this);
  cloneAll();
}

bool CVyDraggingPreview::Transform(const OdGeMatrix3d& xform)
{
  bool all = true;
  // Caught here and not left to Modify, which swallows the exception: the failure would not reach
  // the result. The other copies are still transformed.
  Modify([&all, &xform](const OdDbObjectId&, OdDbEntity* clone) {
    try {
      if (clone->transformBy(xform) != eOk)
        all = false;
    } catch (const OdError&) {
      all = false;
    }
  });
  return all;
}

void CVyDraggingPreview::Modify(const std::function<void(const OdDbObjectId& id, OdDbEntity* clone)>& change)
{
  for (const CVyDraggingPreviewOverridePtr& taking : m_overrides)
    taking->BeginModification(this);
  for (Item& item : m_items) {
    try {
      if (item.copyId.isNull()) {
        change(item.id, item.clone.get());
        continue;
      }
      // A copy in the preview's drawing changes as an object of a drawing does: open for write.
      item.clone.release();
      // Opened for write only while it changes; the pointer ends with the try block, and the copy
      // is opened for read again below, also after an exception.
      OdDbEntityPtr copy = OdDbEntity::cast(item.copyId.openObject(OdDb::kForWrite));
      if (!copy.isNull())
        change(item.id, copy.get());
    } catch (const OdError&) {
      // A copy that cannot follow keeps its last shape; the original is untouched.
    }
    if (!item.copyId.isNull() && item.clone.isNull())
      item.clone = OdDbEntity::cast(item.copyId.openObject());
  }
  // Two loops, so that every override has evaluated before the first one is told that the
  // modification ended.
  for (const CVyDraggingPreviewOverridePtr& taking : m_overrides)
    taking->Evaluate(this);
  for (const CVyDraggingPreviewOverridePtr& taking : m_overrides)
    taking->EndModification(this);
}

void CVyDraggingPreview::Draw(CVyTrackerContext* context) const
{
  if (!context)
    return;
  // The overrides add the ids whose copies are not to be drawn; the copies themselves stay in the
  // preview.
  std::vector<OdDbObjectId> hidden;
  for (const CVyDraggingPreviewOverridePtr& taking : m_overrides)
    taking->FilterModifiedEntities(this, hidden);
  const int decoration = IsHighlighted() ? CVyTrackerContext::kHighlighted : CVyTrackerContext::kPlain;
  for (const Item& item : m_items)
    if (std::find(hidden.begin(), hidden.end(), item.id) == hidden.end())
      context->DrawDrawable(item.clone.get(), OdGeMatrix3d::kIdentity, decoration);
}

void CVyDraggingPreview::addRef() { ++m_refs; }
void CVyDraggingPreview::release()
{
  if (--m_refs == 0)
    delete this;
}
long CVyDraggingPreview::numRefs() const { return m_refs; }

// ---------------------------------------------------------------------------------------------

CVyEntityDraggingPreview::CVyEntityDraggingPreview(const std::vector<OdDbObjectId>& ids,
                                                   CVyDocument* document, int transformMode, bool highlighted,
                                                   int kind)
  : CVyDraggingPreview(ids, transformMode, kind), m_document(document), m_highlighted(highlighted)
{}

OdSmartPtr<CVyEntityDraggingPreview> CVyEntityDraggingPreview::Create(const std::vector<OdDbObjectId>& ids,
                                                                      CVyDocument* document,
                                                                      int transformMode, bool highlighted,
                                                                      int kind)
{
  OdSmartPtr<CVyEntityDraggingPreview> preview(
    new CVyEntityDraggingPreview(ids, document, transformMode, highlighted, kind), kOdRxObjAttach);
  return preview->Initialize() ? preview : OdSmartPtr<CVyEntityDraggingPreview>();
}

void CVyEntityDraggingPreview::Prepare() { Revert(); }

// The overlay's callback holds this object's plain pointer, so it has to be removed before the
// object goes.
CVyEntityDraggingPreview::~CVyEntityDraggingPreview() { SetShownOverDocument(false); }

void CVyEntityDraggingPreview::SetShownOverDocument(bool shown)
{
  auto* input = m_document ? dynamic_cast<CVyInputPointManagerImpl*>(m_document->GetVyUserIO()) : nullptr;
  // Without a document or a suitable input manager the state stays as it was. A repeated call
  // changes nothing, so the overlay is added once and removed once.
  if (!input || shown == m_shown)
    return;
  m_shown = shown;
  if (shown)
    input->AddOverlay(this, [this](CVyTrackerContext* context) { Draw(context); });
  else
    input->RemoveOverlay(this);
  // Asks for a repaint both ways: the overlay appears or disappears only when the view is drawn
  // again.
  CVyRenderBaseGateImpl::RequestRepaint(m_document);
}

// An empty id list means all copies. Each chosen copy is scaled first and then handed to the
// function, so the condition and the function see the scaled entity.
void CVyEntityDraggingPreview::Modify(const std::vector<OdDbObjectId>& ids, double factor,
                                      const std::function<void(OdDbEntity*)>& entityFunction,
                                      const std::function<bool(const OdDbEntity*)>& condition,
                                      const OdGePoint3d* point)
{
  // A factor of 1, of 0 or below scales nothing. Otherwise the scaling is about the point, or the
  // origin without one: factor 2 about (10,0) takes (12,0) to (14,0).
  const bool scaled = factor != 1.0 && factor > 0.0;
  const OdGeMatrix3d scaling =
    scaled ? OdGeMatrix3d::scaling(factor, point ? *point : OdGePoint3d::kOrigin) : OdGeMatrix3d::kIdentity;
  CVyDraggingPreview::Modify([&](const OdDbObjectId& id, OdDbEntity* clone) {
    if (!ids.empty() && std::find(ids.begin(), ids.end(), id) == ids.end())
      return;
    if (scaled)
      clone->transformBy(scaling);
    // The condition holds back only the function, not the scaling; without a condition the
    // function runs for every chosen copy.
    if (entityFunction && (!condition || condition(clone)))
      entityFunction(clone);
  });
}
