/*
 * Implements the drawing's symbol tables and their records: name rules, look-up, adding, walking,
 * undo and binary filing. A table keeps a list of record ids and a block record a list of entity
 * ids; both grow through shared owned-object helpers, replay undo entries on the list and give
 * iterators a copy of it. Name look-up goes through hints kept by the database, which are checked
 * against the record before use. For each record kind dwgInFields must read what dwgOutFields
 * writes, in the same order, beginning with the base class's part.
 */
#include <cwctype>
#include <algorithm>
#include <cwctype>

#include "DbAbstractViewTableRecord.h"
#include "DbAttributeDefinition.h"
#include "DbBlockNames.h"
#include "DbBlockReference.h"
#include "DbBlockTable.h"
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbDimStyleTable.h"
#include "DbDimStyleTableRecord.h"
#include "DbExtension.h"
#include "DbFiler.h"
#include "DbImpl.h"
#include "DbLayerTable.h"
#include "DbLayerTableRecord.h"
#include "DbLinetypeTable.h"
#include "DbLinetypeTableRecord.h"
#include "DbRegAppTable.h"
#include "DbRegAppTableRecord.h"
#include "DbSortentsTable.h"
#include "DbTextStyleTable.h"
#include "DbTextStyleTableRecord.h"
#include "DbUCSTable.h"
#include "DbUCSTableRecord.h"
#include "DbViewTable.h"
#include "DbViewTableRecord.h"
#include "DbViewportTable.h"
#include "DbViewportTableRecord.h"
#include "Gi/GiWorldDraw.h"
#include "RxInit.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdDbSymbolTableRecord, OdDbObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdDbSymbolTableIterator, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdDbSymbolTable, OdDbObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdDbObjectIterator, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdDbAbstractViewTableRecord, OdDbSymbolTableRecord)
ODRX_REGISTER_BUILTIN_CLASS(OdDbSymbolTableRecord, 2);
ODRX_REGISTER_BUILTIN_CLASS(OdDbSymbolTableIterator, 1);
ODRX_REGISTER_BUILTIN_CLASS(OdDbSymbolTable, 2);
ODRX_REGISTER_BUILTIN_CLASS(OdDbObjectIterator, 1);
// The numbers grow with the depth of derivation: the symbol table record has 2, this class derived
// from it has 3, and the view and viewport records derived from this one get 4 below.
ODRX_REGISTER_BUILTIN_CLASS(OdDbAbstractViewTableRecord, 3);

// Defines a table class together with its record class. The generated recordClass() is what add()
// uses to refuse a record of another kind. Record##Parent_ pastes to a name such as
// OdDbLayerTableRecordParent_, so each record class needs its define below before the macro is
// used.
#define ODDB_DEFINE_TABLE_(Table, Record, RecordRank)              \
  ODRX_CONS_DEFINE_MEMBERS(Table, OdDbSymbolTable, NEWOBJ_CONSTR)  \
  ODRX_REGISTER_BUILTIN_CLASS(Table, 3);                           \
  OdRxClass* Table::recordClass() const { return Record::desc(); } \
  ODRX_CONS_DEFINE_MEMBERS(Record, Record##Parent_, NEWOBJ_CONSTR) \
  ODRX_REGISTER_BUILTIN_CLASS(Record, RecordRank);

#define OdDbBlockTableRecordParent_ OdDbSymbolTableRecord
#define OdDbLayerTableRecordParent_ OdDbSymbolTableRecord
#define OdDbLinetypeTableRecordParent_ OdDbSymbolTableRecord
#define OdDbTextStyleTableRecordParent_ OdDbSymbolTableRecord
#define OdDbDimStyleTableRecordParent_ OdDbSymbolTableRecord
// Views and viewports take their camera and UCS fields from the abstract record, so they alone
// have a parent other than the plain table record.
#define OdDbViewTableRecordParent_ OdDbAbstractViewTableRecord
#define OdDbViewportTableRecordParent_ OdDbAbstractViewTableRecord
#define OdDbUCSTableRecordParent_ OdDbSymbolTableRecord
#define OdDbRegAppTableRecordParent_ OdDbSymbolTableRecord

ODDB_DEFINE_TABLE_(OdDbBlockTable, OdDbBlockTableRecord, 3)
ODDB_DEFINE_TABLE_(OdDbLayerTable, OdDbLayerTableRecord, 3)
ODDB_DEFINE_TABLE_(OdDbLinetypeTable, OdDbLinetypeTableRecord, 3)
ODDB_DEFINE_TABLE_(OdDbTextStyleTable, OdDbTextStyleTableRecord, 3)
ODDB_DEFINE_TABLE_(OdDbDimStyleTable, OdDbDimStyleTableRecord, 3)
ODDB_DEFINE_TABLE_(OdDbViewTable, OdDbViewTableRecord, 4)
ODDB_DEFINE_TABLE_(OdDbViewportTable, OdDbViewportTableRecord, 4)
ODDB_DEFINE_TABLE_(OdDbUCSTable, OdDbUCSTableRecord, 3)
ODDB_DEFINE_TABLE_(OdDbRegAppTable, OdDbRegAppTableRecord, 3)

// ---------------------------------------------------------------------------------------------
namespace
{
// Characters a symbol name cannot hold.
const OdChar kBadNameCharacters[] = L"<>/\\\":;?,=`";
// wcschr would also match the terminating zero, but the range test has caught 0 by then. The
// vertical bar is not in the list, so the names isDependent() recognises stay valid.
bool badNameCharacter(OdChar c) { return c < 32 || wcschr(kBadNameCharacters, c); }
} // namespace

namespace
{
// The length of the \U+XXXX escape at i (7), or 0. Other writers name a character so where the
// file's text could not hold it; the backslash there is no character of the name.
int escapeAt(const OdString& name, int i)
{
  // The length test stands first so that the indexes after it, up to i + 6, lie within the name. A
  // full escape such as \U+00E9 is seven characters: backslash, U, plus and four hex digits.
  if (i + 7 > name.getLength() || name[i] != L'\\' || (name[i + 1] != L'U' && name[i + 1] != L'u') ||
      name[i + 2] != L'+')
    return 0;
  for (int k = i + 3; k < i + 7; ++k)
    if (!std::iswxdigit(static_cast<wint_t>(name[k])))
      return 0;
  return 7;
}
} // namespace

// Accepts 1 to 255 characters with none from the forbidden set, except the backslash that opens a
// complete escape. The length counts an escape as its seven characters.
bool oddbIsValidRecordName(const OdString& name)
{
  if (name.isEmpty() || name.getLength() > 255)
    return false;
  for (int i = 0; i < name.getLength(); ++i) {
    if (const int escape = escapeAt(name, i)) {
      // One less than the escape's length, as the loop adds the last step: an escape at 0 sets i
      // to 6 and the next character looked at is 7.
      i += escape - 1;
      continue;
    }
    if (badNameCharacter(name[i]))
      return false;
  }
  return true;
}

// Makes a name acceptable by putting an underscore for each forbidden character and cutting at
// 255. Different names can end up equal, as a/b and a:b both give a_b, so the caller still has to
// check for duplicates. An empty name stays empty, which oddbIsValidRecordName() refuses.
OdString oddbAllowedRecordName(const OdString& name)
{
  OdString allowed;
  for (int i = 0; i < name.getLength() && i < 255; ++i) {
    // An escape that would cross the limit is not copied whole. One at 250 would end at 257, so it
    // is taken character by character: the backslash becomes an underscore and the copy stops
    // after 255.
    if (const int escape = escapeAt(name, i); escape && i + escape <= 255) {
      allowed += name.mid(i, escape);
      i += escape - 1;
      continue;
    }
    allowed += badNameCharacter(name[i]) ? OdChar(L'_') : name[i];
  }
  return allowed;
}

namespace
{
// An id walk over a snapshot of a list, skipping erased entries when asked.
struct IdWalk
{
  // Shares the list's buffer: read only through list(), as a write would copy it.
  OdDbObjectIdArray ids;
  // A finished walk leaves this at -1 going backwards or at the list's size going forwards; done()
  // treats both as the end.
  int index = 0;
  bool skip = true;

  const OdDbObjectIdArray& list() const { return ids; }
  bool done() const { return index < 0 || index >= static_cast<int>(ids.size()); }
  // Moves on in the walking direction until the entry is not erased or the list ends. Both start()
  // and step() finish with it, so a walk that skips comes to rest on a live entry or is done.
  void settle(bool forward)
  {
    while (!done() && skip && list()[index].isErased())
      index += forward ? 1 : -1;
  }
  void start(bool atBeginning, bool skipErased)
  {
    skip = skipErased;
    // An empty list gives -1 backwards and 0 forwards, and both count as done at once.
    index = atBeginning ? 0 : static_cast<int>(ids.size()) - 1;
    settle(atBeginning);
  }
  void step(bool forward, bool skipErased)
  {
    skip = skipErased;
    // A finished walk stays finished: without this test, a step in the other direction would bring
    // the index back into the list.
    if (done())
      return;
    index += forward ? 1 : -1;
    settle(forward);
  }
  OdDbObjectId current() const
  {
    if (done())
      throw OdError(OdString(L"Iterator done"), eIteratorDone);
    return ids[index];
  }
  // Finds the entry by a linear search and stands on it even if it is erased, since no settle()
  // follows. An id that is not in the list throws and leaves the position as it was.
  void seek(const OdDbObjectId& id)
  {
    for (int i = 0; i < static_cast<int>(ids.size()); ++i) {
      if (list()[i] == id) {
        index = i;
        return;
      }
    }
    throw OdError(eInvalidInput);
  }
};
} // namespace

class OdDbSymbolTableIteratorImpl : public OdDbSymbolTableIterator
{
public:
  // newIterator() fills the ids before it calls start(), which already needs them to find the last
  // index and to skip erased records.
  IdWalk m_walk;
  void start(bool atBeginning, bool skipErased) override { m_walk.start(atBeginning, skipErased); }
  bool done() const override { return m_walk.done(); }
  void step(bool forward, bool skipErased) override { m_walk.step(forward, skipErased); }
  OdDbObjectId getRecordId() const override { return m_walk.current(); }
  OdDbSymbolTableRecordPtr getRecord(OdDb::OpenMode mode, bool openErased) const override
  {
    return OdDbSymbolTableRecord::cast(m_walk.current().openObject(mode, openErased));
  }
  void seek(OdDbObjectId recordId) override { m_walk.seek(recordId); }
};

// A block's walk looks its entities up a batch at a time, under one lock of the database's
// table: a large block's entities are many. An object found there stays there (holding a
// reference) until the table is emptied, which the database counts; an id the batch did not
// find takes its own look-up.
class OdDbBlockIteratorImpl : public OdDbObjectIterator
{
public:
  IdWalk m_walk;
  void start(bool atBeginning, bool skipErased) override
  {
    // Does the work of IdWalk::start() with this class's own settle(), which tests for erased
    // entities through the batch instead of opening a look-up for each id.
    m_walk.skip = skipErased;
    m_walk.index = atBeginning ? 0 : static_cast<int>(m_walk.ids.size()) - 1;
    settle(atBeginning);
  }
  bool done() const override { return m_walk.done(); }
  void step(bool forward, bool skipErased) override
  {
    m_walk.skip = skipErased;
    if (m_walk.done())
      return;
    m_walk.index += forward ? 1 : -1;
    settle(forward);
  }
  OdDbObjectId objectId() const override { return m_walk.current(); }
  OdDbEntityPtr entity(OdDb::OpenMode mode, bool openErased) override
  {
    // Taken first because current() throws on a finished walk; found() would index the list with a
    // position outside it.
    const OdDbObjectId id = m_walk.current();
    // The object from the batch is opened directly, which saves the look-up by id. When the batch
    // has no object for the id, the line below takes the ordinary way.
    if (OdDbObject* obj = found(m_walk.index, true))
      return OdDbEntity::cast(oddbOpenFound(obj, mode, openErased));
    return OdDbEntity::cast(id.openObject(mode, openErased));
  }
  void seek(OdDbObjectId objectId) override { m_walk.seek(objectId); }

private:
  static constexpr int kBatch = 512;

  void settle(bool forward)
  {
    while (!m_walk.done() && m_walk.skip && erased(m_walk.index, forward))
      m_walk.index += forward ? 1 : -1;
  }
  bool erased(int i, bool forward)
  {
    // An object in hand answers from its own state; otherwise the id is asked. Either way the
    // caller learns whether to pass over the entry.
    if (const OdDbObject* obj = found(i, forward))
      return OdDbObjectImpl::of(obj)->hidden();
    return m_walk.list()[i].isErased();
  }
  // The object of the i-th id as the batch found it, or null.
  OdDbObject* found(int i, bool forward)
  {
    // An id that is null, or whose database is absent or no longer live, is left to the caller's
    // own look-up, and the batch stays untouched.
    const OdDbObjectId& id = m_walk.list()[i];
    OdDbDatabase* db = id.database();
    if (id.isNull() || !db || !oddbIsLiveDatabase(db))
      return nullptr;
    const OdDbDatabaseImpl* d = OdDbDatabaseImpl::of(db);
    // Read before the batch is fetched, and this earlier count is the one kept. If the table is
    // emptied during the fetch, the counts differ at the next call and the batch is fetched again.
    const OdUInt64 drops = d->m_drops.load();
    // The stored pointers are usable only while the database, its serial and its drop count are
    // unchanged and the index lies in the fetched range. An equal database address alone would not
    // do.
    if (db != m_db || d->m_serial != m_serial || drops != m_drops || i < m_from ||
        i >= m_from + static_cast<int>(m_objects.size())) {
      const int size = static_cast<int>(m_walk.ids.size());
      // The window extends in the walking direction. Of 1000 ids at index 600, a forward walk
      // fetches 600 to 999, while a backward walk starts at 600 - 512 + 1 = 89 and fetches 89 to
      // 600.
      const int from = forward ? i : std::max(0, i - kBatch + 1);
      const int count = std::min(kBatch, size - from);
      m_objects.resize(static_cast<std::size_t>(count));
      // Fills one slot per id, so slot i - m_from belongs to id i; a null slot makes the caller
      // look that id up itself.
      d->objectsAt(m_walk.list().asArrayPtr() + from, m_objects.size(), m_objects.data());
      m_db = db;
      m_serial = d->m_serial;
      m_drops = drops;
      m_from = from;
    }
    return const_cast<OdDbObject*>(m_objects[static_cast<std::size_t>(i - m_from)]);
  }

  // Plain pointers without references of their own, valid only under the conditions found() tests
  // before it uses them.
  std::vector<const OdDbObject*> m_objects;
  int m_from = 0;
  const OdDbDatabase* m_db = nullptr;
  OdUInt64 m_serial = 0;
  OdUInt64 m_drops = 0;
};

// ---------------------------------------------------------------------------------------------
OdDbSymbolTableRecord::OdDbSymbolTableRecord() = default;

OdString OdDbSymbolTableRecord::getName() const
{
  assertReadEnabled();
  return m_name;
}

// Refuses a bad name, then a name taken by another record of the owning table, and only then asks
// for write access. A refused call therefore leaves the record as it was.
void OdDbSymbolTableRecord::setName(const OdString& name)
{
  // The second test admits a name of two or more characters beginning with a star, whatever
  // follows the star.
  if (!oddbIsValidRecordName(name) && !(name.getLength() > 1 && name[0] == L'*'))
    throw OdError(eInvalidInput);
  // Setting the same name again is no change and needs no write access.
  if (name == m_name)
    return;
  if (OdDbSymbolTablePtr table = OdDbSymbolTable::cast(ownerId().openObject())) {
    // Look-up ignores case, so changing Wall to WALL finds this very record, which is no conflict.
    const OdDbObjectId other = table->getAt(name);
    if (!other.isNull() && other != objectId())
      throw OdError(eDuplicateRecordName);
  }
  assertWriteEnabled();
  m_name = name;
}

OdResult OdDbSymbolTableRecord::subErase(bool erasing)
{
  OdDbDatabase* db = database();
  // Un-erasing is not restricted, and neither is a record that is not resident in a database.
  if (!erasing || !db || !isDBRO())
    return eOk;
  // The ids are asked for at each call because some of them move: once another layer becomes
  // current, the former one loses this protection, while layer zero keeps it.
  const OdDbObjectId id = objectId();
  for (const OdDbObjectId& kept :
       {db->getLayerZeroId(), db->getCLAYER(), db->getLinetypeByLayerId(), db->getLinetypeByBlockId(),
        db->getLinetypeContinuousId(), db->getModelSpaceId(), db->getTextStyleStandardId(),
        db->getDimStyleStandardId(), db->getRegAppAcadId(), db->activeViewportId()}) {
    if (id == kept)
      return eCannotBeErased;
  }
  return eOk;
}

// The bar must have something before it: xref|WALL has it at 4 and counts, a name that begins with
// the bar has it at 0 and does not, and neither does a name without one.
bool OdDbSymbolTableRecord::isDependent() const { return m_name.find(L'|') > 0; }

OdResult OdDbSymbolTableRecord::dwgInFields(OdDbDwgFiler* pFiler)
{
  OdDbObject::dwgInFields(pFiler);
  // Stored as filed, past the checks of setName(), which would look into a table that may be only
  // partly read.
  m_name = pFiler->rdString();
  return eOk;
}

void OdDbSymbolTableRecord::dwgOutFields(OdDbDwgFiler* pFiler) const
{
  OdDbObject::dwgOutFields(pFiler);
  pFiler->wrString(m_name);
}

OdDbSymbolTable::OdDbSymbolTable() = default;

OdRxClass* OdDbSymbolTable::recordClass() const { return OdDbSymbolTableRecord::desc(); }

namespace
{
// Makes the key for the name hints by lowering each character. It serves to find a candidate;
// getAt() still compares names with iCompare before it returns one.
std::wstring folded(const OdString& name)
{
  std::wstring key = name.str();
  for (wchar_t& c : key)
    c = static_cast<wchar_t>(std::towlower(c));
  return key;
}
} // namespace

// Looks the name up without regard to case, first through the hints and then, if the hint is
// absent or stale, by walking the records. A live record wins over erased ones, and an erased one
// is returned only when asked for. Without a database the answer is null.
OdDbObjectId OdDbSymbolTable::getAt(const OdString& name, bool getErasedRecord) const
{
  assertReadEnabled();
  const OdDbDatabaseImpl* db = database() ? OdDbDatabaseImpl::of(database()) : nullptr;
  if (!db)
    return OdDbObjectId::kNull;
  auto record = [&](const OdDbObjectId& id) {
    return static_cast<const OdDbSymbolTableRecord*>(db->objectOf(id));
  };
  auto live = [&](const OdDbObject* obj) {
    // A record whose adding was undone is as absent as an erased one for a look-up.
    return !OdDbObjectImpl::of(obj)->m_unappended && !OdDbObjectImpl::of(obj)->m_erased;
  };
  const std::wstring key = folded(name);
  return db->withRecordHints(objectId().getHandle().value(), [&](OdDbDatabaseImpl::RecordHints& hints) {
    // Records added since the names were taken (a table only grows at its end; one that shrank,
    // by undo, is taken again whole).
    if (hints.walked > m_records.size()) {
      // Both are reset together: walked says how many leading records have gone into byName, and
      // the loop below continues from there.
      hints.byName.clear();
      hints.walked = 0;
    }
    for (; hints.walked < m_records.size(); ++hints.walked) {
      const OdDbObjectId& id = m_records[static_cast<unsigned>(hints.walked)];
      // emplace keeps an entry already present, so of two records with the same folded name the
      // earlier one is hinted. A record whose object is not found gets no entry but still counts
      // as walked.
      if (const OdDbSymbolTableRecord* rec = record(id))
        hints.byName.emplace(folded(rec->m_name), id.getHandle().value());
    }
    // The hinted record while it is still this table's live record of the name; the name may
    // have moved to another record since, or the record to another name.
    const auto hint = hints.byName.find(key);
    if (hint != hints.byName.end()) {
      // The hints hold handles, so the id is made anew from this database. What it leads to is
      // then tested for owner, class, life and name, since any of these may have changed after the
      // hint was taken.
      const OdDbObjectId id(database(), OdDbHandle(hint->second));
      const OdDbObject* obj = db->objectOf(id);
      if (obj && obj->ownerId() == objectId() && obj->isKindOf(OdDbSymbolTableRecord::desc()) && live(obj) &&
          static_cast<const OdDbSymbolTableRecord*>(obj)->m_name.iCompare(name) == 0)
        return id;
    }
    // The slow way, reached when no hint holds. It goes by the records' present names and so also
    // finds one renamed since its hint was taken.
    OdDbObjectId erased;
    for (const OdDbObjectId& id : m_records) {
      const OdDbSymbolTableRecord* rec = record(id);
      if (!rec || rec->m_name.iCompare(name) != 0 || OdDbObjectImpl::of(rec)->m_unappended)
        continue;
      if (!OdDbObjectImpl::of(rec)->m_erased) {
        // Replaces the stale hint, so the next look-up of this name takes the short way.
        hints.byName[key] = id.getHandle().value();
        return id;
      }
      // Remembered without stopping, as a live record of the same name may follow. With several
      // erased ones, the last in the list is kept.
      erased = id;
    }
    return getErasedRecord ? erased : OdDbObjectId(OdDbObjectId::kNull);
  });
}

OdDbSymbolTableRecordPtr OdDbSymbolTable::getAt(const OdString& name, OdDb::OpenMode mode,
                                                bool getErasedRecord) const
{
  // The flag goes to both calls: the first may then find an erased record, and the second is
  // allowed to open it.
  return OdDbSymbolTableRecord::cast(getAt(name, getErasedRecord).openObject(mode, getErasedRecord));
}

// Erased records do not count, so the name of an erased record can be used again by add().
bool OdDbSymbolTable::has(const OdString& name) const { return !getAt(name).isNull(); }

bool OdDbSymbolTable::has(const OdDbObjectId& recordId) const
{
  assertReadEnabled();
  return m_records.contains(recordId) && !recordId.isErased();
}

// Takes a record of this table's class into the table and returns its id. The checks all come
// before the append, so a throw leaves the table's list as it was.
OdDbObjectId OdDbSymbolTable::add(OdDbSymbolTableRecord* pRecord)
{
  if (!pRecord)
    throw OdError(eNullObjectPointer);
  if (!pRecord->isKindOf(recordClass()))
    throw OdError(eWrongObjectType);
  OdDbDatabase* db = database();
  if (!db || !isDBRO())
    throw OdError(eNoDatabase);
  // A block named by an anonymous pattern ("*U") gets the table's next anonymous name.
  if (pRecord->isKindOf(OdDbBlockTableRecord::desc()) && oddbIsAnonymousPattern(pRecord->m_name))
    pRecord->m_name = oddbNextAnonymousName(this, pRecord->m_name);
  // Read after the anonymous pattern has been resolved, so the duplicate check sees the final name
  // and not *U, which many blocks may start from.
  const OdString name = pRecord->m_name;
  if (name.isEmpty())
    throw OdError(eInvalidInput);
  if (has(name))
    throw OdError(eDuplicateRecordName);
  return oddbAppendOwnedObject(this, OdDbSymbolTable::desc(), m_records, pRecord);
}

void OdDbSymbolTable::applyPartialUndo(OdDbDwgFiler* pFiler, OdRxClass* pClass)
{
  // The class tells whose undo entry this is. add() hands the same descriptor to the append
  // helper, so entries about m_records are handled here and the others go to the base class. The
  // two descriptors must stay equal.
  if (pClass != OdDbSymbolTable::desc()) {
    OdDbObject::applyPartialUndo(pFiler, pClass);
    return;
  }
  oddbApplyIdEntry(this, pClass, m_records, pFiler);
}

OdDbSymbolTableIteratorPtr OdDbSymbolTable::newIterator(bool atBeginning, bool skipErased) const
{
  assertReadEnabled();
  OdSmartPtr<OdRxObjectImpl<OdDbSymbolTableIteratorImpl>> it =
    OdRxObjectImpl<OdDbSymbolTableIteratorImpl>::createObject();
  // The walk has its own list: records added to the table during the walk do not turn up in it.
  it->m_walk.ids = m_records;
  it->start(atBeginning, skipErased);
  return OdDbSymbolTableIteratorPtr(it.get());
}

OdResult OdDbSymbolTable::dwgInFields(OdDbDwgFiler* pFiler)
{
  OdDbObject::dwgInFields(pFiler);
  // Cleared first, so that reading into a table already filled replaces its records instead of
  // adding to them. A count of zero or less leaves it empty.
  m_records.clear();
  const OdInt32 count = pFiler->rdInt32();
  for (OdInt32 i = 0; i < count; ++i)
    m_records.append(pFiler->rdSoftOwnershipId());
  return eOk;
}

void OdDbSymbolTable::dwgOutFields(OdDbDwgFiler* pFiler) const
{
  OdDbObject::dwgOutFields(pFiler);
  pFiler->wrInt32(static_cast<OdInt32>(m_records.size()));
  // The list goes out unfiltered, erased records included, so the count written before it agrees
  // with the ids that follow.
  for (const OdDbObjectId& id : m_records)
    pFiler->wrSoftOwnershipId(id);
}

// ---------------------------------------------------------------------------------------------
OdDbBlockTableRecord::OdDbBlockTableRecord() = default;

// The self-reference check runs when this block has an id and no layout. It throws before the
// entity is added, so neither the block nor the entity's ownership changes.
OdDbObjectId OdDbBlockTableRecord::appendOdDbEntity(OdDbEntity* pEntity)
{
  // A block may not hold a reference to itself, at any depth.
  if (OdDbBlockReference* ref = dynamic_cast<OdDbBlockReference*>(pEntity))
    if (!objectId().isNull() && getLayoutId().isNull() &&
        oddbBlockReaches(ref->blockTableRecord(), objectId()))
      throw OdError(eEntityReferencesItself);
  return oddbAppendOwnedObject(this, OdDbBlockTableRecord::desc(), m_entities, pEntity);
}

OdDbObjectId OdDbBlockTableRecord::insertOdDbEntity(OdDbEntity* pEntity, const OdDbObjectId& before)
{
  if (dynamic_cast<OdDbBlockReference*>(pEntity))
    return appendOdDbEntity(pEntity); // the reference check of a plain append
  // Starts at the end, so an id that is not in this block makes the insertion an append. With
  // entities A, B, C and before set to B, the index is 1 and the order becomes A, new, B, C.
  unsigned int index = static_cast<unsigned int>(m_entities.size());
  for (unsigned int i = 0; i < m_entities.size(); ++i)
    if (m_entities[i] == before) {
      index = i;
      break;
    }
  return oddbInsertOwnedObject(this, OdDbBlockTableRecord::desc(), m_entities, pEntity, index);
}

void OdDbBlockTableRecord::applyPartialUndo(OdDbDwgFiler* pFiler, OdRxClass* pClass)
{
  // Works like the table's version, but for m_entities: both ways of adding an entity pass this
  // class's descriptor.
  if (pClass != OdDbBlockTableRecord::desc()) {
    OdDbSymbolTableRecord::applyPartialUndo(pFiler, pClass);
    return;
  }
  oddbApplyIdEntry(this, pClass, m_entities, pFiler);
}

OdDbObjectIteratorPtr OdDbBlockTableRecord::newIterator(bool atBeginning, bool skipErased, bool sorted) const
{
  assertReadEnabled();
  OdSmartPtr<OdRxObjectImpl<OdDbBlockIteratorImpl>> it =
    OdRxObjectImpl<OdDbBlockIteratorImpl>::createObject();
  // The order is settled on the walk's own list before start(), so sorting leaves m_entities in
  // its stored order, and start() takes the first or last entry of the sorted one.
  it->m_walk.ids = m_entities;
  if (sorted) {
    // The cast is needed because getSortentsTable() is not const. With no such table the stored
    // order serves as the drawing order.
    if (OdDbSortentsTablePtr order = const_cast<OdDbBlockTableRecord*>(this)->getSortentsTable(false))
      order->getFullDrawOrder(it->m_walk.ids);
  }
  it->start(atBeginning, skipErased);
  return OdDbObjectIteratorPtr(it.get());
}

OdGePoint3d OdDbBlockTableRecord::origin() const { return m_origin; }
void OdDbBlockTableRecord::setOrigin(const OdGePoint3d& origin)
{
  assertWriteEnabled();
  m_origin = origin;
}
OdString OdDbBlockTableRecord::comments() const { return m_comments; }
void OdDbBlockTableRecord::setComments(const OdString& comments)
{
  assertWriteEnabled();
  m_comments = comments;
}
OdString OdDbBlockTableRecord::pathName() const { return m_path; }
void OdDbBlockTableRecord::setPathName(const OdString& path)
{
  assertWriteEnabled();
  m_path = path;
}
bool OdDbBlockTableRecord::isLayout() const
{
  const OdString name = getName();
  // Twelve is the length of *Paper_Space, so numbered ones such as *Paper_Space0 match too. The
  // model space name has to match whole.
  return name.iCompare(L"*Model_Space") == 0 || name.left(12).iCompare(L"*Paper_Space") == 0;
}
bool OdDbBlockTableRecord::isAnonymous() const
{
  const OdString name = getName();
  // A star alone is not enough: there must be a character after it, and the model and paper space
  // names, which also begin with one, are ruled out.
  return name.getLength() > 1 && name[0] == L'*' && !isLayout();
}
OdDbObjectId OdDbBlockTableRecord::getLayoutId() const { return m_layoutId; }
void OdDbBlockTableRecord::setLayoutId(OdDbObjectId layoutId)
{
  assertWriteEnabled();
  m_layoutId = layoutId;
}
// Judged by the path alone: setting or clearing the path name changes the answer.
bool OdDbBlockTableRecord::isFromExternalReference() const { return !m_path.isEmpty(); }

OdResult OdDbBlockTableRecord::getGeomExtents(OdGeExtents3d& extents) const
{
  assertReadEnabled();
  const CVyDbExtension* extension = GetVyDbExtension();
  // Attribute definitions count towards the extents only while the extension says they are drawn;
  // without an extension they are left out.
  const bool attDefs = extension && extension->IsDrawAttDefsEnabled();
  OdGeExtents3d all;
  for (OdDbObjectIteratorPtr it = newIterator(); !it->done(); it->step()) {
    OdDbEntityPtr entity = it->entity();
    OdGeExtents3d part;
    // Tested in this order so that a null entity is never asked anything. Entities without usable
    // extents are passed over and do not fail the whole block.
    if (entity.isNull() || (!attDefs && entity->isKindOf(OdDbAttributeDefinition::desc())) ||
        entity->getGeomExtents(part) != eOk || !part.isValidExtents())
      continue;
    all.addExt(part);
  }
  // Nothing contributed, as in an empty block: the caller's extents are left untouched.
  if (!all.isValidExtents())
    return eInvalidExtents;
  extents = all;
  return eOk;
}

bool OdDbBlockTableRecord::worldDraw(OdGiWorldDraw* draw) const
{
  assertReadEnabled();
  if (!draw)
    return false;
  OdGiGeometry& geometry = draw->geometry();
  // The third argument asks for the sorted walk, so entities that overlap are drawn in the block's
  // drawing order.
  for (OdDbObjectIteratorPtr it = newIterator(true, true, true); !it->done(); it->step()) {
    // Asked before each entity, so a long block can be broken off midway; the method still returns
    // true then.
    if (draw->regenAbort())
      break;
    OdDbEntityPtr entity = it->entity();
    if (!entity.isNull())
      geometry.draw(entity.get());
  }
  return true;
}

OdDb::UnitsValue OdDbBlockTableRecord::getBlockInsertUnits() const
{
  assertReadEnabled();
  return m_insertUnits;
}

void OdDbBlockTableRecord::setBlockInsertUnits(OdDb::UnitsValue units)
{
  assertWriteEnabled();
  m_insertUnits = units;
}

OdResult OdDbBlockTableRecord::dwgInFields(OdDbDwgFiler* pFiler)
{
  OdDbSymbolTableRecord::dwgInFields(pFiler);
  m_origin = pFiler->rdPoint3d();
  m_comments = pFiler->rdString();
  m_path = pFiler->rdString();
  m_layoutId = pFiler->rdSoftPointerId();
  // Checked before the cast: a number outside the known units becomes kUnitsUndefined, so
  // m_insertUnits holds a value within the enumeration's range after reading.
  const OdInt16 units = pFiler->rdInt16();
  m_insertUnits = units >= OdDb::kUnitsUndefined && units <= OdDb::kUnitsMax
                    ? static_cast<OdDb::UnitsValue>(units)
                    : OdDb::kUnitsUndefined;
  m_entities.clear();
  // Entities are read as hard-owned ids, where a table reads its records as soft-owned ones; the
  // kind must agree with the one written in dwgOutFields().
  const OdInt32 count = pFiler->rdInt32();
  for (OdInt32 i = 0; i < count; ++i)
    m_entities.append(pFiler->rdHardOwnershipId());
  return eOk;
}

void OdDbBlockTableRecord::dwgOutFields(OdDbDwgFiler* pFiler) const
{
  OdDbSymbolTableRecord::dwgOutFields(pFiler);
  pFiler->wrPoint3d(m_origin);
  pFiler->wrString(m_comments);
  pFiler->wrString(m_path);
  pFiler->wrSoftPointerId(m_layoutId);
  pFiler->wrInt16(static_cast<OdInt16>(m_insertUnits));
  pFiler->wrInt32(static_cast<OdInt32>(m_entities.size()));
  for (const OdDbObjectId& id : m_entities)
    pFiler->wrHardOwnershipId(id);
}

// ---------------------------------------------------------------------------------------------
// Plain fields of the other records: getter, setter with the write check, filing.
#define ODDB_FIELD_(Class, Type, getter, setter, member) \
  Type Class::getter() const                             \
  {                                                      \
    assertReadEnabled();                                 \
    return member;                                       \
  }                                                      \
  void Class::setter(Type value)                         \
  {                                                      \
    assertWriteEnabled();                                \
    member = value;                                      \
  }
// The same pair for class types such as strings and colours, whose setter takes a const reference
// instead of a copy. Both getters return by value, so a caller cannot change the field past the
// write check.
#define ODDB_CFIELD_(Class, Type, getter, setter, member) \
  Type Class::getter() const                              \
  {                                                       \
    assertReadEnabled();                                  \
    return member;                                        \
  }                                                       \
  void Class::setter(const Type& value)                   \
  {                                                       \
    assertWriteEnabled();                                 \
    member = value;                                       \
  }

OdDbLayerTableRecord::OdDbLayerTableRecord() { m_color.setColorIndex(7); }
ODDB_FIELD_(OdDbLayerTableRecord, bool, isFrozen, setIsFrozen, m_frozen)
ODDB_FIELD_(OdDbLayerTableRecord, bool, isOff, setIsOff, m_off)
ODDB_FIELD_(OdDbLayerTableRecord, bool, isLocked, setIsLocked, m_locked)
ODDB_FIELD_(OdDbLayerTableRecord, bool, isPlottable, setIsPlottable, m_plottable)
ODDB_FIELD_(OdDbLayerTableRecord, bool, isHidden, setIsHidden, m_hidden)
ODDB_CFIELD_(OdDbLayerTableRecord, OdCmColor, color, setColor, m_color)
ODDB_FIELD_(OdDbLayerTableRecord, OdDbObjectId, linetypeObjectId, setLinetypeObjectId, m_linetypeId)
ODDB_FIELD_(OdDbLayerTableRecord, OdDb::LineWeight, lineWeight, setLineWeight, m_lineWeight)
ODDB_CFIELD_(OdDbLayerTableRecord, OdString, description, setDescription, m_description)

OdResult OdDbLayerTableRecord::dwgInFields(OdDbDwgFiler* pFiler)
{
  OdDbSymbolTableRecord::dwgInFields(pFiler);
  m_frozen = pFiler->rdBool();
  m_off = pFiler->rdBool();
  m_locked = pFiler->rdBool();
  m_plottable = pFiler->rdBool();
  m_hidden = pFiler->rdBool();
  m_color.dwgIn(pFiler);
  m_linetypeId = pFiler->rdHardPointerId();
  // The weight travels as a 16-bit number, and the cast restores the enumeration without a range
  // test.
  m_lineWeight = static_cast<OdDb::LineWeight>(pFiler->rdInt16());
  m_description = pFiler->rdString();
  return eOk;
}

void OdDbLayerTableRecord::dwgOutFields(OdDbDwgFiler* pFiler) const
{
  OdDbSymbolTableRecord::dwgOutFields(pFiler);
  pFiler->wrBool(m_frozen);
  pFiler->wrBool(m_off);
  pFiler->wrBool(m_locked);
  pFiler->wrBool(m_plottable);
  pFiler->wrBool(m_hidden);
  m_color.dwgOut(pFiler);
  pFiler->wrHardPointerId(m_linetypeId);
  pFiler->wrInt16(static_cast<OdInt16>(m_lineWeight));
  pFiler->wrString(m_description);
}

OdDbLinetypeTableRecord::OdDbLinetypeTableRecord() = default;
ODDB_CFIELD_(OdDbLinetypeTableRecord, OdString, comments, setComments, m_comments)
ODDB_FIELD_(OdDbLinetypeTableRecord, double, patternLength, setPatternLength, m_patternLength)
ODDB_FIELD_(OdDbLinetypeTableRecord, bool, isScaledToFit, setIsScaledToFit, m_scaledToFit)
int OdDbLinetypeTableRecord::numDashes() const { return static_cast<int>(m_dashes.size()); }
void OdDbLinetypeTableRecord::setNumDashes(int count)
{
  // Tested before write access is asked for, so a refused count changes nothing.
  if (count < 0 || count > 12)
    throw OdError(eInvalidInput);
  assertWriteEnabled();
  // Growing adds dashes of length 0.0 at the end and shrinking drops the last ones; from 2 to 4,
  // the first two keep their lengths.
  m_dashes.resize(static_cast<size_t>(count), 0.0);
}
double OdDbLinetypeTableRecord::dashLengthAt(int index) const
{
  if (index < 0 || index >= numDashes())
    throw OdError_InvalidIndex();
  return m_dashes[index];
}
void OdDbLinetypeTableRecord::setDashLengthAt(int index, double length)
{
  // The index runs from 0 to numDashes() - 1 and this setter does not extend the list, so
  // setNumDashes() has to come first.
  if (index < 0 || index >= numDashes())
    throw OdError_InvalidIndex();
  assertWriteEnabled();
  m_dashes[index] = length;
}

OdResult OdDbLinetypeTableRecord::dwgInFields(OdDbDwgFiler* pFiler)
{
  OdDbSymbolTableRecord::dwgInFields(pFiler);
  m_comments = pFiler->rdString();
  m_patternLength = pFiler->rdDouble();
  m_scaledToFit = pFiler->rdBool();
  // The count comes from the record: the dashes grow as they are read, so a damaged count ends
  // at the end of the record instead of asking for memory the record does not hold.
  const OdInt32 count = pFiler->rdInt32();
  // Dashes from before the read are dropped, since the loop appends.
  m_dashes.clear();
  for (OdInt32 i = 0; i < count; ++i)
    m_dashes.push_back(pFiler->rdDouble());
  return eOk;
}

void OdDbLinetypeTableRecord::dwgOutFields(OdDbDwgFiler* pFiler) const
{
  OdDbSymbolTableRecord::dwgOutFields(pFiler);
  pFiler->wrString(m_comments);
  pFiler->wrDouble(m_patternLength);
  pFiler->wrBool(m_scaledToFit);
  pFiler->wrInt32(static_cast<OdInt32>(m_dashes.size()));
  for (double d : m_dashes)
    pFiler->wrDouble(d);
}

OdDbTextStyleTableRecord::OdDbTextStyleTableRecord() = default;
ODDB_FIELD_(OdDbTextStyleTableRecord, double, textSize, setTextSize, m_textSize)
ODDB_FIELD_(OdDbTextStyleTableRecord, double, priorSize, setPriorSize, m_priorSize)
ODDB_FIELD_(OdDbTextStyleTableRecord, double, xScale, setXScale, m_xScale)
ODDB_FIELD_(OdDbTextStyleTableRecord, double, obliquingAngle, setObliquingAngle, m_oblique)
ODDB_CFIELD_(OdDbTextStyleTableRecord, OdString, fileName, setFileName, m_fileName)
ODDB_CFIELD_(OdDbTextStyleTableRecord, OdString, bigFontFileName, setBigFontFileName, m_bigFontFileName)
ODDB_FIELD_(OdDbTextStyleTableRecord, bool, isShapeFile, setIsShapeFile, m_shapeFile)
ODDB_FIELD_(OdDbTextStyleTableRecord, bool, isVertical, setIsVertical, m_vertical)
ODDB_FIELD_(OdDbTextStyleTableRecord, OdUInt8, flagBits, setFlagBits, m_flagBits)

OdResult OdDbTextStyleTableRecord::dwgInFields(OdDbDwgFiler* pFiler)
{
  OdDbSymbolTableRecord::dwgInFields(pFiler);
  // Four doubles follow one another with nothing in the data to tell them apart. Swapping two of
  // them on one side only would still read without an error but put the values in the wrong
  // fields.
  m_textSize = pFiler->rdDouble();
  m_priorSize = pFiler->rdDouble();
  m_xScale = pFiler->rdDouble();
  m_oblique = pFiler->rdDouble();
  m_fileName = pFiler->rdString();
  m_bigFontFileName = pFiler->rdString();
  m_shapeFile = pFiler->rdBool();
  m_vertical = pFiler->rdBool();
  m_flagBits = pFiler->rdUInt8();
  return eOk;
}

void OdDbTextStyleTableRecord::dwgOutFields(OdDbDwgFiler* pFiler) const
{
  OdDbSymbolTableRecord::dwgOutFields(pFiler);
  pFiler->wrDouble(m_textSize);
  pFiler->wrDouble(m_priorSize);
  pFiler->wrDouble(m_xScale);
  pFiler->wrDouble(m_oblique);
  pFiler->wrString(m_fileName);
  pFiler->wrString(m_bigFontFileName);
  pFiler->wrBool(m_shapeFile);
  pFiler->wrBool(m_vertical);
  pFiler->wrUInt8(m_flagBits);
}

// Besides the accessors written out one by one, the lists ODDB_DIMSTYLE_REALS, FLAGS and SHORTS
// generate a pair per entry. The filing below expands the same lists, so a variable added to one
// gets its accessors, reading and writing together.
OdDbDimStyleTableRecord::OdDbDimStyleTableRecord() = default;
ODDB_FIELD_(OdDbDimStyleTableRecord, double, dimscale, setDimscale, m_dimscale)
ODDB_FIELD_(OdDbDimStyleTableRecord, double, dimasz, setDimasz, m_dimasz)
ODDB_FIELD_(OdDbDimStyleTableRecord, double, dimtxt, setDimtxt, m_dimtxt)
ODDB_FIELD_(OdDbDimStyleTableRecord, double, dimexo, setDimexo, m_dimexo)
ODDB_FIELD_(OdDbDimStyleTableRecord, double, dimexe, setDimexe, m_dimexe)
ODDB_FIELD_(OdDbDimStyleTableRecord, double, dimgap, setDimgap, m_dimgap)
ODDB_FIELD_(OdDbDimStyleTableRecord, int, dimdec, setDimdec, m_dimdec)
ODDB_FIELD_(OdDbDimStyleTableRecord, int, dimtad, setDimtad, m_dimtad)
ODDB_FIELD_(OdDbDimStyleTableRecord, int, dimzin, setDimzin, m_dimzin)
ODDB_FIELD_(OdDbDimStyleTableRecord, int, dimlunit, setDimlunit, m_dimlunit)
ODDB_FIELD_(OdDbDimStyleTableRecord, int, dimatfit, setDimatfit, m_dimatfit)
ODDB_FIELD_(OdDbDimStyleTableRecord, int, dimtmove, setDimtmove, m_dimtmove)
ODDB_FIELD_(OdDbDimStyleTableRecord, OdDbObjectId, dimtxsty, setDimtxsty, m_dimtxsty)
#define ODDB_DIMVAR_REAL_(g, s, m, code, dflt) ODDB_FIELD_(OdDbDimStyleTableRecord, double, g, s, m)
#define ODDB_DIMVAR_FLAG_(g, s, m, code, dflt) ODDB_FIELD_(OdDbDimStyleTableRecord, bool, g, s, m)
#define ODDB_DIMVAR_SHORT_(g, s, m, code, dflt) ODDB_FIELD_(OdDbDimStyleTableRecord, OdInt16, g, s, m)
ODDB_DIMSTYLE_REALS(ODDB_DIMVAR_REAL_)
ODDB_DIMSTYLE_FLAGS(ODDB_DIMVAR_FLAG_)
ODDB_DIMSTYLE_SHORTS(ODDB_DIMVAR_SHORT_)
#undef ODDB_DIMVAR_REAL_
#undef ODDB_DIMVAR_FLAG_
#undef ODDB_DIMVAR_SHORT_
ODDB_CFIELD_(OdDbDimStyleTableRecord, OdString, dimpost, setDimpost, m_dimpost)
ODDB_CFIELD_(OdDbDimStyleTableRecord, OdString, dimapost, setDimapost, m_dimapost)
ODDB_FIELD_(OdDbDimStyleTableRecord, OdDbObjectId, dimblk, setDimblk, m_dimblk)
ODDB_FIELD_(OdDbDimStyleTableRecord, OdDbObjectId, dimblk1, setDimblk1, m_dimblk1)
ODDB_FIELD_(OdDbDimStyleTableRecord, OdDbObjectId, dimblk2, setDimblk2, m_dimblk2)
ODDB_CFIELD_(OdDbDimStyleTableRecord, OdCmColor, dimclrd, setDimclrd, m_dimclrd)
ODDB_CFIELD_(OdDbDimStyleTableRecord, OdCmColor, dimclre, setDimclre, m_dimclre)
ODDB_CFIELD_(OdDbDimStyleTableRecord, OdCmColor, dimclrt, setDimclrt, m_dimclrt)

OdString OdDmUtil::arrowName(OdDbObjectId blockId)
{
  // An id that does not lead to a table record gives an empty name instead of an error.
  OdDbSymbolTableRecordPtr block = OdDbSymbolTableRecord::cast(blockId.openObject());
  return block ? block->getName() : OdString();
}

// Folds two variables into the single older one: dimfit(3, 0) gives 3, while dimfit(3, 1) gives 4
// whatever the first argument is.
int OdDmUtil::dimfit(int dimatfit, int dimtmove)
{
  // DIMTMOVE 1 and 2 are the old values 4 and 5; otherwise DIMATFIT is the fit.
  if (dimtmove == 1)
    return 4;
  if (dimtmove == 2)
    return 5;
  return dimatfit;
}

OdResult OdDbDimStyleTableRecord::dwgInFields(OdDbDwgFiler* pFiler)
{
  OdDbSymbolTableRecord::dwgInFields(pFiler);
  // Reading through pointers keeps the order in one list. It must match the list in
  // dwgOutFields(), as must the list of integers below.
  for (double* d : {&m_dimscale, &m_dimasz, &m_dimtxt, &m_dimexo, &m_dimexe, &m_dimgap})
    *d = pFiler->rdDouble();
  for (int* i : {&m_dimdec, &m_dimtad, &m_dimzin, &m_dimlunit, &m_dimatfit, &m_dimtmove})
    *i = pFiler->rdInt16();
  m_dimtxsty = pFiler->rdHardPointerId();
// For reading, a list entry turns into an assignment to its member; the accessor names, code and
// default are not used. The macros are undefined after the expansion so that their names can be
// defined afresh for writing.
#define ODDB_DIMVAR_REAL_(g, s, m, code, dflt) m = pFiler->rdDouble();
#define ODDB_DIMVAR_FLAG_(g, s, m, code, dflt) m = pFiler->rdBool();
#define ODDB_DIMVAR_SHORT_(g, s, m, code, dflt) m = pFiler->rdInt16();
  ODDB_DIMSTYLE_REALS(ODDB_DIMVAR_REAL_)
  ODDB_DIMSTYLE_FLAGS(ODDB_DIMVAR_FLAG_)
  ODDB_DIMSTYLE_SHORTS(ODDB_DIMVAR_SHORT_)
#undef ODDB_DIMVAR_REAL_
#undef ODDB_DIMVAR_FLAG_
#undef ODDB_DIMVAR_SHORT_
  m_dimpost = pFiler->rdString();
  m_dimapost = pFiler->rdString();
  m_dimblk = pFiler->rdHardPointerId();
  m_dimblk1 = pFiler->rdHardPointerId();
  m_dimblk2 = pFiler->rdHardPointerId();
  // These colours come back from an index alone, the counterpart of the colorIndex() written in
  // dwgOutFields().
  for (OdCmColor* c : {&m_dimclrd, &m_dimclre, &m_dimclrt})
    c->setColorIndex(pFiler->rdInt16());
  return eOk;
}

void OdDbDimStyleTableRecord::dwgOutFields(OdDbDwgFiler* pFiler) const
{
  OdDbSymbolTableRecord::dwgOutFields(pFiler);
  for (double d : {m_dimscale, m_dimasz, m_dimtxt, m_dimexo, m_dimexe, m_dimgap})
    pFiler->wrDouble(d);
  // The members are int but filed as 16 bits, so values from -32768 to 32767 come back unchanged.
  for (int i : {m_dimdec, m_dimtad, m_dimzin, m_dimlunit, m_dimatfit, m_dimtmove})
    pFiler->wrInt16(static_cast<OdInt16>(i));
  pFiler->wrHardPointerId(m_dimtxsty);
// The writing form of the three macros. Because the same lists are expanded in the same sequence,
// reals, flags, shorts, the data lines up with what dwgInFields() reads.
#define ODDB_DIMVAR_REAL_(g, s, m, code, dflt) pFiler->wrDouble(m);
#define ODDB_DIMVAR_FLAG_(g, s, m, code, dflt) pFiler->wrBool(m);
#define ODDB_DIMVAR_SHORT_(g, s, m, code, dflt) pFiler->wrInt16(m);
  ODDB_DIMSTYLE_REALS(ODDB_DIMVAR_REAL_)
  ODDB_DIMSTYLE_FLAGS(ODDB_DIMVAR_FLAG_)
  ODDB_DIMSTYLE_SHORTS(ODDB_DIMVAR_SHORT_)
#undef ODDB_DIMVAR_REAL_
#undef ODDB_DIMVAR_FLAG_
#undef ODDB_DIMVAR_SHORT_
  pFiler->wrString(m_dimpost);
  pFiler->wrString(m_dimapost);
  pFiler->wrHardPointerId(m_dimblk);
  pFiler->wrHardPointerId(m_dimblk1);
  pFiler->wrHardPointerId(m_dimblk2);
  for (const OdCmColor* c : {&m_dimclrd, &m_dimclre, &m_dimclrt})
    pFiler->wrInt16(c->colorIndex());
}

// A new view looks along the Z axis, and its UCS axes are the world's X and Y, so it has a usable
// direction before any setter is called.
OdDbAbstractViewTableRecord::OdDbAbstractViewTableRecord()
  : m_direction(0.0, 0.0, 1.0), m_ucsX(1.0, 0.0, 0.0), m_ucsY(0.0, 1.0, 0.0)
{}
ODDB_CFIELD_(OdDbAbstractViewTableRecord, OdGePoint2d, centerPoint, setCenterPoint, m_center)
ODDB_FIELD_(OdDbAbstractViewTableRecord, double, height, setHeight, m_height)
ODDB_FIELD_(OdDbAbstractViewTableRecord, double, width, setWidth, m_width)
ODDB_CFIELD_(OdDbAbstractViewTableRecord, OdGePoint3d, target, setTarget, m_target)
ODDB_CFIELD_(OdDbAbstractViewTableRecord, OdGeVector3d, viewDirection, setViewDirection, m_direction)
ODDB_FIELD_(OdDbAbstractViewTableRecord, double, viewTwist, setViewTwist, m_twist)
ODDB_FIELD_(OdDbAbstractViewTableRecord, double, lensLength, setLensLength, m_lens)
ODDB_FIELD_(OdDbAbstractViewTableRecord, bool, perspectiveEnabled, setPerspectiveEnabled, m_perspective)
ODDB_FIELD_(OdDbAbstractViewTableRecord, OdInt16, renderMode, setRenderMode, m_renderMode)
ODDB_FIELD_(OdDbAbstractViewTableRecord, double, frontClipDistance, setFrontClipDistance, m_front)
ODDB_FIELD_(OdDbAbstractViewTableRecord, double, backClipDistance, setBackClipDistance, m_back)
ODDB_FIELD_(OdDbAbstractViewTableRecord, double, elevation, setElevation, m_elevation)
ODDB_FIELD_(OdDbAbstractViewTableRecord, OdDbObjectId, ucsName, setUcsName, m_ucsName)
ODDB_FIELD_(OdDbAbstractViewTableRecord, OdInt16, orthographicUcs, setOrthographicUcs, m_orthoUcs)
OdGePoint3d OdDbAbstractViewTableRecord::ucsOrigin() const { return m_ucsOrigin; }
OdGeVector3d OdDbAbstractViewTableRecord::ucsXAxis() const { return m_ucsX; }
OdGeVector3d OdDbAbstractViewTableRecord::ucsYAxis() const { return m_ucsY; }
// Sets origin and both axes under one write check, so they change together. The axes are stored as
// given, with whatever length and angle they have.
void OdDbAbstractViewTableRecord::setUcs(const OdGePoint3d& origin, const OdGeVector3d& xAxis,
                                         const OdGeVector3d& yAxis)
{
  assertWriteEnabled();
  m_ucsOrigin = origin;
  m_ucsX = xAxis;
  m_ucsY = yAxis;
}

OdResult OdDbAbstractViewTableRecord::dwgInFields(OdDbDwgFiler* pFiler)
{
  OdDbSymbolTableRecord::dwgInFields(pFiler);
  m_center = pFiler->rdPoint2d();
  m_height = pFiler->rdDouble();
  m_width = pFiler->rdDouble();
  m_target = pFiler->rdPoint3d();
  m_direction = pFiler->rdVector3d();
  m_twist = pFiler->rdDouble();
  m_lens = pFiler->rdDouble();
  m_perspective = pFiler->rdBool();
  // The UCS is filed between the perspective flag and the render mode, apart from the UCS id and
  // the orthographic number, which come at the end.
  m_ucsOrigin = pFiler->rdPoint3d();
  m_ucsX = pFiler->rdVector3d();
  m_ucsY = pFiler->rdVector3d();
  m_renderMode = pFiler->rdInt16();
  m_front = pFiler->rdDouble();
  m_back = pFiler->rdDouble();
  m_elevation = pFiler->rdDouble();
  // Despite its name this is an object id and not a text, filed as a hard pointer.
  m_ucsName = pFiler->rdHardPointerId();
  m_orthoUcs = pFiler->rdInt16();
  return eOk;
}

void OdDbAbstractViewTableRecord::dwgOutFields(OdDbDwgFiler* pFiler) const
{
  OdDbSymbolTableRecord::dwgOutFields(pFiler);
  pFiler->wrPoint2d(m_center);
  pFiler->wrDouble(m_height);
  pFiler->wrDouble(m_width);
  pFiler->wrPoint3d(m_target);
  pFiler->wrVector3d(m_direction);
  pFiler->wrDouble(m_twist);
  pFiler->wrDouble(m_lens);
  pFiler->wrBool(m_perspective);
  pFiler->wrPoint3d(m_ucsOrigin);
  pFiler->wrVector3d(m_ucsX);
  pFiler->wrVector3d(m_ucsY);
  pFiler->wrInt16(m_renderMode);
  pFiler->wrDouble(m_front);
  pFiler->wrDouble(m_back);
  pFiler->wrDouble(m_elevation);
  pFiler->wrHardPointerId(m_ucsName);
  pFiler->wrInt16(m_orthoUcs);
}

ODDB_FIELD_(OdDbViewTableRecord, bool, isPaperspaceView, setIsPaperspaceView, m_paperspace)
ODDB_CFIELD_(OdDbViewTableRecord, OdString, getCategoryName, setCategoryName, m_category)
ODDB_FIELD_(OdDbViewTableRecord, OdDbObjectId, getLayout, setLayout, m_layoutId)
ODDB_FIELD_(OdDbViewTableRecord, bool, isUcsAssociatedToView, setUcsAssociatedToView, m_ucsAssociated)

OdResult OdDbViewTableRecord::dwgInFields(OdDbDwgFiler* pFiler)
{
  // The abstract record reads the camera and UCS fields, after its own base has read the name; the
  // fields of a view follow them.
  OdDbAbstractViewTableRecord::dwgInFields(pFiler);
  m_paperspace = pFiler->rdBool();
  m_category = pFiler->rdString();
  m_layoutId = pFiler->rdSoftPointerId();
  m_ucsAssociated = pFiler->rdBool();
  return eOk;
}

void OdDbViewTableRecord::dwgOutFields(OdDbDwgFiler* pFiler) const
{
  OdDbAbstractViewTableRecord::dwgOutFields(pFiler);
  pFiler->wrBool(m_paperspace);
  pFiler->wrString(m_category);
  // The layout is a soft pointer, where the UCS in the base part is a hard one; reader and writer
  // have to use the same kind.
  pFiler->wrSoftPointerId(m_layoutId);
  pFiler->wrBool(m_ucsAssociated);
}

OdDbViewportTableRecord::OdDbViewportTableRecord()
  : m_upperRight(1.0, 1.0), m_snapIncrements(0.5, 0.5), m_gridIncrements(0.5, 0.5)
{}
ODDB_CFIELD_(OdDbViewportTableRecord, OdGePoint2d, lowerLeftCorner, setLowerLeftCorner, m_lowerLeft)
ODDB_CFIELD_(OdDbViewportTableRecord, OdGePoint2d, upperRightCorner, setUpperRightCorner, m_upperRight)
ODDB_CFIELD_(OdDbViewportTableRecord, OdGePoint2d, snapBase, setSnapBase, m_snapBase)
ODDB_CFIELD_(OdDbViewportTableRecord, OdGeVector2d, snapIncrements, setSnapIncrements, m_snapIncrements)
ODDB_CFIELD_(OdDbViewportTableRecord, OdGeVector2d, gridIncrements, setGridIncrements, m_gridIncrements)
ODDB_FIELD_(OdDbViewportTableRecord, double, snapAngle, setSnapAngle, m_snapAngle)
ODDB_FIELD_(OdDbViewportTableRecord, bool, ucsFollowMode, setUcsFollowMode, m_ucsFollow)
ODDB_FIELD_(OdDbViewportTableRecord, OdUInt16, circleSides, setCircleSides, m_circleSides)
ODDB_FIELD_(OdDbViewportTableRecord, bool, fastZoomsEnabled, setFastZoomsEnabled, m_fastZooms)
ODDB_FIELD_(OdDbViewportTableRecord, bool, iconEnabled, setIconEnabled, m_icon)
ODDB_FIELD_(OdDbViewportTableRecord, bool, isometricSnapEnabled, setIsometricSnapEnabled, m_isoSnap)
ODDB_FIELD_(OdDbViewportTableRecord, OdInt16, snapPair, setSnapPair, m_snapPair)
ODDB_FIELD_(OdDbViewportTableRecord, bool, isUcsSavedWithViewport, setUcsPerViewport, m_ucsSaved)

bool OdDbViewportTableRecord::isSnapEnabled() const
{
  assertReadEnabled();
  const OdDbDatabase* db = database();
  // For the viewport named *Active in a database, the database's SNAPMODE decides; for others the
  // stored flag does. The condition groups as (db && name matches), so a record outside a database
  // also uses its own flag.
  return db && getName().iCompare(L"*Active") == 0 ? db->getSNAPMODE() : m_snapOn;
}

bool OdDbViewportTableRecord::isGridEnabled() const
{
  assertReadEnabled();
  const OdDbDatabase* db = database();
  // The same rule for the grid: GRIDMODE for *Active, the record's own flag otherwise.
  return db && getName().iCompare(L"*Active") == 0 ? db->getGRIDMODE() : m_gridOn;
}

OdResult OdDbViewportTableRecord::dwgInFields(OdDbDwgFiler* pFiler)
{
  OdDbAbstractViewTableRecord::dwgInFields(pFiler);
  m_lowerLeft = pFiler->rdPoint2d();
  m_upperRight = pFiler->rdPoint2d();
  m_snapBase = pFiler->rdPoint2d();
  m_snapIncrements = pFiler->rdVector2d();
  m_gridIncrements = pFiler->rdVector2d();
  m_snapAngle = pFiler->rdDouble();
  m_ucsFollow = pFiler->rdBool();
  m_circleSides = pFiler->rdUInt16();
  m_fastZooms = pFiler->rdBool();
  m_icon = pFiler->rdBool();
  m_isoSnap = pFiler->rdBool();
  m_snapPair = pFiler->rdInt16();
  m_ucsSaved = pFiler->rdBool();
  // Read into the record's own flags; the database's modes are not touched, and *Active goes on
  // answering from those.
  m_snapOn = pFiler->rdBool();
  m_gridOn = pFiler->rdBool();
  return eOk;
}

void OdDbViewportTableRecord::dwgOutFields(OdDbDwgFiler* pFiler) const
{
  OdDbAbstractViewTableRecord::dwgOutFields(pFiler);
  pFiler->wrPoint2d(m_lowerLeft);
  pFiler->wrPoint2d(m_upperRight);
  pFiler->wrPoint2d(m_snapBase);
  pFiler->wrVector2d(m_snapIncrements);
  pFiler->wrVector2d(m_gridIncrements);
  pFiler->wrDouble(m_snapAngle);
  pFiler->wrBool(m_ucsFollow);
  pFiler->wrUInt16(m_circleSides);
  pFiler->wrBool(m_fastZooms);
  pFiler->wrBool(m_icon);
  pFiler->wrBool(m_isoSnap);
  pFiler->wrInt16(m_snapPair);
  pFiler->wrBool(m_ucsSaved);
  // Writes the stored flags, not the answers of isSnapEnabled() and isGridEnabled(), which for
  // *Active come from the database.
  pFiler->wrBool(m_snapOn);
  pFiler->wrBool(m_gridOn);
}

// Starts with the world's X and Y axes, so a new UCS has a valid orientation before its setters
// are called.
OdDbUCSTableRecord::OdDbUCSTableRecord() : m_xAxis(1.0, 0.0, 0.0), m_yAxis(0.0, 1.0, 0.0) {}
ODDB_CFIELD_(OdDbUCSTableRecord, OdGePoint3d, origin, setOrigin, m_origin)
ODDB_CFIELD_(OdDbUCSTableRecord, OdGeVector3d, xAxis, setXAxis, m_xAxis)
ODDB_CFIELD_(OdDbUCSTableRecord, OdGeVector3d, yAxis, setYAxis, m_yAxis)

OdResult OdDbUCSTableRecord::dwgInFields(OdDbDwgFiler* pFiler)
{
  OdDbSymbolTableRecord::dwgInFields(pFiler);
  // Origin and axes are taken as filed; the Z axis is not stored, as the other two determine it.
  m_origin = pFiler->rdPoint3d();
  m_xAxis = pFiler->rdVector3d();
  m_yAxis = pFiler->rdVector3d();
  return eOk;
}

void OdDbUCSTableRecord::dwgOutFields(OdDbDwgFiler* pFiler) const
{
  OdDbSymbolTableRecord::dwgOutFields(pFiler);
  pFiler->wrPoint3d(m_origin);
  pFiler->wrVector3d(m_xAxis);
  pFiler->wrVector3d(m_yAxis);
}
