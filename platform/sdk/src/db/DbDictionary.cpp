/*
 * Keeps a list of named object ids in an array that is searched by name without regard to case and
 * scanned in full by id. An entry whose object is erased stays in the array; the readers by name,
 * the count and the iterator pass over it, so it can come back when the object does. Changes to
 * entries first write a record of the opposite act to the database's undo filer. applyPartialUndo
 * reads such a record and goes through the same insert and remove steps, so a replay leaves
 * records of its own.
 */
#include "DbDictionary.h"

#include <algorithm>

#include "DbDatabase.h"
#include "DbFiler.h"
#include "DbImpl.h"
#include "DbSymbolTable.h"
#include "RxInit.h"

ODRX_CONS_DEFINE_MEMBERS(OdDbDictionary, OdDbObject, NEWOBJ_CONSTR)
ODRX_NO_CONS_DEFINE_MEMBERS(OdDbDictionaryIterator, OdRxIterator)
ODRX_REGISTER_BUILTIN_CLASS(OdDbDictionary, 2);
ODRX_REGISTER_BUILTIN_CLASS(OdDbDictionaryIterator, 2);

// Iterates over a copy of the entries, so that the dictionary may change meanwhile; erased
// entries are skipped.
class OdDbDictionaryIteratorImpl : public OdDbDictionaryIterator
{
public:
  static OdDbDictionaryIteratorPtr create(const OdArray<OdDbDictionary::Entry>& entries)
  {
    OdSmartPtr<OdRxObjectImpl<OdDbDictionaryIteratorImpl>> it =
      OdRxObjectImpl<OdDbDictionaryIteratorImpl>::createObject();
    it->m_entries = entries;
    // The first live entry must be found here, since done() and name() may be called before
    // next(). With no live entry the iterator starts out done.
    it->skipErased();
    return OdDbDictionaryIteratorPtr(it.get());
  }

  bool done() const override { return m_index >= m_entries.size(); }
  bool next() override
  {
    if (done())
      return false;
    ++m_index;
    skipErased();
    return !done();
  }
  OdRxObjectPtr object() const override
  {
    // getObject is not const, though it changes nothing in the iterator, hence the cast. Past the
    // end this throws eIteratorDone by way of objectId().
    return OdRxObjectPtr(const_cast<OdDbDictionaryIteratorImpl*>(this)->getObject(OdDb::kForRead).get());
  }
  OdString name() const override
  {
    if (done())
      throw OdError(OdString(L"Iterator done"), eIteratorDone);
    return m_entries[m_index].name;
  }
  OdDbObjectId objectId() const override
  {
    if (done())
      throw OdError(OdString(L"Iterator done"), eIteratorDone);
    return m_entries[m_index].id;
  }
  OdDbObjectPtr getObject(OdDb::OpenMode mode) override { return objectId().openObject(mode); }

private:
  // The test is made as the index moves: an entry erased while the iterator stands on it is still
  // given by name() and objectId().
  void skipErased()
  {
    while (!done() && m_entries[m_index].id.isErased())
      ++m_index;
  }
  OdArray<OdDbDictionary::Entry> m_entries;
  unsigned int m_index = 0;
};

OdDbDictionary::OdDbDictionary() = default;

// Gives the index, or -1 when the name is not there. Entries of erased objects are found too, and
// callers that must not see them test for that themselves. The bounds are signed so that an empty
// array starts with hi at -1 and skips the loop.
int OdDbDictionary::findName(const OdString& name) const
{
  // Sorted without case: binary search.
  int lo = 0, hi = static_cast<int>(m_entries.size()) - 1;
  while (lo <= hi) {
    const int mid = (lo + hi) / 2;
    const int cmp = m_entries[mid].name.iCompare(name);
    if (cmp == 0)
      return mid;
    if (cmp < 0)
      lo = mid + 1;
    else
      hi = mid - 1;
  }
  return -1;
}

// The array is ordered by name, so an id takes a full scan. An id listed under two names gives the
// first of them.
int OdDbDictionary::findId(const OdDbObjectId& id) const
{
  for (unsigned int i = 0; i < m_entries.size(); ++i) {
    if (m_entries[i].id == id)
      return static_cast<int>(i);
  }
  return -1;
}

OdDbObjectId OdDbDictionary::getAt(const OdString& name) const
{
  assertReadEnabled();
  const int i = findName(name);
  if (i < 0 || m_entries[i].id.isErased())
    return OdDbObjectId::kNull;
  return m_entries[i].id;
}

OdDbObjectPtr OdDbDictionary::getAt(const OdString& name, OdDb::OpenMode mode) const
{
  return getAt(name).openObject(mode);
}

OdString OdDbDictionary::nameAt(const OdDbObjectId& objectId) const
{
  assertReadEnabled();
  const int i = findId(objectId);
  // The name is given even when the object is erased, unlike getAt and has, which treat such an
  // entry as absent.
  return i < 0 ? OdString() : m_entries[i].name;
}

bool OdDbDictionary::has(const OdString& name) const { return !getAt(name).isNull(); }

bool OdDbDictionary::has(const OdDbObjectId& objectId) const
{
  assertReadEnabled();
  const int i = findId(objectId);
  return i >= 0 && !objectId.isErased();
}

OdUInt32 OdDbDictionary::numEntries() const
{
  assertReadEnabled();
  OdUInt32 count = 0;
  for (const Entry& e : m_entries) {
    if (!e.id.isErased())
      ++count;
  }
  return count;
}

// The kind names what a replay is to do, not what is being done now: an insertion is recorded as
// kEntryUndoRemove. The order of kind, name and id must match the reads in applyPartialUndo. With
// no database or no undo filer nothing is recorded.
void OdDbDictionary::recordEntry(OdInt16 kind, const Entry& entry)
{
  // Replays write their mirrors without announcing a modification; the replay tells the reactors.
  assertWriteEnabled(false, !isUndoing());
  if (OdDbDatabase* db = database()) {
    if (OdDbDwgFiler* filer = db->undoFiler()) {
      filer->wrClassTag(OdDbDictionary::desc());
      filer->wrInt16(kind);
      filer->wrString(entry.name);
      filer->wrSoftPointerId(entry.id);
    }
  }
}

void OdDbDictionary::insertEntry(const Entry& entry)
{
  recordEntry(kEntryUndoRemove, entry);
  unsigned int pos = 0;
  // Stops at the first name that is not less, which keeps the array fit for the binary search in
  // findName.
  while (pos < m_entries.size() && m_entries[pos].name.iCompare(entry.name) < 0)
    ++pos;
  m_entries.insertAt(pos, entry);
}

void OdDbDictionary::removeEntry(unsigned int index)
{
  // The record has to be written first, while the index still leads to the entry that goes.
  recordEntry(kEntryUndoInsert, m_entries[index]);
  m_entries.removeAt(index);
}

void OdDbDictionary::applyPartialUndo(OdDbDwgFiler* pFiler, OdRxClass* pClass)
{
  if (pClass != OdDbDictionary::desc()) {
    OdDbObject::applyPartialUndo(pFiler, pClass);
    return;
  }
  const OdInt16 kind = pFiler->rdInt16();
  Entry entry;
  entry.name = pFiler->rdString();
  entry.id = pFiler->rdSoftPointerId();
  // The key comes back to what it held before the change, whatever took its place since (a
  // replayed change may have set it anew).
  const int at = findName(entry.name);
  switch (kind) {
  case kEntryUndoRemove:
    // Nothing holds the name, so nothing changes and the early return also skips the notice to the
    // reactors.
    if (at < 0)
      return;
    removeEntry(static_cast<unsigned int>(at));
    break;
  case kEntryUndoInsert:
    if (entry.name.isEmpty() || (at >= 0 && m_entries[at].id == entry.id))
      return;
    // The present holder of the name goes first, so that the name is not listed twice. Both steps
    // write their own records.
    if (at >= 0)
      removeEntry(static_cast<unsigned int>(at));
    insertEntry(entry);
    break;
  default:
    throw OdError(eNotApplicable);
  }
  if (OdDbDatabase* db = database())
    OdDbDatabaseImpl::of(db)->notifyUndone(this);
}

// Puts the object under the name and returns its id. An object without an id is added to the
// database with this dictionary as owner; one that has an id just changes owner. Another object
// that held the name is erased.
OdDbObjectId OdDbDictionary::setAt(const OdString& name, OdDbObject* pObject)
{
  if (name.isEmpty() || !pObject)
    throw OdError(eInvalidInput);
  OdDbDatabase* db = database();
  if (!isDBRO() || !db)
    throw OdError(eNoDatabase);
  if (!isWriteEnabled())
    throw OdError(eNotOpenForWrite);
  const int existing = findName(name);
  const OdDbObjectId old = existing >= 0 ? m_entries[existing].id : OdDbObjectId();
  // The entry's records come before the new object's append record, so that undo takes the
  // object out while the dictionary still holds it.
  auto recordChange = [&](const OdDbObjectId& id) {
    // Replayed last first, these two undo a replacement: when A goes from id 1 to id 2, the replay
    // takes A out and then puts A with id 1 back.
    if (existing >= 0)
      recordEntry(kEntryUndoInsert, m_entries[existing]);
    recordEntry(kEntryUndoRemove, Entry{name, id});
  };
  OdDbObjectId id = pObject->objectId();
  if (id.isNull()) {
    id = OdDbDatabaseImpl::of(db)->addObject(pObject, objectId(), OdDbHandle(), recordChange);
  } else {
    pObject->setOwnerId(objectId());
    recordChange(id);
  }
  // Setting the same object again under its name must not erase it.
  if (!old.isNull() && old != id) {
    if (OdDbObjectPtr oldObj = old.openObject(OdDb::kForWrite))
      oldObj->erase();
  }
  if (existing >= 0) {
    // The names are equal but for case, so the slot keeps its place in the order. The name is
    // stored again because its case may differ.
    m_entries[existing].id = id;
    m_entries[existing].name = name;
  } else {
    // The position is found here and not through insertEntry, which would write a second record
    // for the same change.
    unsigned int pos = 0;
    while (pos < m_entries.size() && m_entries[pos].name.iCompare(name) < 0)
      ++pos;
    m_entries.insertAt(pos, Entry{name, id});
  }
  return id;
}

OdResult OdDbDictionary::remove(const OdString& name)
{
  const int i = findName(name);
  if (i < 0)
    return eKeyNotFound;
  if (!isWriteEnabled())
    throw OdError(eNotOpenForWrite);
  // The id is copied before the entry goes. The object itself is not erased here, it just loses
  // its owner.
  const OdDbObjectId id = m_entries[i].id;
  removeEntry(static_cast<unsigned int>(i));
  // The object is let go only by its owner: an entry that names an object of another owner (a
  // damaged file's) goes alone.
  if (OdDbObjectPtr obj = id.openObject(OdDb::kForWrite))
    if (obj->ownerId() == objectId())
      obj->setOwnerId(OdDbObjectId::kNull);
  return eOk;
}

OdResult OdDbDictionary::remove(const OdDbObjectId& objectId)
{
  const int i = findId(objectId);
  if (i < 0)
    return eKeyNotFound;
  // The name passed on lives in the entry about to go; the other overload reads it for the lookup
  // alone, before the removal.
  return remove(m_entries[i].name);
}

bool OdDbDictionary::setName(const OdString& oldName, const OdString& newName)
{
  const int i = findName(oldName);
  if (i < 0 || newName.isEmpty())
    return false;
  const int other = findName(newName);
  // A live object keeps its name, while an erased one gives way. When other equals i the names
  // differ in case at most, and the change is allowed.
  if (other >= 0 && other != i && !m_entries[other].id.isErased())
    return false;
  if (!isWriteEnabled())
    throw OdError(eNotOpenForWrite);
  Entry entry = m_entries[i];
  removeEntry(static_cast<unsigned int>(i));
  // Looked up again because the first removal may have shifted it: with i at 1 and other at 3, it
  // now stands at 2.
  if (other >= 0 && other != i)
    removeEntry(static_cast<unsigned int>(findName(newName)));
  entry.name = newName;
  insertEntry(entry);
  return true;
}

OdDbDictionaryIteratorPtr OdDbDictionary::newIterator() const
{
  assertReadEnabled();
  return OdDbDictionaryIteratorImpl::create(m_entries);
}

bool OdDbDictionary::isTreatElementsAsHard() const { return m_hard; }
void OdDbDictionary::setTreatElementsAsHard(bool hard)
{
  assertWriteEnabled();
  m_hard = hard;
}
OdDb::DuplicateRecordCloning OdDbDictionary::mergeStyle() const { return m_mergeStyle; }
void OdDbDictionary::setMergeStyle(OdDb::DuplicateRecordCloning style)
{
  assertWriteEnabled();
  m_mergeStyle = style;
}

OdResult OdDbDictionary::subErase(bool erasing)
{
  // The entries go with their dictionary (and come back with it). A ring of dictionaries that
  // list each other (a damaged file holds such) is gone round once.
  static thread_local std::vector<const OdDbDictionary*> going;
  if (std::find(going.begin(), going.end(), this) != going.end())
    return eOk;
  going.push_back(this);
  // Takes the dictionary off the list on the way out, also when an entry's erase throws; left
  // there, it would make later calls on this thread return at once.
  struct Leave
  {
    ~Leave() { going.pop_back(); }
  } leave;
  for (const Entry& e : m_entries) {
    // Erased objects are opened as well, or bringing the dictionary back would not reach its
    // entries.
    if (OdDbObjectPtr obj = e.id.openObject(OdDb::kForWrite, true))
      obj->erase(erasing);
  }
  return eOk;
}

OdResult OdDbDictionary::dwgInFields(OdDbDwgFiler* pFiler)
{
  OdDbObject::dwgInFields(pFiler);
  m_hard = pFiler->rdBool();
  {
    const OdInt16 style = pFiler->rdInt16();
    // A number outside the enumeration is replaced before the cast.
    m_mergeStyle = style >= OdDb::kDrcNotApplicable && style <= OdDb::kDrcUnmangleName
                     ? static_cast<OdDb::DuplicateRecordCloning>(style)
                     : OdDb::kDrcIgnore;
  }
  const OdInt32 count = pFiler->rdInt32();
  m_entries.clear();
  for (OdInt32 i = 0; i < count; ++i) {
    Entry e;
    e.name = pFiler->rdString();
    e.id = pFiler->rdSoftOwnershipId();
    m_entries.append(e);
  }
  return eOk;
}

void OdDbDictionary::dwgOutFields(OdDbDwgFiler* pFiler) const
{
  OdDbObject::dwgOutFields(pFiler);
  pFiler->wrBool(m_hard);
  pFiler->wrInt16(static_cast<OdInt16>(m_mergeStyle));
  // The count takes in the entries of erased objects, as the loop below writes them too.
  // numEntries() would leave them out and the reader would stop short.
  pFiler->wrInt32(static_cast<OdInt32>(m_entries.size()));
  for (const Entry& e : m_entries) {
    pFiler->wrString(e.name);
    pFiler->wrSoftOwnershipId(e.id);
  }
}

// A symbol table record carries its own name; another object is looked up in the dictionary that
// owns it. When neither applies the name is empty.
OdString oddbEntryName(const OdDbObjectId& id)
{
  if (id.isNull())
    return OdString();
  try {
    OdDbObjectPtr object = id.openObject();
    if (OdDbSymbolTableRecordPtr record = OdDbSymbolTableRecord::cast(object))
      return record->getName();
    if (!object.isNull())
      if (OdDbDictionaryPtr owner = OdDbDictionary::cast(object->ownerId().openObject()))
        return owner->nameAt(id);
  } catch (const OdError&) {
    // an entry that does not open has no name
  }
  return OdString();
}
