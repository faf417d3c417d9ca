// The DXF reader: the whole file is split into groups and read into objects that are not yet in
// the drawing; only when all of it has been read does the drawing drop its content and take the
// new objects, so that bad input leaves the drawing as it was.

#include <set>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <typeinfo>
#include <strings.h>
#include <cwctype>
#include <deque>
#include <unordered_map>
#include <unordered_set>

#include "../db/DbImpl.h"
#include "DbModelerGeometry.h"
#include "DbArc.h"
#include "DbAttribute.h"
#include "DbAttributeDefinition.h"
#include "DbBlockReference.h"
#include "DbBlockTable.h"
#include "DbBlockTableRecord.h"
#include "DbCircle.h"
#include "DbDictionary.h"
#include "DbDictionaryVar.h"
#include "DbField.h"
#include "DbDimStyleTable.h"
#include "DbDimStyleTableRecord.h"
#include "DbDxfIo.h"
#include "DxfProgress.h"
#include "DbLayerTable.h"
#include "DbLayerTableRecord.h"
#include "DbLayout.h"
#include "DbLine.h"
#include "DbLinetypeTable.h"
#include "DbLinetypeTableRecord.h"
#include "DbPoint.h"
#include "DbPolyline.h"
#include "DbRawDxfObject.h"
#include "DbEntity.h"
#include "RxClass.h"
#include "DxfFiledClasses.h"
#include "DbRegAppTable.h"
#include "DbRegAppTableRecord.h"
#include "DbSortentsTable.h"
#include "DbText.h"
#include "DbTextStyleTable.h"
#include "DbTextStyleTableRecord.h"
#include "DbUCSTable.h"
#include "DbUCSTableRecord.h"
#include "DbViewTable.h"
#include "DbViewTableRecord.h"
#include "DbViewportTable.h"
#include "DbViewportTableRecord.h"
#include "DbGroup.h"
#include "DbDimension.h"
#include "DbEllipse.h"
#include "DbFace.h"
#include "DbHatch.h"
#include "DbLeader.h"
#include "DbMInsertBlock.h"
#include "DbMPolygon.h"
#include "DbMText.h"
#include "DbMline.h"
#include "DbPolylines.h"
#include "DbProxyEntity.h"
#include "DbShape.h"
#include "DbSolid.h"
#include "DbSpline.h"
#include "DbXline.h"
#include "DbTrace.h"
#include "DbXrecord.h"
#include "DxfAccess.h"
#include "DxfCode.h"
#include "DxfDemandLoad.h"
#include "DxfExtra.h"
#include "DxfFileFiler.h"
#include "DxfHeaderVars.h"
#include "OdCharMapper.h"

using namespace oddxf;

namespace
{
struct TableInfo
{
  const char* name;
  OdRxClass* (*tableClass)();
  OdRxClass* (*recordClass)();
};

const TableInfo kTables[kTableCount] = {
  {"VPORT", &OdDbViewportTable::desc, &OdDbViewportTableRecord::desc},
  {"LTYPE", &OdDbLinetypeTable::desc, &OdDbLinetypeTableRecord::desc},
  {"LAYER", &OdDbLayerTable::desc, &OdDbLayerTableRecord::desc},
  {"STYLE", &OdDbTextStyleTable::desc, &OdDbTextStyleTableRecord::desc},
  {"VIEW", &OdDbViewTable::desc, &OdDbViewTableRecord::desc},
  {"UCS", &OdDbUCSTable::desc, &OdDbUCSTableRecord::desc},
  {"APPID", &OdDbRegAppTable::desc, &OdDbRegAppTableRecord::desc},
  {"DIMSTYLE", &OdDbDimStyleTable::desc, &OdDbDimStyleTableRecord::desc},
  {"BLOCK_RECORD", &OdDbBlockTable::desc, &OdDbBlockTableRecord::desc},
};

std::wstring upper(const OdString& s)
{
  std::wstring w = s.str();
  for (wchar_t& c : w)
    c = static_cast<wchar_t>(std::towupper(c));
  return w;
}

std::string_view trimmed(std::string_view value)
{
  while (!value.empty() && (value.back() == ' ' || value.back() == '\t'))
    value.remove_suffix(1);
  while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
    value.remove_prefix(1);
  return value;
}

bool is(std::string_view value, const char* text) { return trimmed(value) == text; }

template <class T>
OdDbObjectPtr create()
{
  return T::createObject();
}

using NamedClass = std::pair<std::string_view, OdDbObjectPtr (*)()>;

// A new object of the class a 0 group names: a known one, else a Raw one that keeps the name.
template <class Raw, std::size_t N>
OdDbObjectPtr createNamed(std::string_view name, const NamedClass (&known)[N])
{
  name = trimmed(name);
  for (const NamedClass& k : known)
    if (name == k.first)
      return k.second();
  constexpr bool entity = std::is_same<Raw, OdDbRawDxfEntity>::value;
  if (OdDbObjectPtr filed = oddxfCreateFiledClass(name, entity))
    return filed;
  // A class an application registered under this DXF name reads its own groups, an entity class
  // where an entity stands and an object class elsewhere.
  OdRxClassPtr cls = odrxClassByDxfName(OdString(std::string(name)));
  if (!cls.isNull() && !cls->appName().isEmpty())
    if (OdDbObjectPtr custom = OdDbObject::cast(cls->create().get()))
      if (custom->isKindOf(OdDbEntity::desc()) == entity)
        return custom;
  OdSmartPtr<Raw> raw = Raw::createObject();
  raw->setDxfName(OdString(std::string(name)));
  return raw;
}

// Groups of the AcDbEntity part, as an R12 entity has them among its own.
bool isEntityGroup(int code)
{
  switch (code) {
  case 6:
  case 8:
  case 48:
  case 60:
  case 62:
  case 67:
  case 284:
  case 370:
  case 420:
  case 430:
  case 440:
    return true;
  default:
    return false;
  }
}

// The subclass markers of an R12 entity in the form of 2000 and later, by its name and flags.
std::vector<const char*> subclassesOf(const OdString& name, int flags)
{
  if (name == L"POLYLINE")
    return {flags & 8    ? "AcDb3dPolyline"
            : flags & 16 ? "AcDbPolygonMesh"
            : flags & 64 ? "AcDbPolyFaceMesh"
                         : "AcDb2dPolyline"};
  if (name == L"VERTEX") {
    if ((flags & 128) && !(flags & 64))
      return {"AcDbVertex", "AcDbFaceRecord"};
    return {"AcDbVertex", flags & 32      ? "AcDb3dPolylineVertex"
                          : (flags & 128) ? "AcDbPolyFaceMeshVertex"
                          : flags & 64    ? "AcDbPolygonMeshVertex"
                                          : "AcDb2dVertex"};
  }
  if (name == L"SOLID" || name == L"TRACE")
    return {"AcDbTrace"};
  if (name == L"3DFACE")
    return {"AcDbFace"};
  if (name == L"SHAPE")
    return {"AcDbShape"};
  if (name == L"VIEWPORT")
    return {"AcDbViewport"};
  return {};
}

int codeOf(const std::pair<int, std::string>& g) { return g.first; }
const std::string& valueOf(const std::pair<int, std::string>& g) { return g.second; }
int codeOf(const OdDbKeptGroupView& g) { return g.code; }
std::string valueOf(const OdDbKeptGroupView& g) { return std::string(g.value); }

// The part an entity of a class this SDK keeps raw cannot do without, where other readers know the
// class: its subclass marker and the groups of it that they need. Null where nothing is asked.
struct RequiredPart
{
  const wchar_t* entity;
  const char* marker;
  int group; // 0: none
};
const RequiredPart kRequiredParts[] = {
  {L"SPLINE", "AcDbSpline", 0},
  {L"MTEXT", "AcDbMText", 0},
  {L"HATCH", "AcDbHatch", 91},
  {L"ELLIPSE", "AcDbEllipse", 0},
  {L"SOLID", "AcDbTrace", 0},
  {L"TRACE", "AcDbTrace", 0},
  {L"3DFACE", "AcDbFace", 0},
  {L"VERTEX", "AcDbVertex", 0},
  {L"DIMENSION", "AcDbDimension", 0},
  {L"LEADER", "AcDbLeader", 0},
  {L"MLINE", "AcDbMline", 0},
  {L"MLINESTYLE", "AcDbMlineStyle", 0},
  {L"XLINE", "AcDbXline", 0},
  {L"RAY", "AcDbRay", 0},
  {L"VIEWPORT", "AcDbViewport", 0},
  {L"IMAGE", "AcDbRasterImage", 0},
  {L"WIPEOUT", "AcDbWipeout", 0},
  {L"3DSOLID", "AcDbModelerGeometry", 0},
  {L"REGION", "AcDbModelerGeometry", 0},
  {L"MLEADER", "AcDbMLeader", 0},
  {L"TOLERANCE", "AcDbFcf", 0},
  {L"SHAPE", "AcDbShape", 0},
};

// What an entity kept raw lacks of its required part ("" when nothing).
template <class Groups>
std::string missingPart(const OdString& name, const Groups& groups)
{
  for (const RequiredPart& r : kRequiredParts) {
    if (name != r.entity)
      continue;
    bool inPart = false, marker = false, group = r.group == 0;
    for (const auto& g : groups) {
      if (codeOf(g) == 100) {
        // A face record of a polyface mesh has its own part in place of the vertex's.
        inPart = strcasecmp(valueOf(g).c_str(), r.marker) == 0 ||
                 (r.group == 0 && name == L"VERTEX" && strcasecmp(valueOf(g).c_str(), "AcDbFaceRecord") == 0);
        marker = marker || inPart;
      } else if (inPart && codeOf(g) == r.group) {
        group = true;
      }
    }
    if (!marker)
      return std::string("its ") + r.marker + " part";
    if (!group)
      return std::string("group ") + std::to_string(r.group) + " of its " + r.marker + " part";
  }
  return std::string();
}

// An entity this SDK keeps raw, read in the form of R12 (no owner, no subclass markers), takes the
// form of 2000 and later, which is the only one the writer writes: owner, AcDbEntity with the
// groups that belong to it, its subclass markers, then its own groups.
void toCurrentForm(OdDbRawDxfEntity* raw, OdUInt64 owner)
{
  const OdDbRawDxfGroups& groups = raw->groups();
  for (const auto& g : groups)
    if (g.first == 100)
      return;
  int flags = 0;
  for (const auto& g : groups)
    if (g.first == 70) {
      std::int64_t v = 0;
      if (InFiler::parseInt(g.second, v))
        flags = static_cast<int>(v);
    }
  OdDbRawDxfGroups out;
  out.reserve(groups.size() + 4);
  std::size_t xdata = groups.size();
  for (std::size_t k = 0; k < groups.size(); ++k)
    if (groups[k].first >= 1000) {
      xdata = k;
      break;
    }
  for (std::size_t k = 0; k < xdata; ++k)
    if (groups[k].first == 5 || groups[k].first == 105)
      out.push_back(groups[k]);
  if (owner) {
    char hex[24];
    std::snprintf(hex, sizeof(hex), "%llX", static_cast<unsigned long long>(owner));
    out.emplace_back(330, hex);
  }
  out.emplace_back(100, "AcDbEntity");
  bool layer = false;
  for (std::size_t k = 0; k < xdata; ++k)
    if (isEntityGroup(groups[k].first)) {
      out.push_back(groups[k]);
      layer = layer || groups[k].first == 8;
    }
  if (!layer)
    out.emplace_back(8, "0");
  for (const char* marker : subclassesOf(raw->dxfName(), flags))
    out.emplace_back(100, marker);
  for (std::size_t k = 0; k < groups.size(); ++k) {
    const int code = groups[k].first;
    if (k < xdata && (isEntityGroup(code) || code == 5 || code == 105 || code == 330))
      continue;
    out.push_back(groups[k]);
  }
  raw->setGroups(std::move(out));
}
} // namespace

// The records an entity read ahead named, set once the reader has found or made them.
struct OdDbEntityReading
{
  static void setLayer(OdDbEntity* ent, const OdDbObjectId& id) { ent->m_layerId = id; }
  static void setLinetype(OdDbEntity* ent, const OdDbObjectId& id) { ent->m_linetypeId = id; }
};

namespace
{
// Handles to values, in one block: a large drawing's block records number in the ten
// thousands, and a node each made the reader wait on memory at every look and every free.
template <class V>
class HandleMap
{
public:
  // The value of the handle, or null.
  V* find(OdUInt64 h)
  {
    if (!h)
      return m_hasZero ? &m_zero : nullptr;
    if (m_slots.empty())
      return nullptr;
    for (std::size_t k = slotOf(h);; k = (k + 1) & (m_slots.size() - 1)) {
      if (m_slots[k].first == h)
        return &m_slots[k].second;
      if (!m_slots[k].first)
        return nullptr;
    }
  }
  const V* find(OdUInt64 h) const { return const_cast<HandleMap*>(this)->find(h); }
  // The value of the handle, made from V() where it has none.
  V& operator[](OdUInt64 h)
  {
    if (V* v = find(h))
      return *v;
    if (!h) {
      m_hasZero = true;
      return m_zero;
    }
    if (2 * (m_size + 1) > m_slots.size())
      grow(std::max<std::size_t>(16, 2 * m_slots.size()));
    std::size_t k = slotOf(h);
    while (m_slots[k].first)
      k = (k + 1) & (m_slots.size() - 1);
    m_slots[k].first = h;
    ++m_size;
    return m_slots[k].second;
  }
  // Room for n handles in all, made at once.
  void reserve(std::size_t n)
  {
    std::size_t want = 16;
    while (want < 2 * n)
      want *= 2;
    if (want > m_slots.size())
      grow(want);
  }

private:
  std::size_t slotOf(OdUInt64 h) const
  {
    return static_cast<std::size_t>((h * 0x9E3779B97F4A7C15ull) >> 20) & (m_slots.size() - 1);
  }
  void grow(std::size_t slots)
  {
    std::vector<std::pair<OdUInt64, V>> old(slots);
    old.swap(m_slots);
    for (auto& e : old) {
      if (!e.first)
        continue;
      std::size_t k = slotOf(e.first);
      while (m_slots[k].first)
        k = (k + 1) & (m_slots.size() - 1);
      m_slots[k] = std::move(e);
    }
  }
  std::vector<std::pair<OdUInt64, V>> m_slots; // handle 0: empty, the handle 0 itself kept apart
  std::size_t m_size = 0;
  V m_zero{};
  bool m_hasZero = false;
};

// The names of a table's records (upper case) and their handles. Those it held when its entities
// began to be read ahead stand apart, shared with the threads that read them, and what is added
// later is kept beside them: a large table (a block for each dimension) is not copied for each
// read ahead.
// Names to handles with the names' text back to back in one string and the entries in one
// array: a table of ten thousand block records made a node and a string each, every one a wait
// on memory when looked up and when freed.
class NameMap
{
public:
  const OdUInt64* find(const std::wstring& name) const
  {
    if (m_slots.empty())
      return nullptr;
    const std::size_t hash = hashOf(name);
    for (std::size_t k = hash & (m_slots.size() - 1);; k = (k + 1) & (m_slots.size() - 1)) {
      const std::uint32_t e = m_slots[k];
      if (!e)
        return nullptr;
      const Entry& entry = m_entries[e - 1];
      if (entry.hash == hash && entry.length == name.size() &&
          !m_text.compare(entry.offset, entry.length, name))
        return &entry.handle;
    }
  }
  bool count(const std::wstring& name) const { return find(name) != nullptr; }
  bool empty() const { return m_entries.empty(); }
  // A name held already keeps its handle (false).
  bool emplace(const std::wstring& name, OdUInt64 handle) { return add(name.data(), name.size(), hashOf(name), handle); }
  // Those of other's names that this lacks.
  void insert(const NameMap& other)
  {
    slotsFor(m_entries.size() + other.m_entries.size());
    for (const Entry& e : other.m_entries)
      add(other.m_text.data() + e.offset, e.length, e.hash, e.handle);
  }
  // Room for n names in all, made at once.
  void reserve(std::size_t n)
  {
    m_entries.reserve(n);
    slotsFor(n);
  }
  void swap(NameMap& other)
  {
    m_text.swap(other.m_text);
    m_entries.swap(other.m_entries);
    m_slots.swap(other.m_slots);
  }

private:
  struct Entry
  {
    std::size_t hash, offset, length;
    OdUInt64 handle;
  };
  static std::size_t hashOf(const std::wstring& name)
  {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (wchar_t c : name)
      h = (h ^ static_cast<std::uint32_t>(c)) * 0x100000001b3ull;
    return static_cast<std::size_t>(h ^ (h >> 29));
  }
  // Slots for n entries at half load at most.
  void slotsFor(std::size_t n)
  {
    std::size_t want = 16;
    while (want < 2 * n)
      want *= 2;
    if (want <= m_slots.size())
      return;
    std::vector<std::uint32_t>(want, 0).swap(m_slots);
    for (std::size_t e = 0; e < m_entries.size(); ++e)
      m_slots[freeSlot(m_entries[e].hash)] = static_cast<std::uint32_t>(e + 1);
  }
  std::size_t freeSlot(std::size_t hash) const
  {
    std::size_t k = hash & (m_slots.size() - 1);
    while (m_slots[k])
      k = (k + 1) & (m_slots.size() - 1);
    return k;
  }
  bool add(const wchar_t* name, std::size_t length, std::size_t hash, OdUInt64 handle)
  {
    if (!m_slots.empty()) {
      for (std::size_t k = hash & (m_slots.size() - 1); m_slots[k]; k = (k + 1) & (m_slots.size() - 1)) {
        const Entry& entry = m_entries[m_slots[k] - 1];
        if (entry.hash == hash && entry.length == length && !m_text.compare(entry.offset, length, name, length))
          return false;
      }
    }
    if (m_entries.size() >= 0xFFFFFFFEu)
      throw std::length_error("too many names in a table");
    slotsFor(m_entries.size() + 1);
    m_entries.push_back(Entry{hash, m_text.size(), length, handle});
    m_text.append(name, length);
    m_slots[freeSlot(hash)] = static_cast<std::uint32_t>(m_entries.size());
    return true;
  }
  std::wstring m_text;
  std::vector<Entry> m_entries;
  std::vector<std::uint32_t> m_slots; // an entry's index + 1; 0: empty
};

class TableNames
{
public:
  using Map = NameMap;
  // The handle the name has, or null.
  const OdUInt64* find(const std::wstring& name) const
  {
    if (const OdUInt64* added = m_added.find(name))
      return added;
    return m_held ? m_held->find(name) : nullptr;
  }
  bool count(const std::wstring& name) const { return find(name) != nullptr; }
  // Room for n more names beside those held.
  void reserve(std::size_t n) { m_added.reserve(n); }
  // A name already held keeps its handle.
  void emplace(std::wstring name, OdUInt64 handle)
  {
    if (!m_held || !m_held->count(name))
      m_added.emplace(name, handle);
  }
  // All the names, as they stand now, for threads to look up while more may be added here.
  std::shared_ptr<const Map> share()
  {
    if (!m_added.empty()) {
      auto all = m_held ? std::make_shared<Map>(*m_held) : std::make_shared<Map>();
      if (all->empty())
        all->swap(m_added);
      else
        all->insert(m_added);
      Map().swap(m_added);
      m_held = std::move(all);
    } else if (!m_held) {
      m_held = std::make_shared<Map>();
    }
    return m_held;
  }

private:
  std::shared_ptr<const Map> m_held;
  Map m_added;
};

class DxfLoader : public ReadContext
{
public:
  explicit DxfLoader(OdDbDatabase* db) : m_db(db), m_d(OdDbDatabaseImpl::of(db)) {}

  oddxf::Progress* m_progress = nullptr;
  void load(OdStreamBuf* stream);
  // Recovery: damaged objects and a cut tail are left out and named, and what reads is kept.
  void setRecover(bool recover) { m_recover = recover; }

  OdDbObjectId recordId(TableKind table, const OdString& name) override;
  void noteRepair(const OdString& what) override { repair(what); }

private:
  class PreRead;
  friend class PreRead;
  // An entity made and read ahead: its groups end at end, and its handle group and whether it is
  // marked as paper space's (67) are looked at too.
  // A layer or linetype name that the tables lacked when the section began, as met ahead of the
  // reader: the reader makes its record at the first entity that names it, in file order, and
  // keeps it here for the others.
  struct MissingName
  {
    TableKind table;
    OdString name;
    bool resolved = false; // the reader's alone, as is handle
    OdUInt64 handle = 0;
  };
  struct RefGroups
  {
    bool follows = false;
    bool found = false; // its block was found as it was read
    std::uint32_t names = 0;
    std::size_t nameAt = 0;
    OdUInt64 block = 0; // the handle of the block found
  };
  struct ReadAhead
  {
    std::size_t at = 0, end = 0;
    OdDbObjectPtr obj;
    OdUInt64 handle = 0; // what its handle group holds; 0: none, or none to take
    bool paper = false;
    // Looked at by the thread that read it: a block reference's block name (group 2) is there,
    // and a class of kept groups has the part it needs (missingPart finds nothing).
    bool named = false, whole = false;
    // Of a kept class: none of the reader's checks would mend or refuse it (see readsAsItStands).
    bool checked = false;
    // Of a block reference: whether attributes follow (its last group 66), and its groups 2 with a
    // name, the last of them at group nameAt.
    RefGroups ref;
    // Of an attribute that the SEQEND ending its reference's attributes follows: where that ends,
    // and the handle it gives as keptHandleOf reads it (seqEnd 0: none follows).
    std::size_t seqEnd = 0;
    OdUInt64 seqHandle = 0;
    // The object's class, found by the thread that made it: the reader need not touch the object.
    const std::type_info* type = nullptr;
    // Names the reader resolves before it takes the entity (null: none).
    MissingName* layer = nullptr;
    MissingName* linetype = nullptr;
    // Whether the reader looks into the object as it takes it (a reference, kept groups it
    // checks, a name the drawing lacks): only then is the object asked for ahead.
    bool looked = true;
  };
  struct Pending
  {
    OdDbObjectPtr obj;
    OdUInt64 handle;
    OdUInt64 owner;
  };
  struct HeaderVar
  {
    std::string name;
    std::size_t begin, end;
  };

  const Group& at(std::size_t i) const { return m_s.groups[i]; }
  std::string_view val(std::size_t i) const { return m_s.value(m_s.groups[i]); }
  std::size_t size() const { return m_s.groups.size(); }
  std::string rawText(std::size_t i) const
  {
    return rawTextUtf8(val(i), m_version >= OdDb::kDHL_1021, m_codePage);
  }
  // Names of classes: letters, digits and a few signs, nothing a writer could not write back.
  static bool validName(std::string_view name)
  {
    name = trimmed(name);
    if (name.empty() || name.size() > 256)
      return false;
    for (char c : name)
      if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
            c == '$' || c == '*' || c == '-' || c == '.'))
        return false;
    return true;
  }
  bool isZero(std::size_t i, const char* name) const
  {
    return i < size() && at(i).code == 0 && is(val(i), name);
  }
  // The index of the 0 group that ends the object starting at i.
  std::size_t objectEnd(std::size_t i) const
  {
    std::size_t j = i + 1;
    while (j < size() && at(j).code != 0)
      ++j;
    return j;
  }
  [[noreturn]] void failAtGroup(std::size_t i, const OdString& problem) const
  {
    fail(m_s, at(std::min(i, size() - 1)), problem);
  }
  // The same for a group of an object read before: text files name it by its value's offset, as
  // the group may have been given back.
  [[noreturn]] void failAtKept(std::size_t i, std::uint32_t off, const OdString& problem) const
  {
    if (m_s.binary)
      failAtGroup(i, problem);
    failAt(m_s.whereText(off), problem);
  }
  OdDbObjectId idOf(OdUInt64 handle) const
  {
    return handle ? OdDbObjectId(m_db, OdDbHandle(handle)) : OdDbObjectId();
  }

  OdUInt64 handleOf(std::size_t begin, std::size_t end);
  // A section read whole (TABLES, BLOCKS: a third of a plan's file) gives its text and groups
  // back, as the ENTITIES section does while it reads; its name before them is read again.
  void giveBackRead(std::size_t first, std::size_t end)
  {
    if (first >= end || end >= size())
      return;
    m_s.releaseText(at(first).off, at(end).off);
    m_s.releaseGroups(first, end);
  }
  // The file's handle of an entity the drawing keeps no object for (BLOCK, ENDBLK, SEQEND), taken
  // so that no object gets it; 0 when it has none that is free.
  OdUInt64 keepHandle(std::size_t begin, std::size_t end) { return keep(keptHandleOf(begin, end)); }
  // The handle such an entity's groups give (its first 5 before any subclass marker); 0 when none reads.
  OdUInt64 keptHandleOf(std::size_t begin, std::size_t end) const
  {
    for (std::size_t j = begin; j < end; ++j) {
      if (at(j).code == 5) {
        std::uint64_t h = 0;
        return InFiler::parseHex(val(j), h) && h < (1ull << 62) ? h : 0;
      }
      if (at(j).code == 100)
        break;
    }
    return 0;
  }
  // The handle taken, unless it is none or taken already (0 then).
  OdUInt64 keep(OdUInt64 h)
  {
    if (!h || taken(h))
      return 0;
    take(h);
    m_keptTop = std::max<OdUInt64>(m_keptTop, h + 1);
    return h;
  }
  void readObject(OdDbObject* obj, std::size_t begin, std::size_t end);
  // An object of an application's class; false when it is none (read as any other).
  bool readApplicationObject(OdDbObjectPtr& obj, std::string_view name, std::size_t begin, std::size_t end);
  // entity: the object is known to be an entity (its class's traits say so), so it is not looked at.
  OdUInt64 add(OdDbObjectPtr obj, OdUInt64 handle, OdUInt64 owner, bool entity = false);
  // The entity list of a block record; the last one asked for is kept at hand.
  std::vector<OdUInt64>& entitiesOf(OdUInt64 block)
  {
    if (block != m_lastBlock || !m_lastBlock) {
      m_lastList = listOf(block);
      m_lastBlock = block;
    }
    return m_blockEntities[m_lastList];
  }
  OdUInt64 m_lastBlock = 0;
  std::size_t m_lastList = 0;
  OdUInt64 ensureTable(TableKind kind);
  OdUInt64 addRecord(TableKind kind, const OdDbSymbolTableRecordPtr& rec, OdUInt64 handle);
  // A new entity of the class the 0 group names; for the names of several classes (POLYLINE,
  // VERTEX, DIMENSION, INSERT) the groups [begin, end) say which.
  OdDbObjectPtr makeEntity(std::string_view name, std::size_t begin, std::size_t end);
  // Reads an entity of an application's class, or the raw entity that keeps its groups when the
  // class cannot read them; false, and nothing read, for other entities.
  bool readApplicationEntity(OdDbObjectPtr& ent, std::string_view name, std::size_t begin, std::size_t end);
  // The value of the first group of the code in [begin, end), 0 when none.
  std::int64_t intGroup(int code, std::size_t begin, std::size_t end) const
  {
    for (std::size_t j = begin; j < end; ++j)
      if (at(j).code == code) {
        std::int64_t v = 0;
        return InFiler::parseInt(val(j), v) ? v : 0;
      }
    return 0;
  }
  OdDbObjectPtr makeObject(std::string_view name);
  // The entities of the ENTITIES section made and read ahead on other threads, when it is large.
  std::unique_ptr<PreRead> m_preRead;
  // Those of the ENTITIES section, read ahead while the reader is still in the BLOCKS section
  // (only the tables' names go into reading them): taken by the ENTITIES section where it starts
  // at the same group.
  std::unique_ptr<PreRead> m_entitiesAhead;
  // The group the ENTITIES section's entities start at where it follows the BLOCKS section ending
  // at or after i, as the file's split noted, and the 0 groups up to its end; 0 when it does not
  // or nothing was noted.
  std::pair<std::size_t, std::size_t> entitiesAfter(std::size_t i) const;
  std::size_t m_objsToCome = 0; // objects room is made for beyond a read ahead's own
  OdUInt64 rawOwner(const OdDbRawDxfGroups& groups) const;

  void scanHandles();
  // Loads the modules of the classes the drawing names before any object of them is made.
  void loadModulesOfClasses();
  void readHeader(std::size_t& i);
  void readClasses(std::size_t& i);
  void readTables(std::size_t& i);
  static constexpr std::size_t kRecordsAhead = 2048; // records of a table read on threads, at least
  // A table record made and read off the reader's thread, with what its filer kept for the reader.
  struct RecordAhead
  {
    OdDbSymbolTableRecordPtr rec; // null: the reader reads it itself
    std::vector<std::pair<int, OdString>> named;
    OdDbKeptGroups unread;
    OdString renamedFrom;
  };
  // The records of a large table from i on (a block record for each dimension's picture), made
  // and read on several threads; empty where the table is small. The reader takes them in order
  // and does all else as ever; one that fails, notes a mend or asks for another table's record
  // stays null, and the reader reads it again and says what it always says.
  std::vector<RecordAhead> readRecordsAhead(TableKind kind, std::size_t i, std::vector<std::size_t>& starts);
  // A negative count of a kept entity is named and replaced by the number of what it counts.
  void mendNegativeCounts(OdDbObject* obj, std::size_t i);
  // A style a kept entity names by name that the drawing lacks is left out, and said: the entity
  // takes the standard one, as other readers make it do.
  void dropUnknownStyles(OdDbObject* obj, const OdString& name, const OdDbKeptGroupStore& kept, std::size_t i);
  // The kept group that names a style the tables lack, found by the names tables gives; kept.size()
  // when none does.
  static std::size_t unknownStyle(const OdString& name, const OdDbKeptGroupStore& kept, ReadContext& tables,
                                  OdDb::DwgVersion version, TableKind* table = nullptr);
  // Whether a kept entity needs nothing of what the reader does to such an entity but to take it:
  // it stands in no sequence, is no spline, keeps no count and names no style the tables lack.
  static bool readsAsItStands(const OdDbObject* obj, const OdString& name, const OdDbKeptGroupStore& kept,
                              ReadContext& tables, OdDb::DwgVersion version);
  // A multileader style whose text style (342) the drawing lacks takes the standard one, as
  // other readers make it do, and the mend is said.
  void mendMLeaderTextStyle(OdDbRawDxfObject* raw, std::size_t i);
  void readBlocks(std::size_t& i);
  void readBlock(std::size_t& i);
  // Entities from i up to the 0 group named endName (or the end of the section).
  void readEntities(std::size_t& i, OdUInt64 block, const char* endName);
  // ready: the entity at i as a worker of the threaded read made and read it, or null.
  void readEntity(std::size_t& i, OdUInt64 block, ReadAhead* ready);
  // The layer and linetype an entity read ahead names and the tables lacked, made now.
  void resolveNames(OdDbEntity* entity, const ReadAhead& ready);
  void readObjects(std::size_t& i);
  // The ATTRIB entities and the SEQEND that follow an INSERT with attributes.
  // known: the reference's groups as the thread that read it ahead found them, or null.
  void readAttributes(std::size_t& i, OdDbBlockReference* ref, OdUInt64 refHandle, std::size_t refBegin,
                      const RefGroups* known);
  // Blocks that INSERTs name before the file defines them.
  void resolveBlocks();
  // The references dimension styles give by name or handle (other writers' forms), once every
  // table and block is in.
  struct NamedReferences
  {
    OdDbSymbolTableRecordPtr rec;
    OdString where;
    std::vector<std::pair<int, OdString>> refs;
  };
  std::vector<NamedReferences> m_namedRefs;
  void resolveNamedReferences();
  void skipSection(std::size_t& i);
  void readThumbnail(std::size_t& i);
  void readSection(std::size_t& i, std::string_view name, bool& sawTables);
  void commit();
  // Objects read without an owner take the dictionary that lists them: they are noted before
  // the drawing takes the objects and given their owners after.
  void ownListedObjects();
  void giveListedObjectsTheirOwners();
  void giveLetGoObjectsTheirOwners();
  std::unordered_set<OdUInt64> m_ownerless;
  std::vector<OdUInt64> m_dictionaries;
  // Noted by add as objects come, in the file's order: the dictionaries with their owners, and
  // the objects without an owner that are neither entities nor tables.
  std::vector<std::pair<OdUInt64, OdUInt64>> m_addedDictionaries;
  std::vector<OdUInt64> m_addedOwnerless;
  std::vector<OdDbObjectId> m_letGo; // taken from a dictionary by completeDrawing
  void applyHeader();
  template <class T>
  void readHeaderValue(const HeaderVar& v, T& field);
  // A name of "$" and capitals, digits or underscores, and one value, the groups of one point or
  // those of one colour.
  bool validHeaderVar(const HeaderVar& v) const
  {
    if (v.name.size() < 2 || v.name[0] != '$')
      return false;
    for (std::size_t k = 1; k < v.name.size(); ++k) {
      const char c = v.name[k];
      if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'))
        return false;
    }
    const std::size_t n = v.end - v.begin;
    const int first = at(v.begin).code;
    for (std::size_t k = v.begin; k < v.end; ++k)
      if (!isFileCode(at(k).code))
        return false;
    // A colour: its index, then its true colour (420) and colour name (430).
    if (first == 62 && n <= 3) {
      for (std::size_t k = 1; k < n; ++k)
        if (at(v.begin + k).code != (k == 1 ? 420 : 430))
          return false;
      return true;
    }
    if (n == 1)
      return OdDxfCode::_getType(first) != OdDxfCode::Point;
    if (n > 3 || OdDxfCode::_getType(first) != OdDxfCode::Point)
      return false;
    for (std::size_t k = 1; k < n; ++k)
      if (at(v.begin + k).code != first + 10 * static_cast<int>(k))
        return false;
    return true;
  }
  // A fault the reader mends as it reads, for the audit report.
  // A block record without a name would be refused with all it holds: it gets a name no other
  // block has, and the repair says so.
  OdString generatedBlockName(std::size_t i)
  {
    OdString used;
    for (int n = 1; used.isEmpty() || m_names[kBlockRecordTable].count(upper(used)); ++n)
      used = OdString(L"UNNAMED_") + OdString(std::to_string(n));
    repair(m_s.where(at(i)) + L": a block without a name (group 2); named \"" + used + L"\"");
    m_generatedBlockNames.insert(upper(used));
    return used;
  }
  // A BLOCK without a name takes its block record's (330), else a generated one.
  OdString nameUnnamedBlock(std::size_t i, const std::string& owner)
  {
    std::uint64_t h = 0;
    if (InFiler::parseHex(owner, h)) {
      if (const OdDbBlockTableRecord* record = blockRecordAt(h)) {
        const OdString recordName = record->getName();
        if (!recordName.isEmpty()) {
          // A name the record was given here is said once, for the record.
          if (!m_generatedBlockNames.count(upper(recordName)))
            repair(m_s.where(at(i)) + L": a block without a name (group 2); named \"" + recordName +
                 L"\" as its block record");
          return recordName;
        }
      }
    }
    return generatedBlockName(i);
  }

  void repair(const OdString& what)
  {
    m_extra->repairs.push_back(what);
    // What recovery skipped is an object or the rest of the file.
    if (what.left(8) == L"Skipped:")
      m_extra->losses.push_back(what);
  }
  // A fault whose mending leaves out an entity, a table record or an object.
  void loss(const OdString& what)
  {
    m_extra->repairs.push_back(what);
    m_extra->losses.push_back(what);
  }
  // Runs one step of the read; in recovery a fault of it is named and the step left out.
  template <class F>
  bool attempt(F step)
  {
    if (!m_recover) {
      step();
      return true;
    }
    try {
      step();
      return true;
    } catch (const OdError& e) {
      if (e.code() != eBadDxfFile)
        throw;
      repair(OdString(L"Skipped: ") + e.description());
      return false;
    }
  }
  // The next section's start (or EOF, or the end), from i on.
  std::size_t nextSection(std::size_t i) const
  {
    while (i < size() && !isZero(i, "SECTION") && !isZero(i, "EOF"))
      ++i;
    return i;
  }
  // A polyline whose sequence a damaged file broke ends with a SEQEND made for it.
  void closePolyline(OdUInt64 block)
  {
    OdDbSequenceEndPtr end = OdDbSequenceEnd::createObject();
    const OdUInt64 h = add(end, m_next++, m_polyline);
    m_blockEntities[listOf(block)].push_back(h);
    repair(L"A POLYLINE without its SEQEND: one is added");
    m_polyline = 0;
  }
  void completeDrawing();
  // The block record of the name as the read added it, while the drawing still holds it as
  // such; null else. The table's own look-up by name first takes the names of all its records,
  // and a plan's block table holds a record for each dimension. For the names of the two spaces,
  // which no other record's name matches but in case, it finds what the table's look-up would.
  OdDbObjectId readBlockRecord(const OdChar* name) const
  {
    const OdUInt64* h = m_names[kBlockRecordTable].find(upper(name));
    const OdDbObject* obj = h ? m_d->objectAt(OdDbHandle(*h)) : nullptr;
    if (!obj || !m_tables[kBlockRecordTable] || obj->ownerId() != idOf(m_tables[kBlockRecordTable]) ||
        OdDbObjectImpl::of(obj)->m_erased || OdDbObjectImpl::of(obj)->m_unappended)
      return OdDbObjectId();
    OdDbBlockTableRecordPtr rec = OdDbBlockTableRecord::cast(idOf(*h).openObject());
    return rec && rec->getName().iCompare(name) == 0 ? idOf(*h) : OdDbObjectId();
  }
  // The current multiline and table styles name dictionary entries, which exist only once the
  // objects are in: found, they become the drawing's values; not found, they stay as read.
  void applyDictionaryNames();

  OdDbDatabase* m_db;
  OdDbDatabaseImpl* m_d;
  GroupStore m_s;
  InFiler m_filer;
  OdDb::DwgVersion m_version = OdDb::kDHL_1009;
  OdCodePageId m_codePage = CP_ANSI_1252;
  OdUInt64 m_seed = 0;
  OdUInt64 m_next = 1;

  std::vector<Pending> m_objs;
  OdUInt64 m_objsTop = 0; // their highest handle
  bool m_madeField = false; // a field among them (evaluated once the drawing has them)
  // The entities read ahead of plain classes, by handle (up to the file's highest): once the
  // drawing has them, nothing but a read opens them.
  std::vector<bool> m_plainBits;
  // Handles given out: a bit each up to the file's highest handle, a set above it.
  std::vector<bool> m_takenBits;
  std::unordered_set<OdUInt64> m_takenHigh;
  bool taken(OdUInt64 h) const { return h < m_takenBits.size() ? m_takenBits[h] : m_takenHigh.count(h) != 0; }
  void take(OdUInt64 h)
  {
    if (h < m_takenBits.size())
      m_takenBits[h] = true;
    else
      m_takenHigh.insert(h);
  }
  OdUInt64 m_tables[kTableCount] = {};
  std::vector<OdUInt64> m_records[kTableCount];
  TableNames m_names[kTableCount];
  // Of a block record's handle: where the record stands in m_objs and its list in m_blockEntities.
  struct BlockSlot
  {
    static constexpr std::size_t kNone = ~std::size_t(0);
    std::size_t obj = kNone, list = kNone;
  };
  HandleMap<BlockSlot> m_blockSlots;
  // The block records whose names start with "*" and are as long as "*Paper_Space" at least, in
  // the table's order: the further paper spaces are among them.
  std::vector<OdUInt64> m_longStarBlocks;
  std::vector<OdUInt64> m_listBlocks; // the block record of each list
  // The index of a block record's entity list; a record without one is a fault of the reader.
  std::size_t listOf(OdUInt64 block) const
  {
    const BlockSlot* slot = m_blockSlots.find(block);
    if (!slot || slot->list == BlockSlot::kNone)
      throw std::out_of_range("no entity list for the block record");
    return slot->list;
  }
  // The block record gets its entity list, unless it has one.
  void addList(OdUInt64 block)
  {
    BlockSlot& slot = m_blockSlots[block];
    if (slot.list != BlockSlot::kNone)
      return;
    slot.list = m_blockEntities.size();
    m_blockEntities.emplace_back();
    m_listBlocks.push_back(block);
  }
  // The block record of the handle, as read; null when none was.
  OdDbBlockTableRecord* blockRecordAt(OdUInt64 h)
  {
    const BlockSlot* slot = m_blockSlots.find(h);
    return slot && slot->obj != BlockSlot::kNone ? static_cast<OdDbBlockTableRecord*>(m_objs[slot->obj].obj.get())
                                                 : nullptr;
  }
  std::set<std::wstring> m_generatedBlockNames; // upper case, of block records read without a name
  std::vector<std::vector<OdUInt64>> m_blockEntities;
  struct UnresolvedInsert
  {
    OdDbBlockReference* ref;
    OdUInt64 handle;
    std::string name;
    std::size_t group;
    std::uint32_t off; // of the group's value: the group itself may have been given back
  };
  std::vector<UnresolvedInsert> m_unresolved;
  struct Insert
  {
    OdDbBlockReference* ref;
    OdUInt64 handle, block;
    std::size_t group;
    std::uint32_t off;
    OdUInt64 named; // the block it names, as the thread that read it found it; 0: looked up at the end
  };
  std::vector<Insert> m_inserts;
  OdUInt64 m_nod = 0;
  OdUInt64 m_keptTop = 0;
  bool m_recover = false;
  OdString m_tableStyle;
  bool m_tileMode = true;
  OdUInt64 m_polyline = 0; // the polyline whose vertices are being read
  OdUInt64 m_polylineBlock = 0;
  std::vector<HeaderVar> m_header;
  std::shared_ptr<OdDbDxfExtra> m_extra = std::make_shared<OdDbDxfExtra>();
  // The handles of BLOCK and ENDBLK, and of the SEQEND after attributes, as read: the extra's maps
  // take them once the read is done, each sized once instead of grown an entry at a time.
  std::vector<std::pair<OdUInt64, std::pair<OdUInt64, OdUInt64>>> m_blockEnds;
  std::vector<std::pair<OdUInt64, OdUInt64>> m_seqEnds;
  void keepEnds()
  {
    // A block read twice keeps its first handles; a reference, its last SEQEND's.
    m_extra->blockEnds.reserve(m_extra->blockEnds.size() + m_blockEnds.size());
    for (const auto& e : m_blockEnds)
      m_extra->blockEnds.emplace(e.first, e.second);
    m_extra->seqEnds.reserve(m_extra->seqEnds.size() + m_seqEnds.size());
    for (const auto& e : m_seqEnds)
      m_extra->seqEnds[e.first] = e.second;
    decltype(m_blockEnds)().swap(m_blockEnds);
    decltype(m_seqEnds)().swap(m_seqEnds);
  }

  // What the reader asks of an entity's class, found once per C++ class: a drawing holds many
  // entities of few classes, and a cast per entity was a large share of the read.
  // An entity read ahead comes with its class, so that the reader does not touch it at all: the
  // first touch of an object another thread made is a wait on memory.
  struct ClassTraits
  {
    const std::type_info* type;
    bool blockReference, raw, kept, entity;
  };
  // The traits of the classes met so far, of one thread (the reader's, or a worker's that reads
  // ahead: its casts were a tenth of what it does for each entity).
  class ClassTraitsList
  {
  public:
    const ClassTraits& of(const std::type_info& type, const OdDbObject* obj)
    {
      for (const ClassTraits& t : m_list)
        if (t.type == &type)
          return t;
      for (const ClassTraits& t : m_list)
        if (*t.type == type)
          return t;
      m_list.push_back(ClassTraits{&type, dynamic_cast<const OdDbBlockReference*>(obj) != nullptr,
                                   dynamic_cast<const OdDbRawDxfEntity*>(obj) != nullptr,
                                   oddbKeptGroupsOf(obj) != nullptr,
                                   dynamic_cast<const OdDbEntity*>(obj) != nullptr});
      return m_list.back();
    }

  private:
    std::vector<ClassTraits> m_list;
  };
  ClassTraitsList m_traits;
  const ClassTraits& traitsOf(const OdDbObject* obj) { return m_traits.of(typeid(*obj), obj); }
  const ClassTraits& traitsOf(const std::type_info& type, const OdDbObject* obj)
  {
    return m_traits.of(type, obj);
  }
  // The names last found in each table: entities name the same few layers over and over. Names
  // are only ever added to a table while reading, so a name found stays found.
  struct NameHit
  {
    OdString name;
    OdUInt64 handle = 0;
  };
  NameHit m_hits[kTableCount][2];
  unsigned m_nextHit[kTableCount] = {};
  OdUInt64 m_spaces[2] = {}; // model and paper space block records, once found
  // The records made for names the entities gave and the tables lacked, said once at the end.
  std::vector<OdString> m_madeLayers, m_madeLinetypes, m_madeStyles;
  void reportMadeRecords();
  // Names of these tables that the entities give and the tables lack get a record made; the
  // standard linetypes are the drawing's own, made or found once the read is done.
  static bool makesMissing(TableKind table)
  {
    return table == kLayerTable || table == kLtypeTable || table == kStyleTable;
  }
  static bool mayMake(TableKind table, const OdString& name)
  {
    if (table != kLtypeTable)
      return true;
    const std::wstring u = upper(name);
    return u != L"BYLAYER" && u != L"BYBLOCK" && u != L"CONTINUOUS";
  }
  OdUInt64 resolve(MissingName& missing)
  {
    if (!missing.resolved) {
      missing.handle = recordId(missing.table, missing.name).getHandle().value();
      missing.resolved = true;
    }
    return missing.handle;
  }
};
} // namespace

namespace
{
std::atomic<unsigned> g_readThreads{0};

// Threads for a large read: the setting, else the machine's, at most 12 (beyond, the reader's
// own thread, which takes the entities in order, sets the pace).
unsigned readThreads()
{
  const unsigned set = g_readThreads.load();
  const unsigned machine = std::max(1u, std::thread::hardware_concurrency());
  return std::min(12u, set ? set : machine);
}

// Entities of these classes read nothing but their own groups and the names of table records, so
// they can be made and read off the reader's thread; the rest are read in order as ever. Fills,
// dimensions and paragraph text keep their groups as read (the reader looks at their style names
// itself); an attribute is taken by the reference it follows.
bool readsAlone(std::string_view name)
{
  static const std::string_view names[] = {"LINE",   "CIRCLE", "ARC",   "POINT",  "LWPOLYLINE", "TEXT",
                                           "ELLIPSE", "SOLID", "TRACE", "3DFACE", "INSERT",     "ATTRIB",
                                           "MTEXT",  "HATCH",  "DIMENSION"};
  for (std::string_view n : names)
    if (n == name)
      return true;
  return false;
}
} // namespace

// The ENTITIES section of a large drawing cut into stretches of whole entities, each made and
// read on a worker thread (or the reader's, when it gets there first) ahead of the reader, which
// then takes them in file order and does all else as for any entity: handles, owners, checks. A
// layer or linetype the tables lack is noted with the entity, and the reader makes it when it takes
// the first entity that names it, so that records are made in file order whatever the threads do.
// An entity whose reading fails is left to the reader, which reads it again and so gives the
// message and the repair it always has.
class DxfLoader::PreRead
{
public:
  // Entities fewer than this are read on the reader's thread alone.
  static constexpr std::size_t kThreshold = 20000;
  static constexpr std::size_t kStretch = 1024; // entities a stretch
  static constexpr std::size_t kPrefetch = 8;   // entities the reader asks for ahead

  // Null when the section from i is small or the reader is to read alone.
  static std::unique_ptr<PreRead> start(DxfLoader& loader, std::size_t i)
  {
    const unsigned threads = readThreads();
    if (threads < 2 || loader.m_s.binary)
      return nullptr;
    // The section's entity starts, up to what ends it, looked for in pieces on several threads
    // when the groups are many: each piece cuts its own stretches, ending at what ends the section.
    struct Piece
    {
      std::vector<std::size_t> cuts;
      std::size_t entities = 0, end = 0;
      bool ends = false;
    };
    const std::size_t total = loader.size() - std::min(i, loader.size());
    const GroupIndex& index = loader.m_s.index;
    // Where the file was split on threads, its 0 groups were noted: the section's are taken from there.
    const std::size_t count = index.valid ? 0 : total >= (std::size_t(1) << 20) ? threads : 1;
    std::vector<Piece> pieces(count);
    if (index.valid) {
      const auto mark = std::lower_bound(index.sectionMarks.begin(), index.sectionMarks.end(), i);
      Piece piece;
      piece.end = mark != index.sectionMarks.end() ? *mark : loader.size();
      piece.ends = mark != index.sectionMarks.end();
      const auto first = std::lower_bound(index.zeros.begin(), index.zeros.end(), i);
      const auto last = std::lower_bound(first, index.zeros.end(), piece.end);
      piece.entities = static_cast<std::size_t>(last - first);
      piece.cuts.reserve(piece.entities / kStretch + 1);
      for (auto it = first; it < last; it += std::min<std::ptrdiff_t>(kStretch, last - it))
        piece.cuts.push_back(*it);
      pieces.push_back(std::move(piece));
    }
    onThreads(count, threads, [&](std::size_t k) {
      Piece& piece = pieces[k];
      const std::size_t e = k + 1 == count ? loader.size() : i + total / count * (k + 1);
      std::size_t j = i + total / count * k;
      for (; j < e; ++j) {
        if (loader.at(j).code != 0)
          continue;
        const std::string_view name = trimmed(loader.val(j));
        if (name == "ENDSEC" || name == "EOF" || name == "SECTION") {
          piece.ends = true;
          break;
        }
        if (piece.entities++ % kStretch == 0)
          piece.cuts.push_back(j);
      }
      piece.end = j;
    });
    std::vector<std::size_t> cuts;
    std::size_t entities = 0, j = loader.size();
    for (Piece& piece : pieces) {
      cuts.insert(cuts.end(), piece.cuts.begin(), piece.cuts.end());
      entities += piece.entities;
      if (piece.ends) {
        j = piece.end;
        break;
      }
    }
    if (entities < kThreshold)
      return nullptr;
    cuts.push_back(j);
    loader.m_objs.reserve(loader.m_objs.size() + entities + entities / 8 + loader.m_objsToCome);
    // Most go to model space.
    if (OdUInt64 model = loader.recordId(kBlockRecordTable, L"*Model_Space").getHandle().value())
      loader.entitiesOf(model).reserve(entities);
    std::unique_ptr<PreRead> made(new PreRead(loader, std::move(cuts), threads));
    made->m_from = i;
    return made;
  }

  // The group the read ahead was started at.
  std::size_t from() const { return m_from; }
  // Whether every stretch is taken: its workers are done or nearly.
  bool allTaken() const { return m_allTaken.load(std::memory_order_acquire); }

  ~PreRead()
  {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_stop = true;
    }
    m_wake.notify_all();
    m_workers.reset();
    // The handles the entities read ahead name: fresh handles are made above them too.
    m_loader.m_keptTop = std::max<OdUInt64>(m_loader.m_keptTop, std::max(m_referencedTop, m_own->referencedTop()));
  }

  using Ready = ReadAhead;

  // The entity at group i, made and read, or null: the reader makes it itself. peek: it stays to
  // be taken.
  Ready* take(std::size_t i, bool peek = false)
  {
    while (m_current < m_count && i >= m_at.end) {
      finish(m_current++);
      m_at = m_current < m_count ? Place(m_stretches[m_current]) : Place();
    }
    if (m_current >= m_count || i < m_at.begin)
      return nullptr;
    Stretch& s = m_stretches[m_current];
    // Once taken, a stretch stays taken: the lock is not asked again.
    if (!m_at.taken) {
      if (!s.done.load(std::memory_order_acquire))
        claim(m_current);
      m_at.taken = true;
    }
    // A worker that is behind (a busy machine) is not waited for: what it has not read yet the
    // reader reads itself. What it published is looked at again only once the reader is past it,
    // as each look waits on the memory the worker writes.
    if (m_at.cursor >= m_at.ready || m_at.items[m_at.cursor].at < i) {
      m_at.ready = s.published.load(std::memory_order_acquire);
      if (!m_at.items && m_at.ready)
        m_at.items = s.read.data(); // made once, before the first entry was published
    }
    while (m_at.cursor < m_at.ready && m_at.items[m_at.cursor].at < i)
      m_at.items[m_at.cursor++].obj.release();
    // The entries a few places on are asked for now: each comes from the cache of the thread
    // that wrote it, a wait the reader would otherwise have at every entity.
    if (m_at.cursor + kPrefetch < m_at.ready) {
      const char* next = reinterpret_cast<const char*>(&m_at.items[m_at.cursor + kPrefetch]);
      __builtin_prefetch(next);
      __builtin_prefetch(next + sizeof(Ready) - 1); // an entry may stand on two lines
      // And the object of a nearer one, whose first line the reader's checks of its class read,
      // where it has any: a plain entity's object it never touches, and asking for it only cost
      // the reader the look-up of a page no other entry shares.
      const Ready& nearer = m_at.items[m_at.cursor + kPrefetch / 2];
      if (nearer.looked)
        __builtin_prefetch(nearer.obj.get());
    }
    if (m_at.cursor < m_at.ready && m_at.items[m_at.cursor].at == i)
      return &m_at.items[peek ? m_at.cursor : m_at.cursor++];
    return nullptr;
  }

  // The reader is done with the text [textFrom, textTo) and the groups [groupsFrom, groupsTo): a
  // worker gives their pages back, as the system call waits on every thread of the reader.
  void giveBack(std::size_t textFrom, std::size_t textTo, std::size_t groupsFrom, std::size_t groupsTo)
  {
    m_textFrom.store(textFrom, std::memory_order_relaxed);
    m_groupsFrom.store(groupsFrom, std::memory_order_relaxed);
    m_textTo.store(textTo, std::memory_order_relaxed);
    m_groupsTo.store(groupsTo, std::memory_order_release);
    // No worker comes back for it, or none has for long (a busy machine): the reader gives it.
    if (!m_workers->threads() || m_allTaken.load(std::memory_order_acquire) ||
        textTo - m_givenTo.load(std::memory_order_relaxed) > kGiveBackStep)
      givePagesBack();
  }

private:
  struct Stretch
  {
    std::size_t begin = 0, end = 0;
    // Written by the thread that reads the stretch, which makes room for all of it first and
    // then publishes each entity it adds; the reader looks at the published ones only.
    std::vector<Ready> read;
    std::atomic<std::size_t> published{0};
    std::atomic<bool> done{false};
  };
  // The reader's own view of the stretch it is in, apart from what the workers write.
  struct Place
  {
    Place() = default;
    explicit Place(const Stretch& s) : begin(s.begin), end(s.end) {}
    std::size_t begin = 0, end = 0;
    bool taken = false;     // by a worker or the reader
    std::size_t ready = 0;  // entries published, as last looked at
    std::size_t cursor = 0; // the next entry to take
    Ready* items = nullptr; // the stretch's entries, once any is published
  };
  // What one thread needs of its own to read: a filer and the names of the tables as they stood
  // when the read ahead began (nothing adds to them since but the records the reader makes, and
  // where the ENTITIES section is read ahead from the BLOCKS section on, the blocks no record
  // names, whose references the reader finds once all blocks are in).
  class Worker : public ReadContext
  {
  public:
    explicit Worker(PreRead& owner) : m_owner(owner)
    {
      m_filer.setDatabase(owner.m_loader.m_db);
      m_filer.setVersion(owner.m_loader.m_version, owner.m_loader.m_codePage);
      m_filer.setContext(this);
      m_filer.setQuiet(true);
    }
    OdDbObjectId recordId(TableKind table, const OdString& name) override
    {
      if (name.isEmpty())
        return OdDbObjectId();
      const bool made = DxfLoader::makesMissing(table);
      // The names found last, as they stand: a drawing's entities name a few layers over and over.
      for (const Hit& hit : m_last[table])
        if ((hit.handle || hit.missing) && hit.name == name)
          return found(table, hit.handle, hit.missing);
      const OdUInt64* it = m_owner.m_names[table]->find(upper(name));
      MissingName* missing = nullptr;
      if (!it) {
        // A text style the reader is to make: the reader reads the entity itself, in file order.
        if (table == kStyleTable)
          throw OdError(eKeyNotFound);
        if (!made || !DxfLoader::mayMake(table, name))
          return found(table, 0, nullptr);
        // The reader makes it, in file order, when it takes the entity: read here as for any name.
        missing = m_owner.missing(table, name);
      }
      Hit& hit = m_last[table][m_nextHit[table]++ % kHits];
      hit.name = name;
      hit.handle = missing ? 0 : *it;
      hit.missing = missing;
      return found(table, hit.handle, missing);
    }
    // A value met before as it stands is answered without being read as text: entities give the
    // same few names over and over. Empty names are left to recordId, which notes nothing for them.
    // A mended value is said in file order: the reader reads the object itself.
    void noteRepair(const OdString&) override { throw OdError(eInvalidInput); }
    bool recordIdOfCurrent(TableKind table, InFiler& filer, OdDbObjectId& id) override
    {
      const std::string_view value = filer.currentValue();
      for (const RawHit& hit : m_raw[table])
        if (hit.known && hit.value == value) {
          filer.setCurrentRead();
          id = found(table, hit.handle, hit.missing);
          return true;
        }
      OdString name = filer.rdString();
      if (filer.dwgVersion() < OdDb::kDHL_1021)
        name = decodeUnicodeEscapes(name);
      id = recordId(table, name);
      if (name.isEmpty())
        return true;
      RawHit& hit = m_raw[table][m_nextRaw[table]++ % kHits];
      hit.value.assign(value.data(), value.size());
      hit.handle = id.getHandle().value();
      hit.missing = table == kLayerTable ? m_layer : table == kLtypeTable ? m_linetype : nullptr;
      hit.known = true;
      return true;
    }
    std::uint64_t referencedTop() const { return m_filer.referencedTop(); }
    void read(Stretch& s)
    {
      DxfLoader& l = m_owner.m_loader;
      s.read.reserve(kStretch); // a stretch holds at most that many 0 groups
      for (std::size_t j = s.begin; j < s.end && s.read.size() < s.read.capacity(); ++j) {
        if (l.at(j).code != 0)
          continue;
        const std::string_view name = trimmed(l.val(j));
        if (!readsAlone(name))
          continue;
        const std::size_t end = l.objectEnd(j);
        try {
          // An attribute is read for the reference it follows (the reader makes one standing
          // alone itself).
          OdDbObjectPtr ent = name == "ATTRIB" ? OdDbObjectPtr(OdDbAttribute::createObject())
                                               : l.makeEntity(name, j + 1, end);
          m_filer.set(&l.m_s, j + 1, end);
          // Its handle as the reader takes it: the first handle group before any subclass
          // marker; one that does not read leaves the entity to the reader, which says so.
          OdUInt64 handle = 0;
          bool handleReads = true;
          for (std::size_t g = j + 1; g < end; ++g) {
            const int code = l.at(g).code;
            if (code == 5 || code == 105) {
              std::uint64_t h = 0;
              if (!trimmed(l.val(g)).empty()) {
                handleReads = InFiler::parseHex(l.val(g), h);
                handle = h;
              }
              break;
            }
            if (code == 100)
              break;
          }
          m_layer = m_linetype = nullptr;
          if (handleReads && ent->dxfIn(&m_filer) == eOk) {
            bool paper = false;
            for (std::size_t g = j + 1; g < end; ++g)
              if (l.at(g).code == 67) {
                std::int64_t v = 0;
                paper = InFiler::parseInt(l.val(g), v) && v == 1;
              }
            bool whole = false, checked = false;
            RefGroups ref;
            const std::type_info* type = &typeid(*ent);
            const ClassTraits& traits = m_traits.of(*type, ent.get());
            if (traits.blockReference) {
              const OdDbBlockReference* br = static_cast<const OdDbBlockReference*>(ent.get());
              ref.found = !br->blockTableRecord().isNull();
              ref.block = br->blockTableRecord().getHandle().value();
              for (std::size_t g = j + 1; g < end; ++g) {
                if (l.at(g).code == 66) {
                  std::int64_t v = 0;
                  ref.follows = InFiler::parseInt(l.val(g), v) && v != 0;
                } else if (l.at(g).code == 2 && !trimmed(l.val(g)).empty()) {
                  ++ref.names;
                  ref.nameAt = g;
                }
              }
            } else if (const OdDbKeptGroupStore* kept = traits.kept ? oddbKeptGroupsOf(ent.get()) : nullptr) {
              const OdString kind = ent->isA()->dxfName();
              whole = missingPart(kind, *kept).empty();
              // The styles are looked up in the tables as the reader has them: no entity adds to those.
              checked = whole && readsAsItStands(ent.get(), kind, *kept, *this, l.m_version);
            }
            // The SEQEND after an attribute is looked at here: the reader need not read its groups.
            std::size_t seqEnd = 0;
            OdUInt64 seqHandle = 0;
            if (name == "ATTRIB" && l.isZero(end, "SEQEND")) {
              seqEnd = l.objectEnd(end);
              seqHandle = l.keptHandleOf(end + 1, seqEnd);
            }
            const bool looked =
              traits.blockReference || traits.raw || (traits.kept && !checked) || m_layer || m_linetype;
            s.read.push_back(Ready{j, end, std::move(ent), handle, paper, ref.names > 0, whole, checked, ref, seqEnd,
                                   seqHandle, type, m_layer, m_linetype, looked});
            s.published.store(s.read.size(), std::memory_order_release);
          }
        } catch (...) {
          // The reader reads it again, and says what is wrong.
        }
        j = end - 1;
      }
    }

  private:
    // The id of what a name found; a name the reader is to make is noted for the entity, and a
    // later group of the same table that finds one takes the note back.
    OdDbObjectId found(TableKind table, OdUInt64 handle, MissingName* missing)
    {
      if (table == kLayerTable)
        m_layer = missing;
      else if (table == kLtypeTable)
        m_linetype = missing;
      return handle ? m_owner.m_loader.idOf(handle) : OdDbObjectId();
    }
    struct Hit
    {
      OdString name;
      OdUInt64 handle = 0;
      MissingName* missing = nullptr;
    };
    static constexpr unsigned kHits = 16;
    // What values found as they stand (recordIdOfCurrent).
    struct RawHit
    {
      std::string value;
      OdUInt64 handle = 0;
      MissingName* missing = nullptr;
      bool known = false;
    };
    RawHit m_raw[kTableCount][kHits];
    unsigned m_nextRaw[kTableCount] = {};
    MissingName* m_layer = nullptr;    // of the entity being read
    MissingName* m_linetype = nullptr;
    PreRead& m_owner;
    InFiler m_filer;
    ClassTraitsList m_traits;
    Hit m_last[kTableCount][kHits];
    unsigned m_nextHit[kTableCount] = {};
  };

  PreRead(DxfLoader& loader, std::vector<std::size_t> cuts, unsigned threads)
    : m_loader(loader), m_count(cuts.size() - 1), m_stretches(new Stretch[cuts.size() - 1])
  {
    for (std::size_t k = 0; k < m_count; ++k) {
      m_stretches[k].begin = cuts[k];
      m_stretches[k].end = cuts[k + 1];
    }
    if (m_count)
      m_at = Place(m_stretches[0]);
    for (int t = 0; t < kTableCount; ++t)
      m_names[t] = loader.m_names[t].share();
    // Objects take about twice the text they are read from, and a thread may read twice its share.
    const std::size_t text = loader.at(cuts.back() < loader.size() ? cuts.back() : loader.size() - 1).off -
                             loader.at(cuts.front()).off;
    m_bytesEach = 4 * text / threads;
    m_own.reset(new Worker(*this));
    m_ahead = threads + 2;
    // The reader's thread reads too, when it reaches a stretch no worker has taken. The workers
    // are the kept threads: those of the blocks' read ahead go on to the ENTITIES section's.
    m_workers.reset(new OdThreadsAhead(threads - 1, [this](std::size_t) { work(); }));
  }

  // A thread's first allocations come from a heap of its own that the C library grows a page at
  // a time, each a system call that holds up every other thread: grown here once to about what
  // the thread will make, and handed back but for a small block after it, which the caller frees
  // once done: the room lies below a block in use, so no free cuts the heap back until then (a
  // system call each too). Only the pages of the blocks' headers are touched (a block for each
  // 96 KB, cut back after, took a fault for each and a pass over every heap).
  void* growHeap()
  {
    constexpr std::size_t kBlock = 96 << 10;
    const std::size_t want = std::min<std::size_t>(m_bytesEach, std::size_t(48) << 20);
    // Where the C library sizes what it takes from its heaps by the largest block given back to
    // the system before (nothing fixed that size), such a block, taken and given back, makes the
    // next one as large come from the thread's heap, grown in one step (and cut back only beyond
    // twice that).
    const std::size_t whole = std::min<std::size_t>(want, std::size_t(30) << 20);
    void* volatile big = std::malloc(whole);
    std::free(big);
    void* volatile rooms[2] = {std::malloc(whole), want > whole ? std::malloc(want - whole) : nullptr};
    void* guard = std::malloc(kBlock);
    std::free(rooms[0]);
    std::free(rooms[1]);
    return guard;
  }

  // Workers stay a few stretches ahead of the reader: what they read waits in memory.
  std::size_t ahead() const { return m_ahead; }

  void work()
  {
    const std::unique_ptr<void, void (*)(void*)> top(growHeap(), std::free);
    Worker worker(*this);
    for (;;) {
      std::size_t k;
      bool wakeOther = false;
      {
        std::unique_lock<std::mutex> lock(m_mutex);
        ++m_waiting;
        m_wake.wait(lock, [&] { return m_stop || m_next >= m_count || m_next < m_taken + ahead(); });
        --m_waiting;
        if (m_stop || m_next >= m_count) {
          m_allTaken.store(true, std::memory_order_release);
          m_referencedTop = std::max<std::uint64_t>(m_referencedTop, worker.referencedTop());
          // The others waiting go too: their threads are free for other work.
          if (m_waiting)
            m_wake.notify_all();
          return;
        }
        k = m_next++;
        ++m_reading;
        // The word is passed on here, off the reader's thread: another stretch may be read too.
        wakeOther = m_waiting > 0 && m_next < m_count && m_next < m_taken + ahead();
      }
      if (wakeOther)
        m_wake.notify_one();
      worker.read(m_stretches[k]);
      {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stretches[k].done.store(true, std::memory_order_release);
        --m_reading;
      }
      givePagesBack();
    }
  }

  // What the reader is done with, given back by one worker at a time.
  void givePagesBack()
  {
    std::unique_lock<std::mutex> lock(m_giving, std::try_to_lock);
    if (!lock.owns_lock())
      return;
    const std::size_t groupsTo = m_groupsTo.load(std::memory_order_acquire);
    const std::size_t textTo = m_textTo.load(std::memory_order_relaxed);
    if (!groupsTo)
      return;
    m_loader.m_s.releaseText(m_textFrom.load(std::memory_order_relaxed), textTo);
    m_loader.m_s.releaseGroups(m_groupsFrom.load(std::memory_order_relaxed), groupsTo);
    m_givenTo.store(textTo, std::memory_order_relaxed);
  }

  // Stretch k, when no worker has taken it yet, is read here (and those before it nobody took).
  void claim(std::size_t k)
  {
    for (;;) {
      std::size_t mine;
      {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_next > k)
          return;
        mine = m_next++;
      }
      m_own->read(m_stretches[mine]);
      {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stretches[mine].done.store(true, std::memory_order_release);
      }
    }
  }

  // The reader is past stretch k: what it did not take goes (once its worker is done with it; else
  // at the end), and the workers may go on.
  void finish(std::size_t k)
  {
    m_behind.push_back(k);
    auto freed = [&](std::size_t b) {
      if (!m_stretches[b].done.load(std::memory_order_acquire))
        return false;
      std::vector<Ready>().swap(m_stretches[b].read);
      return true;
    };
    m_behind.erase(std::remove_if(m_behind.begin(), m_behind.end(), freed), m_behind.end());
    bool waiting;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_taken = k + 1;
      // One more stretch may be read. A wake-up is a system call, which on a virtual machine
      // holds the reader up some 20 us: while a worker reads, it takes the stretch once done with
      // its own and wakes another where more may be read. The reader wakes one itself when none
      // reads, when the stretches to take pile up, and at the end (the workers go).
      const std::size_t limit = std::min(m_taken + ahead(), m_count);
      const std::size_t unclaimed = limit > m_next ? limit - m_next : 0;
      waiting = m_waiting > 0 &&
                (m_next >= m_count || (unclaimed > 0 && (m_reading == 0 || unclaimed >= 2)));
    }
    if (waiting)
      m_wake.notify_one();
  }

  // The one entry of a missing name as spelled, shared by the workers (asked once per worker and
  // name). One entry a spelling: the reader, taking them in file order, makes the record in the
  // spelling met first in the file, as a read on one thread does, and the later spellings find it.
  MissingName* missing(TableKind table, const OdString& name)
  {
    std::lock_guard<std::mutex> lock(m_missingMutex);
    MissingName*& entry = m_missingByName[table][std::wstring(name.c_str())];
    if (!entry) {
      m_missing.push_back(MissingName{table, name});
      entry = &m_missing.back();
    }
    return entry;
  }

  DxfLoader& m_loader;
  std::size_t m_from = 0; // the group it started at
  // Entries never move once made, so a worker's pointer stays good while others are added.
  std::deque<MissingName> m_missing;
  std::unordered_map<std::wstring, MissingName*> m_missingByName[kTableCount];
  std::mutex m_missingMutex;
  std::size_t m_bytesEach = 0; // what each thread makes, about
  std::size_t m_ahead = 0;     // stretches the workers may read ahead of the reader
  const std::size_t m_count;
  std::unique_ptr<Stretch[]> m_stretches;
  std::shared_ptr<const TableNames::Map> m_names[kTableCount];
  std::unique_ptr<Worker> m_own;
  std::size_t m_current = 0; // the stretch the reader is in
  Place m_at;                // and its place in it
  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::vector<std::size_t> m_behind; // stretches passed while their worker was still on them
  std::size_t m_next = 0;            // the next stretch to read
  std::size_t m_taken = 0;           // stretches the reader is past
  unsigned m_waiting = 0;            // workers waiting for a stretch
  unsigned m_reading = 0;            // workers reading one
  bool m_stop = false;
  // What the reader is done with (giveBack).
  std::atomic<std::size_t> m_textFrom{0}, m_groupsFrom{0}, m_textTo{0}, m_groupsTo{0};
  std::atomic<std::size_t> m_givenTo{0}; // the text given back, up to
  std::atomic<bool> m_allTaken{false};   // no stretch is left for a worker to take
  std::uint64_t m_referencedTop = 0;     // above every handle the workers' entities name (m_mutex)
  std::mutex m_giving;
  std::unique_ptr<OdThreadsAhead> m_workers; // last: they use all above
};

void oddbSetDxfReadThreads(unsigned threads) { g_readThreads.store(std::min(threads, 64u)); }

unsigned oddbDxfReadThreads() { return readThreads(); }

OdUInt64 DxfLoader::handleOf(std::size_t begin, std::size_t end)
{
  for (std::size_t j = begin; j < end; ++j) {
    const int code = at(j).code;
    if (code == 5 || code == 105) {
      std::uint64_t h = 0;
      if (trimmed(val(j)).empty())
        break; // an empty handle: the object gets a fresh one
      if (!InFiler::parseHex(val(j), h))
        failAtGroup(j, OdString(L"the handle \"") + OdString(std::string(val(j).substr(0, 40))) +
                         L"\" is not a hexadecimal number");
      if (h && !taken(h))
        return h;
      break;
    }
    if (code == 100)
      break;
  }
  return m_next++;
}

void DxfLoader::scanHandles()
{
  // Fresh handles start above every handle of the file, so that they never meet one.
  // A large file's groups are looked through on several threads.
  const std::size_t n = size();
  if (m_s.index.valid) {
    // Found as the file was split.
    m_next = m_s.index.handleTop + 1;
    m_takenBits.assign(static_cast<std::size_t>(std::min<OdUInt64>(m_next, std::max<OdUInt64>(n, 1) * 64)),
                       false);
    m_plainBits.assign(m_takenBits.size(), false);
    return;
  }
  const std::size_t pieces = n >= (std::size_t(1) << 20) ? readThreads() : 1;
  std::vector<OdUInt64> tops(pieces, 0);
  onThreads(pieces, static_cast<unsigned>(pieces), [&](std::size_t k) {
    OdUInt64 top = 0;
    for (std::size_t j = n / pieces * k, e = k + 1 == pieces ? n : n / pieces * (k + 1); j < e; ++j) {
      const int code = at(j).code;
      if (code == 5 || code == 105) {
        std::uint64_t h = 0;
        if (InFiler::parseHex(val(j), h) && h < (1ull << 62))
          top = std::max<OdUInt64>(top, h);
      }
    }
    tops[k] = top;
  });
  const OdUInt64 top = *std::max_element(tops.begin(), tops.end());
  m_next = top + 1;
  // The bitmap is sized from handles that are in the file, within a bound.
  m_takenBits.assign(static_cast<std::size_t>(std::min<OdUInt64>(m_next, std::max<OdUInt64>(size(), 1) * 64)),
                     false);
  m_plainBits.assign(m_takenBits.size(), false);
}

bool DxfLoader::readApplicationEntity(OdDbObjectPtr& ent, std::string_view name, std::size_t begin, std::size_t end)
{
  if (ent->isA()->appName().isEmpty() || dynamic_cast<OdDbRawDxfEntity*>(ent.get()))
    return false;
  m_filer.set(&m_s, begin, end);
  OdResult res = eOk;
  try {
    res = ent->dxfIn(&m_filer);
  } catch (const OdError& e) {
    res = e.code();
  }
  const std::vector<OdString> notes = m_filer.takeNotes();
  if (res == eOk) {
    for (const OdString& what : notes)
      repair(what);
    return true;
  }
  // Another program may file its own entities under the same name in another form: those the
  // class cannot read are kept as they stand instead of failing the drawing.
  OdSmartPtr<OdDbRawDxfEntity> raw = OdDbRawDxfEntity::createObject();
  raw->setDxfName(OdString(std::string(trimmed(name))));
  ent = raw;
  readObject(ent, begin, end);
  return true;
}

bool DxfLoader::readApplicationObject(OdDbObjectPtr& obj, std::string_view name, std::size_t begin,
                                      std::size_t end)
{
  if (obj.isNull() || obj->isA()->appName().isEmpty() || dynamic_cast<OdDbRawDxfObject*>(obj.get()))
    return false;
  m_filer.set(&m_s, begin, end);
  OdResult res = eOk;
  OdString why;
  try {
    res = obj->dxfIn(&m_filer);
  } catch (const OdError& e) {
    res = e.code();
    why = e.description();
  }
  const std::vector<OdString> notes = m_filer.takeNotes();
  if (res == eOk) {
    for (const OdString& what : notes)
      repair(what);
    return true;
  }
  // An application's object that its class cannot read is kept as it stands, said once, instead of
  // failing the drawing; what it controls goes on without it. A value no writer may write back
  // (text in an integer group) leaves the object out (obj null).
  const OdString said = m_s.where(at(begin ? begin - 1 : 0)) + L": " +
                        (why.isEmpty() ? OdString(L"the ") + OdString(std::string(trimmed(name))) +
                                           L" object does not read"
                                       : why);
  OdSmartPtr<OdDbRawDxfObject> raw = OdDbRawDxfObject::createObject();
  raw->setDxfName(OdString(std::string(trimmed(name))));
  try {
    readObject(raw, begin, end);
  } catch (const OdError&) {
    m_filer.takeNotes();
    loss(said + L"; the record is left out");
    obj.release();
    return true;
  }
  repair(said);
  obj = raw;
  return true;
}

void DxfLoader::readObject(OdDbObject* obj, std::size_t begin, std::size_t end)
{
  m_filer.set(&m_s, begin, end);
  OdResult res;
  try {
    res = obj->dxfIn(&m_filer);
  } catch (const OdError& e) {
    if (e.code() == eBadDxfFile)
      throw;
    failAtGroup(m_filer.position() ? m_filer.position() - 1 : begin, e.description());
  }
  if (res != eOk)
    failAtGroup(begin ? begin - 1 : 0, OdString(L"the ") + OdString(std::string(val(begin ? begin - 1 : 0))) +
                                         L" object does not read (" + OdError(res).description() + L")");
  for (const OdString& what : m_filer.takeNotes())
    repair(what);
}

OdUInt64 DxfLoader::add(OdDbObjectPtr obj, OdUInt64 handle, OdUInt64 owner, bool entity)
{
  take(handle);
  // Looked at here, where the object was just made, rather than in a pass over all of them; an
  // entity read ahead is never looked at by the reader.
  if (!entity && obj) {
    const OdRxClass* cls = obj->isA();
    if (cls && cls->isDerivedFrom(OdDbDictionary::desc()))
      m_addedDictionaries.emplace_back(handle, owner);
    else if (cls && cls->isDerivedFrom(OdDbField::desc()))
      m_madeField = true;
    if (!owner &&
        !(cls && (cls->isDerivedFrom(OdDbEntity::desc()) || cls->isDerivedFrom(OdDbSymbolTable::desc()))))
      m_addedOwnerless.push_back(handle);
  }
  m_objs.push_back(Pending{std::move(obj), handle, owner});
  m_objsTop = std::max(m_objsTop, handle);
  return handle;
}

OdUInt64 DxfLoader::ensureTable(TableKind kind)
{
  if (!m_tables[kind]) {
    OdDbObjectPtr table = OdDbObject::cast(kTables[kind].tableClass()->create());
    m_tables[kind] = add(table, m_next++, 0);
  }
  return m_tables[kind];
}

OdUInt64 DxfLoader::addRecord(TableKind kind, const OdDbSymbolTableRecordPtr& rec, OdUInt64 handle)
{
  const OdUInt64 table = ensureTable(kind);
  if (kind == kBlockRecordTable) {
    BlockSlot& slot = m_blockSlots[handle];
    if (slot.obj == BlockSlot::kNone)
      slot.obj = m_objs.size();
    const OdString& name = rec->getName();
    if (name.getLength() >= 12 && name[0] == L'*')
      m_longStarBlocks.push_back(handle);
  }
  add(rec, handle, table);
  m_records[kind].push_back(handle);
  m_names[kind].emplace(upper(rec->getName()), handle);
  return handle;
}

OdDbObjectId DxfLoader::recordId(TableKind table, const OdString& name)
{
  if (name.isEmpty())
    return OdDbObjectId();
  for (const NameHit& hit : m_hits[table])
    if (hit.handle && hit.name == name)
      return idOf(hit.handle);
  auto remember = [&](OdUInt64 handle) {
    NameHit& hit = m_hits[table][m_nextHit[table]++ & 1];
    hit.name = name;
    hit.handle = handle;
    return idOf(handle);
  };
  if (const OdUInt64* found = m_names[table].find(upper(name)))
    return remember(*found);
  if (!makesMissing(table) || !mayMake(table, name))
    return OdDbObjectId();
  // Entities may name layers and linetypes the tables do not list: the record is made, as other
  // programs do, once; the next entity finds it by name as any other.
  OdDbSymbolTableRecordPtr rec;
  if (table == kLayerTable) {
    rec = OdDbLayerTableRecord::createObject();
  } else if (table == kStyleTable) {
    // The file gives no font: the standard style's.
    OdDbTextStyleTableRecordPtr style = OdDbTextStyleTableRecord::createObject();
    style->setFileName(L"txt");
    rec = style;
  } else {
    rec = OdDbLinetypeTableRecord::createObject(); // continuous: the file gives no pattern
  }
  try {
    rec->setName(name);
  } catch (const OdError&) {
    return OdDbObjectId();
  }
  (table == kLayerTable   ? m_madeLayers
   : table == kStyleTable ? m_madeStyles
                          : m_madeLinetypes)
    .push_back(name);
  return remember(addRecord(table, rec, m_next++));
}

void DxfLoader::reportMadeRecords()
{
  auto list = [](const std::vector<OdString>& names, const wchar_t* one, const wchar_t* many) {
    OdString text = OdString(std::to_wstring(names.size())) + L" " + (names.size() == 1 ? one : many) + L" (";
    const std::size_t shown = std::min<std::size_t>(names.size(), 10);
    for (std::size_t k = 0; k < shown; ++k)
      text += (k ? L", " : L"") + names[k].left(40);
    if (names.size() > shown)
      text += OdString(L", and ") + OdString(std::to_wstring(names.size() - shown)) + L" more";
    return text + L")";
  };
  OdString what;
  if (!m_madeLayers.empty())
    what = list(m_madeLayers, L"layer", L"layers");
  if (!m_madeLinetypes.empty())
    what += (what.isEmpty() ? L"" : L" and ") + list(m_madeLinetypes, L"linetype", L"linetypes");
  if (!m_madeStyles.empty())
    what += (what.isEmpty() ? L"" : L" and ") + list(m_madeStyles, L"text style", L"text styles");
  if (!what.isEmpty())
    repair(L"Entities name " + what + L" that the tables lack: the records are made");
}

OdDbObjectPtr DxfLoader::makeEntity(std::string_view name, std::size_t begin, std::size_t end)
{
  name = trimmed(name);
  auto of = [](OdRxClass* cls) { return OdDbObject::cast(cls->create()); };
  if (name == "POLYLINE")
    return of(oddbPolylineClassOfFlags(static_cast<int>(intGroup(70, begin, end))));
  if (name == "VERTEX")
    return of(oddbVertexClassOfFlags(static_cast<int>(intGroup(70, begin, end))));
  if (name == "DIMENSION")
    return of(oddbDimensionClassOfKind(static_cast<int>(intGroup(70, begin, end))));
  if (name == "INSERT") {
    bool repeated = false;
    for (std::size_t j = begin; j < end; ++j)
      repeated = repeated || (at(j).code == 100 && is(val(j), "AcDbMInsertBlock"));
    if (repeated || intGroup(70, begin, end) > 1 || intGroup(71, begin, end) > 1)
      return OdDbMInsertBlock::createObject();
  }
  if (name == "3DSOLID" || name == "REGION") {
    // Bodies this program's modeller wrote are read as solids and regions; any other modeller's
    // data stays as it stands.
    for (std::size_t j = begin; j < end; ++j)
      if (at(j).code == 1) {
        if (trimmed(val(j)).rfind("noru-body ", 0) == 0)
          return name == "3DSOLID" ? OdDbObjectPtr(OdDb3dSolid::createObject())
                                   : OdDbObjectPtr(OdDbRegion::createObject());
        break;
      }
  }
  static const NamedClass known[] = {
    {"LINE", &create<OdDbLine>},
    {"CIRCLE", &create<OdDbCircle>},
    {"ARC", &create<OdDbArc>},
    {"POINT", &create<OdDbPoint>},
    {"TEXT", &create<OdDbText>},
    {"LWPOLYLINE", &create<OdDbPolyline>},
    {"INSERT", &create<OdDbBlockReference>},
    {"ATTDEF", &create<OdDbAttributeDefinition>},
    {"ELLIPSE", &create<OdDbEllipse>},
    {"SPLINE", &create<OdDbSpline>},
    {"XLINE", &create<OdDbXline>},
    {"RAY", &create<OdDbRay>},
    {"MTEXT", &create<OdDbMText>},
    {"3DFACE", &create<OdDbFace>},
    {"SOLID", &create<OdDbSolid>},
    {"TRACE", &create<OdDbTrace>},
    {"SHAPE", &create<OdDbShape>},
    {"HATCH", &create<OdDbHatch>},
    {"MPOLYGON", &create<OdDbMPolygon>},
    {"MLINE", &create<OdDbMline>},
    {"LEADER", &create<OdDbLeader>},
    {"SEQEND", &create<OdDbSequenceEnd>},
    {"ACAD_PROXY_ENTITY", &create<OdDbProxyEntity>},
  };
  return createNamed<OdDbRawDxfEntity>(name, known);
}

OdDbObjectPtr DxfLoader::makeObject(std::string_view name)
{
  static const NamedClass known[] = {
    {"DICTIONARY", &create<OdDbDictionary>},
    {"LAYOUT", &create<OdDbLayout>},
    {"XRECORD", &create<OdDbXrecord>},
    {"DICTIONARYVAR", &create<OdDbDictionaryVar>},
    {"SORTENTSTABLE", &create<OdDbSortentsTable>},
    {"GROUP", &create<OdDbGroup>},
    {"ACAD_PROXY_OBJECT", &create<OdDbProxyObject>},
  };
  return createNamed<OdDbRawDxfObject>(name, known);
}

OdUInt64 DxfLoader::rawOwner(const OdDbRawDxfGroups& groups) const
{
  bool inBrace = false;
  for (const auto& g : groups) {
    if (g.first == 102)
      inBrace = !g.second.empty() && g.second[0] == '{';
    else if (g.first == 330 && !inBrace) {
      std::uint64_t h = 0;
      return InFiler::parseHex(g.second, h) ? h : 0;
    } else if (g.first == 100)
      break;
  }
  return 0;
}

void DxfLoader::skipSection(std::size_t& i)
{
  while (i < size() && !isZero(i, "ENDSEC")) {
    if (isZero(i, "EOF") || isZero(i, "SECTION"))
      failAtGroup(i, L"a section ends without ENDSEC");
    ++i;
  }
  if (i >= size())
    failAtGroup(size() - 1, L"the file ends inside a section");
  ++i;
}

// The preview: its byte count (90), then its bytes (310). A preview that does not read is left
// out with a word; it never costs the drawing.
void DxfLoader::readThumbnail(std::size_t& i)
{
  const std::size_t begin = i;
  while (i < size() && at(i).code != 0)
    ++i;
  OdBinaryData bytes;
  long long count = -1;
  bool counted = false;
  OdString problem;
  m_filer.set(&m_s, begin, i);
  try {
    while (!m_filer.atEOF()) {
      const int code = m_filer.nextItem();
      if (code == 90 && !counted) {
        count = m_filer.rdInt32();
        counted = true;
      } else if (code == 310 && bytes.isEmpty()) {
        m_filer.rdBinaryChunk(bytes);
      } else {
        problem = OdString(L"an unexpected group ") + OdString(std::to_string(code).c_str());
        break;
      }
    }
  } catch (const OdError& e) {
    problem = e.description();
  }
  if (problem.isEmpty() && counted && count != static_cast<long long>(bytes.size()))
    problem = OdString(L"it announces ") + OdString(std::to_string(count).c_str()) + L" bytes and holds " +
              OdString(std::to_string(bytes.size()).c_str());
  if (!problem.isEmpty()) {
    repair(OdString(L"The preview image (THUMBNAILIMAGE section, ") +
           m_s.where(at(begin < size() ? begin : size() - 1)) + L") does not read: " + problem +
           L"; it is left out");
    bytes.clear();
  }
  m_extra->thumbnail.assign(bytes.begin(), bytes.end());
}

void DxfLoader::readHeader(std::size_t& i)
{
  while (i < size() && at(i).code != 0) {
    if (at(i).code != 9 && m_recover) {
      repair(m_s.where(at(i)) + L": a header group without its variable; left out");
      ++i;
      continue;
    }
    if (at(i).code != 9)
      failAtGroup(i, L"a header variable name (group 9) is expected");
    HeaderVar var{std::string(trimmed(val(i))), i + 1, i + 1};
    std::size_t j = i + 1;
    while (j < size() && at(j).code != 9 && at(j).code != 0)
      ++j;
    var.end = j;
    if (var.begin == var.end)
      failAtGroup(i, OdString(L"the header variable ") + OdString(var.name) + L" has no value");
    if (validHeaderVar(var))
      m_header.push_back(var);
    else
      repair(OdString(L"Header variable \"") + OdString(rawText(i).substr(0, 40)) +
             L"\": not a variable as the file format has them; dropped");
    i = j;
  }
  for (const HeaderVar& v : m_header) {
    if (v.name == "$ACADVER") {
      const OdDb::DwgVersion ver = oddbDwgVersionFromName(OdString(std::string(trimmed(val(v.begin)))));
      if (ver == OdDb::kDHL_Unknown) {
        // Anything before R12 reads as R12; anything newer than 2018 as 2018.
        const std::string_view t = trimmed(val(v.begin));
        m_version =
          t.size() == 6 && t.substr(0, 2) == "AC" && t > "AC1032" ? OdDb::kDHL_1032 : OdDb::kDHL_1009;
      } else {
        m_version = ver;
      }
    } else if (v.name == "$DWGCODEPAGE") {
      OdCodePageId id = CP_ANSI_1252;
      if (OdCharMapper::codepageDescToId(OdString(std::string(trimmed(val(v.begin)))), id))
        m_codePage = id;
    } else if (v.name == "$HANDSEED") {
      std::uint64_t h = 0;
      if (InFiler::parseHex(val(v.begin), h) && h < (1ull << 62))
        m_seed = h;
    }
  }
  m_filer.setVersion(m_version, m_codePage);
}

void DxfLoader::readClasses(std::size_t& i)
{
  while (i < size() && !isZero(i, "ENDSEC")) {
    if (isZero(i, "EOF") || isZero(i, "SECTION"))
      failAtGroup(i, L"the CLASSES section ends without ENDSEC");
    // One entry: "0 CLASS" and its groups, kept whole or not at all.
    const std::size_t end = objectEnd(i);
    attempt([&] {
      OdDbRawDxfGroups entry;
      for (std::size_t j = i; j < end; ++j) {
        const int c = at(j).code;
        entry.emplace_back(c, rawText(j));
        const bool known = c == 0 || c == 1 || c == 2 || c == 3 || c == 90 || c == 91 || c == 280 || c == 281;
        if (!known || !checkRawValue(c, entry.back().second) || (c == 0 && !is(val(j), "CLASS")) ||
            (j == i && c != 0))
          failAtGroup(j, L"a class entry that is not one");
      }
      m_extra->classes.insert(m_extra->classes.end(), entry.begin(), entry.end());
    });
    i = end;
  }
}

void DxfLoader::readTables(std::size_t& i)
{
  while (i < size() && !isZero(i, "ENDSEC")) {
    if (!isZero(i, "TABLE"))
      failAtGroup(i, OdString(L"TABLE expected, found \"") + OdString(std::string(val(i).substr(0, 40))) +
                       L"\"");
    if (i + 1 >= size() || at(i + 1).code != 2)
      failAtGroup(i, L"a table without its name (group 2)");
    const std::string_view tableName = trimmed(val(i + 1));
    int kind = -1;
    for (int k = 0; k < kTableCount; ++k)
      if (tableName == kTables[k].name)
        kind = k;
    const std::size_t end = objectEnd(i + 1);
    if (kind < 0) {
      // A table this SDK does not know: passed over whole.
      i = end;
      while (i < size() && !isZero(i, "ENDTAB") && !isZero(i, "ENDSEC") && !isZero(i, "EOF"))
        i = objectEnd(i);
      if (!isZero(i, "ENDTAB"))
        failAtGroup(i, L"a table ends without ENDTAB");
      i = objectEnd(i);
      continue;
    }
    const TableKind tk = static_cast<TableKind>(kind);
    if (m_tables[tk])
      failAtGroup(i + 1, OdString(L"the table ") + OdString(std::string(tableName)) + L" comes twice");
    OdDbObjectPtr table = OdDbObject::cast(kTables[tk].tableClass()->create());
    const OdUInt64 h = handleOf(i + 2, end);
    readObject(table, i + 2, end);
    m_tables[tk] = add(table, h, 0);
    i = end;
    std::vector<std::size_t> starts;
    std::vector<RecordAhead> ahead = readRecordsAhead(tk, i, starts);
    if (!starts.empty()) {
      // A large table: what each record adds to is made room for once, not grown record by record.
      m_names[tk].reserve(starts.size());
      m_records[tk].reserve(m_records[tk].size() + starts.size());
      m_blockSlots.reserve(starts.size() + 16);
      m_extra->recordGroups.reserve(m_extra->recordGroups.size() + starts.size());
      m_extra->recordTaken.reserve(m_extra->recordTaken.size() + starts.size());
    }
    std::size_t next = 0; // of starts
    while (i < size() && !isZero(i, "ENDTAB")) {
      if (at(i).code != 0 || isZero(i, "ENDSEC") || isZero(i, "EOF") || isZero(i, "TABLE"))
        failAtGroup(i, OdString(L"the table ") + OdString(std::string(tableName)) + L" ends without ENDTAB");
      const std::size_t recEnd = objectEnd(i);
      while (next < starts.size() && starts[next] < i)
        ++next;
      RecordAhead* ready = next < starts.size() && starts[next] == i && ahead[next].rec ? &ahead[next] : nullptr;
      attempt([&] {
        OdDbSymbolTableRecordPtr rec =
          ready ? ready->rec : OdDbSymbolTableRecord::cast(kTables[tk].recordClass()->create());
        const OdUInt64 rh = handleOf(i + 1, recEnd);
        if (!ready)
          readObject(rec, i + 1, recEnd);
        std::vector<std::pair<int, OdString>> named = ready ? std::move(ready->named) : m_filer.takeNamedReferences();
        if (!named.empty())
          m_namedRefs.push_back(NamedReferences{rec, m_s.where(at(i)), std::move(named)});
        OdDbKeptGroups unread = ready ? std::move(ready->unread) : m_filer.takeUnread();
        // The record's handle is read already and its writer writes it: a handle group among the
        // kept ones would be written after it in one save and passed over as that one in the next.
        // Of a dimension style the handle is 105 (its 5 is the arrow block's name).
        const int handleCode = tk == kDimstyleTable ? 105 : 5;
        for (auto g = unread.begin(); g != unread.end();) {
          if (g->code != handleCode) {
            ++g;
            continue;
          }
          std::uint64_t value = 0;
          // An R12 record may give its handle after its name: that one is the handle read.
          if (!(InFiler::parseHex(g->value, value) && value == rh))
            repair(m_s.where(at(i)) + L": the " + OdString(std::string(tableName)) + L" record \"" +
                   rec->getName() + L"\" holds a second handle (group " + OdString(std::to_string(handleCode)) +
                   L") \"" + OdString(g->value.substr(0, 40)) + L"\"; left out");
          g = unread.erase(g);
        }
        if (!unread.empty()) {
          std::vector<std::pair<int, unsigned>> taken;
          taken.reserve(unread.size());
          for (const OdDbKeptGroup& g : unread)
            if (std::none_of(taken.begin(), taken.end(), [&](const auto& t) { return t.first == g.code; }))
              taken.emplace_back(g.code, 0u);
          for (auto& [code, count] : taken) {
            const std::size_t kept = static_cast<std::size_t>(std::count_if(
              unread.begin(), unread.end(), [c = code](const OdDbKeptGroup& g) { return g.code == c; }));
            // Up to the extended data: groups of an application are its own, whatever their code.
            std::size_t all = 0;
            for (std::size_t j = i + 1; j < recEnd && at(j).code != 1001; ++j)
              all += at(j).code == code;
            count = static_cast<unsigned>(all > kept ? all - kept : 0);
          }
          taken.erase(std::remove_if(taken.begin(), taken.end(), [](const auto& t) { return t.second == 0; }),
                      taken.end());
          if (!taken.empty())
            m_extra->recordTaken[rh] = std::move(taken);
          m_extra->recordGroups[rh] = OdDbKeptGroupStore(unread);
        }
        // A shape file's style has no name: its file is what the drawing's shapes are found in.
        const OdDbTextStyleTableRecord* shapeStyle =
          tk == kStyleTable ? dynamic_cast<const OdDbTextStyleTableRecord*>(rec.get()) : nullptr;
        if (rec->getName().isEmpty() && tk == kBlockRecordTable)
          rec->setName(generatedBlockName(i));
        if (rec->getName().isEmpty() && !(shapeStyle && shapeStyle->isShapeFile()))
          failAtGroup(i, L"a table record without a name (group 2)");
        OdString given = ready ? ready->renamedFrom : m_filer.takeRenamedFrom();
        // A name an earlier record of the table holds: the table takes each name once, and a
        // save would write two records that the next read tells apart otherwise.
        const bool taken = given.isEmpty() && m_names[tk].count(upper(rec->getName()));
        if (taken) {
          given = rec->getName();
          OdString used = given;
          for (int n = 1; m_names[tk].count(upper(used)); ++n)
            used = given + L"_" + OdString(std::to_string(n));
          rec->setName(used);
          repair(m_s.where(at(i)) + L": the " + OdString(std::string(tableName)) + L" name \"" + given +
                 L"\" is an earlier record's; renamed \"" + used + L"\"");
        } else if (!given.isEmpty()) {
          OdString used = rec->getName();
          for (int n = 1; m_names[tk].count(upper(used)); ++n)
            used = rec->getName() + L"_" + OdString(std::to_string(n));
          rec->setName(used);
          repair(m_s.where(at(i)) + L": the " + OdString(std::string(tableName)) + L" name \"" + given +
                 L"\" is not allowed; renamed \"" + used + L"\"");
        }
        addRecord(tk, rec, rh);
        // What names the record by its old name finds it under the new one (the earlier record,
        // where the name was an earlier record's).
        if (!given.isEmpty() && !taken)
          m_names[tk].emplace(upper(given), rh);
      });
      i = recEnd;
    }
    if (i >= size())
      failAtGroup(size() - 1, L"the file ends inside a table");
    i = objectEnd(i);
  }
}

std::vector<DxfLoader::RecordAhead> DxfLoader::readRecordsAhead(TableKind kind, std::size_t i,
                                                                std::vector<std::size_t>& starts)
{
  std::vector<RecordAhead> ahead;
  const unsigned threads = readThreads();
  // Block records read nothing but their own groups; records of other tables name other tables'.
  if (kind != kBlockRecordTable || threads < 2 || m_s.binary)
    return ahead;
  for (std::size_t j = i; j < size() && at(j).code == 0 && !isZero(j, "ENDTAB") && !isZero(j, "ENDSEC") &&
                          !isZero(j, "EOF") && !isZero(j, "TABLE");
       j = objectEnd(j))
    starts.push_back(j);
  if (starts.size() < kRecordsAhead) {
    starts.clear();
    return ahead;
  }
  ahead.resize(starts.size());
  // Any record asked for by name leaves the record to the reader, which makes what is missing.
  struct Refuse : ReadContext
  {
    bool asked = false;
    OdDbObjectId recordId(TableKind, const OdString&) override
    {
      asked = true;
      return OdDbObjectId();
    }
  };
  const std::size_t pieces = std::min<std::size_t>(threads, starts.size() / (kRecordsAhead / 4));
  std::vector<std::uint64_t> tops(pieces, 0);
  onThreads(pieces, static_cast<unsigned>(pieces), [&](std::size_t k) {
    InFiler filer;
    Refuse refuse;
    filer.setDatabase(m_db);
    filer.setVersion(m_version, m_codePage);
    filer.setContext(&refuse);
    filer.setQuiet(true);
    const std::size_t n = starts.size();
    for (std::size_t r = n / pieces * k, e = k + 1 == pieces ? n : n / pieces * (k + 1); r < e; ++r) {
      const std::size_t j = starts[r];
      try {
        OdDbSymbolTableRecordPtr rec = OdDbSymbolTableRecord::cast(kTables[kind].recordClass()->create());
        filer.set(&m_s, j + 1, objectEnd(j));
        refuse.asked = false;
        if (rec->dxfIn(&filer) != eOk || refuse.asked)
          continue;
        RecordAhead& out = ahead[r];
        out.named = filer.takeNamedReferences();
        out.unread = filer.takeUnread();
        out.renamedFrom = filer.takeRenamedFrom();
        out.rec = std::move(rec);
      } catch (...) {
        // The reader reads it again, and says what is wrong.
      }
    }
    tops[k] = filer.referencedTop();
  });
  // The handles they name: fresh handles are made above them too.
  for (std::uint64_t top : tops)
    m_keptTop = std::max<OdUInt64>(m_keptTop, top);
  return ahead;
}

void DxfLoader::readEntities(std::size_t& i, OdUInt64 block, const char* endName)
{
  m_polyline = 0;
  // The ENTITIES section, the bulk of a drawing, is read once: its text goes back as it is read.
  // What lies before it (the header, the section's name) is read again later.
  const bool giveBack = !block && !endName && i < size();
  const std::size_t floor = giveBack ? at(i).off : 0;
  const std::size_t firstGroup = i;
  // A block's entities take what the BLOCKS section read ahead; the ENTITIES section reads its own.
  struct Ahead
  {
    std::unique_ptr<PreRead>& preRead;
    bool mine;
    ~Ahead()
    {
      if (mine)
        preRead.reset();
    }
  } ahead{m_preRead, !block && !endName};
  if (ahead.mine) {
    // Read ahead while the blocks were read, where the section starts where that read did.
    if (m_entitiesAhead && m_entitiesAhead->from() == i)
      m_preRead = std::move(m_entitiesAhead);
    else
      m_preRead = PreRead::start(*this, i);
    m_entitiesAhead.reset();
  }
  std::size_t sinceGiven = 0;
  while (i < size()) {
    // An entity read ahead has a name of an entity; other names are looked at here.
    PreRead::Ready* ready = m_preRead ? m_preRead->take(i) : nullptr;
    if (ready && *ready->type == typeid(OdDbAttribute))
      ready = nullptr; // an attribute that follows no reference: read as it always was
    const std::string_view name = !ready && at(i).code == 0 ? trimmed(val(i)) : std::string_view();
    if (name == "ENDSEC" || (endName && name == endName))
      break;
    if (name == "EOF" || name == "SECTION" || name == "BLOCK" || name == "ENDBLK") {
      if (m_recover)
        break; // what stands here ends the entities; the caller names it
      failAtGroup(i, OdString(L"\"") + OdString(std::string(name)) + L"\" cannot stand here");
    }
    const std::size_t start = i;
    if (!attempt([&] { readEntity(i, block, ready); }))
      i = objectEnd(start);
    if (m_progress)
      m_progress->at(i);
    if (giveBack && i < size()) {
      // Read ahead, the text goes back every few hundred entities: each time is a look at the group
      // and a word to the workers.
      if (m_preRead) {
        if (++sinceGiven >= PreRead::kStretch / 4) {
          sinceGiven = 0;
          m_preRead->giveBack(floor, at(i).off, firstGroup, i);
        }
      } else {
        m_s.releaseText(floor, at(i).off);
        m_s.releaseGroups(firstGroup, i);
      }
    }
  }
  if (giveBack && m_preRead && i < size()) {
    // What the workers left when they ran out of entities.
    m_s.releaseText(floor, at(i).off);
    m_s.releaseGroups(firstGroup, i);
  }
  if (m_polyline) {
    if (!m_recover)
      failAtGroup(std::min(i, size() - 1), L"the vertices of a POLYLINE end without SEQEND");
    closePolyline(m_polylineBlock);
  }
}

namespace
{
// The counts of kept classes that other readers trust: each counts the groups of one code.
struct Count
{
  const OdChar* entity;
  const char* marker;
  int code;
  int counted;
  const OdChar* what;
};
const Count kCounts[] = {
  {L"SPLINE", "AcDbSpline", 72, 40, L"knot"},
  {L"SPLINE", "AcDbSpline", 73, 10, L"control point"},
  {L"SPLINE", "AcDbSpline", 74, 11, L"fit point"},
  {L"LEADER", "AcDbLeader", 76, 10, L"vertex"},
};

// The groups of kept entities that name a style by name.
struct StyleGroup
{
  const wchar_t* entity;
  const char* part;
  int code;
  TableKind table;
};
const StyleGroup kStyleGroups[] = {
  {L"MTEXT", "AcDbMText", 7, kStyleTable},
  {L"DIMENSION", "AcDbDimension", 3, kDimstyleTable},
  {L"LEADER", "AcDbLeader", 3, kDimstyleTable},
  {L"TOLERANCE", "AcDbFcf", 3, kDimstyleTable},
};
} // namespace

std::size_t DxfLoader::unknownStyle(const OdString& name, const OdDbKeptGroupStore& kept, ReadContext& tables,
                                    OdDb::DwgVersion version, TableKind* table)
{
  for (const StyleGroup& s : kStyleGroups) {
    if (name != s.entity)
      continue;
    bool inPart = false;
    for (std::size_t k = 0; k < kept.size(); ++k) {
      const int code = kept.code(k);
      if (code == 100)
        inPart = kept.value(k) == s.part;
      if (!inPart || code != s.code)
        continue;
      const std::string_view value = kept.value(k);
      const OdString style = OdString::fromUtf8(value.data(), static_cast<int>(value.size()));
      if (style.isEmpty() ||
          !tables.recordId(s.table, version >= OdDb::kDHL_1021 ? style : decodeUnicodeEscapes(style)).isNull())
        break;
      if (table)
        *table = s.table;
      return k;
    }
  }
  return kept.size();
}

bool DxfLoader::readsAsItStands(const OdDbObject* obj, const OdString& name, const OdDbKeptGroupStore& kept,
                                ReadContext& tables, OdDb::DwgVersion version)
{
  if (obj->isKindOf(OdDbVertex::desc()) || obj->isKindOf(OdDbSequenceEnd::desc()) ||
      obj->isKindOf(OdDbOldPolylineBase::desc()) || obj->isKindOf(OdDbSpline::desc()))
    return false;
  for (const Count& c : kCounts)
    if (name == c.entity)
      return false;
  return unknownStyle(name, kept, tables, version) == kept.size();
}

void DxfLoader::mendNegativeCounts(OdDbObject* obj, std::size_t i)
{
  const OdDbKeptGroupStore* kept = oddbKeptGroupsOf(obj);
  if (!kept)
    return;
  const OdString name = obj->isA()->dxfName();
  OdDbKeptGroups groups;
  bool taken = false, mended = false;
  for (const Count& c : kCounts) {
    if (name != c.entity)
      continue;
    if (!taken)
      groups = kept->list();
    taken = true;
    // The count's group and the number of counted groups, both after the marker.
    std::size_t countAt = groups.size(), counted = 0;
    bool inMarker = false;
    for (std::size_t k = 0; k < groups.size(); ++k) {
      if (groups[k].code == 100)
        inMarker = groups[k].value == c.marker;
      else if (inMarker && groups[k].code == c.code && countAt == groups.size())
        countAt = k;
      else if (inMarker && groups[k].code == c.counted)
        ++counted;
    }
    if (countAt == groups.size())
      continue;
    const long long given = std::strtoll(groups[countAt].value.c_str(), nullptr, 10);
    if (given >= 0)
      continue;
    repair(m_s.where(at(i)) + L": a " + name + L"'s " + c.what + L" count " + OdString(std::to_string(given)) +
           L" is no count; written as " + OdString(std::to_string(counted)));
    groups[countAt].value = std::to_string(counted);
    mended = true;
  }
  if (mended)
    oddbSetKeptGroupsOf(obj, OdDbKeptGroupStore(groups));
}

void DxfLoader::dropUnknownStyles(OdDbObject* obj, const OdString& name, const OdDbKeptGroupStore& kept, std::size_t i)
{
  TableKind table = kStyleTable;
  const std::size_t k = unknownStyle(name, kept, *this, m_version, &table);
  if (k == kept.size())
    return;
  const OdString style = OdString::fromUtf8(kept.value(k).data(), static_cast<int>(kept.value(k).size()));
  repair(m_s.where(at(i)) + L": the " + name + L" names the " +
         (table == kStyleTable ? L"text style" : L"dimension style") + L" \"" + style.left(40) +
         L"\", which the drawing lacks; the reference is left out");
  OdDbKeptGroups groups = kept.list();
  groups.erase(groups.begin() + static_cast<std::ptrdiff_t>(k));
  oddbSetKeptGroupsOf(obj, OdDbKeptGroupStore(groups));
}

void DxfLoader::mendMLeaderTextStyle(OdDbRawDxfObject* raw, std::size_t i)
{
  OdDbRawDxfGroups groups = raw->groups();
  for (auto it = groups.begin(); it != groups.end(); ++it) {
    if (it->first != 342)
      continue;
    std::uint64_t h = 0;
    const std::vector<OdUInt64>& styles = m_records[kStyleTable];
    if (InFiler::parseHex(std::string(trimmed(it->second)), h) && std::find(styles.begin(), styles.end(), h) != styles.end())
      return;
    const OdUInt64* standard = m_names[kStyleTable].find(L"STANDARD");
    const OdString given = OdString(it->second.substr(0, 40));
    if (standard) {
      char hex[17];
      std::snprintf(hex, sizeof hex, "%llX", static_cast<unsigned long long>(*standard));
      it->second = hex;
      repair(m_s.where(at(i)) + L": the MLEADERSTYLE names the text style \"" + given +
             L"\", which the drawing lacks; it takes the standard text style");
    } else {
      groups.erase(it);
      repair(m_s.where(at(i)) + L": the MLEADERSTYLE names the text style \"" + given +
             L"\", which the drawing lacks; the reference is left out");
    }
    raw->setGroups(std::move(groups));
    return;
  }
}

void DxfLoader::resolveNames(OdDbEntity* entity, const ReadAhead& ready)
{
  if (ready.layer)
    OdDbEntityReading::setLayer(entity, idOf(resolve(*ready.layer)));
  if (ready.linetype)
    if (const OdUInt64 lt = resolve(*ready.linetype))
      OdDbEntityReading::setLinetype(entity, idOf(lt));
}

void DxfLoader::readEntity(std::size_t& i, OdUInt64 block, ReadAhead* ready)
{
  if (!ready && at(i).code != 0)
    failAtGroup(i, L"an entity (group 0) is expected");
  const std::size_t end = ready ? ready->end : objectEnd(i);
  if (!ready && !validName(val(i)))
    failAtGroup(i, L"an entity name that is not one");
  // A polyline's vertices run up to its SEQEND, and nothing else stands among them (no entity
  // read ahead is either).
  const std::string_view entName = ready ? std::string_view() : trimmed(val(i));
  if (m_polyline && entName != "VERTEX" && entName != "SEQEND") {
    if (!m_recover)
      failAtGroup(i, L"the vertices of a POLYLINE end without SEQEND");
    closePolyline(m_polylineBlock);
  }
  OdDbObjectPtr ent = ready ? std::move(ready->obj) : makeEntity(val(i), i + 1, end);
  if (ready)
    resolveNames(static_cast<OdDbEntity*>(ent.get()), *ready); // only entities are read ahead
  // An ATTRIB belongs to the INSERT it follows; one standing alone lost its INSERT to the damage.
  if (m_recover) {
    const OdDbRawDxfEntity* rawEnt =
      traitsOf(ent.get()).raw ? static_cast<const OdDbRawDxfEntity*>(ent.get()) : nullptr;
    if (ent->isKindOf(OdDbAttribute::desc()) || (rawEnt && rawEnt->dxfName() == L"ATTRIB")) {
      repair(OdString(L"Skipped: ") + m_s.where(at(i)) + L": an ATTRIB that follows no INSERT is left out");
      i = end;
      return;
    }
  }
  const OdUInt64 h =
    ready ? (ready->handle && !taken(ready->handle) ? ready->handle : m_next++) : handleOf(i + 1, end);
  if (!ready && !readApplicationEntity(ent, val(i), i + 1, end))
    readObject(ent, i + 1, end);
  OdUInt64 owner = block;
  if (!owner) {
    // The ENTITIES section: model space, or paper space for the entities marked so.
    bool paper = ready && ready->paper;
    for (std::size_t j = i + 1; !ready && j < end; ++j)
      if (at(j).code == 67) {
        std::int64_t v = 0;
        paper = InFiler::parseInt(val(j), v) && v == 1;
      }
    OdUInt64& space = m_spaces[paper ? 1 : 0];
    if (!space)
      space = recordId(kBlockRecordTable, paper ? L"*Paper_Space" : L"*Model_Space").getHandle().value();
    owner = space;
  }
  const ClassTraits traits = ready ? traitsOf(*ready->type, ent.get()) : traitsOf(ent.get());
  if (traits.blockReference) {
    bool named = ready && ready->named;
    for (std::size_t j = i + 1; !ready && j < end && !named; ++j)
      named = at(j).code == 2 && !trimmed(val(j)).empty();
    if (!named)
      failAtGroup(i, L"an INSERT without the name of its block (group 2)");
  }
  if (OdDbRawDxfEntity* raw = traits.raw ? static_cast<OdDbRawDxfEntity*>(ent.get()) : nullptr) {
    // Vertices and the end of the sequence belong to their polyline.
    const OdString name = raw->dxfName();
    // A word of the file's own structure where an entity belongs is damage, not an entity: written
    // back as one, other readers refuse the file.
    for (const wchar_t* word : {L"SECTION", L"ENDSEC", L"TABLE", L"ENDTAB", L"BLOCK", L"ENDBLK", L"CLASS", L"EOF"})
      if (name == word)
        failAtGroup(i, OdString(L"\"") + name + L"\" where an entity belongs");
    const bool follows = (name == L"VERTEX" || name == L"SEQEND") && m_polyline;
    toCurrentForm(raw, follows ? m_polyline : owner);
    const std::string missing = missingPart(name, raw->groups());
    if (!missing.empty())
      failAtGroup(i, OdString(L"the ") + name + L" lacks " + OdString(missing));
    bool entityPart = false;
    for (const auto& g : raw->groups())
      entityPart = entityPart || (g.first == 100 && g.second == "AcDbEntity");
    if (!entityPart)
      failAtGroup(i, OdString(L"\"") + name + L"\" is not an entity (it has no AcDbEntity part)");
    if (name == L"POLYLINE") {
      m_polyline = h;
      m_polylineBlock = owner;
    } else if (name != L"VERTEX") {
      m_polyline = 0;
    }
  } else if (ready && ready->checked && !m_recover) {
    // A kept entity its worker found to need none of the checks below: taken as it stands.
    m_polyline = 0;
    add(std::move(ent), h, owner, traits.entity);
    entitiesOf(owner).push_back(h);
    i = end;
    return;
  } else if (const OdDbKeptGroupStore* kept = traits.kept ? oddbKeptGroupsOf(ent.get()) : nullptr) {
    const OdString name = ent->isA()->dxfName();
    const std::string missing = ready && ready->whole ? std::string() : missingPart(name, *kept);
    if (!missing.empty())
      failAtGroup(i, OdString(L"the ") + name + L" lacks " + OdString(missing));
    dropUnknownStyles(ent.get(), name, *kept, i);
    // A SEQEND of R12's form with groups beyond the common ones: they stand in no part (the class
    // has none of its own), and a save would put them in the AcDbEntity part, whose next read
    // drops them. They are left out, and said.
    if (ent->isKindOf(OdDbSequenceEnd::desc()) && !kept->empty() && kept->front().code != 100) {
      repair(m_s.where(at(i)) + L": the groups of a " + name + L" that belong to none of its parts are left out");
      oddbSetKeptGroupsOf(ent.get(), OdDbKeptGroupStore());
    }
    // Vertices and the end of the sequence belong to their polyline.
    const bool sequence = ent->isKindOf(OdDbVertex::desc()) || ent->isKindOf(OdDbSequenceEnd::desc());
    const bool follows = sequence && m_polyline;
    // Other readers take no vertex outside a polyline. The end of a sequence that none began
    // holds nothing: it is left out.
    if (sequence && !m_polyline && ent->isKindOf(OdDbSequenceEnd::desc())) {
      repair(L"A SEQEND that ends no sequence: left out");
      i = end;
      return;
    }
    if (sequence && !m_polyline)
      failAtGroup(i, OdString(L"a ") + name + L" that follows no POLYLINE");
    // A spline of no degree is no curve: written back, other readers would have to drop it.
    if (const OdDbSpline* spline = OdDbSpline::cast(ent.get()).get()) {
      if (spline->degree() < 1) {
        loss(m_s.where(at(i)) + L": a SPLINE of degree " + OdString(std::to_string(spline->degree())) +
               L" is no curve; left out");
        m_polyline = 0;
        i = end;
        return;
      }
      if (m_recover && spline->numControlPoints() == 0 && spline->numFitPoints() == 0)
        failAtGroup(i, L"a SPLINE without control or fit points");
    }
    // A hatch whose damage took a loop's start: written back, other readers refuse it.
    if (m_recover) {
      if (const OdDbHatch* hatch = OdDbHatch::cast(ent.get()).get()) {
        // The loops run from the count (91) to the style (75), each starting with its type (92).
        int starts = 0;
        bool inLoops = false;
        for (const OdDbKeptGroupView g : *kept) {
          if (g.code == 91)
            inLoops = true;
          else if (g.code == 75)
            break;
          else if (inLoops && g.code == 92)
            ++starts;
        }
        if (starts < hatch->numLoops())
          failAtGroup(i, L"a HATCH with fewer loops than it counts");
      }
    }
    mendNegativeCounts(ent.get(), i);
    // The vertices and the end of a sequence stand in their polyline's block, whatever space
    // their own groups name (R12's vertices of a polyline in paper space name none).
    const OdUInt64 block = follows ? m_polylineBlock : owner;
    if (follows)
      owner = m_polyline;
    if (ent->isKindOf(OdDbOldPolylineBase::desc())) {
      m_polyline = h;
      m_polylineBlock = owner;
    } else if (!ent->isKindOf(OdDbVertex::desc())) {
      m_polyline = 0;
    }
    add(std::move(ent), h, owner, traits.entity);
    entitiesOf(block).push_back(h);
    i = end;
    return;
  } else {
    m_polyline = 0;
    if (ready && !traits.blockReference && h < m_plainBits.size())
      m_plainBits[static_cast<std::size_t>(h)] = true;
  }
  OdDbBlockReference* ref = traits.blockReference ? static_cast<OdDbBlockReference*>(ent.get()) : nullptr;
  // Copied: taking the attributes may let the entry go.
  const RefGroups known = ready ? ready->ref : RefGroups();
  add(std::move(ent), h, owner, traits.entity);
  entitiesOf(owner).push_back(h);
  if (ref)
    m_inserts.push_back(Insert{ref, h, owner, i, at(i).off, known.found ? known.block : 0});
  const std::size_t begin = i;
  i = end;
  if (ref)
    readAttributes(i, ref, h, begin, ready ? &known : nullptr);
}

void DxfLoader::readAttributes(std::size_t& i, OdDbBlockReference* ref, OdUInt64 refHandle,
                               std::size_t refBegin, const RefGroups* known)
{
  bool follow = false;
  auto unresolved = [&](std::size_t j) {
    if (!(known && known->found) && ref->blockTableRecord().isNull())
      m_unresolved.push_back(UnresolvedInsert{ref, refHandle, std::string(trimmed(val(j))), j, at(j).off});
  };
  if (known && known->names <= 1) {
    follow = known->follows;
    if (known->names)
      unresolved(known->nameAt);
  } else {
    const std::size_t refEnd = objectEnd(refBegin);
    for (std::size_t j = refBegin + 1; j < refEnd; ++j) {
      if (at(j).code == 66) {
        std::int64_t v = 0;
        follow = InFiler::parseInt(val(j), v) && v != 0;
      } else if (at(j).code == 2 && !trimmed(val(j)).empty()) {
        unresolved(j);
      }
    }
  }
  if (!follow && m_recover && isZero(i, "ATTRIB")) {
    // Its flag was damaged: the attributes that follow are still its own.
    repair(m_s.where(at(refBegin)) + L": an INSERT followed by ATTRIBs lacks its group 66; they are read as its attributes");
    follow = true;
  }
  if (!follow)
    return;
  OdDbObjectIdArray& attributes = OdDbDxfLoader::attributes(ref);
  // What the last attribute read ahead found after it: the SEQEND there, where it ends, its handle.
  std::size_t seqAt = 0, seqEnd = 0;
  OdUInt64 seqHandle = 0;
  for (;;) {
    // An entity read ahead is an ATTRIB where it is an attribute, and no other is.
    ReadAhead* ready = m_preRead ? m_preRead->take(i, true) : nullptr;
    if (ready ? *ready->type != typeid(OdDbAttribute) : !isZero(i, "ATTRIB"))
      break;
    if (ready)
      m_preRead->take(i);
    const std::size_t end = ready ? ready->end : objectEnd(i);
    seqAt = ready && ready->seqEnd ? end : 0;
    seqEnd = ready ? ready->seqEnd : 0;
    seqHandle = ready ? ready->seqHandle : 0;
    attempt([&] {
      OdDbAttributePtr attr;
      OdUInt64 h = 0;
      if (ready) {
        attr.attach(static_cast<OdDbAttribute*>(ready->obj.detach()));
        resolveNames(attr.get(), *ready);
        h = ready->handle && !taken(ready->handle) ? ready->handle : m_next++;
      } else {
        attr = OdDbAttribute::createObject();
        h = handleOf(i + 1, end);
        readObject(attr, i + 1, end);
      }
      add(attr, h, refHandle, true);
      attributes.append(idOf(h));
    });
    i = end;
  }
  // Some programs leave the SEQEND out; what follows is read as the next entity.
  if (seqAt && i == seqAt) {
    if (const OdUInt64 h = keep(seqHandle))
      m_seqEnds.emplace_back(refHandle, h);
    i = seqEnd;
  } else if (isZero(i, "SEQEND")) {
    const std::size_t end = objectEnd(i);
    if (const OdUInt64 h = keepHandle(i + 1, end))
      m_seqEnds.emplace_back(refHandle, h);
    i = end;
  }
}

void DxfLoader::resolveBlocks()
{
  std::unordered_set<OdUInt64> dropped;
  for (const UnresolvedInsert& u : m_unresolved) {
    const OdDbObjectId block = recordId(kBlockRecordTable, OdString(u.name));
    if (!block.isNull()) {
      OdDbDxfLoader::setBlock(u.ref, block);
      continue;
    }
    const bool left = !attempt([&] {
      failAtKept(u.group, u.off,
                 OdString(L"the INSERT names the block \"") + OdString(u.name.substr(0, 80)) +
                   L"\", which the file does not define");
    });
    if (left)
      dropped.insert(u.handle);
  }
  // A block that holds a reference to itself, at any depth, is refused: drawing it would never end.
  // The blocks the references name, looked up once: those read ahead come with the block their
  // thread found; the others are each a wait on memory (another thread may have made it), so
  // many of them are looked up on threads.
  std::vector<OdUInt64> named(m_inserts.size());
  std::vector<std::size_t> unnamed;
  for (std::size_t k = 0; k < m_inserts.size(); ++k)
    if (!(named[k] = m_inserts[k].named))
      unnamed.push_back(k);
  auto nameOf = [&](std::size_t k) { named[k] = m_inserts[k].ref->blockTableRecord().getHandle().value(); };
  const std::size_t pieces = unnamed.size() >= 8192 ? readThreads() : 1;
  std::atomic<bool> failed{false};
  if (pieces > 1) {
    onThreads(pieces, static_cast<unsigned>(pieces), [&](std::size_t k) {
      try {
        for (std::size_t j = unnamed.size() / pieces * k,
                         e = k + 1 == pieces ? unnamed.size() : unnamed.size() / pieces * (k + 1);
             j < e; ++j)
          nameOf(unnamed[j]);
      } catch (...) {
        failed = true; // looked up again here, where the fault is raised as ever
      }
    });
  }
  if (pieces == 1 || failed)
    for (std::size_t k : unnamed)
      nameOf(k);
  // The blocks each block's references name, all in one array by block (a block's references
  // may stand apart, as model and paper space's do in R12): a plan has a block with references
  // for each dimension, and a list each was an allocation each. A reference left out is 0 there.
  struct Held
  {
    std::size_t begin = 0, count = 0;
  };
  HandleMap<Held> holds;
  std::vector<OdUInt64> holders; // in the order first met
  std::vector<OdUInt64> held;
  {
    Held* last = nullptr;
    OdUInt64 lastBlock = 0;
    for (std::size_t k = 0; k < m_inserts.size(); ++k) {
      const Insert& in = m_inserts[k];
      if (dropped.count(in.handle))
        continue;
      // References stand in a few blocks, one after another (most in model space).
      if (!last || lastBlock != in.block) {
        last = &holds[in.block];
        lastBlock = in.block;
        if (!last->count)
          holders.push_back(in.block);
      }
      ++last->count;
    }
    std::size_t at = 0;
    for (OdUInt64 b : holders) {
      Held& h = *holds.find(b);
      h.begin = at;
      at += h.count;
      h.count = 0; // counted again as they are put
    }
    held.resize(at);
    last = nullptr;
    for (std::size_t k = 0; k < m_inserts.size(); ++k) {
      const Insert& in = m_inserts[k];
      if (dropped.count(in.handle))
        continue;
      if (!last || lastBlock != in.block) {
        last = holds.find(in.block);
        lastBlock = in.block;
      }
      held[last->begin + last->count++] = named[k];
    }
  }
  // Most blocks referred to hold no references, and most references name one of a few blocks
  // (a dimension's arrows): the last block found to hold none is answered at once.
  OdUInt64 lastEmpty = 0;
  auto reaches = [&](OdUInt64 from, OdUInt64 target) {
    if (from == target)
      return true;
    if (from == lastEmpty)
      return false;
    if (!holds.find(from)) {
      lastEmpty = from; // nothing is ever added to what a block holds
      return false;
    }
    std::vector<OdUInt64> todo{from};
    std::unordered_set<OdUInt64> seen{from};
    while (!todo.empty()) {
      const OdUInt64 b = todo.back();
      todo.pop_back();
      if (b == target)
        return true;
      if (const Held* h = holds.find(b))
        for (std::size_t j = h->begin; j < h->begin + h->count; ++j)
          if (held[j] && seen.insert(held[j]).second)
            todo.push_back(held[j]);
    }
    return false;
  };
  for (std::size_t k = 0; k < m_inserts.size(); ++k) {
    const Insert& in = m_inserts[k];
    if (dropped.count(in.handle) || !reaches(named[k], in.block))
      continue;
    const bool left = !attempt(
      [&] { failAtKept(in.group, in.off, L"the INSERT makes its block hold a reference to itself"); });
    if (left) {
      dropped.insert(in.handle);
      if (const Held* h = holds.find(in.block)) {
        const auto first = held.begin() + static_cast<std::ptrdiff_t>(h->begin);
        const auto at = std::find(first, first + static_cast<std::ptrdiff_t>(h->count), named[k]);
        if (at != first + static_cast<std::ptrdiff_t>(h->count))
          *at = 0;
      }
    }
  }
  if (dropped.empty())
    return;
  // The references left out take their attributes with them.
  m_objs.erase(
    std::remove_if(m_objs.begin(), m_objs.end(),
                   [&](const Pending& p) { return dropped.count(p.handle) || dropped.count(p.owner); }),
    m_objs.end());
  m_addedDictionaries.erase(std::remove_if(m_addedDictionaries.begin(), m_addedDictionaries.end(),
                                           [&](const std::pair<OdUInt64, OdUInt64>& d) {
                                             return dropped.count(d.first) || dropped.count(d.second);
                                           }),
                            m_addedDictionaries.end());
  m_addedOwnerless.erase(std::remove_if(m_addedOwnerless.begin(), m_addedOwnerless.end(),
                                        [&](OdUInt64 h) { return dropped.count(h) || dropped.count(0); }),
                         m_addedOwnerless.end());
  for (auto& list : m_blockEntities)
    list.erase(std::remove_if(list.begin(), list.end(), [&](OdUInt64 h) { return dropped.count(h) != 0; }),
               list.end());
}

void DxfLoader::readBlocks(std::size_t& i)
{
  // The entities of many blocks (a dimension's picture is one) are read ahead as those of the
  // ENTITIES section are; R12 makes its block records from the blocks, so its references are
  // read in order.
  struct Ahead
  {
    std::unique_ptr<PreRead>& preRead;
    ~Ahead() { preRead.reset(); }
  } ahead{m_preRead};
  // The ENTITIES section's entities name nothing the blocks add but layers and linetypes the
  // tables lack (the reader makes those as it takes each entity, in file order) and blocks that
  // no record names (a reference to one is found once all blocks are in): their workers start
  // once the blocks' workers have taken all there is, so that the first stretches are ready when
  // the reader gets there.
  std::size_t entities = 0;
  if (m_version > OdDb::kDHL_1009) {
    const auto after = entitiesAfter(i);
    entities = after.first;
    m_objsToCome = after.second + after.second / 8;
    m_preRead = PreRead::start(*this, i);
    m_objsToCome = 0;
  }
  // The text and groups of the blocks read go back as the reader goes on, as the ENTITIES
  // section's do: the entities read ahead meanwhile would otherwise stand beside all of them.
  const std::size_t first = i;
  std::size_t given = i < size() ? at(i).off : 0;
  while (i < size() && !isZero(i, "ENDSEC")) {
    if (isZero(i, "EOF") || isZero(i, "SECTION"))
      failAtGroup(i, L"the BLOCKS section ends without ENDSEC");
    if (entities && (!m_preRead || m_preRead->allTaken())) {
      m_entitiesAhead = PreRead::start(*this, entities);
      entities = 0;
    }
    const std::size_t start = i;
    if (at(start).off > given && at(start).off - given >= (std::size_t(4) << 20)) {
      giveBackRead(first, start);
      given = at(start).off;
    }
    if (attempt([&] { readBlock(i); }))
      continue;
    // What is left of the block is passed over, up to the next block.
    i = objectEnd(start);
    while (i < size() && !isZero(i, "BLOCK") && !isZero(i, "ENDSEC") && !isZero(i, "EOF") &&
           !isZero(i, "SECTION"))
      i = objectEnd(i);
  }
}

std::pair<std::size_t, std::size_t> DxfLoader::entitiesAfter(std::size_t i) const
{
  const GroupIndex& index = m_s.index;
  if (!index.valid)
    return {0, 0};
  // The BLOCKS section's ENDSEC, then the next section's start and end.
  auto mark = std::lower_bound(index.sectionMarks.begin(), index.sectionMarks.end(), i);
  if (mark == index.sectionMarks.end() || !isZero(*mark, "ENDSEC") || ++mark == index.sectionMarks.end())
    return {0, 0};
  const std::size_t section = *mark;
  if (!isZero(section, "SECTION") || section + 2 >= size() || at(section + 1).code != 2 ||
      trimmed(val(section + 1)) != "ENTITIES")
    return {0, 0};
  const std::size_t end = ++mark == index.sectionMarks.end() ? size() : *mark;
  const auto first = std::lower_bound(index.zeros.begin(), index.zeros.end(), section + 2);
  const auto last = std::lower_bound(first, index.zeros.end(), end);
  return {section + 2, static_cast<std::size_t>(last - first)};
}

void DxfLoader::readBlock(std::size_t& i)
{
  {
    if (!isZero(i, "BLOCK"))
      failAtGroup(i, OdString(L"BLOCK expected, found \"") + OdString(std::string(val(i).substr(0, 40))) +
                       L"\"");
    const std::size_t end = objectEnd(i);
    OdString name, path, comments;
    std::string owner;
    OdGePoint3d base;
    m_filer.set(&m_s, i + 1, end);
    try {
      while (!m_filer.atEOF()) {
        switch (m_filer.nextItem()) {
        case 2:
          name = m_filer.rdString();
          break;
        case 330:
          owner = m_filer.currentRawText();
          break;
        case 1:
          path = m_filer.rdString();
          break;
        case 4:
          comments = m_filer.rdString();
          break;
        case 10:
          m_filer.rdPoint3d(base);
          break;
        default:
          break;
        }
      }
    } catch (const OdError& e) {
      if (e.code() == eBadDxfFile)
        throw;
      failAtGroup(i, e.description());
    }
    if (name.isEmpty())
      name = nameUnnamedBlock(i, owner);
    // R12 names the blocks of the two spaces so; later versions, as their block records.
    if (m_version <= OdDb::kDHL_1009 && name.iCompare(L"$MODEL_SPACE") == 0)
      name = L"*Model_Space";
    else if (m_version <= OdDb::kDHL_1009 && name.iCompare(L"$PAPER_SPACE") == 0)
      name = L"*Paper_Space";
    OdDbObjectId btrId = recordId(kBlockRecordTable, name);
    if (btrId.isNull()) {
      // R12 files have no block records: the block makes its own.
      OdDbBlockTableRecordPtr btr = OdDbBlockTableRecord::createObject();
      // A name no block may take is renamed as a record's is, and its references find it.
      OdString used = name;
      if (!oddbIsValidRecordName(name) && !(name.getLength() > 1 && name[0] == L'*')) {
        used = oddbAllowedRecordName(name);
        for (int n = 1; m_names[kBlockRecordTable].count(upper(used)); ++n)
          used = oddbAllowedRecordName(name) + L"_" + OdString(std::to_string(n));
      }
      try {
        btr->setName(used);
      } catch (const OdError&) {
        failAtGroup(i, OdString(L"the block name \"") + name + L"\" is not valid");
      }
      btrId = idOf(addRecord(kBlockRecordTable, btr, m_next++));
      if (used != name) {
        m_names[kBlockRecordTable].emplace(upper(name), btrId.getHandle().value());
        repair(m_s.where(at(i)) + L": the BLOCK name \"" + name + L"\" is not allowed; renamed \"" + used + L"\"");
      }
      addList(btrId.getHandle().value());
    }
    const OdUInt64 btrHandle = btrId.getHandle().value();
    const OdUInt64 beginHandle = keepHandle(i + 1, end);
    if (OdDbBlockTableRecord* btr = blockRecordAt(btrHandle)) {
      btr->setOrigin(base);
      btr->setPathName(path);
      btr->setComments(comments);
    }
    i = end;
    readEntities(i, btrHandle, "ENDBLK");
    if (!isZero(i, "ENDBLK"))
      failAtGroup(std::min(i, size() - 1), OdString(L"the block ") + name + L" ends without ENDBLK");
    const std::size_t endblkEnd = objectEnd(i);
    const OdUInt64 endHandle = keepHandle(i + 1, endblkEnd);
    if (beginHandle && endHandle)
      m_blockEnds.push_back({btrHandle, {beginHandle, endHandle}});
    i = endblkEnd;
  }
}

void DxfLoader::readObjects(std::size_t& i)
{
  while (i < size() && !isZero(i, "ENDSEC")) {
    if (isZero(i, "EOF") || isZero(i, "SECTION"))
      failAtGroup(i, L"the OBJECTS section ends without ENDSEC");
    const std::size_t start = i;
    const bool read = attempt([&] {
      if (at(i).code != 0)
        failAtGroup(i, L"an object (group 0) is expected");
      const std::size_t end = objectEnd(i);
      if (!validName(val(i)))
        failAtGroup(i, L"an object name that is not one");
      // A class entry is none of the drawing's objects: written back here, no reader takes it.
      if (is(val(i), "CLASS")) {
        repair(m_s.where(at(i)) + L": a CLASS entry outside the CLASSES section; left out");
        i = end;
        return;
      }
      OdDbObjectPtr obj = makeObject(val(i));
      const OdUInt64 h = handleOf(i + 1, end);
      if (!readApplicationObject(obj, val(i), i + 1, end))
        readObject(obj, i + 1, end);
      if (obj.isNull()) {
        i = end;
        return;
      }
      OdUInt64 owner = m_filer.ownerHandle();
      if (OdDbRawDxfObject* raw = dynamic_cast<OdDbRawDxfObject*>(obj.get())) {
        owner = rawOwner(raw->groups());
        // An entity's name here asks for that entity's part as much as in a block.
        const std::string missing = missingPart(raw->dxfName(), raw->groups());
        if (!missing.empty())
          failAtGroup(i, OdString(L"the ") + raw->dxfName() + L" lacks " + OdString(missing));
        if (raw->dxfName() == L"MLEADERSTYLE")
          mendMLeaderTextStyle(raw, i);
      }
      if (!m_nod && obj->isKindOf(OdDbDictionary::desc()))
        m_nod = h; // the first object is the root dictionary
      add(obj, h, owner);
      i = end;
    });
    if (!read)
      i = objectEnd(start);
  }
}

namespace
{
// A paper space view that names no layout (other writers leave the group out) lies on the
// drawing's only paper layout; with several, nothing says which.
void placePaperViews(OdDbDatabase* db)
{
  OdDbViewTablePtr views = OdDbViewTable::cast(db->getViewTableId().openObject());
  OdDbDictionaryPtr layouts = OdDbDictionary::cast(db->getLayoutDictionaryId(false).openObject());
  if (views.isNull() || layouts.isNull())
    return;
  OdDbObjectId paper;
  for (OdDbDictionaryIteratorPtr it = layouts->newIterator(); !it->done(); it->next()) {
    OdDbLayoutPtr layout = OdDbLayout::cast(it->getObject());
    if (layout.isNull() || layout->getBlockTableRecordId() == db->getModelSpaceId())
      continue;
    if (!paper.isNull())
      return;
    paper = layout->objectId();
  }
  bool placed = false;
  for (OdDbSymbolTableIteratorPtr it = views->newIterator(); !paper.isNull() && !it->done(); it->step()) {
    OdDbViewTableRecordPtr view = OdDbViewTableRecord::cast(it->getRecord());
    if (view.isNull() || !view->isPaperspaceView() || !view->getLayout().isNull())
      continue;
    view->upgradeOpen();
    view->setLayout(paper);
    placed = true;
  }
  if (placed)
    db->clearUndo();
}
} // namespace

void DxfLoader::load(OdStreamBuf* stream)
{
  const OdUInt64 start = stream->tell();
  const OdUInt64 length = stream->length();
  if (length <= start)
    failAt(L"line 1", L"the file is empty");
  if (length - start > 0xFFFFFFF0ull)
    failAt(L"byte offset 0", L"the file is larger than 4 GB");
  TextBytes bytes = TextBytes::uninitialised(static_cast<std::size_t>(length - start));
  // A large file is read in pieces at once: the copies and the first touch of its pages share out.
  OdRdFileBuf* file = bytes.size() >= (std::size_t(4) << 20) ? dynamic_cast<OdRdFileBuf*>(stream) : nullptr;
  if (file) {
    file->getBytesOnThreads(bytes.data(), bytes.size(), readThreads());
  } else {
    // Another stream reads on this thread alone: the first touch of the block's pages, most of
    // what such a read costs, is shared out first.
    const std::size_t pieces = bytes.size() >= (std::size_t(4) << 20) ? readThreads() : 1;
    if (pieces > 1) {
      onThreads(pieces, static_cast<unsigned>(pieces), [&](std::size_t k) {
        const std::size_t n = bytes.size();
        char* const data = bytes.data();
        for (std::size_t j = n / pieces * k, e = k + 1 == pieces ? n : n / pieces * (k + 1); j < e; j += 4096)
          data[j] = 0;
      });
    }
    stream->getBytes(bytes.data(), static_cast<OdUInt32>(bytes.size()));
  }
  if (oddbSniffFileFormat(bytes.data(), bytes.size()) == OdDbFileFormat::kDwg)
    throw OdError(OdString(L"DWG files cannot be read; open the drawing as DXF."), eDwgNotRecoverable);
  OdString cut;
  std::vector<OdString> skipped;
  tokenize(std::move(bytes), m_s, m_recover ? &cut : nullptr, m_recover ? &skipped : nullptr);
  if (m_recover)
    m_s.index.clear(); // recovery mends and cuts the groups
  for (const OdString& what : skipped)
    repair(OdString(L"Skipped: ") + what);
  if (!cut.isEmpty())
    repair(OdString(L"Skipped: ") + cut + L"; the object there and the rest of the file are left out");
  if (!m_s.binary) {
    m_s.reread = [stream, start](std::size_t off, char* to, std::size_t n) {
      stream->seek(static_cast<OdInt64>(start + off), OdDb::kSeekFromStart);
      stream->getBytes(to, static_cast<OdUInt32>(n));
      stream->seek(0, OdDb::kSeekFromEnd);
    };
  }
  if (m_recover && !m_s.groups.empty()) {
    // A file cut short: its last object is cut too, and goes.
    std::size_t last = m_s.groups.size();
    while (last > 0 && m_s.groups[last - 1].code != 0)
      --last;
    if (last > 0 && !isZero(last - 1, "EOF") && !isZero(last - 1, "ENDSEC") && cut.isEmpty()) {
      repair(OdString(L"Skipped: ") + m_s.where(m_s.groups[last - 1]) + L": the \"" +
             OdString(std::string(trimmed(val(last - 1)).substr(0, 40))) + L"\" the file ends in");
      m_s.groups.resize(last - 1);
      if (m_s.offsets.size() > last - 1)
        m_s.offsets.resize(last - 1);
      if (m_s.groups.empty())
        failAt(L"line 1", L"the file holds no DXF groups");
    }
  }
  if (m_recover) {
    std::vector<OdString> mended;
    mendDamagedValues(m_s, mended);
    mendBinaryChunks(m_s, mended);
    for (const OdString& what : mended)
      repair(what);
    if (m_s.groups.empty())
      failAt(L"line 1", L"the file holds no DXF groups");
  } else if (!m_s.binary) {
    // Binary data that is not hexadecimal (an entity's graphics, a preview, kept groups) is
    // mended on every read: written back as it stands, another program refuses the whole file.
    std::vector<OdString> mended;
    mendBinaryChunks(m_s, mended, true);
    if (!mended.empty()) {
      m_s.index.clear(); // groups may have gone
      for (const OdString& what : mended)
        repair(what);
    }
  }
  m_filer.setDatabase(m_db);
  m_filer.setContext(this);
  scanHandles();
  loadModulesOfClasses();
  oddxf::Progress progress(m_db, L"Loading drawing", size());
  m_progress = &progress;
  struct Forget
  {
    oddxf::Progress*& progress;
    std::unique_ptr<PreRead>& ahead;
    ~Forget()
    {
      progress = nullptr;
      ahead.reset(); // its workers read the groups: they end while those stand
    }
  } forget{m_progress, m_entitiesAhead};

  // Sections; the header comes first where there is one, so the version is known for the rest.
  std::size_t i = 0;
  bool sawEof = false;
  bool sawTables = false;
  while (i < size()) {
    if (isZero(i, "EOF")) {
      sawEof = true;
      break;
    }
    std::string_view name;
    const bool started = attempt([&] {
      if (!isZero(i, "SECTION"))
        failAtGroup(i, OdString(L"SECTION expected, found \"") + OdString(std::string(val(i).substr(0, 40))) +
                         L"\"");
      if (i + 1 >= size() || at(i + 1).code != 2)
        failAtGroup(i, L"a section without its name (group 2)");
      name = trimmed(val(i + 1));
    });
    if (!started) {
      i = nextSection(i + 1);
      continue;
    }
    i += 2;
    const bool done = attempt([&] { readSection(i, name, sawTables); });
    if (!done) {
      i = nextSection(i);
      continue;
    }
    if (name != "HEADER" && name != "CLASSES" && name != "TABLES" && name != "BLOCKS" && name != "ENTITIES" &&
        name != "OBJECTS" && name != "THUMBNAILIMAGE")
      continue; // skipped whole, its ENDSEC with it
    if (!isZero(i, "ENDSEC")) {
      attempt([&] {
        failAtGroup(std::min(i, size() - 1),
                    OdString(L"the ") + OdString(std::string(name)) + L" section ends without ENDSEC");
      });
      i = nextSection(i);
      continue;
    }
    ++i;
  }
  if (!sawEof) {
    attempt([&] { failAtGroup(size() - 1, L"the file ends without EOF (it may be cut short)"); });
    if (m_polyline)
      closePolyline(m_polylineBlock);
  }
  reportMadeRecords();
  resolveBlocks();
  resolveNamedReferences();
  keepEnds();
  commit();
  placePaperViews(m_db);
}

void DxfLoader::loadModulesOfClasses()
{
  oddxf::DemandLoads wanted;
  bool inClasses = false;
  auto look = [&](std::size_t i) {
    const int code = at(i).code;
    if (code == 0) {
      const std::string_view name = trimmed(val(i));
      if (name == "SECTION") {
        inClasses = i + 1 < size() && at(i + 1).code == 2 && trimmed(val(i + 1)) == "CLASSES";
        return;
      }
      if (!inClasses)
        wanted.typeName(name);
    } else if (inClasses && (code == 1 || code == 3)) {
      wanted.classGroup(code, val(i));
    }
  };
  if (m_s.index.valid) {
    // Where the file was split on threads, the sections' bounds and the names that may ask for a
    // module were noted: those are looked at in file order, and the groups of the CLASSES section.
    const std::vector<std::uint32_t>& marks = m_s.index.sectionMarks;
    const std::vector<std::uint32_t>& named = m_s.index.moduleNames;
    std::size_t n = 0;
    for (std::size_t m = 0; m < marks.size(); ++m) {
      for (; n < named.size() && named[n] < marks[m]; ++n)
        look(named[n]);
      look(marks[m]);
      if (inClasses)
        for (std::size_t i = marks[m] + 1, e = m + 1 < marks.size() ? marks[m + 1] : size(); i < e; ++i)
          look(i);
    }
    for (; n < named.size(); ++n)
      look(named[n]);
  } else {
    for (std::size_t i = 0; i < size(); ++i)
      look(i);
  }
  wanted.load(m_db);
}

void DxfLoader::resolveNamedReferences()
{
  for (const NamedReferences& n : m_namedRefs) {
    OdDbDimStyleTableRecord* style = dynamic_cast<OdDbDimStyleTableRecord*>(n.rec.get());
    if (!style)
      continue;
    auto get = [&](int code) {
      return code == 340 ? style->dimtxsty() : code == 342 ? style->dimblk() : code == 343 ? style->dimblk1()
                                                                                             : style->dimblk2();
    };
    auto set = [&](int code, const OdDbObjectId& id) {
      if (code == 340)
        style->setDimtxsty(id);
      else if (code == 342)
        style->setDimblk(id);
      else if (code == 343)
        style->setDimblk1(id);
      else
        style->setDimblk2(id);
    };
    // Handles first: R12's names (5, 6, 7) stand only for an arrow that no handle gave.
    for (const bool names : {false, true}) {
      for (const auto& [code, text] : n.refs) {
        if ((code < 340) != names || code == 341)
          continue;
        const int field = names ? code + 337 : code;
        if (names && !get(field).isNull())
          continue;
        const TableKind table = field == 340 ? kStyleTable : kBlockRecordTable;
        OdString name = text;
        name.trimLeft().trimRight();
        std::uint64_t h = 0;
        if (!names && InFiler::parseHex(name.toUtf8(), h) &&
            std::find(m_records[table].begin(), m_records[table].end(), h) != m_records[table].end())
          continue;
        const OdUInt64* found = m_names[table].find(upper(name));
        // An arrow's name is its block's without the leading "_" (ARCHTICK, _ARCHTICK).
        if (!found && table == kBlockRecordTable)
          found = m_names[table].find(upper(OdString(L"_") + name));
        if (found) {
          set(field, idOf(*found));
          continue;
        }
        set(field, OdDbObjectId());
        repair(n.where + L": the DIMSTYLE \"" + style->getName() + L"\" names the " +
               (table == kStyleTable ? L"text style" : L"block") + L" \"" + OdString(name.toUtf8().substr(0, 40)) +
               L"\" (group " + OdString(std::to_string(code)) + L"), which the drawing lacks; the reference is left out");
      }
    }
  }
  decltype(m_namedRefs)().swap(m_namedRefs);
}

void DxfLoader::readSection(std::size_t& i, std::string_view name, bool& sawTables)
{
  {
    if (name == "HEADER") {
      readHeader(i);
    } else if (name == "CLASSES") {
      readClasses(i);
    } else if (name == "TABLES") {
      const std::size_t first = i;
      readTables(i);
      giveBackRead(first, i);
      sawTables = true;
    } else if (name == "BLOCKS" || name == "ENTITIES") {
      if (!sawTables) {
        sawTables = true; // entities before any table: the standard records are made below
      }
      // The two spaces must exist before entities are given to them.
      for (const OdChar* space : {L"*Model_Space", L"*Paper_Space"}) {
        if (recordId(kBlockRecordTable, space).isNull()) {
          OdDbBlockTableRecordPtr btr = OdDbBlockTableRecord::createObject();
          btr->setName(space);
          addRecord(kBlockRecordTable, btr, m_next++);
        }
      }
      for (OdUInt64 h : m_records[kBlockRecordTable]) {
        addList(h);
      }
      if (name == "BLOCKS") {
        const std::size_t first = i;
        readBlocks(i);
        giveBackRead(first, i);
      } else {
        readEntities(i, 0, nullptr);
      }
    } else if (name == "OBJECTS") {
      readObjects(i);
    } else if (name == "THUMBNAILIMAGE") {
      readThumbnail(i);
    } else {
      skipSection(i);
    }
  }
}

template <class T>
void DxfLoader::readHeaderValue(const HeaderVar& v, T& field)
{
  m_filer.set(&m_s, v.begin, v.end);
  m_filer.nextItem();
  if constexpr (std::is_same_v<T, double>)
    field = m_filer.rdDouble();
  else if constexpr (std::is_same_v<T, bool>)
    field = m_filer.rdBool();
  else if constexpr (std::is_same_v<T, OdInt16>)
    field = m_filer.rdInt16();
  else if constexpr (std::is_same_v<T, OdGePoint2d>)
    m_filer.rdPoint2d(field);
  else if constexpr (std::is_same_v<T, OdGePoint3d>)
    m_filer.rdPoint3d(field);
  else if constexpr (std::is_same_v<T, OdGeVector3d>)
    m_filer.rdVector3d(field);
  else if constexpr (std::is_same_v<T, OdString>)
    field = m_filer.rdString();
  else if constexpr (std::is_same_v<T, OdCmColor>) {
    // An index outside 0 to 256 keeps the default; a true colour follows as 420.
    const OdInt16 index = m_filer.rdInt16();
    if (index >= 0 && index <= 256)
      field.setColorIndex(index);
    if (!m_filer.atEOF() && m_filer.nextItem() == 420) {
      const OdUInt32 rgb = static_cast<OdUInt32>(m_filer.rdInt32());
      field.setRGB(static_cast<OdUInt8>(rgb >> 16), static_cast<OdUInt8>(rgb >> 8),
                   static_cast<OdUInt8>(rgb));
    }
  } else
    field = static_cast<T>(m_filer.rdInt16());
}

void DxfLoader::applyHeader()
{
  OdDbHeaderValues& hdr = m_d->m_hdr;
  auto in = [&](const HeaderVar& v, auto& field) {
    using T = std::decay_t<decltype(field)>;
    const T fallback = field;
    try {
      readHeaderValue(v, field);
    } catch (const OdError&) {
      field = fallback;
      repair(OdString(L"Header variable ") + OdString(v.name) + L": the value \"" +
             OdString(std::string(trimmed(val(v.begin)).substr(0, 40))) +
             L"\" does not read; the default is used");
      return;
    }
    if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>) {
      if (!headerValueInRange(v.name, static_cast<double>(field))) {
        repair(OdString(L"Header variable ") + OdString(v.name) + L": the value " +
               OdString(std::string(trimmed(val(v.begin)).substr(0, 40))) +
               L" is out of range; the default is used");
        field = fallback;
      }
    }
  };
  for (const HeaderVar& v : m_header) {
    const std::string& n = v.name;
    bool known = n == "$ACADVER" || n == "$HANDSEED" || n == "$DWGCODEPAGE" || n == "$ACADMAINTVER";
    if (n == "$TILEMODE") {
      // Which space is current, applied once the layouts are known.
      std::int64_t tile = 1;
      if (InFiler::parseInt(trimmed(val(v.begin)), tile) && (tile == 0 || tile == 1))
        m_tileMode = tile == 1;
      else
        repair(OdString(L"Header variable $TILEMODE: the value \"") +
               OdString(std::string(trimmed(val(v.begin)).substr(0, 40))) +
               L"\" is out of range; the default is used");
      known = true;
    }
    if (n == "$CTABLESTYLE") {
      // A table style is an entry of its dictionary, looked up once the drawing has it.
      m_filer.set(&m_s, v.begin, v.end);
      m_filer.nextItem();
      m_tableStyle = m_filer.rdString();
      known = true;
    }
#define ODDXF_IN(NAME, CODE)      \
  if (!known && n == "$" #NAME) { \
    in(v, hdr.NAME);              \
    known = true;                 \
  }
    ODDXF_HEADER_VARS(ODDXF_IN)
#undef ODDXF_IN
    // A file of any version may carry these; they are read wherever they stand.
#define ODDXF_IN_SINCE(NAME, CODE, VERSION)  \
  if (!known && isHeaderDxfName(n, #NAME)) { \
    in(v, hdr.NAME);                         \
    known = true;                            \
  }
    ODDXF_HEADER_VARS_SINCE(ODDXF_IN_SINCE)
#undef ODDXF_IN_SINCE
#define ODDXF_IN_NAME(NAME, CODE, TABLE)                         \
  if (!known && n == "$" #NAME) {                                \
    m_filer.set(&m_s, v.begin, v.end);                           \
    m_filer.nextItem();                                          \
    const OdDbObjectId id = recordId(TABLE, m_filer.rdString()); \
    if (!id.isNull())                                            \
      hdr.NAME = id;                                             \
    known = true;                                                \
  }
    ODDXF_HEADER_NAMES(ODDXF_IN_NAME)
#undef ODDXF_IN_NAME
    if (!known) {
      OdDbRawDxfGroups groups;
      bool valid = true;
      for (std::size_t j = v.begin; j < v.end && valid; ++j) {
        groups.emplace_back(at(j).code, rawText(j));
        valid = checkRawValue(groups.back().first, groups.back().second);
      }
      if (valid)
        m_extra->header.emplace_back(n, std::move(groups));
      else
        repair(OdString(L"Header variable ") + OdString(n) +
               L": a value of the wrong kind; the variable is dropped");
    }
  }
  hdr.DWGCODEPAGE = m_codePage;
}

void DxfLoader::applyDictionaryNames()
{
  if (!m_extra)
    return;
  auto& header = m_extra->header;
  // The current material and the interference visual styles by handle, once the objects are in:
  // a handle of no object leaves the variable as it was and the groups are kept.
  const struct
  {
    const char* name;
    OdDbObjectId* field;
  } byHandle[] = {{"$CMATERIAL", &m_d->m_hdr.CMATERIAL},
                  {"$INTERFEREOBJVS", &m_d->m_hdr.INTERFEREOBJVS},
                  {"$INTERFEREVPVS", &m_d->m_hdr.INTERFEREVPVS}};
  for (const auto& var : byHandle) {
    auto it = std::find_if(header.begin(), header.end(), [&](const auto& h) { return h.first == var.name; });
    std::uint64_t h = 0;
    if (it == header.end() || it->second.size() != 1 || !InFiler::parseHex(it->second.front().second, h))
      continue;
    const OdDbObjectId id = m_db->getOdDbObjectId(OdDbHandle(h));
    if (id.isNull() || id.isErased() || !id.openObject())
      continue;
    *var.field = id;
    header.erase(it);
  }
  for (auto it = header.begin(); it != header.end();) {
    const bool mline = it->first == "$CMLSTYLE";
    if (!mline && it->first != "$CTABLESTYLE") {
      ++it;
      continue;
    }
    OdDbObjectId id;
    OdDbDictionaryPtr dict = OdDbDictionary::cast(
      (mline ? m_db->getMLStyleDictionaryId(false) : m_db->getTableStyleDictionaryId(false)).openObject());
    if (dict && it->second.size() == 1)
      id = dict->getAt(decodeText(it->second.front().second, m_version >= OdDb::kDHL_1021, m_codePage));
    if (id.isNull()) {
      ++it;
      continue;
    }
    (mline ? m_d->m_hdr.CMLSTYLE : m_d->m_hdr.CTABLESTYLE) = id;
    it = header.erase(it);
  }
}

void DxfLoader::ownListedObjects()
{
  // Other writers leave out the owners of objects; the dictionary that lists one owns it, as the
  // file's readers (and a later save) take it. The drawing's dictionaries list only the objects it
  // holds, so they are walked once it holds them.
  // The dictionaries and the objects without an owner were noted as they were added, in the
  // file's order: no pass over a large drawing's objects touches them all again.
  std::unordered_set<OdUInt64> ownerless;
  std::vector<OdUInt64> dictionaries;
  dictionaries.reserve(m_addedDictionaries.size());
  for (const auto& d : m_addedDictionaries)
    dictionaries.push_back(d.first);
  for (OdUInt64 h : m_addedOwnerless)
    if (h != m_nod)
      ownerless.insert(h);
  decltype(m_addedDictionaries)().swap(m_addedDictionaries);
  decltype(m_addedOwnerless)().swap(m_addedOwnerless);
  m_dictionaries = std::move(dictionaries);
  if (ownerless.empty())
    return;
  // A dictionary of a class this SDK keeps as it was filed (one with a default) lists its
  // entries in its groups, read here.
  std::unordered_map<OdUInt64, OdUInt64> listedByRaw;
  for (const Pending& p : m_objs)
    if (const OdDbRawDxfObject* raw = dynamic_cast<const OdDbRawDxfObject*>(p.obj.get()))
      if (raw->dxfName() == L"ACDBDICTIONARYWDFLT")
        for (const auto& g : raw->groups()) {
          std::uint64_t listed = 0;
          if ((g.first == 350 || g.first == 360) && InFiler::parseHex(g.second, listed) && listed != p.handle)
            listedByRaw.emplace(listed, p.handle);
        }
  for (Pending& p : m_objs) {
    const auto it = listedByRaw.find(p.handle);
    if (it == listedByRaw.end() || !ownerless.erase(p.handle))
      continue;
    p.owner = it->second;
    repair(OdString(L"The object of handle ") + OdDbHandle(p.handle).ascii() +
           L" has no owner; the dictionary that lists it (handle " + OdDbHandle(it->second).ascii() +
           L") owns it");
  }
  m_ownerless = std::move(ownerless);
}

void DxfLoader::giveListedObjectsTheirOwners()
{
  if (m_ownerless.empty())
    return;
  for (OdUInt64 h : m_dictionaries) {
    const OdDbObjectId dictId = idOf(h);
    OdDbDictionaryPtr dict = OdDbDictionary::cast(dictId.openObject());
    if (!dict)
      continue;
    for (OdDbDictionaryIteratorPtr it = dict->newIterator(); !it->done(); it->next()) {
      const OdUInt64 listed = it->objectId().getHandle().value();
      if (listed == h || !m_ownerless.erase(listed))
        continue;
      OdDbObjectPtr obj = it->objectId().openObject();
      if (!obj)
        continue;
      OdDbObjectImpl::of(obj.get())->m_ownerId = dictId;
      repair(OdString(L"The object of handle ") + OdDbHandle(listed).ascii() +
             L" has no owner; the dictionary that lists it (handle " + OdDbHandle(h).ascii() + L") owns it");
    }
  }
  decltype(m_ownerless)().swap(m_ownerless);
}

void DxfLoader::giveLetGoObjectsTheirOwners()
{
  // An object that making the drawing complete took from a dictionary (a root entry or a layout
  // not of its kind) has no owner; the next read of a save would give it to another dictionary
  // that lists it, so it goes there now.
  const OdDbObjectId nodId = OdDbDatabaseImpl::of(m_db)->m_nod;
  for (const OdDbObjectId& id : m_letGo) {
    OdDbObjectPtr obj = id.openObject();
    if (!obj || !obj->ownerId().isNull() || obj->isErased() || id == nodId || obj->isKindOf(OdDbEntity::desc()) ||
        obj->isKindOf(OdDbSymbolTable::desc()))
      continue;
    for (OdUInt64 h : m_dictionaries) {
      const OdDbObjectId dictId = idOf(h);
      OdDbDictionaryPtr dict = dictId == id ? OdDbDictionaryPtr() : OdDbDictionary::cast(dictId.openObject());
      if (!dict || dict->isErased() || !dict->has(id))
        continue;
      OdDbObjectImpl::of(obj.get())->m_ownerId = dictId;
      repair(OdString(L"The object of handle ") + id.getHandle().ascii() +
             L" has no owner; the dictionary that lists it (handle " + OdDbHandle(h).ascii() + L") owns it");
      break;
    }
  }
  decltype(m_letGo)().swap(m_letGo);
  decltype(m_dictionaries)().swap(m_dictionaries);
}

void DxfLoader::commit()
{
  // Header values first: their faults are reported before the drawing changes.
  OdDbHeaderValues before = m_d->m_hdr;
  OdDb::MeasurementValue measurement = OdDb::kEnglish;
  for (const HeaderVar& v : m_header)
    if (v.name == "$MEASUREMENT") {
      std::int64_t m = 0;
      if (InFiler::parseInt(val(v.begin), m) && m == 1)
        measurement = OdDb::kMetric;
    }
  m_d->m_hdr.setDefaults(measurement);
  try {
    applyHeader();
  } catch (...) {
    m_d->m_hdr = before;
    throw;
  }

  ownListedObjects();

  // From here on nothing reads the file: the drawing takes the new objects.
  m_s.release();
  m_db->clearUndo();
  m_d->m_groupOpen = false;
  m_d->dropAllObjects();
  m_d->m_readWithoutFields = !m_madeField;
  m_d->m_handseed = 1;
  for (OdDbObjectId* id : {&m_d->m_blockTable,    &m_d->m_layerTable,
                           &m_d->m_linetypeTable, &m_d->m_textStyleTable,
                           &m_d->m_dimStyleTable, &m_d->m_viewTable,
                           &m_d->m_viewportTable, &m_d->m_ucsTable,
                           &m_d->m_regAppTable,   &m_d->m_nod,
                           &m_d->m_modelSpace,    &m_d->m_paperSpace,
                           &m_d->m_layerZero,     &m_d->m_ltByLayer,
                           &m_d->m_ltByBlock,     &m_d->m_ltContinuous,
                           &m_d->m_styleStandard, &m_d->m_dimStandard,
                           &m_d->m_regAppAcad,    &m_d->m_activeVport,
                           &m_d->m_currentLayout, &m_d->m_lastPaperLayout})
    *id = OdDbObjectId();
  const bool quiet = (m_d->m_loading || m_d->m_reactors.empty()) && !m_d->recording();
  const std::size_t pieces = m_objs.size() >= 100000 ? readThreads() : 1;
  auto part = [&](std::size_t k, std::size_t n, auto fn) {
    for (std::size_t j = n / pieces * k, e = k + 1 == pieces ? n : n / pieces * (k + 1); j < e; ++j)
      fn(m_objs[j]);
  };
  // The table is sized once where the file's handles are dense, as they are.
  const OdUInt64 top = m_objsTop;
  const bool dense = top < 2 * static_cast<OdUInt64>(m_objs.size()) + 4096;
  if (dense)
    m_d->m_objects.reserveOnThreads(static_cast<std::size_t>(top) + 1, static_cast<unsigned>(pieces));
  // Whether the objects stand at the handles the reader gave them, as they do unless one lacks a
  // handle or has one taken twice.
  bool asGiven = quiet;
  // With nothing to tell (a load, or no reactors) and nothing recording, the drawing takes the
  // objects in one step: the reader's references become the drawing's, and each object is closed
  // and unchanged as a read leaves it; the objects themselves are set on several threads.
  if (quiet) {
    m_d->m_modified = true;
    // Each object goes to its handle's slot on several threads where none lacks a handle or
    // takes one twice (the reader gave out each once); the seed is then above them all. Else the
    // table is made again in file order, where a handle taken twice gets a fresh one, as the
    // drawing gives any object it adds.
    std::atomic<bool> unplaced{!dense || !m_d->m_objects.empty()};
    onThreads(pieces, static_cast<unsigned>(pieces), [&](std::size_t k) {
      part(k, m_objs.size(), [&](Pending& p) {
        OdDbObjectImpl* impl = OdDbObjectImpl::of(p.obj.get());
        impl->m_db = m_db;
        impl->m_handle = OdDbHandle(p.handle);
        impl->m_ownerId = idOf(p.owner);
        impl->m_isNew = false;
        impl->m_modified = false;
        impl->m_openMode = OdDb::kNotOpen;
        // One placed is the drawing's now; one not placed is kept for the other way.
        if (unplaced.load(std::memory_order_relaxed) || !p.handle ||
            !m_d->m_objects.claim(p.handle, p.obj.get()))
          unplaced.store(true, std::memory_order_relaxed);
        else
          p.obj.detach();
      });
    });
    if (!unplaced.load()) {
      m_d->m_objects.placed(m_objs.size());
      m_d->m_handseed = std::max<OdUInt64>(m_d->m_handseed, top + 1);
    } else {
      asGiven = false;
      // An object placed before the fault was seen stands in its slot, held for it.
      std::vector<OdDbObject*> objs(m_objs.size());
      for (std::size_t j = 0; j < m_objs.size(); ++j) {
        Pending& p = m_objs[j];
        objs[j] = p.obj.isNull() ? m_d->m_objects.get(p.handle) : p.obj.detach();
      }
      OdDbHandleTable().swap(m_d->m_objects);
      if (dense)
        m_d->m_objects.reserve(static_cast<std::size_t>(top) + 1);
      for (std::size_t j = 0; j < m_objs.size(); ++j) {
        Pending& p = m_objs[j];
        if (!p.handle || m_d->m_objects.count(p.handle))
          p.handle = m_d->m_handseed;
        m_d->m_handseed = std::max<OdUInt64>(m_d->m_handseed, p.handle + 1);
        m_d->m_objects.set(p.handle, objs[j]);
        OdDbObjectImpl::of(objs[j])->m_handle = OdDbHandle(p.handle);
      }
    }
    decltype(m_objs)().swap(m_objs); // all the drawing's now
  } else {
    for (Pending& p : m_objs)
      m_d->addObject(p.obj, idOf(p.owner), OdDbHandle(p.handle));
  }
  for (int k = 0; k < kTableCount; ++k) {
    OdDbSymbolTable* table = static_cast<OdDbSymbolTable*>(m_d->objectAt(OdDbHandle(m_tables[k])));
    if (!table)
      continue;
    OdDbObjectIdArray& records = OdDbDxfLoader::records(table);
    records.clear();
    for (OdUInt64 h : m_records[k])
      records.append(idOf(h));
  }
  // The blocks' lists in file order, as their records and lists were made: the map's order
  // would take each from another place in memory.
  const std::vector<OdUInt64>& blockHandles = m_listBlocks;
  for (std::size_t b = 0; b < blockHandles.size(); ++b) {
    if (!blockHandles[b])
      continue;
    OdDbBlockTableRecord* btr = static_cast<OdDbBlockTableRecord*>(m_d->objectAt(OdDbHandle(blockHandles[b])));
    OdDbObjectIdArray& entities = OdDbDxfLoader::entities(btr);
    const std::vector<OdUInt64>& handles = m_blockEntities[b];
    entities.clear();
    entities.setPhysicalLength(static_cast<OdDbObjectIdArray::size_type>(handles.size()));
    // A large space's list is filled on several threads, its pages first touched on them too.
    const std::size_t parts = handles.size() >= 100000 ? pieces : 1;
    auto onParts = [&](auto fn) {
      // Most blocks are small: their lists are filled here, without a call through a function
      // object made for each (an allocation each).
      if (parts == 1) {
        for (std::size_t j = 0; j < handles.size(); ++j)
          fn(j);
        return;
      }
      onThreads(parts, static_cast<unsigned>(parts), [&](std::size_t k) {
        const std::size_t n = handles.size();
        for (std::size_t j = n / parts * k, e = k + 1 == parts ? n : n / parts * (k + 1); j < e; ++j)
          fn(j);
      });
    };
    if (parts > 1) {
      OdDbObjectId* const room = entities.asArrayPtr();
      onParts([&](std::size_t j) { ::new (static_cast<void*>(room + j)) OdDbObjectId(); });
    }
    entities.resize(static_cast<OdDbObjectIdArray::size_type>(handles.size()));
    OdDbObjectId* const ids = entities.asArrayPtr();
    onParts([&](std::size_t j) { ids[j] = idOf(handles[j]); });
    std::vector<OdUInt64>().swap(m_blockEntities[b]); // not needed again
  }
  m_d->m_blockTable = idOf(m_tables[kBlockRecordTable]);
  m_d->m_layerTable = idOf(m_tables[kLayerTable]);
  m_d->m_linetypeTable = idOf(m_tables[kLtypeTable]);
  m_d->m_textStyleTable = idOf(m_tables[kStyleTable]);
  m_d->m_dimStyleTable = idOf(m_tables[kDimstyleTable]);
  m_d->m_viewTable = idOf(m_tables[kViewTable]);
  m_d->m_viewportTable = idOf(m_tables[kVportTable]);
  m_d->m_ucsTable = idOf(m_tables[kUcsTable]);
  m_d->m_regAppTable = idOf(m_tables[kAppidTable]);
  m_d->m_nod = idOf(m_nod);
  m_d->m_handseed = std::max<OdUInt64>(std::max<OdUInt64>(m_d->m_handseed, m_seed),
                                       std::max<OdUInt64>(m_keptTop, m_filer.referencedTop()));
  m_d->m_originalVersion = m_version;
  m_d->m_dxfExtra = m_extra;
  // Every object read (all the drawing holds now) is closed.
  if (!quiet)
    onThreads(pieces, static_cast<unsigned>(pieces), [&](std::size_t k) {
      const std::size_t n = m_objs.size();
      for (std::size_t j = n / pieces * k, e = k + 1 == pieces ? n : n / pieces * (k + 1); j < e; ++j)
        OdDbObjectImpl::of(m_objs[j].obj.get())->m_openMode = OdDb::kNotOpen;
    });
  giveListedObjectsTheirOwners();
  completeDrawing();
  giveLetGoObjectsTheirOwners();
  applyDictionaryNames();
  // What the drawing was made complete with, and what that changed, is as read too. The plain
  // entities read ahead were set so above, and nothing since opened them but to read.
  onThreads(pieces, static_cast<unsigned>(pieces), [&](std::size_t k) {
    m_d->m_objects.forEachKeyOfPart(k, pieces, [&](OdUInt64 h, OdDbObject* obj) {
      if (asGiven && h < m_plainBits.size() && m_plainBits[static_cast<std::size_t>(h)])
        return;
      OdDbObjectImpl* impl = OdDbObjectImpl::of(obj);
      impl->m_isNew = false;
      impl->m_modified = false;
      impl->m_openMode = OdDb::kNotOpen;
    });
  });
}

// Whatever a drawing must hold and the file did not (R12 files have no block records, layouts or
// dictionaries; small files may leave out standard records).
void DxfLoader::completeDrawing()
{
  OdDbDatabaseImpl* d = m_d;
  auto table = [&](OdDbObjectId& id, OdRxClass* cls) {
    if (id.isNull()) {
      OdDbObjectPtr t = OdDbObject::cast(cls->create());
      id = m_db->addOdDbObject(t, m_db->objectId());
    }
    return OdDbSymbolTable::cast(id.safeOpenObject(OdDb::kForWrite));
  };
  auto record = [&](OdDbObjectId& tableId, OdRxClass* tableCls, const OdChar* name, auto make) {
    OdDbSymbolTablePtr t = table(tableId, tableCls);
    OdDbObjectId id = tableId == d->m_blockTable ? readBlockRecord(name) : OdDbObjectId();
    if (id.isNull())
      id = t->getAt(name);
    if (id.isNull()) {
      OdDbSymbolTableRecordPtr rec = make();
      rec->setName(name);
      id = t->add(rec);
    }
    return id;
  };
  if (d->m_nod.isNull()) {
    OdDbDictionaryPtr nod = OdDbDictionary::createObject();
    d->m_nod = m_db->addOdDbObject(nod, OdDbObjectId());
  }
  d->m_ltByBlock = record(d->m_linetypeTable, OdDbLinetypeTable::desc(), L"ByBlock",
                          [] { return OdDbLinetypeTableRecord::createObject(); });
  d->m_ltByLayer = record(d->m_linetypeTable, OdDbLinetypeTable::desc(), L"ByLayer",
                          [] { return OdDbLinetypeTableRecord::createObject(); });
  d->m_ltContinuous = record(d->m_linetypeTable, OdDbLinetypeTable::desc(), L"Continuous", [] {
    OdDbLinetypeTableRecordPtr lt = OdDbLinetypeTableRecord::createObject();
    lt->setComments(L"Solid line");
    return lt;
  });
  d->m_layerZero = record(d->m_layerTable, OdDbLayerTable::desc(), L"0", [&] {
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
    layer->setLinetypeObjectId(d->m_ltContinuous);
    return layer;
  });
  d->m_styleStandard = record(d->m_textStyleTable, OdDbTextStyleTable::desc(), L"Standard", [] {
    OdDbTextStyleTableRecordPtr style = OdDbTextStyleTableRecord::createObject();
    style->setFileName(L"txt");
    return style;
  });
  {
    OdDbSymbolTablePtr dims = table(d->m_dimStyleTable, OdDbDimStyleTable::desc());
    OdDbSymbolTableIteratorPtr it = dims->newIterator();
    if (!it->done())
      d->m_dimStandard = dims->getAt(L"Standard").isNull() ? it->getRecordId() : dims->getAt(L"Standard");
    else
      d->m_dimStandard = record(d->m_dimStyleTable, OdDbDimStyleTable::desc(), L"Standard",
                                [] { return OdDbDimStyleTableRecord::createObject(); });
  }
  d->m_regAppAcad = record(d->m_regAppTable, OdDbRegAppTable::desc(), L"ACAD",
                           [] { return OdDbRegAppTableRecord::createObject(); });
  d->m_activeVport = record(d->m_viewportTable, OdDbViewportTable::desc(), L"*ACTIVE", [] {
    OdDbViewportTableRecordPtr vp = OdDbViewportTableRecord::createObject();
    vp->setUpperRightCorner(OdGePoint2d(1.0, 1.0));
    return vp;
  });
  table(d->m_viewTable, OdDbViewTable::desc());
  table(d->m_ucsTable, OdDbUCSTable::desc());
  d->m_modelSpace = record(d->m_blockTable, OdDbBlockTable::desc(), L"*Model_Space",
                           [] { return OdDbBlockTableRecord::createObject(); });
  d->m_paperSpace = record(d->m_blockTable, OdDbBlockTable::desc(), L"*Paper_Space",
                           [] { return OdDbBlockTableRecord::createObject(); });
  if (!d->m_hdr.CLAYER.isValid())
    d->m_hdr.CLAYER = d->m_layerZero;
  if (!d->m_hdr.CELTYPE.isValid())
    d->m_hdr.CELTYPE = d->m_ltByLayer;
  if (!d->m_hdr.TEXTSTYLE.isValid())
    d->m_hdr.TEXTSTYLE = d->m_styleStandard;
  if (!d->m_hdr.DIMSTYLE.isValid())
    d->m_hdr.DIMSTYLE = d->m_dimStandard;

  // The root dictionary's entries the drawing opens as dictionaries must be ones.
  {
    OdDbDictionaryPtr nod = OdDbDictionary::cast(d->m_nod.safeOpenObject(OdDb::kForWrite));
    for (const OdChar* name : {L"ACAD_LAYOUT", L"ACAD_TABLESTYLE", L"ACAD_GROUP", L"ACAD_MLINESTYLE",
                               L"ACAD_PLOTSETTINGS", L"ACAD_SCALELIST", L"AcDbVariableDictionary"}) {
      const OdDbObjectId id = nod ? nod->getAt(name) : OdDbObjectId();
      if (!id.isNull() && id == d->m_nod) {
        // The root as its own layout dictionary would lose its other entries to the layout checks.
        nod->remove(name);
        repair(OdString(L"The root dictionary's entry ") + name + L" is the root itself; a new one is made");
      } else if (!id.isNull() && OdDbDictionary::cast(id.openObject()).isNull()) {
        nod->remove(name);
        m_letGo.push_back(id);
        repair(OdString(L"The root dictionary's entry ") + name + L" is not a dictionary; a new one is made");
      }
    }
  }
  // Layouts of the two spaces.
  const OdDbObjectId layoutDictId = m_db->getLayoutDictionaryId(true);
  OdDbDictionaryPtr layouts = OdDbDictionary::cast(layoutDictId.safeOpenObject(OdDb::kForWrite));
  // Layouts whose block is missing, or who share a block with another, are dropped.
  auto dropLayout = [&](const OdString& name, const OdDbObjectId& id, const wchar_t* why) {
    layouts->remove(name);
    if (OdDbLayoutPtr layout = OdDbLayout::cast(id.openObject(OdDb::kForWrite)))
      layout->erase();
    else
      m_letGo.push_back(id);
    loss(OdString(L"Layout \"") + name + L"\": " + why + L"; dropped");
  };
  auto linkedLayout = [&](const OdDbObjectId& btrId) {
    OdDbBlockTableRecordPtr btr = OdDbBlockTableRecord::cast(btrId.openObject());
    return btr ? btr->getLayoutId() : OdDbObjectId();
  };
  {
    std::vector<std::pair<OdString, OdDbObjectId>> entries;
    for (OdDbDictionaryIteratorPtr it = layouts->newIterator(); !it->done(); it->next())
      entries.emplace_back(it->name(), it->objectId());
    std::unordered_map<OdUInt64, OdDbObjectId> byBlock;
    for (const auto& e : entries) {
      OdDbLayoutPtr layout = OdDbLayout::cast(e.second.openObject());
      const OdDbObjectId btrId = layout ? layout->getBlockTableRecordId() : OdDbObjectId();
      if (!layout || OdDbBlockTableRecord::cast(btrId.openObject()).isNull()) {
        dropLayout(e.first, e.second, L"not a layout of a block in the drawing");
      } else if (layout->getLayoutName() != e.first) {
        // The dictionary's name is the one the drawing looks layouts up by.
        try {
          OdDbLayout::cast(e.second.safeOpenObject(OdDb::kForWrite))->setLayoutName(e.first);
          repair(OdString(L"Layout \"") + e.first + L"\": its own name differed; renamed");
        } catch (const OdError&) {
          dropLayout(e.first, e.second, L"a name that does not fit");
        }
      }
    }
    for (const auto& e : entries) {
      OdDbLayoutPtr layout = OdDbLayout::cast(e.second.openObject());
      if (!layout)
        continue;
      const OdDbObjectId btrId = layout->getBlockTableRecordId();
      const OdDbObjectId linked = linkedLayout(btrId);
      if (linked == e.second) {
        byBlock.emplace(btrId.getHandle().value(), e.second);
        continue;
      }
      // The block's own link decides between layouts that name one block.
      OdDbLayoutPtr other = OdDbLayout::cast(linked.openObject());
      if ((other && other->getBlockTableRecordId() == btrId) || byBlock.count(btrId.getHandle().value())) {
        dropLayout(e.first, e.second, L"a second layout of one block");
        continue;
      }
      OdDbBlockTableRecord::cast(btrId.safeOpenObject(OdDb::kForWrite))->setLayoutId(e.second);
      byBlock.emplace(btrId.getHandle().value(), e.second);
    }
  }
  auto layoutOf = [&](const OdDbObjectId& spaceId, const OdChar* name, int tab) {
    OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(spaceId.safeOpenObject(OdDb::kForWrite));
    OdDbObjectId layoutId = space->getLayoutId();
    OdDbLayoutPtr layout = OdDbLayout::cast(layoutId.openObject(OdDb::kForWrite));
    if (layout && layout->getBlockTableRecordId() != spaceId && layout->getBlockTableRecordId().isValid() &&
        linkedLayout(layout->getBlockTableRecordId()) == layoutId)
      layout = nullptr; // the layout of another block
    if (!layout) {
      layout = OdDbLayout::createObject();
      OdString unique = name;
      for (int n = 1; layouts->has(unique); ++n)
        unique.format(L"%ls%d", name, n);
      layout->setLayoutName(unique);
      layout->setTabOrder(tab);
      layoutId = layouts->setAt(unique, layout);
      space->setLayoutId(layoutId);
    }
    if (layout->getBlockTableRecordId() != spaceId)
      layout->setBlockTableRecordId(spaceId);
    return layoutId;
  };
  if (!m_tableStyle.isEmpty()) {
    if (OdDbDictionaryPtr styles = OdDbDictionary::cast(m_db->getTableStyleDictionaryId(false).openObject()))
      d->m_hdr.CTABLESTYLE = styles->getAt(m_tableStyle);
  }
  const OdDbObjectId modelLayout = layoutOf(d->m_modelSpace, L"Model", 0);
  const OdDbObjectId paperLayout = layoutOf(d->m_paperSpace, L"Layout1", 1);
  // A further paper space's block (R12 files of other programs hold them) gets a layout of its
  // own: without one, other readers drop the block and what is drawn in it.
  {
    int tab = 1;
    for (OdDbDictionaryIteratorPtr it = layouts->newIterator(); !it->done(); it->next())
      if (OdDbLayoutPtr layout = OdDbLayout::cast(it->objectId().openObject()))
        tab = std::max(tab, layout->getTabOrder());
    // Only records the read added can be further paper spaces: the standard ones made above are
    // the two spaces.
    std::vector<OdDbObjectId> spaces;
    for (OdUInt64 h : m_longStarBlocks) {
      const OdDbObjectId id = idOf(h);
      OdDbBlockTableRecordPtr btr = OdDbBlockTableRecord::cast(id.openObject());
      if (!btr || id == d->m_paperSpace || id == d->m_modelSpace ||
          btr->getName().left(12).iCompare(L"*Paper_Space") != 0)
        continue;
      OdDbLayoutPtr layout = OdDbLayout::cast(btr->getLayoutId().openObject());
      if (!layout || layout->getBlockTableRecordId() != id)
        spaces.push_back(id);
    }
    for (const OdDbObjectId& id : spaces) {
      OdString name;
      for (int n = tab + 1;; ++n) {
        name.format(L"Layout%d", n);
        if (!layouts->has(name))
          break;
      }
      OdDbBlockTableRecord::cast(id.safeOpenObject(OdDb::kForWrite))->setLayoutId(OdDbObjectId());
      layoutOf(id, name, ++tab);
      repair(OdString(L"Block \"") + oddbEntryName(id) + L"\": a paper space without its layout; layout \"" +
             name + L"\" made for it");
    }
  }
  d->m_currentLayout = m_tileMode || paperLayout.isNull() ? modelLayout : paperLayout;
  d->m_lastPaperLayout = paperLayout;
}

void oddbReadDxf(OdDbDatabase* pDb, OdStreamBuf* pStream)
{
  if (!pDb || !pStream)
    throw OdError(eNullObjectPointer);
  {
    DxfLoader loader(pDb);
    loader.load(pStream);
  }
}

namespace
{
// An object whose owner the damage took belongs nowhere: saved, it would name an owner that is
// not in the file. It goes, and what it owns with it.
void leaveOutOwnerless(OdDbDatabase* db)
{
  OdDbDatabaseImpl* d = OdDbDatabaseImpl::of(db);
  if (!d->m_dxfExtra)
    return;
  for (bool again = true; again;) {
    again = false;
    std::vector<OdDbObjectId> ids;
    {
      std::lock_guard<std::recursive_mutex> lock(d->m_mutex);
      for (const auto& entry : d->m_objects)
        if (entry.second != db && !OdDbObjectImpl::of(entry.second)->hidden())
          ids.push_back(entry.second->objectId());
    }
    for (const OdDbObjectId& id : ids) {
      OdDbObjectPtr obj = id.openObject();
      if (obj.isNull())
        continue;
      const OdDbObjectId owner = obj->ownerId();
      if (owner.isNull() || owner == db->objectId() || !owner.openObject().isNull())
        continue;
      OdDbObjectPtr writable = id.openObject(OdDb::kForWrite);
      if (writable.isNull() || writable->erase(true) != eOk)
        continue;
      const OdDbRawDxfObject* raw = dynamic_cast<const OdDbRawDxfObject*>(obj.get());
      const OdDbRawDxfEntity* rawEnt = dynamic_cast<const OdDbRawDxfEntity*>(obj.get());
      const OdString name = raw ? raw->dxfName() : rawEnt ? rawEnt->dxfName() : OdString(obj->isA()->dxfName());
      d->m_dxfExtra->repairs.push_back(OdString(L"Skipped: ") + name + L"(" +
                                       obj->handle().ascii() + L"): its owner " + owner.getHandle().ascii() +
                                       L" is not in the drawing; it is left out");
      again = true;
    }
  }
}
} // namespace

void oddbRecoverDxf(OdDbDatabase* pDb, OdStreamBuf* pStream)
{
  if (!pDb || !pStream)
    throw OdError(eNullObjectPointer);
  DxfLoader loader(pDb);
  loader.setRecover(true);
  loader.load(pStream);
  leaveOutOwnerless(pDb);
}

std::vector<OdString> oddbDxfReadRepairs(const OdDbDatabase* pDb)
{
  OdDbDatabaseImpl* d = pDb ? OdDbDatabaseImpl::of(pDb) : nullptr;
  return d && d->m_dxfExtra ? d->m_dxfExtra->repairs : std::vector<OdString>();
}

std::vector<OdString> oddbDxfReadLosses(const OdDbDatabase* pDb)
{
  OdDbDatabaseImpl* d = pDb ? OdDbDatabaseImpl::of(pDb) : nullptr;
  return d && d->m_dxfExtra ? d->m_dxfExtra->losses : std::vector<OdString>();
}

std::vector<OdUInt8> oddbDxfThumbnail(const OdDbDatabase* pDb)
{
  OdDbDatabaseImpl* d = pDb ? OdDbDatabaseImpl::of(pDb) : nullptr;
  return d && d->m_dxfExtra ? d->m_dxfExtra->thumbnail : std::vector<OdUInt8>();
}

void oddbSetDxfThumbnail(OdDbDatabase* pDb, const std::vector<OdUInt8>& bytes)
{
  if (!pDb)
    throw OdError(eNullObjectPointer);
  OdDbDatabaseImpl* d = OdDbDatabaseImpl::of(pDb);
  if (!d->m_dxfExtra)
    d->m_dxfExtra = std::make_shared<OdDbDxfExtra>();
  d->m_dxfExtra->thumbnail = bytes;
}
