#pragma once

// Private state of drawing objects and databases, shared by the database sources.

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "../rx/DefaultInitAllocator.h"
#include "CmColor.h"
#include "DbDatabase.h"
#include "DbMemoryFiler.h"
#include "DbHostAppServices.h"
#include "DbObject.h"
#include "MemoryStream.h"
#include "SummInfo.h"

class OdDbDatabaseReactor;
class OdDbObjectReactor;
// What a DXF file held that the drawing does not model (header variables, classes).
struct OdDbDxfExtra;

class OdDbObjectImpl
{
public:
  explicit OdDbObjectImpl(OdDbObject* self) : m_self(self), m_maker(makerOfThisThread()) {}

  // A small number of the calling thread. What one thread allocates comes from one heap of the C
  // library, whose lock every free takes: a large drawing's objects go on several threads, each
  // freeing those of one maker, so that no two of them wait on the same heap.
  static std::uint8_t makerOfThisThread();

  // Held while an object is opened for read and while its last holder closes it, so that a read
  // open on one thread never meets the close of the same object by another (drawings are read
  // from several threads at once).
  static std::recursive_mutex& openCloseLock();

  static OdDbObjectImpl* of(const OdDbObject* obj) { return obj->m_pImpl; }

  bool resident() const { return m_db && !m_handle.isNull(); }
  OdDbObjectId id() const { return resident() ? OdDbObjectId(m_db, m_handle) : OdDbObjectId(); }
  // Erased or taken out of the drawing by an undone append.
  bool hidden() const { return m_erased || m_unappended; }
  // Writes are allowed: open for write, not resident, or the drawing replays its undo history.
  bool writable() const;
  void close();

  struct XDataApp
  {
    OdString app;
    OdResBufPtr data; // the groups after the 1001 group; may be null
  };

  // Every object of a drawing has one: kept to 72 bytes (a block of 80 from the C library), the
  // pointers first, then the small members packed after them.
  OdDbObject* m_self;
  OdDbDatabase* m_db = nullptr;
  OdDbHandle m_handle;
  OdDbObjectId m_ownerId;
  // An entity's groups of a drawing file that nothing here models, written back as they came:
  // its colour-book name (430, while its colour is the one read with it), its shadow mode (284)
  // and its proxy graphics (92 or 160, then 310), a multi-line attribute's own part (its kind
  // and embedded text, while the attribute's text and place are those read with it). Few
  // entities have any: kept with the rare parts.
  struct FileKept
  {
    std::string colorName;
    OdCmColor colorNamed;
    std::vector<std::pair<int, std::string>> groups;
    std::vector<std::pair<int, std::string>> attributePart;
    std::string attributeText;
    double attributePlace[5] = {}; // reference point, height, rotation
    // Points a file gave in the entity's own plane whose world point, taken back, would not give
    // the same digits (a slanted plane): the file's point, written back while the world point
    // and the normal are still those it gave.
    struct PlanePoint
    {
      int code;
      double file[3], world[3], normal[3];
    };
    std::vector<PlanePoint> planePoints;
  };
  // What few objects have (extended data, an extension dictionary, reactors, kept file groups),
  // apart: a large drawing's objects are many. Made when an object first takes one, with one
  // exchange, as the objects opened for read on several threads may both ask; kept until the
  // object goes.
  struct Rare
  {
    std::vector<XDataApp> xdata;
    OdDbObjectId extDict;
    std::vector<OdDbObjectReactor*> reactors;
    OdDbObjectIdArray persistent;
    std::unique_ptr<FileKept> fileKept;
  };
  std::atomic<Rare*> m_rare{nullptr};
  OdGsCache* m_gsNode = nullptr;
  std::atomic<std::int32_t> m_refs{1};
  std::atomic<std::int8_t> m_openMode{OdDb::kNotOpen}; // an OdDb::OpenMode
  bool m_erased = false;
  bool m_unappended = false;
  bool m_isNew = true;
  bool m_modified = false;
  bool m_modifiedGraphics = false;
  bool m_modifiedXData = false;
  bool m_undoing = false;   // isUndoing(): a replay restores this object
  bool m_restoring = false; // its fields are being read back: record nothing
  bool m_openedForModifyFired = false;
  // The application heard that the object goes (told once, from release or the destructor).
  bool m_destroyTold = false;
  std::uint8_t m_maker; // the thread that made it (makerOfThisThread)

  const Rare* rare() const { return m_rare.load(std::memory_order_acquire); }
  Rare& rareMade();
  // Empty where the object has no such part.
  const std::vector<XDataApp>& xdata() const;
  const std::vector<OdDbObjectReactor*>& reactors() const;
  const OdDbObjectIdArray& persistent() const;
  OdDbObjectId extDict() const
  {
    const Rare* r = rare();
    return r ? r->extDict : OdDbObjectId();
  }
  void setExtDict(const OdDbObjectId& id)
  {
    if (!id.isNull() || rare())
      rareMade().extDict = id;
  }
  void clearXData()
  {
    if (Rare* r = m_rare.load(std::memory_order_acquire))
      r->xdata.clear();
  }
  void clearPersistent()
  {
    if (Rare* r = m_rare.load(std::memory_order_acquire))
      r->persistent.clear();
  }
  const FileKept* fileKeptIfAny() const
  {
    const Rare* r = rare();
    return r ? r->fileKept.get() : nullptr;
  }
  FileKept& fileKept()
  {
    Rare& r = rareMade();
    if (!r.fileKept)
      r.fileKept.reset(new FileKept);
    return *r.fileKept;
  }
  void dropFileKept()
  {
    if (Rare* r = m_rare.load(std::memory_order_acquire))
      r->fileKept.reset();
  }
  ~OdDbObjectImpl() { delete m_rare.load(std::memory_order_relaxed); }
};
static_assert(sizeof(void*) != 8 || sizeof(OdDbObjectImpl) <= 72, "an object's own part takes a block of 80");

// The stored header values, in table order.
struct OdDbHeaderValues
{
#define ODDB_HEADER_VAR(name, type, imp, met, flags) type name;
#define ODDB_HEADER_VAR_V(name, type, imp, met, flags) type name;
#include "DbHeaderVars.def"
  void setDefaults(OdDb::MeasurementValue measurement);
};

// Whether a header value given by name lies in the range the format fixes for it (every value
// of a name without one does).
bool oddbHeaderValueInRange(const OdString& name, double v);
// Whether a table record may take the name (anonymous "*" names aside).
bool oddbIsValidRecordName(const OdString& name);
// The name with each character no record name may hold as "_", at most 255 characters.
OdString oddbAllowedRecordName(const OdString& name);

// Row numbers of the stored header values, from 1: the ids of the database's own undo records.
enum OdDbHeaderRow
{
  kHvRowNone = 0,
#define ODDB_HEADER_VAR(name, type, imp, met, flags) kHvRow_##name,
#define ODDB_HEADER_VAR_V(name, type, imp, met, flags) kHvRow_##name,
#include "DbHeaderVars.def"
  kHvRowEnd
};

// Undo record of the current layout (not a header variable).
constexpr OdInt16 kUndoIdCurrentLayout = 4000;

// Partial-undo records of a container's entries (block records, symbol tables, dictionaries):
// what takes the change back, with just the entry, so that the cost does not grow with the
// container. Written under the container's class tag.
enum OdDbEntryUndo : OdInt16
{
  kEntryUndoRemove = 1, // the entry was added: take it out
  kEntryUndoInsert = 2  // the entry was taken out: put it back
};

// An id list's record: the undo kind, the id and its index in the list.
void oddbRecordIdEntry(OdDbObject* pContainer, OdRxClass* pTag, OdDbEntryUndo kind, const OdDbObjectId& id,
                       OdInt32 index);
// Applies one such record (written by oddbRecordIdEntry) to the list and leaves the mirror record.
void oddbApplyIdEntry(OdDbObject* pContainer, OdRxClass* pTag, OdDbObjectIdArray& ids, OdDbDwgFiler* pFiler);
// Adds a new object to the drawing, owned by the container and appended to its id list, with the
// list's undo record under pTag. The container must be in a drawing and open for write.
OdDbObjectId oddbAppendOwnedObject(OdDbObject* pContainer, OdRxClass* pTag, OdDbObjectIdArray& ids,
                                   OdDbObject* pObject);
// The same at a place in the list (its end when the index lies beyond it).
OdDbObjectId oddbInsertOwnedObject(OdDbObject* pContainer, OdRxClass* pTag, OdDbObjectIdArray& ids,
                                   OdDbObject* pObject, unsigned int index);

// A callable of an object id, taken by reference for the length of a call: the containers'
// callbacks capture a few references, more than std::function holds without the heap, and every
// append made one.
class OdDbIdCallback
{
public:
  OdDbIdCallback() = default;
  template <class Fn>
  OdDbIdCallback(const Fn& fn)
    : m_fn(&fn), m_call([](const void* f, const OdDbObjectId& id) { (*static_cast<const Fn*>(f))(id); })
  {}
  explicit operator bool() const { return m_call != nullptr; }
  void operator()(const OdDbObjectId& id) const { m_call(m_fn, id); }

private:
  const void* m_fn = nullptr;
  void (*m_call)(const void*, const OdDbObjectId&) = nullptr;
};

// The handles of a group's objects whose state is already recorded. A command's group holds a
// few: they lie in place, found by a look at each, and only a group with more takes a tree,
// whose nodes cost an allocation each.
class OdDbUndoHandleSet
{
public:
  // True when the handle was not in the set yet.
  bool insert(OdUInt64 handle);
  void insertAll(const OdDbUndoHandleSet& other);

private:
  static constexpr std::size_t kInPlace = 8;
  OdUInt64 m_inPlace[kInPlace] = {};
  std::size_t m_count = 0;
  std::set<OdUInt64> m_more;
};

// One undo group being written: framed records in a memory stream.
class OdDbUndoGroupWriter
{
public:
  enum FrameKind : OdUInt8
  {
    kSnapshot = 1,   // class tag, whole object before the change
    kAppended = 2,   // the object entered the drawing in this group
    kUnappended = 3, // the object left the drawing by an undone append
    kPartial = 4     // class tag, then what the object's writer put
  };

  OdDbUndoGroupWriter(OdDbDatabase* pDb);
  OdDbDwgFiler* filer() { return m_filer.get(); }
  bool isEmpty() const;
  // Closes the open frame and opens a new one for the object (handle 0 = the database).
  void beginFrame(FrameKind kind, const OdDbHandle& handle);
  void closeFrame();
  bool frameOpen() const;
  // The bytes of the finished group.
  OdStreamBuf* finish();
  // Empty again, as a new writer of the same database.
  void reset();
  OdDbUndoHandleSet& snapshotted() { return m_snapshotted; }

private:
  OdDbMemoryFilerPtr m_filer;
  bool m_frameOpen = false;
  OdUInt64 m_lengthPos = 0;
  OdUInt64 m_bodyStart = 0;
  OdDbUndoHandleSet m_snapshotted;
};

// The drawing's objects by handle value, walked in handle order: a slot per handle where handles
// are dense (as they are: a drawing hands them out one after another), a map for the few far above
// them. A large drawing's objects cost a pointer each, and a lookup no walk down a tree.
class OdDbHandleTable
{
public:
  using Entry = std::pair<OdUInt64, OdDbObject*>;

  class const_iterator
  {
  public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = Entry;
    using difference_type = std::ptrdiff_t;
    using pointer = const Entry*;
    using reference = const Entry&;

    const Entry& operator*() const { return m_cur; }
    const Entry* operator->() const { return &m_cur; }
    const_iterator& operator++()
    {
      if (m_dense)
        ++m_slot;
      else
        ++m_far;
      settle();
      return *this;
    }
    bool operator==(const const_iterator& other) const
    {
      return m_dense == other.m_dense && (m_dense ? m_slot == other.m_slot : m_far == other.m_far);
    }
    bool operator!=(const const_iterator& other) const { return !(*this == other); }

  private:
    friend class OdDbHandleTable;
    const_iterator(const OdDbHandleTable* table, bool dense, std::size_t slot,
                   std::map<OdUInt64, OdDbObject*>::const_iterator far)
      : m_table(table), m_dense(dense), m_slot(slot), m_far(far)
    {}
    // From the current place on to the next object, or the end.
    void settle()
    {
      if (m_dense) {
        const auto& slots = m_table->m_slots;
        while (m_slot < slots.size() && !slots[m_slot])
          ++m_slot;
        if (m_slot < slots.size()) {
          m_cur = Entry(m_slot, slots[m_slot]);
          return;
        }
        m_dense = false;
        m_slot = 0;
        m_far = m_table->m_far.begin();
      }
      if (m_far != m_table->m_far.end())
        m_cur = *m_far;
    }

    const OdDbHandleTable* m_table;
    bool m_dense;
    std::size_t m_slot;
    std::map<OdUInt64, OdDbObject*>::const_iterator m_far;
    Entry m_cur{0, nullptr};
  };
  using iterator = const_iterator;

  const_iterator begin() const
  {
    const_iterator it(this, true, 0, m_far.end());
    it.settle();
    return it;
  }
  const_iterator end() const { return const_iterator(this, false, 0, m_far.end()); }
  std::size_t size() const { return m_count; }
  bool empty() const { return m_count == 0; }

  OdDbObject* get(OdUInt64 key) const
  {
    if (key < m_slots.size())
      return m_slots[key];
    auto it = m_far.find(key);
    return it == m_far.end() ? nullptr : it->second;
  }
  std::size_t count(OdUInt64 key) const { return get(key) ? 1 : 0; }
  const_iterator find(OdUInt64 key) const
  {
    if (key < m_slots.size()) {
      if (!m_slots[key])
        return end();
      const_iterator it(this, true, static_cast<std::size_t>(key), m_far.end());
      it.m_cur = Entry(key, m_slots[key]);
      return it;
    }
    auto far = m_far.find(key);
    if (far == m_far.end())
      return end();
    const_iterator it(this, false, 0, far);
    it.m_cur = *far;
    return it;
  }
  // Holds obj under key, in place of what the key held.
  void set(OdUInt64 key, OdDbObject* obj)
  {
    if (key >= m_slots.size() && key < 2 * static_cast<OdUInt64>(m_count) + 4096)
      grow(std::max<std::size_t>(static_cast<std::size_t>(key) + 1, m_slots.size() + m_slots.size() / 2));
    if (key < m_slots.size()) {
      if (!m_slots[key])
        ++m_count;
      m_slots[key] = obj;
      m_makers[key] = makerOf(obj);
    } else {
      auto result = m_far.emplace(key, obj);
      if (result.second)
        ++m_count;
      else
        result.first->second = obj;
    }
  }
  // fn(key, object) for each object of part k of n, for work shared out over threads: the slots
  // are cut into n runs, and the last part takes the far objects too. With ahead, for a walk
  // that looks into each object and its bookkeeping: both lie apart in memory, so those of the
  // objects a few slots on are asked for meanwhile.
  template <class F>
  void forEachKeyOfPart(std::size_t k, std::size_t n, F fn, bool ahead = false) const
  {
    const std::size_t slots = m_slots.size();
    for (std::size_t j = slots / n * k, e = k + 1 == n ? slots : slots / n * (k + 1); j < e; ++j) {
      if (ahead) {
        if (j + 16 < e && m_slots[j + 16])
          __builtin_prefetch(m_slots[j + 16]);
        if (j + 8 < e && m_slots[j + 8])
          __builtin_prefetch(OdDbObjectImpl::of(m_slots[j + 8]));
      }
      if (m_slots[j])
        fn(static_cast<OdUInt64>(j), m_slots[j]);
    }
    if (k + 1 == n)
      for (const auto& entry : m_far)
        fn(entry.first, entry.second);
  }
  // For a read that fills an empty table on several threads: the free slot of a key below the
  // slots' end takes obj (false, and nothing changed, where the key lies beyond or is taken).
  // placed() then counts in what all threads placed.
  bool claim(OdUInt64 key, OdDbObject* obj)
  {
    if (key >= m_slots.size())
      return false;
    OdDbObject* none = nullptr;
    if (!__atomic_compare_exchange_n(&m_slots[static_cast<std::size_t>(key)], &none, obj, false,
                                     __ATOMIC_RELAXED, __ATOMIC_RELAXED))
      return false;
    m_makers[static_cast<std::size_t>(key)] = makerOf(obj);
    return true;
  }
  // The slots, for the drawing's end: each one's object (or null) and the thread that made it.
  std::size_t slotCount() const { return m_slots.size(); }
  OdDbObject* slot(std::size_t j) const { return m_slots[j]; }
  std::uint8_t makerAt(std::size_t j) const { return m_makers[j]; }
  // fn(key, object) for each object above the slots, in handle order.
  template <class F>
  void forEachFar(F fn) const
  {
    for (const auto& entry : m_far)
      fn(entry.first, entry.second);
  }
  void placed(std::size_t n) { m_count += n; }
  // Room for the keys below slots, as a read of many objects knows it needs.
  void reserve(std::size_t slots)
  {
    if (slots > m_slots.size())
      grow(slots);
  }
  // The same, the new slots' pages first touched on up to threads threads.
  void reserveOnThreads(std::size_t slots, unsigned threads);
  void swap(OdDbHandleTable& other)
  {
    m_slots.swap(other.m_slots);
    m_makers.swap(other.m_makers);
    m_far.swap(other.m_far);
    std::swap(m_count, other.m_count);
  }

private:
  void grow(std::size_t slots)
  {
    m_slots.resize(slots, nullptr);
    m_makers.resize(slots, 0);
    settleFar();
  }
  // Keys below the slots' end live in the slots, so that the walk keeps handle order.
  void settleFar()
  {
    while (!m_far.empty() && m_far.begin()->first < m_slots.size()) {
      m_slots[static_cast<std::size_t>(m_far.begin()->first)] = m_far.begin()->second;
      m_makers[static_cast<std::size_t>(m_far.begin()->first)] = makerOf(m_far.begin()->second);
      m_far.erase(m_far.begin());
    }
  }

  // Slots made without a value where a size is given alone: reserveOnThreads sets them.
  template <class T>
  struct SlotAllocator : OdDefaultInitAllocator<T, SlotAllocator>
  {
    SlotAllocator() = default;
    template <class U>
    SlotAllocator(const SlotAllocator<U>&) noexcept
    {}
  };
  static std::uint8_t makerOf(const OdDbObject* obj) { return obj ? OdDbObjectImpl::of(obj)->m_maker : 0; }
  std::vector<OdDbObject*, SlotAllocator<OdDbObject*>> m_slots;
  // The maker of each slot's object (OdDbObjectImpl::m_maker), so that the drawing's end can share
  // out the objects by the heap they came from without a pass over them first.
  std::vector<std::uint8_t, SlotAllocator<std::uint8_t>> m_makers;
  std::map<OdUInt64, OdDbObject*> m_far;
  std::size_t m_count = 0;
};

class OdDbDatabaseImpl
{
public:
  explicit OdDbDatabaseImpl(OdDbDatabase* self);
  ~OdDbDatabaseImpl();

  static OdDbDatabaseImpl* of(const OdDbDatabase* db) { return db->m_pDbImpl; }

  // Objects.
  OdDbObject* objectAt(const OdDbHandle& handle) const;
  // The objects of the ids' handles (null where none, or for an id of another database), looked
  // up under one lock: a large block's entities are many.
  std::vector<const OdDbObject*> objectsAt(const OdDbObjectIdArray& ids) const;
  // The objects of count ids of this database from first on into out, under one lock.
  void objectsAt(const OdDbObjectId* first, std::size_t count, const OdDbObject** out) const;
  OdDbObject* objectOf(const OdDbObjectId& id) const;
  // The names (folded to lower case) of a table's records, by the table's handle, for its look-up
  // by name: a hint that the table checks against the record before it answers with it. walked:
  // how many of the table's records, from its first, the names were taken from. A drawing names
  // its blocks, layers and styles over and over, and a table of many is slow to walk each time.
  struct RecordHints
  {
    std::size_t walked = 0;
    std::unordered_map<std::wstring, OdUInt64> byName;
  };
  template <class Fn>
  auto withRecordHints(OdUInt64 table, Fn fn) const
  {
    std::lock_guard<std::mutex> lock(m_recordHintsMutex);
    return fn(m_recordHints[table]);
  }
  // beforeRecord runs once the object has its id, before the append is recorded: a container
  // records its new entry there, so that undo takes the object out before the entry.
  OdDbObjectId addObject(OdDbObject* pObject, OdDbObjectId ownerId, const OdDbHandle& handle,
                         OdDbIdCallback beforeRecord = OdDbIdCallback());
  void dropAllObjects();

  // Reactors.
  // Each reactor of the list as it was when the firing began: one may add or remove reactors
  // while it is told. The snapshot lies on the stack, as a drawing's few reactors fit there: every
  // object appended, changed or closed fires, and a copy on the heap cost an allocation each.
  template <class Fn>
  void forEachReactor(Fn fn) const
  {
    if (!m_reactors.empty())
      tellReactors(fn);
  }
  template <class Fn>
  void tellReactors(Fn& fn) const
  {
    const std::size_t count = m_reactors.size();
    if (count > kReactorsInPlace) {
      const std::vector<OdDbDatabaseReactor*> copy = m_reactors;
      for (OdDbDatabaseReactor* r : copy)
        fn(r);
      return;
    }
    OdDbDatabaseReactor* snapshot[kReactorsInPlace];
    std::copy(m_reactors.begin(), m_reactors.end(), snapshot);
    for (std::size_t i = 0; i < count; ++i)
      fn(snapshot[i]);
  }
  static constexpr std::size_t kReactorsInPlace = 32;

  // Undo.
  bool recording() const;
  // The group being written (made when a group is open or a replay runs).
  OdDbUndoGroupWriter* writer();
  // Before an object's first change in the group: its whole state.
  void recordSnapshot(OdDbObject* pObject);
  void recordPartial(OdDbObject* pObject);
  void recordAppended(OdDbObject* pObject);
  void closeGroup();
  void replay(OdStreamBuf* pGroup, bool undoing);
  void applyFrame(OdDbDwgFiler* pReader, OdUInt8 kind, const OdDbHandle& handle, OdUInt32 length);
  // Tells the reactors that a replay changed the object.
  void notifyUndone(OdDbObject* pObject);
  // A change outside undo and redo makes the undone groups unreachable.
  void noteWrite();
  OdDbUndoController* controller();

  // Header.
  template <class T, class WillFn, class DoneFn>
  void setHeaderValue(OdDbHeaderRow row, const OdChar* name, T& field, const T& value, WillFn will,
                      DoneFn done);
  void fireWillChange(const OdString& name);
  void fireChanged(const OdString& name);
  void writeHeader(OdDbDwgFiler* pFiler) const;
  void readHeader(OdDbDwgFiler* pFiler);
  void restoreHeaderRow(OdDbDwgFiler* pFiler, int row);

  OdDbDatabase* m_self;
  std::atomic<long> m_refs{1};
  mutable std::recursive_mutex m_mutex;
  OdDbHandleTable m_objects; // each holds one reference
  // Counts the times the table was emptied: until then, an object found in it stays there.
  std::atomic<OdUInt64> m_drops{0};
  OdUInt64 m_handseed = 1;
  OdDbHostAppServices* m_host = nullptr;
  OdDbHeaderValues m_hdr;
  OdUInt64 m_serial = 0;

  OdDbObjectId m_blockTable, m_layerTable, m_linetypeTable, m_textStyleTable, m_dimStyleTable, m_viewTable,
    m_viewportTable, m_ucsTable, m_regAppTable, m_nod;
  OdDbObjectId m_modelSpace, m_paperSpace, m_layerZero, m_ltByLayer, m_ltByBlock, m_ltContinuous,
    m_styleStandard, m_dimStandard, m_regAppAcad, m_activeVport;
  OdDbObjectId m_currentLayout, m_lastPaperLayout;

  OdString m_fileName;
  bool m_loading = false;
  // The read that just filled the drawing made no field: on open there is nothing to evaluate, and
  // the walk over every entity that looks for them is left out.
  bool m_readWithoutFields = false;
  int m_mtMode = 0;
  OdDb::DwgVersion m_originalVersion = OdDb::kDHL_CURRENT;
  bool m_modified = false;
  std::vector<OdDbDatabaseReactor*> m_reactors;
  OdDbDatabaseSummaryInfoPtr m_summary;

  // Undo state: the open group (null while none is open), the groups undone since the last
  // change, and whether a replay runs.
  OdDbUndoControllerPtr m_controller;
  std::unique_ptr<OdDbUndoGroupWriter> m_writer;
  // The last finished group's writer, emptied: the next group writes with its filer and stream
  // instead of making new ones (every command's group did).
  std::unique_ptr<OdDbUndoGroupWriter> m_spareWriter;
  bool m_groupOpen = false;
  bool m_recordingDisabled = false;
  int m_blockDepth = 0;
  int m_replaying = 0;
  std::vector<std::vector<OdUInt8>> m_redo;

  std::shared_ptr<OdDbDxfExtra> m_dxfExtra;

  // Open transactions: each records into a group of its own; the writers they set aside wait here.
  std::vector<std::unique_ptr<OdDbUndoGroupWriter>> m_txOuter;
  mutable std::mutex m_recordHintsMutex;
  mutable std::unordered_map<OdUInt64, RecordHints> m_recordHints;
};

// Whether the block from holds, at any depth, a reference to the block target (or is it).
bool oddbBlockReaches(const OdDbObjectId& from, const OdDbObjectId& target);

// Reads a drawing file into the database, strictly or as a recovery (DbDatabaseIo.cpp).
void oddbReadDatabase(OdDbDatabase* pDb, OdStreamBuf* pStream, bool recover);

// The drawing's registry of live databases, for the stable integer form of ids.
OdUInt64 oddbRegisterDatabase(OdDbDatabase* pDb);
void oddbUnregisterDatabase(OdUInt64 serial);
OdDbDatabase* oddbDatabaseBySerial(OdUInt64 serial);
// Ids may outlive their drawing: lookups first ask whether it still exists.
bool oddbIsLiveDatabase(const OdDbDatabase* pDb);
// Opens an object its id's database holds, as OdDbObjectId::openObject does once it found it.
OdDbObjectPtr oddbOpenFound(OdDbObject* obj, OdDb::OpenMode mode, bool openErased);

// Result buffers through the binary filer: type code, then the value its kind holds.
void oddbWriteResBuf(OdDbDwgFiler* pFiler, const OdResBuf* pRb);
OdResBufPtr oddbReadResBuf(OdDbDwgFiler* pFiler);
void oddbWriteResBufChain(OdDbDwgFiler* pFiler, const OdResBuf* pChain);
OdResBufPtr oddbReadResBufChain(OdDbDwgFiler* pFiler);
