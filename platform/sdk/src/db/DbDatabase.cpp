/*
 * Keeps a drawing in memory: its objects by handle, its header variables, its standard tables and
 * its layouts. The public class forwards to an implementation object, which enters itself in a
 * process-wide register of live databases when built and leaves it when destroyed. New objects
 * pass through addObject, which gives them a handle and owner and tells the reactors; initialize
 * builds an empty drawing this way, and must run at most once per database. Header changes through
 * the setters share one path that checks the value, tells reactors and records the old value for
 * undo. On destruction reactors are told first, then the objects are dropped, on several threads
 * if there are many, and the implementation goes last.
 */
#include "DbDatabase.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <thread>
#include <typeinfo>
#include <unordered_map>

#include "../dxf/DxfAccess.h"
#include "DbBlockTable.h"
#include "DbBlockTableRecord.h"
#include "DbDatabaseReactor.h"
#include "DbDictionary.h"
#include "DbDimStyleTable.h"
#include "DbDimStyleTableRecord.h"
#include "DbEllipse.h"
#include "DbFace.h"
#include "DbLine.h"
#include "DbCircle.h"
#include "DbArc.h"
#include "DbPoint.h"
#include "DbPolyline.h"
#include "DbSolid.h"
#include "DbTrace.h"
#include "DbAttribute.h"
#include "DbBlockReference.h"
#include "DbDimension.h"
#include "DbHatch.h"
#include "DbMText.h"
#include "DbText.h"
#include "DbExtension.h"
#include "../values/OdThreads.h"
#include "DbHeaderValue.h"
#include "DbHostAppServices.h"
#include "DbImpl.h"
#include "DbLayerTable.h"
#include "DbLayerTableRecord.h"
#include "DbLayout.h"
#include "DbLayoutManager.h"
#include "DbLinetypeTable.h"
#include "DbLinetypeTableRecord.h"
#include "DbRegAppTable.h"
#include "DbRegAppTableRecord.h"
#include "DbSymbolTable.h"
#include "DbTextStyleTable.h"
#include "DbTextStyleTableRecord.h"
#include "DbUCSTable.h"
#include "DbViewBasis.h"
#include "DbViewTable.h"
#include "DbViewportTable.h"
#include "DbViewportTableRecord.h"
#include "RxInit.h"

ODRX_CONS_DEFINE_MEMBERS(OdDbDatabase, OdDbObject, NEWOBJ_CONSTR)
ODRX_REGISTER_BUILTIN_CLASS(OdDbDatabase, 2);

// ---------------------------------------------------------------------------------------------
// Live databases by serial, for the checked integer form of ids.
namespace
{
// Guards the two maps and the next serial. The maps mirror each other, one by serial and one by
// address, so an entry must be added to or taken from both under one lock.
std::mutex g_registryMutex;
std::unordered_map<OdUInt64, OdDbDatabase*> g_databases;
std::unordered_map<const OdDbDatabase*, OdUInt64> g_serials;
OdUInt64 g_nextSerial = 1;
// Counts the databases that went: a thread's last live answer stands while it is unchanged, so
// the lookups of one drawing's ids take no lock.
std::atomic<OdUInt64> g_gone{0};

OdDbDxfIo g_dxfIo;
} // namespace

OdUInt64 oddbRegisterDatabase(OdDbDatabase* pDb)
{
  std::lock_guard<std::mutex> lock(g_registryMutex);
  // Serials start at 1 and are not handed out twice, so 0 names no database and a serial kept
  // after its database is gone finds nothing, even if a new database lies at the same address.
  const OdUInt64 serial = g_nextSerial++;
  g_databases[serial] = pDb;
  g_serials[pDb] = serial;
  return serial;
}

void oddbUnregisterDatabase(OdUInt64 serial)
{
  std::lock_guard<std::mutex> lock(g_registryMutex);
  auto it = g_databases.find(serial);
  if (it != g_databases.end()) {
    g_serials.erase(it->second);
    g_databases.erase(it);
    // Raised only when an entry was really removed, and while the lock is held. That makes the
    // answers remembered by threads in oddbIsLiveDatabase go stale; without it a thread could go
    // on calling a destroyed database live.
    g_gone.fetch_add(1, std::memory_order_release);
  }
}

bool oddbIsLiveDatabase(const OdDbDatabase* pDb)
{
  thread_local const OdDbDatabase* t_live = nullptr;
  thread_local OdUInt64 t_goneThen = 0;
  // Only a positive answer is remembered. A remembered "not live" could become wrong when a new
  // database takes the same address, and no count would show it. A null pointer does not match
  // here and falls through to the map, which has no entry for it.
  if (pDb && pDb == t_live && g_gone.load(std::memory_order_acquire) == t_goneThen)
    return true;
  std::lock_guard<std::mutex> lock(g_registryMutex);
  const bool live = g_serials.count(pDb) != 0;
  if (live) {
    t_live = pDb;
    // Read under the lock that also covers the removals, so the count belongs to the same moment
    // as the lookup. Relaxed order is enough, as the mutex already orders the two.
    t_goneThen = g_gone.load(std::memory_order_relaxed);
  }
  return live;
}

OdDbDatabase* oddbDatabaseBySerial(OdUInt64 serial)
{
  std::lock_guard<std::mutex> lock(g_registryMutex);
  auto it = g_databases.find(serial);
  return it == g_databases.end() ? nullptr : it->second;
}

void oddbSetDxfIo(const OdDbDxfIo& io) { g_dxfIo = io; }

OdDbDxfIo oddbDxfIo() { return g_dxfIo; }

// ---------------------------------------------------------------------------------------------
void OdDbHeaderValues::setDefaults(OdDb::MeasurementValue measurement)
{
  // Each row of the definition list becomes one assignment, taking the metric or the imperial
  // default. The same list also drives the accessors, the undo rows and the reading and writing
  // below, so a variable is added there and not here.
  const bool metric = measurement == OdDb::kMetric;
#define ODDB_HEADER_VAR(name, type, imp, met, flags) name = metric ? type(met) : type(imp);
#define ODDB_HEADER_VAR_V(name, type, imp, met, flags) name = metric ? type(met) : type(imp);
#include "DbHeaderVars.def"
}

OdDbDatabaseImpl::OdDbDatabaseImpl(OdDbDatabase* self) : m_self(self)
{
  // English defaults hold until initialize sets those of the measurement asked for, so header
  // values are defined even on a database that was never set up.
  m_hdr.setDefaults(OdDb::kEnglish);
  m_serial = oddbRegisterDatabase(self);
  m_summary = OdRxObjectImpl<OdDbDatabaseSummaryInfo>::createObject();
}

// Leaves the register before the members are destroyed, so that a lookup by serial no longer leads
// here. The host services were given a reference in setAppServices, which is returned now.
OdDbDatabaseImpl::~OdDbDatabaseImpl()
{
  oddbUnregisterDatabase(m_serial);
  if (m_host)
    m_host->release();
}

// The pointer comes back without a reference of its own, and the lock ends with the call. A caller
// that keeps it must make sure that the object is not dropped meanwhile.
OdDbObject* OdDbDatabaseImpl::objectAt(const OdDbHandle& handle) const
{
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return m_objects.get(handle.value());
}

std::vector<const OdDbObject*> OdDbDatabaseImpl::objectsAt(const OdDbObjectIdArray& ids) const
{
  std::vector<const OdDbObject*> objects(ids.size());
  objectsAt(ids.asArrayPtr(), objects.size(), objects.data());
  return objects;
}

// Looks up a whole batch under one lock instead of one lock per id. The results stay in step with
// the input: an id that is null, of another drawing or without an object leaves a null at its
// position, so out needs room for count pointers.
void OdDbDatabaseImpl::objectsAt(const OdDbObjectId* first, std::size_t count, const OdDbObject** out) const
{
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  for (std::size_t i = 0; i < count; ++i)
    out[i] = first[i].database() == m_self ? m_objects.get(first[i].getHandle().value()) : nullptr;
}

OdDbObject* OdDbDatabaseImpl::objectOf(const OdDbObjectId& id) const
{
  // An id of another database is refused here, because its handle could well belong to some other
  // object in this one.
  if (id.isNull() || id.database() != m_self)
    return nullptr;
  return objectAt(id.getHandle());
}

OdDbObjectId OdDbDatabaseImpl::addObject(OdDbObject* pObject, OdDbObjectId ownerId, const OdDbHandle& handle,
                                         OdDbIdCallback beforeRecord)
{
  if (!pObject)
    throw OdError(eNullObjectPointer);
  OdDbObjectImpl* impl = OdDbObjectImpl::of(pObject);
  // An object has one database, handle and owner at a time, so one that already resides in a
  // drawing is not taken again.
  if (impl->resident())
    throw OdError(eAlreadyInDb);
  OdDbHandle h = handle;
  {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // A null handle or one already in use is replaced by the seed, so the caller must use the id
    // returned rather than assume that its handle was kept.
    if (h.isNull() || m_objects.count(h.value()))
      h = m_handseed;
    // Keeps the seed above each handle added. With the seed at 50, an object with handle 80 moves
    // it to 81, while a null handle takes 50 and moves it to 51. Both this and the insertion need
    // the lock, or two threads could take the same handle.
    m_handseed = std::max<OdUInt64>(m_handseed, h.value() + 1);
    // The table's own reference. dropAllObjects gives it back, which is why a count of 1 there
    // means that nobody else holds the object.
    pObject->addRef();
    m_objects.set(h.value(), pObject);
  }
  impl->m_db = m_self;
  impl->m_handle = h;
  impl->m_ownerId = ownerId;
  impl->m_isNew = true;
  impl->m_openMode = OdDb::kForWrite; // open until the caller lets go of it
  m_modified = true;
  // Runs when the id is already valid but before the addition is recorded, so that the caller can
  // store the id first.
  if (beforeRecord)
    beforeRecord(impl->id());
  recordAppended(pObject);
  // While a drawing is being loaded or set up, reactors are not told of each object.
  if (!m_loading)
    forEachReactor([&](OdDbDatabaseReactor* r) { r->objectAppended(m_self, pObject); });
  return impl->id();
}

namespace
{
// Objects fewer than this go on the calling thread alone.
constexpr std::size_t kParallelDrop = 20000;

// Classes whose objects hold nothing but their own values: dropping one touches no other. Taken
// at each drop, as each start of the SDK makes its class objects anew.
using AloneClasses = std::array<const OdRxClass*, 22>;
// The size in the type must go with this list: too many entries do not compile, and too few leave
// null ones at the end. A class belongs here only if destroying its objects touches no other
// object, as they are freed on several threads in no set order.
AloneClasses aloneClasses()
{
  return {OdDbLine::desc(), OdDbCircle::desc(), OdDbArc::desc(), OdDbPoint::desc(), OdDbPolyline::desc(),
          OdDbEllipse::desc(), OdDbSolid::desc(), OdDbTrace::desc(), OdDbFace::desc(),
          // Their names, groups and the ids they hold are their own too.
          OdDbText::desc(), OdDbAttribute::desc(), OdDbMText::desc(), OdDbHatch::desc(),
          OdDbBlockReference::desc(), OdDbRotatedDimension::desc(), OdDbAlignedDimension::desc(),
          OdDb2LineAngularDimension::desc(), OdDb3PointAngularDimension::desc(),
          OdDbDiametricDimension::desc(), OdDbRadialDimension::desc(), OdDbOrdinateDimension::desc(),
          // A block's entities are ids in its list: a plan has thousands of blocks (a
          // dimension's picture is one).
          OdDbBlockTableRecord::desc()};
}

// Compares the exact class, not its ancestors: an object of a class derived from a listed one does
// not count, as it may hold more than its own values.
bool dropsAlone(const OdRxClass* cls, const AloneClasses& classes)
{
  for (const OdRxClass* c : classes)
    if (c == cls)
      return true;
  return false;
}
} // namespace

void OdDbHandleTable::reserveOnThreads(std::size_t slots, unsigned threads)
{
  const std::size_t from = m_slots.size();
  // The table only grows. Slots that exist keep their contents, since the threads fill only the
  // part from the old size on.
  if (slots <= from)
    return;
  m_slots.resize(slots); // unset, until each part sets its own
  m_makers.resize(slots);
  const std::size_t n = slots - from, pieces = std::max(1u, threads);
  onThreads(pieces, static_cast<unsigned>(pieces), [&](std::size_t k) {
    // Equal parts, with the remainder in the last: 10 new slots on 4 threads give 2, 2, 2 and 4.
    // With fewer slots than threads the early parts are empty and the last takes all. The parts do
    // not overlap, so no lock is needed.
    const std::size_t a = from + n / pieces * k, b = from + (k + 1 == pieces ? n : n / pieces * (k + 1));
    std::fill(m_slots.begin() + a, m_slots.begin() + b, nullptr);
    std::fill(m_makers.begin() + a, m_makers.begin() + b, 0);
  });
  settleFar();
}

void OdDbDatabaseImpl::dropAllObjects()
{
  OdDbHandleTable objects;
  {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // The table is emptied in one step under the lock and then worked through without it. An
    // object that looks up a handle while being destroyed finds an empty table, not a neighbour
    // that is already freed.
    objects.swap(m_objects);
    ++m_drops;
  }
  // Objects still referenced elsewhere live on, out of any drawing.
  auto detach = [](OdDbObjectImpl* impl) {
    impl->m_db = nullptr;
    impl->m_handle = OdDbHandle();
    impl->m_openMode = OdDb::kNotOpen;
  };
  const AloneClasses plain = aloneClasses();
  auto alone = [&](OdDbObject* obj) {
    // Plain means four things together: the table holds the only reference, no reactor is
    // attached, no graphics node exists, and the class is one of the listed ones. If one fails,
    // the object is released on the calling thread in handle order.
    const OdDbObjectImpl* impl = OdDbObjectImpl::of(obj);
    return impl->m_refs.load() == 1 && impl->reactors().empty() && !impl->m_gsNode &&
           dropsAlone(obj->isA(), plain);
  };
  // As many threads as a large read makes objects on.
  const std::size_t threads = std::min<std::size_t>(12, std::max(1u, std::thread::hardware_concurrency()));
  // At the process's end the plain entities are left to it as they are (nobody holds or hears of
  // them, nothing reaches them any more): each is looked at once, a large drawing's on several
  // threads, as the memory of its objects is the cost. The rest go as always, in handle order.
  if (odrxProcessEnding()) {
    const std::size_t pieces = objects.size() < kParallelDrop ? 1 : threads;
    // One list for each part, so the threads add to them without a lock. Walking the lists part
    // after part then keeps the order of the parts.
    std::vector<std::vector<OdDbObject*>> rest(pieces);
    onThreads(pieces, static_cast<unsigned>(pieces), [&](std::size_t k) {
      objects.forEachKeyOfPart(
        k, pieces,
        [&](OdUInt64, OdDbObject* obj) {
          // Plain objects are neither detached nor released here. The others are, since someone
          // may still hold them or wait to hear of their end.
          if (!alone(obj)) {
            detach(OdDbObjectImpl::of(obj));
            rest[k].push_back(obj);
          }
        },
        true);
    });
    for (const std::vector<OdDbObject*>& part : rest)
      for (OdDbObject* obj : part)
        obj->release();
    return;
  }
  // A small drawing, or a registered extension whatever the size, takes the simple way on one
  // thread.
  if (objects.size() < kParallelDrop || GetVyDbExtension()) {
    // All objects are detached before the first is released. In a single loop, a destructor could
    // reach a neighbour that still claims to belong to the drawing.
    for (auto& entry : objects)
      detach(OdDbObjectImpl::of(entry.second));
    for (auto& entry : objects)
      entry.second->release();
    return;
  }
  // A large drawing's plain entities that nothing else holds or hears of (no application told
  // of each, no reactor, no graphics) go on several threads: their order concerns nobody, and one
  // thread freeing them took as long as a good part of the read. Each thread frees the objects of
  // one maker at a time (the C library's heap of the thread that made them), as threads freeing
  // into one heap wait on each other: the table knows each slot's maker, so that each object is
  // looked at once, where it is freed. The rest go afterwards in handle order, once all are out.
  // So that each heap has one thread freeing it.
  const std::size_t slots = objects.slotCount();
  // The slots of each maker, in handle order: counted and placed on several threads.
  const std::size_t pieces = threads;
  // One row of counters per piece, so the threads share none. A row has 256 places, one for each
  // maker number.
  std::vector<std::array<std::uint32_t, 256>> counts(pieces);
  auto range = [&](std::size_t k) {
    // Must give the same ranges in the counting and the placing pass, since the positions worked
    // out from the counts hold only for the same split.
    return std::make_pair(slots / pieces * k, k + 1 == pieces ? slots : slots / pieces * (k + 1));
  };
  onThreads(pieces, static_cast<unsigned>(pieces), [&](std::size_t k) {
    std::array<std::uint32_t, 256>& c = counts[k];
    c.fill(0);
    for (std::size_t j = range(k).first, e = range(k).second; j < e; ++j)
      if (objects.slot(j))
        ++c[objects.makerAt(j)];
  });
  std::size_t starts[257] = {};
  for (int m = 0; m < 256; ++m) {
    std::size_t n = 0;
    for (std::size_t k = 0; k < pieces; ++k)
      n += counts[k][m];
    // Running totals: the slots of maker m will lie from starts[m] up to, but not including,
    // starts[m + 1]. With 5 slots of maker 0 and 5 of maker 1, starts begins 0, 5, 10.
    starts[m + 1] = starts[m] + n;
  }
  std::vector<std::uint32_t> byMaker(starts[256]);
  onThreads(pieces, static_cast<unsigned>(pieces), [&](std::size_t k) {
    std::size_t at[256];
    for (int m = 0; m < 256; ++m) {
      // Each piece writes behind the pieces before it. If maker 0 has 3 slots in piece 0 and 2 in
      // piece 1, and maker 1 has 1 and 4, piece 1 starts at 3 for maker 0 and at 5 + 1 = 6 for
      // maker 1. So no two threads write the same element, and each maker's slots stay in handle
      // order.
      at[m] = starts[m];
      for (std::size_t p = 0; p < k; ++p)
        at[m] += counts[p][m];
    }
    for (std::size_t j = range(k).first, e = range(k).second; j < e; ++j)
      if (objects.slot(j))
        byMaker[at[objects.makerAt(j)]++] = static_cast<std::uint32_t>(j);
  });
  std::vector<int> makers;
  for (int m = 0; m < 256; ++m)
    if (starts[m + 1] > starts[m])
      makers.push_back(m);
  // The makers with the most objects get the lowest numbers, so that the longest piece of work
  // does not wait behind the short ones.
  std::sort(makers.begin(), makers.end(),
            [&](int a, int b) { return starts[a + 1] - starts[a] > starts[b + 1] - starts[b]; });
  // Indexed by position in the sorted list of makers, not by maker number. Each task adds only to
  // its own entry, so no lock is needed.
  std::vector<std::vector<std::uint32_t>> rest(makers.size()), later(makers.size());
  // A reference's list of attributes is made by the reader's own thread as it adds them, not by
  // the reference's maker: freed from many threads at once, every one of them would wait on that
  // thread's heap. Those lists go on one thread, then their references as the others did.
  const OdRxClass* const reference = OdDbBlockReference::desc();
  onThreads(makers.size(), static_cast<unsigned>(threads), [&](std::size_t k) {
    const int m = makers[k];
    for (std::size_t i = starts[m]; i < starts[m + 1]; ++i) {
      OdDbObject* obj = objects.slot(byMaker[i]);
      // Decided before the object is touched or released; after the release obj may no longer be
      // read.
      const bool goes = alone(obj);
      detach(OdDbObjectImpl::of(obj));
      // Only references that really have attributes are put off; those with an empty list can go
      // straight away like the other plain objects.
      if (goes && obj->isA() == reference &&
          !OdDbDxfLoader::attributes(static_cast<const OdDbBlockReference*>(obj)).isEmpty())
        later[k].push_back(byMaker[i]);
      else if (goes)
        obj->release();
      else
        rest[k].push_back(byMaker[i]);
    }
  });
  // Assigning an empty array gives up each list on the calling thread, so the references freed
  // next have no list left to free.
  for (const std::vector<std::uint32_t>& l : later)
    for (std::uint32_t j : l)
      OdDbDxfLoader::attributes(static_cast<OdDbBlockReference*>(objects.slot(j))) = OdDbObjectIdArray();
  // The same index as before stands for the same maker, so each heap again has one thread freeing
  // into it.
  onThreads(makers.size(), static_cast<unsigned>(threads), [&](std::size_t k) {
    for (std::uint32_t j : later[k])
      objects.slot(j)->release();
  });
  std::vector<OdDbObject*> farRest;
  // These objects are not reached by slot number, so the passes by maker above have missed them.
  // They are few steps on one thread: the plain ones go now, the others wait for the end.
  objects.forEachFar([&](OdUInt64, OdDbObject* obj) {
    const bool goes = alone(obj);
    detach(OdDbObjectImpl::of(obj));
    if (goes)
      obj->release();
    else
      farRest.push_back(obj);
  });
  std::vector<std::uint32_t> restSlots;
  for (const std::vector<std::uint32_t>& r : rest)
    restSlots.insert(restSlots.end(), r.begin(), r.end());
  // The lists came together maker by maker, so the slots are sorted to restore handle order. By
  // now each object has been detached, so none of those released here still claims to be in the
  // drawing.
  std::sort(restSlots.begin(), restSlots.end());
  for (std::uint32_t j : restSlots)
    objects.slot(j)->release();
  for (OdDbObject* obj : farRest)
    obj->release();
}

// Made on first use. The host may supply its own controller; if it gives none, one that keeps its
// records in memory is used. Later calls find the one already there and do not ask the host again.
OdDbUndoController* OdDbDatabaseImpl::controller()
{
  if (!m_controller) {
    OdDbHostAppServices* host = m_self->appServices();
    m_controller = host->newUndoController();
    if (!m_controller)
      m_controller = OdRxObjectImpl<OdDbMemoryUndoController>::createObject();
  }
  return m_controller.get();
}

void OdDbDatabaseImpl::fireWillChange(const OdString& name)
{
  forEachReactor([&](OdDbDatabaseReactor* r) { r->headerSysVarWillChange(m_self, name); });
}

void OdDbDatabaseImpl::fireChanged(const OdString& name)
{
  forEachReactor([&](OdDbDatabaseReactor* r) { r->headerSysVarChanged(m_self, name); });
}

namespace
{
// Ids of current records must name a live record of their table.
template <class T>
void checkHeaderValue(OdDbDatabaseImpl*, OdDbHeaderRow, const T&)
{}

// Chosen over the empty template for values that are ids, so other types pass without a check.
// Throws before anything is changed or announced, which is why setHeaderValue calls it first.
void checkHeaderValue(OdDbDatabaseImpl* d, OdDbHeaderRow row, const OdDbObjectId& value)
{
  OdDbObjectId table;
  switch (row) {
  case kHvRow_CLAYER:
    table = d->m_layerTable;
    break;
  case kHvRow_CELTYPE:
    table = d->m_linetypeTable;
    break;
  case kHvRow_TEXTSTYLE:
    table = d->m_textStyleTable;
    break;
  case kHvRow_DIMSTYLE:
    table = d->m_dimStyleTable;
    break;
  case kHvRow_UCSNAME:
  case kHvRow_PUCSNAME:
    // The two UCS names may be empty, so a null id is accepted for them. For the four rows above,
    // a null id is refused.
    if (value.isNull())
      return;
    table = d->m_ucsTable;
    break;
  // Id variables without a case here are not checked, so a new one that must name a table record
  // needs its own case.
  default:
    return;
  }
  OdDbSymbolTablePtr records = OdDbSymbolTable::cast(table.openObject());
  // The database is compared as well as the record, so an id from another drawing is refused even
  // if a record here has the same handle.
  if (!records || value.database() != d->m_self || !records->has(value))
    throw OdError(eInvalidInput);
}
} // namespace

// The one path by which header setters change a value; the order of its steps matters. Equal
// values end it at once: no event, no undo record. Then come the check, the general and the
// specific announcement, the undo record, the change, and the two events again in reverse order.
// Setting CLAYER to the layer already current therefore does nothing, while a foreign layer throws
// before a reactor hears of it.
template <class T, class WillFn, class DoneFn>
void OdDbDatabaseImpl::setHeaderValue(OdDbHeaderRow row, const OdChar* name, T& field, const T& value,
                                      WillFn will, DoneFn done)
{
  if (oddb_hv::equal(field, value))
    return;
  checkHeaderValue(this, row, value);
  const OdString varName(oddbHeaderVarName(name));
  fireWillChange(varName);
  forEachReactor([&](OdDbDatabaseReactor* r) { (r->*will)(m_self); });
  m_self->assertWriteEnabled(false, true);
  if (OdDbDwgFiler* filer = m_self->undoFiler()) {
    // The record holds the class, the row and the old value, so it must be written before the
    // assignment; after it, undo would bring back the new value. restoreHeaderRow reads such a
    // value by its row.
    filer->wrClassTag(OdDbDatabase::desc());
    filer->wrInt16(static_cast<OdInt16>(row));
    oddb_hv::write(filer, field);
  }
  field = value;
  forEachReactor([&](OdDbDatabaseReactor* r) { (r->*done)(m_self); });
  fireChanged(varName);
}

void OdDbDatabaseImpl::writeHeader(OdDbDwgFiler* pFiler) const
{
// Writes the values in the order of the definition list, without names or tags. readHeader uses
// the same list, which is what keeps the two in step; reordering it changes what data written
// earlier means.
#define ODDB_HEADER_VAR(name, type, imp, met, flags) oddb_hv::write(pFiler, m_hdr.name);
#define ODDB_HEADER_VAR_V(name, type, imp, met, flags) oddb_hv::write(pFiler, m_hdr.name);
#include "DbHeaderVars.def"
}

void OdDbDatabaseImpl::readHeader(OdDbDwgFiler* pFiler)
{
#define ODDB_HEADER_VAR(name, type, imp, met, flags) oddb_hv::read(pFiler, m_hdr.name);
#define ODDB_HEADER_VAR_V(name, type, imp, met, flags) oddb_hv::read(pFiler, m_hdr.name);
#include "DbHeaderVars.def"
}

// Applies one header record of the database's own: the setter writes the mirror record.
void OdDbDatabaseImpl::restoreHeaderRow(OdDbDwgFiler* pFiler, int row)
{
  // Each variable is a case of its own. The value is read into a local first and then set the
  // normal way, so reactors are told and the value being replaced is recorded in turn, which is
  // what a redo needs.
  switch (row) {
#define ODDB_HEADER_VAR(name, type, imp, met, flags) \
  case kHvRow_##name: {                              \
    type value = m_hdr.name;                         \
    oddb_hv::read(pFiler, value);                    \
    m_self->set##name(value);                        \
    break;                                           \
  }
#define ODDB_HEADER_VAR_V(name, type, imp, met, flags)                     \
  case kHvRow_##name: {                                                    \
    type value = m_hdr.name;                                               \
    oddb_hv::read(pFiler, value);                                          \
    setHeaderValue(kHvRow_##name, L"" #name, m_hdr.name, value,            \
                   &OdDbDatabaseReactor::headerSysVar_##name##_WillChange, \
                   &OdDbDatabaseReactor::headerSysVar_##name##_Changed);   \
    break;                                                                 \
  }
#include "DbHeaderVars.def"
  default:
    break;
  }
}

// ---------------------------------------------------------------------------------------------
OdDbDatabase::OdDbDatabase() : m_pDbImpl(new OdDbDatabaseImpl(this)) { attachToDatabaseAsSelf(this); }

OdDbDatabase::~OdDbDatabase()
{
  // Reactors hear of the end while the objects and the header can still be read. After this the
  // order is fixed too: objects need the implementation while they are dropped, so it is deleted
  // last.
  m_pDbImpl->forEachReactor([&](OdDbDatabaseReactor* r) { r->goodbye(this); });
  m_pDbImpl->m_writer.reset();
  m_pDbImpl->dropAllObjects();
  // What a read kept aside for the next write, and the tables' name hints, are long lists of
  // small pieces: at the process's end they go with it.
  odrxLeaveToProcessEnd(m_pDbImpl->m_dxfExtra);
  odrxLeaveToProcessEnd(m_pDbImpl->m_recordHints);
  delete m_pDbImpl;
}

void OdDbDatabase::addRef() { ++m_pDbImpl->m_refs; }

// The count lives in the implementation, which the destructor deletes, so nothing may be read from
// this object after the delete.
void OdDbDatabase::release()
{
  if (--m_pDbImpl->m_refs == 0)
    delete this;
}

long OdDbDatabase::numRefs() const { return m_pDbImpl->m_refs.load(); }

OdDbHostAppServices* OdDbDatabase::appServices() const
{
  // Without a host of its own the database falls back to the default one, so callers such as
  // controller need not handle a missing setting.
  return m_pDbImpl->m_host ? m_pDbImpl->m_host : oddbDefaultHostAppServices();
}

void OdDbDatabase::setAppServices(OdDbHostAppServices* pServices)
{
  // The new host gets its reference before the old one loses its own. The other way round, setting
  // the same host again could destroy it in between. Null is allowed and returns the database to
  // the default host.
  if (pServices)
    pServices->addRef();
  if (m_pDbImpl->m_host)
    m_pDbImpl->m_host->release();
  m_pDbImpl->m_host = pServices;
}

OdString OdDbDatabase::getFilename() const { return m_pDbImpl->m_fileName; }

void OdDbDatabase::setFilename(const OdString& fileName) { m_pDbImpl->m_fileName = fileName; }

bool OdDbDatabase::isDatabaseLoading() const { return m_pDbImpl->m_loading; }

int OdDbDatabase::multiThreadedMode() const { return m_pDbImpl->m_mtMode; }

void OdDbDatabase::setMultiThreadedMode(int mode) { m_pDbImpl->m_mtMode = mode; }

OdDbObjectId OdDbDatabase::addOdDbObject(OdDbObject* pObject, OdDbObjectId ownerId, const OdDbHandle& handle)
{
  return m_pDbImpl->addObject(pObject, ownerId, handle);
}

OdDbObjectId OdDbDatabase::getOdDbObjectId(const OdDbHandle& handle, bool createIfNotFound)
{
  if (handle.isNull())
    return OdDbObjectId::kNull;
  // With the create flag the caller gets an id for a handle that has no object yet, for example
  // one met before its object has been read. No object is made, and opening the id finds something
  // only once one is added with that handle.
  if (m_pDbImpl->objectAt(handle) || createIfNotFound)
    return OdDbObjectId(this, handle);
  return OdDbObjectId::kNull;
}

OdDbHandle OdDbDatabase::handseed() const { return OdDbHandle(m_pDbImpl->m_handseed); }

OdDbObjectId OdDbDatabase::getBlockTableId() const { return m_pDbImpl->m_blockTable; }
OdDbObjectId OdDbDatabase::getLayerTableId() const { return m_pDbImpl->m_layerTable; }
OdDbObjectId OdDbDatabase::getLinetypeTableId() const { return m_pDbImpl->m_linetypeTable; }
OdDbObjectId OdDbDatabase::getTextStyleTableId() const { return m_pDbImpl->m_textStyleTable; }
OdDbObjectId OdDbDatabase::getDimStyleTableId() const { return m_pDbImpl->m_dimStyleTable; }
OdDbObjectId OdDbDatabase::getViewTableId() const { return m_pDbImpl->m_viewTable; }
OdDbObjectId OdDbDatabase::getViewportTableId() const { return m_pDbImpl->m_viewportTable; }
OdDbObjectId OdDbDatabase::getUCSTableId() const { return m_pDbImpl->m_ucsTable; }
OdDbObjectId OdDbDatabase::getRegAppTableId() const { return m_pDbImpl->m_regAppTable; }
OdDbObjectId OdDbDatabase::getNamedObjectsDictionaryId() const { return m_pDbImpl->m_nod; }
OdDbObjectId OdDbDatabase::getLayerZeroId() const { return m_pDbImpl->m_layerZero; }
OdDbObjectId OdDbDatabase::getLinetypeByLayerId() const { return m_pDbImpl->m_ltByLayer; }
OdDbObjectId OdDbDatabase::getLinetypeByBlockId() const { return m_pDbImpl->m_ltByBlock; }
OdDbObjectId OdDbDatabase::getLinetypeContinuousId() const { return m_pDbImpl->m_ltContinuous; }
OdDbObjectId OdDbDatabase::getTextStyleStandardId() const { return m_pDbImpl->m_styleStandard; }
OdDbObjectId OdDbDatabase::getDimStyleStandardId() const { return m_pDbImpl->m_dimStandard; }
OdDbObjectId OdDbDatabase::getRegAppAcadId() const { return m_pDbImpl->m_regAppAcad; }
OdDbObjectId OdDbDatabase::getModelSpaceId() const { return m_pDbImpl->m_modelSpace; }
OdDbObjectId OdDbDatabase::activeViewportId() const { return m_pDbImpl->m_activeVport; }

namespace
{
// The entry of a named-objects dictionary, made on request.
OdDbObjectId namedDictionary(OdDbDatabase* db, const OdChar* key, bool create)
{
  const OdDbObjectId nodId = db->getNamedObjectsDictionaryId();
  // Before initialize or a read has set the named objects there is nothing to search, and the
  // result is a null id even when creation was asked for.
  if (nodId.isNull())
    return OdDbObjectId::kNull;
  OdDbDictionaryPtr nod = nodId.safeOpenObject();
  OdDbObjectId id = nod->getAt(key);
  // An existing entry is returned as it is, whatever its class. Write access is asked for only
  // past this point, so a lookup does not open the named objects for write.
  if (!id.isNull() || !create)
    return id;
  nod->upgradeOpen();
  OdDbDictionaryPtr dict = OdDbDictionary::createObject();
  return nod->setAt(key, dict);
}
} // namespace

OdDbObjectId OdDbDatabase::getLayoutDictionaryId(bool createIfNotFound)
{
  return namedDictionary(this, L"ACAD_LAYOUT", createIfNotFound);
}
OdDbObjectId OdDbDatabase::getGroupDictionaryId(bool createIfNotFound)
{
  return namedDictionary(this, L"ACAD_GROUP", createIfNotFound);
}
OdDbObjectId OdDbDatabase::getPlotSettingsDictionaryId(bool createIfNotFound)
{
  return namedDictionary(this, L"ACAD_PLOTSETTINGS", createIfNotFound);
}
OdDbObjectId OdDbDatabase::getTableStyleDictionaryId(bool createIfNotFound)
{
  return namedDictionary(this, L"ACAD_TABLESTYLE", createIfNotFound);
}
OdDbObjectId OdDbDatabase::getScaleListDictionaryId(bool createIfNotFound)
{
  return namedDictionary(this, L"ACAD_SCALELIST", createIfNotFound);
}
OdDbObjectId OdDbDatabase::getMLStyleDictionaryId(bool createIfNotFound)
{
  return namedDictionary(this, L"ACAD_MLINESTYLE", createIfNotFound);
}
OdDbObjectId OdDbDatabase::getVariableDictionaryId(bool createIfNotFound)
{
  return namedDictionary(this, L"AcDbVariableDictionary", createIfNotFound);
}

// ---------------------------------------------------------------------------------------------
// Set-up of a new drawing.
namespace
{
template <class Table>
OdDbObjectId addTable(OdDbDatabase* db, OdDbObjectId& member)
{
  OdSmartPtr<Table> table = Table::createObject();
  // Stores the id in the given member of the implementation, which is how the get...TableId
  // methods find the table afterwards. The database itself is the owner.
  member = db->addOdDbObject(table, db->objectId());
  return member;
}

template <class Record>
OdSmartPtr<Record> newRecord(const OdChar* name)
{
  OdSmartPtr<Record> rec = Record::createObject();
  rec->setName(name);
  return rec;
}

OdDbObjectId addRecord(const OdDbObjectId& tableId, OdDbSymbolTableRecord* rec)
{
  // The table is opened for write for each record and let go on return, so no table stays open
  // between the steps of initialize.
  OdDbSymbolTablePtr table = tableId.safeOpenObject(OdDb::kForWrite);
  return table->add(rec);
}
} // namespace

void OdDbDatabase::initialize(OdDb::MeasurementValue measurement)
{
  OdDbDatabaseImpl* d = m_pDbImpl;
  if (!d->m_blockTable.isNull())
    throw OdError(eInvalidInput); // a drawing is set up once
  // The earlier state is remembered because initialize may run inside a load. While the flag is
  // set, addObject does not tell the reactors.
  const bool wasLoading = d->m_loading;
  d->m_loading = true;
  // Must come before the records are made: the text style, the dimension style, the active
  // viewport and the layouts all take their sizes from these defaults.
  d->m_hdr.setDefaults(measurement);

  // The named-objects dictionary first, so that it has the lowest handle after the tables.
  addTable<OdDbBlockTable>(this, d->m_blockTable);
  addTable<OdDbLayerTable>(this, d->m_layerTable);
  addTable<OdDbTextStyleTable>(this, d->m_textStyleTable);
  addTable<OdDbLinetypeTable>(this, d->m_linetypeTable);
  addTable<OdDbViewTable>(this, d->m_viewTable);
  addTable<OdDbUCSTable>(this, d->m_ucsTable);
  addTable<OdDbViewportTable>(this, d->m_viewportTable);
  addTable<OdDbRegAppTable>(this, d->m_regAppTable);
  addTable<OdDbDimStyleTable>(this, d->m_dimStyleTable);
  {
    OdDbDictionaryPtr nod = OdDbDictionary::createObject();
    // Handles are given out in the order of addition, so moving these steps changes the handles of
    // each new drawing.
    d->m_nod = addOdDbObject(nod, objectId());
  }

  // Line types come before layers, as layer 0 needs the id of Continuous; in the same way the text
  // style comes before the dimension style that uses it.
  d->m_ltByBlock = addRecord(d->m_linetypeTable, newRecord<OdDbLinetypeTableRecord>(L"ByBlock"));
  d->m_ltByLayer = addRecord(d->m_linetypeTable, newRecord<OdDbLinetypeTableRecord>(L"ByLayer"));
  {
    OdDbLinetypeTableRecordPtr cont = newRecord<OdDbLinetypeTableRecord>(L"Continuous");
    cont->setComments(L"Solid line");
    d->m_ltContinuous = addRecord(d->m_linetypeTable, cont);
  }
  {
    OdDbLayerTableRecordPtr zero = newRecord<OdDbLayerTableRecord>(L"0");
    OdCmColor white;
    white.setColorIndex(7);
    zero->setColor(white);
    zero->setLinetypeObjectId(d->m_ltContinuous);
    d->m_layerZero = addRecord(d->m_layerTable, zero);
  }
  {
    OdDbTextStyleTableRecordPtr standard = newRecord<OdDbTextStyleTableRecord>(L"Standard");
    standard->setFileName(L"txt");
    standard->setPriorSize(d->m_hdr.TEXTSIZE);
    d->m_styleStandard = addRecord(d->m_textStyleTable, standard);
  }
  {
    OdDbDimStyleTableRecordPtr standard =
      newRecord<OdDbDimStyleTableRecord>(measurement == OdDb::kMetric ? L"ISO-25" : L"Standard");
    standard->setDimasz(d->m_hdr.DIMASZ);
    standard->setDimtxt(d->m_hdr.DIMTXT);
    standard->setDimexo(d->m_hdr.DIMEXO);
    standard->setDimexe(d->m_hdr.DIMEXE);
    standard->setDimgap(d->m_hdr.DIMGAP);
    standard->setDimdec(d->m_hdr.DIMDEC);
    standard->setDimtad(d->m_hdr.DIMTAD);
    standard->setDimzin(d->m_hdr.DIMZIN);
    standard->setDimtxsty(d->m_styleStandard);
    d->m_dimStandard = addRecord(d->m_dimStyleTable, standard);
  }
  d->m_regAppAcad = addRecord(d->m_regAppTable, newRecord<OdDbRegAppTableRecord>(L"ACAD"));
  {
    OdDbViewportTableRecordPtr active = newRecord<OdDbViewportTableRecord>(L"*ACTIVE");
    active->setCenterPoint(d->m_hdr.VIEWCTR.convert2d());
    active->setHeight(d->m_hdr.VIEWSIZE);
    // Gives the view a shape of 4 to 3: a height of 9 makes a width of 12.
    active->setWidth(d->m_hdr.VIEWSIZE * 4.0 / 3.0);
    active->setViewDirection(d->m_hdr.VIEWDIR);
    active->setUpperRightCorner(OdGePoint2d(1.0, 1.0));
    d->m_activeVport = addRecord(d->m_viewportTable, active);
  }

  // Model space and the first layout.
  OdDbObjectId layoutDict = getLayoutDictionaryId(true);
  auto makeSpace = [&](const OdChar* blockName, const OdChar* layoutName, int tab,
                       OdDbObjectId& blockMember) {
    // Block and layout refer to each other, so it takes three steps: the block is added to get its
    // id, the layout is made with that id and added, and then the block is told the layout's id.
    OdDbBlockTableRecordPtr block = newRecord<OdDbBlockTableRecord>(blockName);
    blockMember = addRecord(d->m_blockTable, block);
    OdDbLayoutPtr layout = OdDbLayout::createObject();
    layout->setLayoutName(layoutName);
    layout->setTabOrder(tab);
    layout->setBlockTableRecordId(blockMember);
    layout->setLimits(d->m_hdr.LIMMIN, d->m_hdr.LIMMAX);
    OdDbDictionaryPtr dict = layoutDict.safeOpenObject(OdDb::kForWrite);
    const OdDbObjectId layoutId = dict->setAt(layoutName, layout);
    block->setLayoutId(layoutId);
    return layoutId;
  };
  d->m_currentLayout = makeSpace(L"*Model_Space", L"Model", 0, d->m_modelSpace);
  d->m_lastPaperLayout = makeSpace(L"*Paper_Space", L"Layout1", 1, d->m_paperSpace);

  // Written straight into the header, not through the setters: a new drawing has no earlier values
  // to undo and no change to announce.
  d->m_hdr.CLAYER = d->m_layerZero;
  d->m_hdr.CELTYPE = d->m_ltByLayer;
  d->m_hdr.TEXTSTYLE = d->m_styleStandard;
  d->m_hdr.DIMSTYLE = d->m_dimStandard;
  OdDbDate now(OdTimeStamp::kInitUniversalTime);
  OdDbDate local(OdTimeStamp::kInitLocalTime);
  d->m_hdr.TDUCREATE = now;
  d->m_hdr.TDUUPDATE = now;
  d->m_hdr.TDCREATE = local;
  d->m_hdr.TDUPDATE = local;
  d->m_hdr.TDUSRTIMER = now;
  d->m_hdr.TDINDWG = OdDbDate(OdTimeStamp::kInitZero);
  d->m_hdr.DWGCODEPAGE = CP_ANSI_1252;

  d->m_loading = wasLoading;
  // Adding the objects has marked the drawing as modified. It is cleared last, so that a new
  // drawing does not count as changed.
  d->m_modified = false;
}

// ---------------------------------------------------------------------------------------------
// Layouts.
OdDbObjectId OdDbDatabase::currentLayoutId() const { return m_pDbImpl->m_currentLayout; }

OdDbObjectId OdDbDatabase::getActiveLayoutBTRId() const
{
  const OdDbDatabaseImpl* d = m_pDbImpl;
  // Every command that adds to the drawing asks this. A plain layout that nothing holds open and
  // no reactor watches is read where it lies: opening it for read and closing it again would
  // leave it as it was, with nobody told. Anything else opens it.
  if (d->m_currentLayout.database() == this && !d->m_currentLayout.isNull()) {
    // Keeps other threads from opening or closing the layout between the tests and the read.
    // objectAt takes the object table's lock inside this one, so code that needs both should take
    // them in this order.
    std::lock_guard<std::recursive_mutex> lock(OdDbObjectImpl::openCloseLock());
    if (const OdDbObject* obj = d->objectAt(d->m_currentLayout.getHandle())) {
      const OdDbObjectImpl* impl = OdDbObjectImpl::of(obj);
      // The exact type is required, so a derived class that answers differently goes the normal
      // way. A single reference is the table's own, and the flags must show no change still
      // waiting to be announced when the object closes.
      if (typeid(*obj) == typeid(OdDbLayout) && impl->m_refs.load() == 1 &&
          impl->m_openMode.load() == OdDb::kNotOpen && !impl->hidden() && !impl->m_modified &&
          !impl->m_modifiedGraphics && !impl->m_modifiedXData && !impl->m_openedForModifyFired &&
          impl->reactors().empty())
        return static_cast<const OdDbLayout*>(obj)->getBlockTableRecordId();
    }
  }
  OdDbLayoutPtr layout = OdDbLayout::cast(d->m_currentLayout.openObject());
  // If the current layout cannot be opened, model space stands in, so a caller that adds entities
  // still gets a block.
  return layout ? layout->getBlockTableRecordId() : d->m_modelSpace;
}

OdDbObjectId OdDbDatabase::getPaperSpaceId() const
{
  OdDbLayoutPtr layout = OdDbLayout::cast(m_pDbImpl->m_lastPaperLayout.openObject());
  return layout ? layout->getBlockTableRecordId() : m_pDbImpl->m_paperSpace;
}

OdDbObjectId OdDbDatabase::findActiveLayout(bool allowModel) const
{
  // Without allowModel, a current model layout is answered with the paper layout that was last
  // current. With a paper layout current, both ways give the current one.
  if (allowModel || !getTILEMODE())
    return m_pDbImpl->m_currentLayout;
  return m_pDbImpl->m_lastPaperLayout;
}

OdDbObjectId OdDbDatabase::findLayoutNamed(const OdString& name) const
{
  const OdDbObjectId dictId = const_cast<OdDbDatabase*>(this)->getLayoutDictionaryId(false);
  if (dictId.isNull())
    return OdDbObjectId::kNull;
  OdDbDictionaryPtr dict = dictId.safeOpenObject();
  return dict->getAt(name);
}

bool OdDbDatabase::getTILEMODE() const
{
  OdDbLayoutPtr layout = OdDbLayout::cast(m_pDbImpl->m_currentLayout.openObject());
  // True for the model layout, and also when there is no current layout to open. It is worked out
  // on each call rather than stored, so it cannot disagree with the current layout.
  return !layout || layout->modelType();
}

void OdDbDatabase::setTILEMODE(bool value)
{
  if (value == getTILEMODE())
    return;
  OdDbObjectId target;
  // Switching on goes to the layout of the model space block; switching off returns to the paper
  // layout used last. The change itself is left to setCurrentLayout, which also sends the TILEMODE
  // events.
  if (value) {
    OdDbBlockTableRecordPtr model = OdDbBlockTableRecord::cast(m_pDbImpl->m_modelSpace.openObject());
    target = model ? model->getLayoutId() : OdDbObjectId::kNull;
  } else {
    target = m_pDbImpl->m_lastPaperLayout;
  }
  if (target.isNull())
    throw OdError(eNotApplicable);
  setCurrentLayout(target);
}

void OdDbDatabase::setCurrentLayout(const OdString& name)
{
  const OdDbObjectId id = findLayoutNamed(name);
  if (id.isNull())
    throw OdError(eKeyNotFound);
  setCurrentLayout(id);
}

void OdDbDatabase::setCurrentLayout(const OdDbObjectId& layoutId)
{
  OdDbDatabaseImpl* d = m_pDbImpl;
  OdDbLayoutPtr layout = OdDbLayout::cast(layoutId.openObject());
  if (!layout || layoutId.database() != this)
    throw OdError(eInvalidInput);
  if (layoutId == d->m_currentLayout)
    return;
  OdDbLayoutPtr old = OdDbLayout::cast(d->m_currentLayout.openObject());
  // TILEMODE follows from the kind of layout, so its events go out only when the switch crosses
  // between model and paper. Going from one paper layout to another sends just those for CTAB.
  const bool tileChanges = !old || old->modelType() != layout->modelType();
  OdDbLayoutManagerPtr manager = appServices()->layoutManager();
  if (manager) {
    if (old)
      manager->fireLayoutToBeDeactivated(old->getLayoutName(), d->m_currentLayout);
    manager->fireLayoutToBeActivated(layout->getLayoutName(), layoutId);
  }
  // The announcements are nested: TILEMODE, then CTAB before the change, and CTAB, then TILEMODE
  // after it. During the first group the old layout is still the current one.
  if (tileChanges) {
    d->fireWillChange(L"TILEMODE");
    d->forEachReactor([&](OdDbDatabaseReactor* r) { r->headerSysVar_TILEMODE_WillChange(this); });
  }
  d->fireWillChange(L"CTAB");
  d->forEachReactor([&](OdDbDatabaseReactor* r) { r->headerSysVar_CTAB_WillChange(this); });
  assertWriteEnabled(false, true);
  if (OdDbDwgFiler* filer = undoFiler()) {
    filer->wrClassTag(OdDbDatabase::desc());
    // Stands where setHeaderValue puts a row number, so its value must differ from all rows for an
    // undo record to be told apart. The old layout's id is written before the member changes.
    filer->wrInt16(kUndoIdCurrentLayout);
    filer->wrSoftPointerId(d->m_currentLayout);
  }
  d->m_currentLayout = layoutId;
  // Remembers the last paper layout only; a switch to model space leaves it as it was, so that
  // setTILEMODE(false) can go back to it.
  if (!layout->modelType())
    d->m_lastPaperLayout = layoutId;
  d->forEachReactor([&](OdDbDatabaseReactor* r) { r->headerSysVar_CTAB_Changed(this); });
  d->fireChanged(L"CTAB");
  if (tileChanges) {
    d->forEachReactor([&](OdDbDatabaseReactor* r) { r->headerSysVar_TILEMODE_Changed(this); });
    d->fireChanged(L"TILEMODE");
  }
  if (manager)
    manager->fireLayoutSwitched(layout->getLayoutName(), layoutId);
}

void OdDbDatabase::deleteLayout(const OdString& name)
{
  appServices()->layoutManager()->deleteLayout(name, this);
}

// ---------------------------------------------------------------------------------------------
// Typed header accessors.
#define ODDB_HEADER_VAR(name, type, imp, met, flags)                                  \
  type OdDbDatabase::get##name() const { return m_pDbImpl->m_hdr.name; }              \
  void OdDbDatabase::set##name(type value)                                            \
  {                                                                                   \
    m_pDbImpl->setHeaderValue(kHvRow_##name, L"" #name, m_pDbImpl->m_hdr.name, value, \
                              &OdDbDatabaseReactor::headerSysVar_##name##_WillChange, \
                              &OdDbDatabaseReactor::headerSysVar_##name##_Changed);   \
  }
#include "DbHeaderVars.def"

// Setters for variables whose getters are written out by hand below. They use the same path as the
// generated ones, so checks, events and undo are alike.
#define ODDB_HAND_ACCESSORS_(name, type)                                              \
  void OdDbDatabase::set##name(const type& value)                                     \
  {                                                                                   \
    m_pDbImpl->setHeaderValue(kHvRow_##name, L"" #name, m_pDbImpl->m_hdr.name, value, \
                              &OdDbDatabaseReactor::headerSysVar_##name##_WillChange, \
                              &OdDbDatabaseReactor::headerSysVar_##name##_Changed);   \
  }
ODDB_HAND_ACCESSORS_(TDINDWG, OdDbDate)
ODDB_HAND_ACCESSORS_(TDUSRTIMER, OdDbDate)
ODDB_HAND_ACCESSORS_(PLIMMIN, OdGePoint2d)
ODDB_HAND_ACCESSORS_(PLIMMAX, OdGePoint2d)
#undef ODDB_HAND_ACCESSORS_

bool OdDbDatabase::getUSRTIMER() const { return m_pDbImpl->m_hdr.USRTIMER; }
void OdDbDatabase::setUSRTIMER(bool value)
{
  m_pDbImpl->setHeaderValue(kHvRow_USRTIMER, L"USRTIMER", m_pDbImpl->m_hdr.USRTIMER, value,
                            &OdDbDatabaseReactor::headerSysVar_USRTIMER_WillChange,
                            &OdDbDatabaseReactor::headerSysVar_USRTIMER_Changed);
}
OdDbDate OdDbDatabase::getTDINDWG() const { return m_pDbImpl->m_hdr.TDINDWG; }
OdDbDate OdDbDatabase::getTDUSRTIMER() const { return m_pDbImpl->m_hdr.TDUSRTIMER; }
OdGePoint2d OdDbDatabase::getPLIMMIN() const { return m_pDbImpl->m_hdr.PLIMMIN; }
OdGePoint2d OdDbDatabase::getPLIMMAX() const { return m_pDbImpl->m_hdr.PLIMMAX; }
OdString OdDbDatabase::getMENUNAME() const { return m_pDbImpl->m_hdr.MENUNAME; }

namespace
{
// The view model space keeps, while it is current.
OdDbViewportTableRecordPtr keptModelView(const OdDbDatabase* db)
{
  // With a paper layout current there is no such view, and the callers use the header's values
  // instead. The same holds if the active viewport record cannot be opened.
  if (!db->getTILEMODE())
    return OdDbViewportTableRecordPtr();
  return OdDbViewportTableRecord::cast(db->activeViewportId().openObject());
}
} // namespace

OdGePoint3d OdDbDatabase::getVIEWCTR() const
{
  OdDbViewportTableRecordPtr view = keptModelView(this);
  if (view.isNull())
    return m_pDbImpl->m_hdr.VIEWCTR;
  // The record keeps its centre in the view plane, relative to the target.
  const OdGePoint2d centre = view->centerPoint();
  // Turns the centre from the plane of the view into world coordinates. Seen straight from above,
  // without twist and with the target at the origin, the two are the same.
  return oddbview::eyeToWorld(view->target(), view->viewDirection(), view->viewTwist()) *
         OdGePoint3d(centre.x, centre.y, 0.0);
}
void OdDbDatabase::setVIEWCTR(OdGePoint3d value)
{
  m_pDbImpl->setHeaderValue(kHvRow_VIEWCTR, L"VIEWCTR", m_pDbImpl->m_hdr.VIEWCTR, value,
                            &OdDbDatabaseReactor::headerSysVar_VIEWCTR_WillChange,
                            &OdDbDatabaseReactor::headerSysVar_VIEWCTR_Changed);
}
double OdDbDatabase::getVIEWSIZE() const
{
  OdDbViewportTableRecordPtr view = keptModelView(this);
  return view.isNull() ? m_pDbImpl->m_hdr.VIEWSIZE : view->height();
}
void OdDbDatabase::setVIEWSIZE(double value)
{
  m_pDbImpl->setHeaderValue(kHvRow_VIEWSIZE, L"VIEWSIZE", m_pDbImpl->m_hdr.VIEWSIZE, value,
                            &OdDbDatabaseReactor::headerSysVar_VIEWSIZE_WillChange,
                            &OdDbDatabaseReactor::headerSysVar_VIEWSIZE_Changed);
}

int OdDbDatabase::dimfit() const
{
  // DIMATFIT 0..3 with DIMTMOVE 1 or 2 give the values 4 and 5 of the old variable.
  const int tmove = m_pDbImpl->m_hdr.DIMTMOVE;
  // DIMTMOVE is asked first, as 1 or 2 decides the answer alone: with 1 the result is 4 whatever
  // DIMATFIT holds. Only otherwise is DIMATFIT the result.
  if (tmove == 1)
    return 4;
  if (tmove == 2)
    return 5;
  return m_pDbImpl->m_hdr.DIMATFIT;
}

void OdDbDatabase::setDimfit(int value)
{
  if (value < 0 || value > 5)
    throw OdError(eInvalidInput);
  // Splits the old value so that dimfit gives it back: 2 sets DIMATFIT 2 and DIMTMOVE 0, while 5
  // sets DIMATFIT 3 and DIMTMOVE 5 - 3 = 2. DIMTMOVE has to be reset for 0 to 3, or an earlier 1
  // or 2 would hide the new value. Each of the two setters sends its own events.
  if (value <= 3) {
    setDIMATFIT(static_cast<OdInt16>(value));
    setDIMTMOVE(0);
  } else {
    setDIMATFIT(3);
    setDIMTMOVE(static_cast<OdInt16>(value - 3));
  }
}

double OdDbDatabase::getCANNOSCALEVALUE() const
{
  // "paper:drawing", as the standard scale names are written.
  const OdString name = getCANNOSCALE();
  const int colon = name.find(L':');
  // A name without a colon, or with nothing before it, counts as full size.
  if (colon <= 0)
    return 1.0;
  const double paper = wcstod(name.left(colon).c_str(), nullptr);
  const double drawing = wcstod(name.mid(colon + 1).c_str(), nullptr);
  // "1:50" gives 1 / 50 = 0.02 and "2:1" gives 2. Text that is not a number reads as 0, and the
  // test then gives 1.0 instead of a division by zero.
  return (paper > 0.0 && drawing > 0.0) ? paper / drawing : 1.0;
}

// This and the functions below write the header directly: no check, no event and no undo record,
// unlike the setters of the class. A reactor does not learn of such a change from them.
void odDbSetDWGCODEPAGE(OdDbDatabase& db, OdCodePageId value) { db.impl()->m_hdr.DWGCODEPAGE = value; }
void odDbSetTDUCREATE(OdDbDatabase& db, const OdDbDate& value) { db.impl()->m_hdr.TDUCREATE = value; }
void odDbSetTDUUPDATE(OdDbDatabase& db, const OdDbDate& value) { db.impl()->m_hdr.TDUUPDATE = value; }
void odDbSetTDINDWG(OdDbDatabase& db, const OdDbDate& value) { db.impl()->m_hdr.TDINDWG = value; }
void odDbSetTDUSRTIMER(OdDbDatabase& db, const OdDbDate& value) { db.impl()->m_hdr.TDUSRTIMER = value; }
void odDbSetPSTYLEMODE(OdDbDatabase& db, bool value) { db.impl()->m_hdr.PSTYLEMODE = value; }
void odDbSetPUCSORG(OdDbDatabase& db, const OdGePoint3d& value) { db.impl()->m_hdr.PUCSORG = value; }
void odDbSetPUCSXDIR(OdDbDatabase& db, const OdGeVector3d& value) { db.impl()->m_hdr.PUCSXDIR = value; }
void odDbSetPUCSYDIR(OdDbDatabase& db, const OdGeVector3d& value) { db.impl()->m_hdr.PUCSYDIR = value; }
void odDbSetUCSORG(OdDbDatabase& db, const OdGePoint3d& value) { db.impl()->m_hdr.UCSORG = value; }
void odDbSetUCSXDIR(OdDbDatabase& db, const OdGeVector3d& value) { db.impl()->m_hdr.UCSXDIR = value; }
void odDbSetUCSYDIR(OdDbDatabase& db, const OdGeVector3d& value) { db.impl()->m_hdr.UCSYDIR = value; }

// ---------------------------------------------------------------------------------------------
void OdDbDatabase::addReactor(OdDbDatabaseReactor* pReactor)
{
  // The list holds bare pointers and no reference, so a reactor must be removed before it is
  // destroyed. Adding one twice puts it in the list twice.
  if (pReactor)
    m_pDbImpl->m_reactors.push_back(pReactor);
}

void OdDbDatabase::removeReactor(OdDbDatabaseReactor* pReactor)
{
  auto& list = m_pDbImpl->m_reactors;
  // Takes out each entry for this reactor, so one call is enough however often it was added. One
  // that is not in the list changes nothing.
  list.erase(std::remove(list.begin(), list.end(), pReactor), list.end());
}

bool OdDbDatabase::isModified() const { return m_pDbImpl->m_modified; }

void OdDbDatabase::setModified(bool modified) { m_pDbImpl->m_modified = modified; }

OdDb::DwgVersion OdDbDatabase::originalFileVersion() const { return m_pDbImpl->m_originalVersion; }

void OdDbDatabase::setOriginalFileVersion(OdDb::DwgVersion version)
{
  m_pDbImpl->m_originalVersion = version;
}

void OdDbDatabase::closeInput() {}
