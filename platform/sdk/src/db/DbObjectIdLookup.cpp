/*
 * Resolves object ids to objects through their database's handle table, and packs ids into 64-bit
 * values and back. Queries and opens of one id go through lookUp, which gives null for a null id
 * or a database that is not live. A found object then passes to oddbOpenFound, which holds the
 * rules on erased objects and open modes. The batch call uses the same function after looking its
 * ids up in runs, under the open lock.
 */
#include "DbDatabase.h"
#include "DbImpl.h"
#include "DbObject.h"
#include "DbObjectId.h"

#include <mutex>
#include <vector>

// The database lookups of object ids.

namespace
{
OdDbObject* lookUp(const OdDbObjectId& id)
{
  OdDbDatabase* db = id.database();
  if (id.isNull() || !db || !oddbIsLiveDatabase(db))
    return nullptr;
  return OdDbDatabaseImpl::of(db)->objectAt(id.getHandle());
}

// The serial sits above bit 48 and the handle below: serial 3 with handle 0x2A packs to
// 0x000300000000002A.
constexpr int kSerialShift = 48;
constexpr OdUInt64 kHandleMask = (OdUInt64(1) << kSerialShift) - 1;
} // namespace

bool OdDbObjectId::isErased() const
{
  OdDbObject* obj = lookUp(*this);
  return !obj || OdDbObjectImpl::of(obj)->hidden();
}

OdRxClass* OdDbObjectId::objectClass() const
{
  OdDbObject* obj = lookUp(*this);
  return obj ? obj->isA() : nullptr;
}

OdDbObjectPtr OdDbObjectId::openObject(OdDb::OpenMode mode, bool openErased) const
{
  return oddbOpenFound(lookUp(*this), mode, openErased);
}

OdDbObjectPtr oddbOpenFound(OdDbObject* obj, OdDb::OpenMode mode, bool openErased)
{
  if (!obj)
    return OdDbObjectPtr();
  OdDbObjectImpl* impl = OdDbObjectImpl::of(obj);
  // An unappended object is refused even when openErased is set.
  if (impl->m_unappended || (impl->m_erased && !openErased))
    return OdDbObjectPtr();
  if (mode == OdDb::kForWrite) {
    OdDbObjectPtr result(obj);
    // The exchange returns the former mode, so subOpen runs only when the object was not yet open
    // for write.
    if (impl->m_openMode.exchange(OdDb::kForWrite) != OdDb::kForWrite)
      obj->subOpen(OdDb::kForWrite);
    return result;
  }
  std::lock_guard<std::recursive_mutex> lock(OdDbObjectImpl::openCloseLock());
  OdDbObjectPtr result(obj);
  std::int8_t expected = OdDb::kNotOpen;
  // Only a closed object moves to read mode; one open for write keeps that mode.
  impl->m_openMode.compare_exchange_strong(expected, OdDb::kForRead);
  return result;
}

void OdDbObjectId::openObjectsForRead(const OdDbObjectId* ids, std::size_t count, OdDbObjectPtr* into)
{
  std::vector<const OdDbObject*> found(count, nullptr);
  // The open lock before the table's, as a close's reactors that look objects up take them.
  std::lock_guard<std::recursive_mutex> lock(OdDbObjectImpl::openCloseLock());
  for (std::size_t from = 0; from < count;) {
    OdDbDatabase* db = ids[from].database();
    // Neighbouring ids of one database share a table call: databases A A B A make three runs.
    std::size_t to = from + 1;
    while (to < count && ids[to].database() == db)
      ++to;
    if (db && oddbIsLiveDatabase(db))
      OdDbDatabaseImpl::of(db)->objectsAt(ids + from, to - from, found.data() + from);
    from = to;
  }
  for (std::size_t i = 0; i < count; ++i)
    into[i] = ids[i].isNull() ? OdDbObjectPtr()
                              : oddbOpenFound(const_cast<OdDbObject*>(found[i]), OdDb::kForRead, false);
}

OdDbObjectPtr OdDbObjectId::safeOpenObject(OdDb::OpenMode mode, bool openErased) const
{
  if (isNull())
    throw OdError(eNullObjectId);
  if (!database() || !oddbIsLiveDatabase(database()))
    throw OdError(eNoDatabase);
  OdDbObject* obj = lookUp(*this);
  if (!obj)
    throw OdError(eKeyNotFound);
  OdDbObjectPtr result = openObject(mode, openErased);
  if (!result)
    throw OdError(eWasErased);
  return result;
}

OdUInt64 OdDbObjectId::asStableId() const
{
  // A handle wider than 48 bits would run into the serial, so it gets 0 like an unusable id.
  if (isNull() || !database() || m_handle.value() > kHandleMask || !oddbIsLiveDatabase(database()))
    return 0;
  return (OdDbDatabaseImpl::of(database())->m_serial << kSerialShift) | m_handle.value();
}

OdDbObjectId OdDbObjectId::fromStableId(OdUInt64 value) { return fromStableId(value, false); }

OdDbObjectId OdDbObjectId::fromStableId(OdUInt64 value, bool erasedToo)
{
  OdDbDatabase* db = oddbDatabaseBySerial(value >> kSerialShift);
  if (!db)
    return OdDbObjectId::kNull;
  const OdDbObjectId id(db, OdDbHandle(value & kHandleMask));
  if (erasedToo)
    return lookUp(id) ? id : OdDbObjectId::kNull;
  return id.isErased() ? OdDbObjectId::kNull : id;
}
