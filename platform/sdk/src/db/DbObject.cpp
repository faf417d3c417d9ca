#include "DbObject.h"

#include <algorithm>

#include "DbDatabase.h"
#include "DbDatabaseReactor.h"
#include "DbDictionary.h"
#include "DbExtension.h"
#include "DbMemoryFiler.h"
#include "DbImpl.h"
#include "DbObjectReactor.h"
#include "DbRegAppTable.h"
#include "RxInit.h"
#include "ResBuf.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdDbObject, OdRxObject)
ODRX_REGISTER_BUILTIN_CLASS(OdDbObject, 1);

namespace
{
// Persistent reactors are objects of the drawing; they are told through their own virtuals.
template <class Fn>
void notifyPersistent(const OdDbObjectImpl* impl, Fn fn)
{
  if (!impl->resident())
    return;
  const OdDbObjectIdArray ids = impl->persistent();
  for (const OdDbObjectId& id : ids) {
    if (OdDbObject* reactor = OdDbDatabaseImpl::of(impl->m_db)->objectOf(id)) {
      if (!OdDbObjectImpl::of(reactor)->hidden())
        fn(reactor);
    }
  }
}

template <class Fn>
void notifyTransient(const OdDbObjectImpl* impl, Fn fn)
{
  const std::vector<OdDbObjectReactor*> copy = impl->reactors();
  for (OdDbObjectReactor* r : copy)
    fn(r);
}
} // namespace

OdDbObjectImpl::Rare& OdDbObjectImpl::rareMade()
{
  Rare* r = m_rare.load(std::memory_order_acquire);
  if (r)
    return *r;
  std::unique_ptr<Rare> made(new Rare);
  if (m_rare.compare_exchange_strong(r, made.get(), std::memory_order_acq_rel))
    return *made.release();
  return *r; // another thread made it first
}

const std::vector<OdDbObjectImpl::XDataApp>& OdDbObjectImpl::xdata() const
{
  static const std::vector<XDataApp> none;
  const Rare* r = rare();
  return r ? r->xdata : none;
}

const std::vector<OdDbObjectReactor*>& OdDbObjectImpl::reactors() const
{
  static const std::vector<OdDbObjectReactor*> none;
  const Rare* r = rare();
  return r ? r->reactors : none;
}

const OdDbObjectIdArray& OdDbObjectImpl::persistent() const
{
  static const OdDbObjectIdArray none;
  const Rare* r = rare();
  return r ? r->persistent : none;
}

std::uint8_t OdDbObjectImpl::makerOfThisThread()
{
  static std::atomic<unsigned> next{0};
  thread_local const std::uint8_t id = static_cast<std::uint8_t>(next++);
  return id;
}

std::recursive_mutex& OdDbObjectImpl::openCloseLock()
{
  static std::recursive_mutex lock;
  return lock;
}

bool OdDbObjectImpl::writable() const
{
  if (!resident())
    return true;
  if (m_openMode.load() == OdDb::kForWrite || m_undoing || m_restoring)
    return true;
  return OdDbDatabaseImpl::of(m_db)->m_replaying > 0;
}

void OdDbObjectImpl::close()
{
  const int mode = m_openMode.exchange(OdDb::kNotOpen);
  if (mode == OdDb::kNotOpen)
    return;
  // Keep the object alive (and the count above one) while reactors look at it.
  ++m_refs;
  const bool wasModified = mode == OdDb::kForWrite && m_modified;
  if (wasModified) {
    OdDbDatabaseImpl::of(m_db)->forEachReactor(
      [&](OdDbDatabaseReactor* r) { r->objectModified(m_db, m_self); });
    notifyTransient(this, [&](OdDbObjectReactor* r) {
      r->modified(m_self);
      if (m_modifiedGraphics)
        r->modifiedGraphics(m_self);
      if (m_modifiedXData)
        r->modifiedXData(m_self);
    });
    notifyPersistent(this, [&](OdDbObject* r) {
      r->modified(m_self);
      if (m_modifiedXData)
        r->modifiedXData(m_self);
    });
    if (CVyDbExtension* extension = GetVyDbExtension())
      extension->OnObjectModified(m_db, m_self);
  }
  const OdDbObjectId objectId = id();
  notifyTransient(this, [&](OdDbObjectReactor* r) { r->objectClosed(objectId); });
  m_self->subClose();
  m_modified = m_modifiedGraphics = m_modifiedXData = false;
  m_openedForModifyFired = false;
  if (mode == OdDb::kForWrite)
    m_isNew = false;
  --m_refs;
}

OdDbObject::OdDbObject() : m_pImpl(new OdDbObjectImpl(this)) {}

OdDbObject::~OdDbObject()
{
  notifyTransient(m_pImpl, [&](OdDbObjectReactor* r) { r->goodbye(this); });
  // What the application keeps of the object (its cached extents) goes with it.
  if (m_pImpl->m_db && !m_pImpl->m_destroyTold)
    if (CVyDbExtension* extension = GetVyDbExtension())
      extension->OnObjectAboutToDestroy(m_pImpl->m_db, this);
  delete m_pImpl;
}

void OdDbObject::addRef() { ++m_pImpl->m_refs; }

void OdDbObject::release()
{
  const long left = --m_pImpl->m_refs;
  if (left == 0) {
    // Told while the object is still whole, so that the application sees its real class.
    if (CVyDbExtension* extension = GetVyDbExtension()) {
      ++m_pImpl->m_refs;
      m_pImpl->m_destroyTold = true;
      extension->OnObjectAboutToDestroy(m_pImpl->m_db, this);
      --m_pImpl->m_refs;
    }
    delete this;
    return;
  }
  // Only the database's own reference is left: the object closes, unless another thread opened
  // it meanwhile.
  if (left == 1 && m_pImpl->resident() && m_pImpl->m_openMode.load() != OdDb::kNotOpen) {
    std::lock_guard<std::recursive_mutex> lock(OdDbObjectImpl::openCloseLock());
    if (m_pImpl->m_refs.load() == 1)
      m_pImpl->close();
  }
}

void OdDbObject::releaseObjects(OdDbObjectPtr* objects, std::size_t count)
{
  std::lock_guard<std::recursive_mutex> lock(OdDbObjectImpl::openCloseLock());
  for (std::size_t i = 0; i < count; ++i)
    objects[i].release();
}

void OdDbObject::setGsNode(OdGsCache* node) { m_pImpl->m_gsNode = node; }

OdGsCache* OdDbObject::gsNode() const { return m_pImpl->m_gsNode; }

long OdDbObject::numRefs() const { return m_pImpl->m_refs.load(); }

OdDbObjectId OdDbObject::objectId() const { return m_pImpl->id(); }

OdDbHandle OdDbObject::getDbHandle() const { return m_pImpl->m_handle; }

OdDbObjectId OdDbObject::ownerId() const { return m_pImpl->m_ownerId; }

void OdDbObject::setOwnerId(OdDbObjectId ownerId)
{
  // Undo gives the object its owner back (an object taken out of a dictionary returns with it).
  assertWriteEnabled(true, false);
  m_pImpl->m_ownerId = ownerId;
}

OdDbDatabase* OdDbObject::database() const { return m_pImpl->m_db; }

bool OdDbObject::isDBRO() const { return m_pImpl->resident(); }

void OdDbObject::attachToDatabaseAsSelf(OdDbDatabase* pDb) { m_pImpl->m_db = pDb; }

void OdDbObject::assertReadEnabled() const
{
  if (!isReadEnabled())
    throw OdError(eNotOpenForRead);
}

void OdDbObject::assertWriteEnabled(bool autoUndo, bool recordModified)
{
  OdDbObjectImpl* impl = m_pImpl;
  if (!impl->writable())
    throw OdError(eNotOpenForWrite);
  OdDbDatabase* db = impl->m_db;
  if (!db)
    return;
  OdDbDatabaseImpl* dbImpl = OdDbDatabaseImpl::of(db);
  const bool isDatabase = static_cast<const OdDbObject*>(db) == this;
  if (!isDatabase && !impl->resident())
    return;
  if (dbImpl->recording() && !impl->m_restoring) {
    if (!autoUndo)
      dbImpl->recordPartial(this);
    else if (!isDatabase)
      dbImpl->recordSnapshot(this);
  }
  if (recordModified) {
    impl->m_modified = true;
    dbImpl->m_modified = true;
    if (!isDatabase && !impl->m_openedForModifyFired && !impl->m_restoring) {
      impl->m_openedForModifyFired = true;
      dbImpl->forEachReactor([&](OdDbDatabaseReactor* r) { r->objectOpenedForModify(db, this); });
      notifyTransient(impl, [&](OdDbObjectReactor* r) { r->openedForModify(this); });
      notifyPersistent(impl, [&](OdDbObject* r) { r->openedForModify(this); });
    }
  }
}

void OdDbObject::assertNotifyEnabled() const { assertReadEnabled(); }

bool OdDbObject::isReadEnabled() const
{
  return !m_pImpl->resident() || m_pImpl->m_openMode.load() != OdDb::kNotOpen || m_pImpl->writable();
}

bool OdDbObject::isWriteEnabled() const { return m_pImpl->writable(); }

bool OdDbObject::isNotifyEnabled() const { return isReadEnabled(); }

OdDb::OpenMode OdDbObject::openMode() const
{
  if (!m_pImpl->resident())
    return OdDb::kForWrite;
  return static_cast<OdDb::OpenMode>(m_pImpl->m_openMode.load());
}

void OdDbObject::upgradeOpen()
{
  if (!m_pImpl->resident())
    return;
  if (m_pImpl->m_openMode.load() == OdDb::kNotOpen)
    throw OdError(eNotOpenForRead);
  if (m_pImpl->m_openMode.exchange(OdDb::kForWrite) != OdDb::kForWrite)
    subOpen(OdDb::kForWrite);
}

void OdDbObject::downgradeOpen()
{
  if (!m_pImpl->resident())
    return;
  if (m_pImpl->m_openMode.load() == OdDb::kForWrite) {
    // Changes made so far are announced as at a close.
    m_pImpl->close();
    m_pImpl->m_openMode = OdDb::kForRead;
  }
}

bool OdDbObject::isErased() const { return m_pImpl->hidden(); }

bool OdDbObject::isNewObject() const { return m_pImpl->m_isNew; }

bool OdDbObject::isModified() const { return m_pImpl->m_modified; }

bool OdDbObject::isModifiedGraphics() const { return m_pImpl->m_modifiedGraphics; }

bool OdDbObject::isModifiedXData() const { return m_pImpl->m_modifiedXData; }

bool OdDbObject::isUndoing() const { return m_pImpl->m_undoing; }

OdResult OdDbObject::erase(bool eraseIt)
{
  if (m_pImpl->m_erased == eraseIt)
    return eOk;
  if (m_pImpl->m_unappended)
    return eWasErased;
  if (!m_pImpl->writable())
    throw OdError(eNotOpenForWrite);
  const OdResult res = subErase(eraseIt);
  if (res != eOk)
    return res;
  assertWriteEnabled();
  m_pImpl->m_erased = eraseIt;
  m_pImpl->m_modifiedGraphics = true;
  if (OdDbDatabase* db = database()) {
    if (m_pImpl->resident())
      OdDbDatabaseImpl::of(db)->forEachReactor(
        [&](OdDbDatabaseReactor* r) { r->objectErased(db, this, eraseIt); });
  }
  notifyTransient(m_pImpl, [&](OdDbObjectReactor* r) { r->erased(this, eraseIt); });
  notifyPersistent(m_pImpl, [&](OdDbObject* r) { r->erased(this, eraseIt); });
  return eOk;
}

OdResult OdDbObject::subErase(bool) { return eOk; }

void OdDbObject::subClose() {}

void OdDbObject::subOpen(OdDb::OpenMode) {}

OdResult OdDbObject::dwgInFields(OdDbDwgFiler* pFiler)
{
  m_pImpl->m_ownerId = pFiler->rdSoftPointerId();
  return eOk;
}

void OdDbObject::dwgOutFields(OdDbDwgFiler* pFiler) const { pFiler->wrSoftPointerId(m_pImpl->m_ownerId); }

void oddbWriteResBuf(OdDbDwgFiler* pFiler, const OdResBuf* pRb)
{
  const int type = pRb->restype();
  pFiler->wrInt32(type);
  const bool empty = pRb->IsNull();
  pFiler->wrBool(empty);
  if (empty)
    return;
  switch (OdDxfCode::_getType(type)) {
  case OdDxfCode::Bool:
  case OdDxfCode::Integer8:
  case OdDxfCode::Integer16:
  case OdDxfCode::Integer32:
  case OdDxfCode::Integer64:
    pFiler->wrInt64(pRb->getInt64());
    break;
  case OdDxfCode::Double:
  case OdDxfCode::Angle:
    pFiler->wrDouble(pRb->getDouble());
    break;
  case OdDxfCode::Point:
    pFiler->wrPoint3d(pRb->getPoint3d());
    break;
  case OdDxfCode::BinaryChunk:
    pFiler->wrBinaryChunk(pRb->getBinaryChunk());
    break;
  case OdDxfCode::Handle:
    pFiler->wrDbHandle(pRb->getHandle());
    break;
  case OdDxfCode::ObjectId:
  case OdDxfCode::SoftPointerId:
  case OdDxfCode::HardPointerId:
  case OdDxfCode::SoftOwnershipId:
  case OdDxfCode::HardOwnershipId:
    pFiler->wrSoftPointerId(pRb->getObjectId(pFiler->database()));
    break;
  default:
    pFiler->wrString(pRb->getString());
    break;
  }
}

OdResBufPtr oddbReadResBuf(OdDbDwgFiler* pFiler)
{
  const int type = pFiler->rdInt32();
  OdResBufPtr rb = OdResBuf::newRb(type);
  if (pFiler->rdBool())
    return rb;
  switch (OdDxfCode::_getType(type)) {
  case OdDxfCode::Bool:
  case OdDxfCode::Integer8:
  case OdDxfCode::Integer16:
  case OdDxfCode::Integer32:
  case OdDxfCode::Integer64: {
    const OdInt64 v = pFiler->rdInt64();
    switch (OdDxfCode::_getType(type)) {
    case OdDxfCode::Bool:
      rb->setBool(v != 0);
      break;
    case OdDxfCode::Integer8:
      rb->setInt8(static_cast<OdInt8>(v));
      break;
    case OdDxfCode::Integer16:
      rb->setInt16(static_cast<OdInt16>(v));
      break;
    case OdDxfCode::Integer32:
      rb->setInt32(static_cast<OdInt32>(v));
      break;
    default:
      rb->setInt64(v);
      break;
    }
    break;
  }
  case OdDxfCode::Double:
  case OdDxfCode::Angle:
    rb->setDouble(pFiler->rdDouble());
    break;
  case OdDxfCode::Point:
    rb->setPoint3d(pFiler->rdPoint3d());
    break;
  case OdDxfCode::BinaryChunk: {
    OdBinaryData data;
    pFiler->rdBinaryChunk(data);
    rb->setBinaryChunk(data);
    break;
  }
  case OdDxfCode::Handle:
    rb->setHandle(pFiler->rdDbHandle());
    break;
  case OdDxfCode::ObjectId:
  case OdDxfCode::SoftPointerId:
  case OdDxfCode::HardPointerId:
  case OdDxfCode::SoftOwnershipId:
  case OdDxfCode::HardOwnershipId:
    rb->setObjectId(pFiler->rdSoftPointerId());
    break;
  default:
    rb->setString(pFiler->rdString());
    break;
  }
  return rb;
}

void oddbWriteResBufChain(OdDbDwgFiler* pFiler, const OdResBuf* pChain)
{
  OdInt32 count = 0;
  for (const OdResBuf* rb = pChain; rb; rb = rb->next().get())
    ++count;
  pFiler->wrInt32(count);
  for (const OdResBuf* rb = pChain; rb; rb = rb->next().get())
    oddbWriteResBuf(pFiler, rb);
}

OdResBufPtr oddbReadResBufChain(OdDbDwgFiler* pFiler)
{
  const OdInt32 count = pFiler->rdInt32();
  OdResBufPtr head, last;
  for (OdInt32 i = 0; i < count; ++i) {
    OdResBufPtr rb = oddbReadResBuf(pFiler);
    if (last)
      last->setNext(rb);
    else
      head = rb;
    last = rb;
  }
  return head;
}

namespace
{
void writeXData(OdDbDwgFiler* pFiler, const OdDbObjectImpl* impl)
{
  const std::vector<OdDbObjectImpl::XDataApp>& xdata = impl->xdata();
  pFiler->wrInt32(static_cast<OdInt32>(xdata.size()));
  for (const OdDbObjectImpl::XDataApp& app : xdata) {
    pFiler->wrString(app.app);
    oddbWriteResBufChain(pFiler, app.data);
  }
}

void readXData(OdDbDwgFiler* pFiler, OdDbObjectImpl* impl)
{
  impl->clearXData();
  const OdInt32 apps = pFiler->rdInt32();
  for (OdInt32 i = 0; i < apps; ++i) {
    OdDbObjectImpl::XDataApp app;
    app.app = pFiler->rdString();
    app.data = oddbReadResBufChain(pFiler);
    impl->rareMade().xdata.push_back(app);
  }
}
} // namespace

OdResult OdDbObject::dwgIn(OdDbDwgFiler* pFiler)
{
  const OdResult res = dwgInFields(pFiler);
  if (res != eOk)
    return res;
  readXData(pFiler, m_pImpl);
  m_pImpl->setExtDict(pFiler->rdHardOwnershipId());
  const OdInt32 reactors = pFiler->rdInt32();
  m_pImpl->clearPersistent();
  for (OdInt32 i = 0; i < reactors; ++i)
    m_pImpl->rareMade().persistent.append(pFiler->rdSoftPointerId());
  return eOk;
}

void OdDbObject::dwgOut(OdDbDwgFiler* pFiler) const
{
  dwgOutFields(pFiler);
  writeXData(pFiler, m_pImpl);
  pFiler->wrHardOwnershipId(m_pImpl->extDict());
  const OdDbObjectIdArray& persistent = m_pImpl->persistent();
  pFiler->wrInt32(static_cast<OdInt32>(persistent.size()));
  for (const OdDbObjectId& id : persistent)
    pFiler->wrSoftPointerId(id);
}

void OdDbObject::applyPartialUndo(OdDbDwgFiler*, OdRxClass*) { throw OdError(eNotApplicable); }

OdResBufPtr OdDbObject::xData(const OdString& regappName) const
{
  assertReadEnabled();
  OdResBufPtr head;
  OdResBufPtr tail;
  for (const OdDbObjectImpl::XDataApp& app : m_pImpl->xdata()) {
    if (!regappName.isEmpty() && app.app.iCompare(regappName) != 0)
      continue;
    OdResBufPtr name = OdResBuf::newRb(OdResBuf::kDxfRegAppName);
    name->setString(app.app);
    if (tail)
      tail->setNext(name);
    else
      head = name;
    tail = name;
    for (const OdResBuf* rb = app.data.get(); rb; rb = rb->next().get()) {
      OdResBufPtr copy = OdResBuf::cast(rb->clone());
      tail->setNext(copy);
      tail = copy;
    }
  }
  return head;
}

void OdDbObject::setXData(const OdResBuf* pXData)
{
  // Group the chain by application first, so that a bad name changes nothing.
  std::vector<OdDbObjectImpl::XDataApp> incoming;
  for (const OdResBuf* rb = pXData; rb; rb = rb->next().get()) {
    if (rb->restype() == OdResBuf::kDxfRegAppName) {
      OdDbObjectImpl::XDataApp app;
      app.app = rb->getString();
      if (app.app.isEmpty())
        throw OdError(eInvalidInput);
      if (m_pImpl->resident()) {
        OdDbDatabase* db = database();
        OdDbSymbolTablePtr regApps = db->getRegAppTableId().safeOpenObject();
        if (!regApps->has(app.app))
          throw OdError(eInvalidRegApp);
      }
      incoming.push_back(app);
      continue;
    }
    if (incoming.empty())
      throw OdError(eInvalidInput); // data before the first application name
    OdResBufPtr copy = OdResBuf::cast(rb->clone());
    OdDbObjectImpl::XDataApp& app = incoming.back();
    if (!app.data)
      app.data = copy;
    else
      app.data->last()->setNext(copy);
  }
  assertWriteEnabled();
  for (const OdDbObjectImpl::XDataApp& app : incoming) {
    std::vector<OdDbObjectImpl::XDataApp>& xdata = m_pImpl->rareMade().xdata;
    auto it = std::find_if(xdata.begin(), xdata.end(),
                           [&](const OdDbObjectImpl::XDataApp& a) { return a.app.iCompare(app.app) == 0; });
    if (!app.data) {
      if (it != xdata.end())
        xdata.erase(it);
    } else if (it != xdata.end()) {
      it->data = app.data;
    } else {
      xdata.push_back(app);
    }
  }
  m_pImpl->m_modifiedXData = true;
}

OdDbObjectId OdDbObject::extensionDictionary() const { return m_pImpl->extDict(); }

void OdDbObject::createExtensionDictionary()
{
  if (!m_pImpl->resident())
    throw OdError(eNoDatabase);
  const OdDbObjectId extDict = m_pImpl->extDict();
  if (!extDict.isNull() && !extDict.isErased())
    return;
  assertWriteEnabled();
  OdDbDictionaryPtr dict = OdDbDictionary::createObject();
  dict->setTreatElementsAsHard(true);
  m_pImpl->setExtDict(database()->addOdDbObject(dict, objectId()));
}

bool OdDbObject::releaseExtensionDictionary()
{
  const OdDbObjectId extDict = m_pImpl->extDict();
  if (extDict.isNull())
    return false;
  OdDbDictionaryPtr dict = OdDbDictionary::cast(extDict.openObject(OdDb::kForWrite));
  if (dict && dict->numEntries() != 0)
    return false;
  assertWriteEnabled();
  if (dict)
    dict->erase();
  m_pImpl->setExtDict(OdDbObjectId::kNull);
  return true;
}

void OdDbObject::addReactor(OdDbObjectReactor* pReactor)
{
  if (!pReactor)
    return;
  const std::vector<OdDbObjectReactor*>& list = m_pImpl->reactors();
  if (std::find(list.begin(), list.end(), pReactor) == list.end())
    m_pImpl->rareMade().reactors.push_back(pReactor);
}

void OdDbObject::removeReactor(OdDbObjectReactor* pReactor)
{
  OdDbObjectImpl::Rare* rare = m_pImpl->m_rare.load(std::memory_order_acquire);
  if (!rare)
    return;
  auto& list = rare->reactors;
  list.erase(std::remove(list.begin(), list.end(), pReactor), list.end());
}

OdDbObjectReactorArray OdDbObject::getTransientReactors() const
{
  OdDbObjectReactorArray result;
  for (OdDbObjectReactor* r : m_pImpl->reactors())
    result.append(r);
  return result;
}

void OdDbObject::addPersistentReactor(const OdDbObjectId& reactorId)
{
  if (reactorId.isNull() || hasPersistentReactor(reactorId))
    return;
  assertWriteEnabled(true, false);
  m_pImpl->rareMade().persistent.append(reactorId);
}

void OdDbObject::removePersistentReactor(const OdDbObjectId& reactorId)
{
  if (!hasPersistentReactor(reactorId))
    return;
  assertWriteEnabled(true, false);
  m_pImpl->rareMade().persistent.remove(reactorId);
}

bool OdDbObject::hasPersistentReactor(const OdDbObjectId& reactorId) const
{
  return m_pImpl->persistent().contains(reactorId);
}

OdDbObjectIdArray OdDbObject::getPersistentReactors() const { return m_pImpl->persistent(); }

void OdDbObject::copied(const OdDbObject*, const OdDbObject*) {}
void OdDbObject::erased(const OdDbObject*, bool) {}
void OdDbObject::goodbye(const OdDbObject*) {}
void OdDbObject::openedForModify(const OdDbObject*) {}
void OdDbObject::modified(const OdDbObject*) {}
void OdDbObject::modifyUndone(const OdDbObject*) {}
void OdDbObject::modifiedXData(const OdDbObject*) {}

OdRxObjectPtr OdDbObject::clone() const
{
  OdRxObjectPtr copy = isA()->create();
  OdDbObjectPtr obj = OdDbObject::cast(copy);
  if (!obj)
    return OdRxObjectPtr();
  OdDbDwgFilerPtr filer = OdDbMemoryFiler::createNew(OdDbFiler::kCopyFiler, database());
  dwgOut(filer);
  filer->seek(0, OdDb::kSeekFromStart);
  obj->dwgIn(filer);
  OdDbObjectImpl::of(obj)->m_ownerId = OdDbObjectId::kNull;
  OdDbObjectImpl::of(obj)->setExtDict(OdDbObjectId::kNull);
  return copy;
}

void OdDbObject::copyFrom(const OdRxObject* pSource)
{
  const OdDbObject* source = dynamic_cast<const OdDbObject*>(pSource);
  if (!source || !source->isA()->isDerivedFrom(isA()))
    throw OdError(eNotThatKindOfClass);
  assertWriteEnabled();
  const OdDbObjectId owner = m_pImpl->m_ownerId;
  const OdDbObjectId extDict = m_pImpl->extDict();
  OdDbDwgFilerPtr filer = OdDbMemoryFiler::createNew(OdDbFiler::kCopyFiler, database());
  source->dwgOutFields(filer);
  filer->seek(0, OdDb::kSeekFromStart);
  dwgInFields(filer);
  m_pImpl->m_ownerId = owner;
  m_pImpl->setExtDict(extDict);
}
