/*
 * Keeps a list of point entities for each registered drawing and offers their positions to the
 * input engine as tracking base points. A drawing has to be registered first; for an unknown one,
 * adding, showing, hiding and clearing return without effect. Adding creates a real point in the
 * drawing, on a locked layer and tagged with extended data, and records its id. The other
 * operations walk those ids and reopen each entity, so an id that no longer opens as a point is
 * skipped. Clearing erases the entities and then the dictionary that the drawing stores for them.
 */
#include "userinput/cvyinferencepointmanagerimpl.h"

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbDictionary.h"
#include "DbLayerTable.h"
#include "DbLayerTableRecord.h"
#include "DbPoint.h"
#include "DbRegAppTable.h"
#include "DbRegAppTableRecord.h"
#include "cvyaccessors.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvydocumentmanager.h"
#include "cvyhittestinfo.h"
#include "cvysystemservices.h"
#include "cvyview.h"
#include "userinput/cvyuserioimpl.h"

namespace
{
OdDbDatabase* writable(const OdDbDatabase* database) { return const_cast<OdDbDatabase*>(database); }

// Null at any link of the chain ends in null, which engineOf accepts, so the two can be nested
// without checks between them.
CVyDocument* documentOf(const OdDbDatabase* database)
{
  CVySystemServices* hub = GetVySystemServices();
  CVyDocumentManager* manager = hub ? hub->GetVyDocumentManager() : nullptr;
  return manager ? manager->GetVyDocument(database) : nullptr;
}

CVyUserIOImpl* engineOf(CVyDocument* document)
{
  return document ? dynamic_cast<CVyUserIOImpl*>(document->GetVyUserIO()) : nullptr;
}
} // namespace

CVyInferencePointManagerImpl::CVyInferencePointManagerImpl() = default;
CVyInferencePointManagerImpl::~CVyInferencePointManagerImpl() = default;

void CVyInferencePointManagerImpl::AddDatabase(const OdDbDatabase* database)
{
  // Registering a drawing again is harmless: emplace leaves an existing key alone, so the ids
  // already recorded stay.
  if (database)
    m_points.emplace(database, OdArray<OdDbObjectId>());
}

// Drops only the list of ids. The point entities stay in the drawing, so Clear has to run first,
// while the list still exists, if they are to go too.
void CVyInferencePointManagerImpl::RemoveDatabase(const OdDbDatabase* database) { m_points.erase(database); }

// Hands out the manager's own list, not a copy: changes made through it are changes to the
// manager, and the pointer dies with RemoveDatabase. A registered drawing without points gives
// true and an empty list; an unregistered one gives false and null.
bool CVyInferencePointManagerImpl::GetEntities(const OdDbDatabase* database, OdArray<OdDbObjectId>*& ids)
{
  auto it = m_points.find(database);
  ids = it == m_points.end() ? nullptr : &it->second;
  return ids != nullptr;
}

// The steps build on each other: layer, application name, entity, block, extended data. The id is
// recorded last, so an exception from an earlier step leaves the list unchanged.
void CVyInferencePointManagerImpl::Add(const OdDbDatabase* database, const OdGePoint3d& point)
{
  auto entry = m_points.find(database);
  if (entry == m_points.end())
    return;
  OdDbDatabase* db = writable(database);
  const OdString layerName(VY_POINTS_LAYER);
  OdDbLayerTablePtr layers = db->getLayerTableId().safeOpenObject(OdDb::kForWrite);
  OdDbObjectId layerId = layers->getAt(layerName);
  if (layerId.isNull()) {
    OdDbLayerTableRecordPtr record = OdDbLayerTableRecord::createObject();
    record->setName(layerName);
    layerId = layers->add(record.get());
  }
  {
    // The user may have unlocked, frozen or turned it off: it is put back every time.
    OdDbLayerTableRecordPtr layer = layerId.safeOpenObject(OdDb::kForWrite);
    layer->setIsFrozen(false);
    layer->setIsLocked(true);
    layer->setIsOff(false);
  }
  const OdString appName(VY_POINTS_XDATA_APP);
  OdDbRegAppTablePtr apps = db->getRegAppTableId().safeOpenObject(OdDb::kForWrite);
  // Extended data may name only a registered application, so the name has to be in this table
  // before setXData below.
  if (!apps->has(appName)) {
    OdDbRegAppTableRecordPtr app = OdDbRegAppTableRecord::createObject();
    app->setName(appName);
    apps->add(app.get());
  }
  OdDbPointPtr entity = OdDbPoint::createObject();
  entity->setDatabaseDefaults(db);
  entity->setLayer(layerId, true);
  entity->setPosition(point);
  // Model space is the fallback; a non-null active block reported by the drawing takes its place,
  // so the point lands in the block being worked in.
  OdDbObjectId spaceId = db->getModelSpaceId();
  if (auto* cvy = dynamic_cast<CVyDatabase*>(db)) {
    const OdDbObjectId active = cvy->GetActiveBlockId();
    if (!active.isNull())
      spaceId = active;
  }
  OdDbBlockTableRecordPtr space = spaceId.safeOpenObject(OdDb::kForWrite);
  const OdDbObjectId id = space->appendOdDbEntity(entity.get());
  // An application name without data would remove the application's data instead of marking
  // the point: one integer goes with it.
  OdResBufPtr xdata = OdResBuf::newRb(1001);
  xdata->setString(appName);
  OdResBufPtr mark = OdResBuf::newRb(1070);
  mark->setInt16(1);
  xdata->setNext(mark.get());
  entity->setXData(xdata.get());
  entry->second.append(id);
}

// False means that the view itself is unusable, which holds for every point, so callers stop their
// loop. A missing engine or an id that is no point still gives true, and the loop goes on.
bool CVyInferencePointManagerImpl::offer(const OdDbObjectId& id, CVyView* view, CVyHitTestInfo* hit)
{
  // A view without a direction has no coordinate frame to track in.
  if (!view || view->viewDir().isZeroLength())
    return false;
  OdDbPointPtr point = OdDbPoint::cast(id.openObject());
  CVyUserIOImpl* engine = engineOf(hit ? hit->GetVyDocument() : nullptr);
  if (!point.isNull() && engine)
    engine->AddOtrackBasePoint(point->position(), false);
  return true;
}

// Offers the points that are visible now without changing any of them, unlike Show, which first
// makes them visible.
void CVyInferencePointManagerImpl::AddTempPoints(const OdDbDatabase* database, CVyView* view, CVyHitTestInfo* hit)
{
  auto entry = m_points.find(database);
  if (entry == m_points.end())
    return;
  for (const OdDbObjectId& id : entry->second) {
    OdDbPointPtr point = OdDbPoint::cast(id.openObject());
    if (point.isNull() || point->visibility() != OdDb::kVisible)
      continue;
    if (!hit || hit->IsCursorInactive())
      continue;
    if (!offer(id, view, hit))
      return;
  }
}

void CVyInferencePointManagerImpl::Show(const OdDbDatabase* database, CVyView* view)
{
  auto entry = m_points.find(database);
  if (entry == m_points.end())
    return;
  CVyUserIOImpl* engine = engineOf(documentOf(database));
  CVyHitTestInfo* hit = engine ? &engine->GetHitTestInfo() : nullptr;
  for (const OdDbObjectId& id : entry->second) {
    OdDbPointPtr point = OdDbPoint::cast(id.openObject(OdDb::kForWrite));
    if (point.isNull())
      continue;
    point->setVisibility(OdDb::kVisible);
    if (hit && !hit->IsCursorInactive() && !offer(id, view, hit))
      return;
  }
}

void CVyInferencePointManagerImpl::Hide(const OdDbDatabase* database)
{
  auto entry = m_points.find(database);
  if (entry == m_points.end())
    return;
  for (const OdDbObjectId& id : entry->second) {
    OdDbPointPtr point = OdDbPoint::cast(id.openObject(OdDb::kForWrite));
    if (!point.isNull())
      point->setVisibility(OdDb::kInvisible);
  }
}

// Erases the recorded points and the stored dictionary but keeps the drawing registered, so Add
// works again straight away.
void CVyInferencePointManagerImpl::Clear(const OdDbDatabase* database)
{
  auto entry = m_points.find(database);
  if (entry == m_points.end())
    return;
  for (const OdDbObjectId& id : entry->second) {
    OdDbObjectPtr object = id.openObject(OdDb::kForWrite);
    if (!object.isNull())
      object->erase();
  }
  entry->second.clear();
  Erase(database);
}

void CVyInferencePointManagerImpl::Erase(const OdDbDatabase* database)
{
  if (!database)
    return;
  OdDbDictionaryPtr named = database->getNamedObjectsDictionaryId().safeOpenObject();
  const OdString key(VY_INFERENCE_POINTS);
  const OdDbObjectId storedId = named->getAt(key);
  if (storedId.isNull())
    return;
  OdDbDictionaryPtr stored = OdDbDictionary::cast(storedId.openObject(OdDb::kForWrite));
  if (!stored.isNull()) {
    // The names are collected first and removed after the walk, since taking entries out during it
    // would disturb the iterator.
    std::vector<OdString> names;
    for (OdDbDictionaryIteratorPtr it = stored->newIterator(); !it->done(); it->next()) {
      names.push_back(it->name());
      OdDbObjectPtr object = it->getObject(OdDb::kForWrite);
      if (!object.isNull())
        object->erase();
    }
    for (const OdString& name : names)
      stored->remove(name);
  }
  // Opened again as a plain object, so the entry is erased even when the cast above found that it
  // is no dictionary.
  OdDbObjectPtr dictionary = storedId.openObject(OdDb::kForWrite);
  if (!dictionary.isNull())
    dictionary->erase();
}
