// The DXF writer (text DXF of 2000 to 2018), the format sniffing helpers and the registration of
// the reader and writer with the database's readFile and writeFile.

#include "DbExtension.h"
#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <cstring>
#include <deque>
#include <exception>
#include <system_error>
#include <typeinfo>
#include <unordered_set>

#include "DxfProgress.h"
#include "../db/DbImpl.h"
#include "DbArc.h"
#include "DbAttribute.h"
#include "DbBlockExtents.h"
#include "DbBlockReference.h"
#include "DbBlockTableRecord.h"
#include "DbCircle.h"
#include "DbDictionary.h"
#include "DbDictionaryVar.h"
#include "DbEllipse.h"
#include "DbFace.h"
#include "DbPoint.h"
#include "DbSolid.h"
#include "DbTrace.h"
#include "DbDxfIo.h"
#include "DbEntity.h"
#include "DbLayout.h"
#include "DbLine.h"
#include "DbPolyline.h"
#include "DbPolylines.h"
#include "DbRawDxfObject.h"
#include "DbSymbolTable.h"
#include "DbXrecord.h"
#include "DxfAccess.h"
#include "DxfExtra.h"
#include "DxfFileFiler.h"
#include "DxfHeaderVars.h"
#include "DxfMTextColumns.h"
#include "DbMText.h"
#include "DbDimension.h"
#include "DbHatch.h"
#include "DbText.h"
#include "OdCharMapper.h"

using namespace oddxf;

namespace
{
struct VersionName
{
  OdDb::DwgVersion version;
  const char* name;
};
const VersionName kVersions[] = {
  {OdDb::kDHL_1009, "AC1009"}, {OdDb::kDHL_1012, "AC1012"}, {OdDb::kDHL_1014, "AC1014"},
  {OdDb::kDHL_1015, "AC1015"}, {OdDb::kDHL_1018, "AC1018"}, {OdDb::kDHL_1021, "AC1021"},
  {OdDb::kDHL_1024, "AC1024"}, {OdDb::kDHL_1027, "AC1027"}, {OdDb::kDHL_1032, "AC1032"},
};

const char* const kTableNames[kTableCount] = {"VPORT", "LTYPE", "LAYER",    "STYLE",       "VIEW",
                                              "UCS",   "APPID", "DIMSTYLE", "BLOCK_RECORD"};

OdString dxfNameOf(const OdDbObject* obj)
{
  if (obj->isKindOf(OdDbDictionary::desc()))
    return L"DICTIONARY";
  if (obj->isKindOf(OdDbLayout::desc()))
    return L"LAYOUT";
  if (obj->isKindOf(OdDbXrecord::desc()))
    return L"XRECORD";
  if (obj->isKindOf(OdDbDictionaryVar::desc()))
    return L"DICTIONARYVAR";
  return obj->isA()->dxfName();
}

// The threads of a large read serve a large write too.
unsigned writeThreads() { return oddbDxfReadThreads(); }

class Writer
{
public:
  Writer(const OdDbDatabase* db, OdDb::DwgVersion version, int precision)
    : m_db(const_cast<OdDbDatabase*>(db)), m_d(OdDbDatabaseImpl::of(db)),
      m_f(m_db, version, codePageOf(m_d), precision)
  {}

  // Writes the drawing to the stream, a block at a time; without one, into the string returned.
  std::string& run(OdStreamBuf* stream);

private:
  static OdCodePageId codePageOf(OdDbDatabaseImpl* d)
  {
    OdString desc;
    return OdCharMapper::codepageIdToDesc(d->m_hdr.DWGCODEPAGE, desc) && d->m_hdr.DWGCODEPAGE != CP_UNDEFINED
             ? d->m_hdr.DWGCODEPAGE
             : CP_ANSI_1252;
  }
  // Open for read; null for a null, missing or erased object.
  OdDbObjectPtr object(const OdDbObjectId& id) const
  {
    if (id.isNull())
      return OdDbObjectPtr();
    return id.openObject(OdDb::kForRead);
  }
  void section(const char* name)
  {
    m_f.wrRaw(0, "SECTION");
    m_f.wrRaw(2, name);
  }
  void endSection() { m_f.wrRaw(0, "ENDSEC"); }
  OdGeExtents3d modelExtents();
  void header();
  void tables();
  void blocks();
  // BLOCK with the block's own groups, and ENDBLK.
  // (Into any filer: they read only the block and the handles given before the writing.)
  void blockEntity(OutFiler& f, const OdDbBlockTableRecord* btr, bool begin) const;
  void blockBegin(OutFiler& f, const OdDbBlockTableRecord* btr) const;
  void blockEnd(OutFiler& f, const OdDbBlockTableRecord* btr) const { blockEntity(f, btr, false); }
  void entities(const OdDbBlockTableRecord* btr);
  static constexpr std::size_t kAlongside = 20000; // entities of a block written on several threads
  struct Kind;
  struct Alongside;
  // Of the blocks' entities (with BLOCK and ENDBLK in their places) when blocks is set, then of
  // the entities of space when it is given.
  std::unique_ptr<Alongside> startAlongside(bool blocks, const OdDbBlockTableRecord* space);
  // The part of the job that is the BLOCKS section's, or the space's.
  void mergeAlongside(Alongside& job, bool blocks);
  void entity(const OdDbObject* ent);
  // A reference's attributes come opened, its SEQEND after them (null for one erased or none).
  void entityAlongside(OutFiler& f, const OdDbObject* ent, const Kind& kind, const OdDbObjectPtr* opened);
  void attributes(OutFiler& f, const OdDbBlockReference* ref, const OdDbObjectPtr* opened = nullptr);
  // The reference's own SEQEND, or null when the file gives it one of its own making.
  OdDbObjectPtr ownSequenceEnd(const OdDbBlockReference* ref) const
  {
    return ownSequenceEnd(object(OdDbDxfLoader::sequenceEnd(ref)));
  }
  static OdDbObjectPtr ownSequenceEnd(const OdDbObjectPtr& end)
  {
    return end && end->isKindOf(OdDbSequenceEnd::desc()) && !OdDbObjectImpl::of(end)->hidden() ? end
                                                                                                : OdDbObjectPtr();
  }
  void objects();

  // The kept handle of an entity the drawing has no object for; a new one from the drawing's
  // seed when there is none yet or an object has taken it since.
  OdUInt64 keptHandle(OdUInt64& slot)
  {
    if (!slot || m_d->m_objects.count(slot) || !give(slot)) {
      slot = m_d->m_handseed++;
      give(slot);
    }
    return slot;
  }
  // Marks the handle given; false when it was already. A drawing's handles lie dense: a bit each
  // up to a few times the count of its objects, not a node; those far above go to a set.
  bool give(OdUInt64 handle)
  {
    const OdUInt64 dense = 4 * static_cast<OdUInt64>(m_d->m_objects.size()) + 65536;
    if (handle >= m_givenDense.size() && handle < dense)
      m_givenDense.resize(static_cast<std::size_t>(std::min(dense, std::max(handle + 1, m_d->m_handseed + 4096))));
    if (handle < m_givenDense.size()) {
      if (m_givenDense[handle])
        return false;
      m_givenDense[handle] = true;
      return true;
    }
    return m_given.insert(handle).second;
  }

  // What the writer asks of an object's class, found once per C++ class: a drawing holds many
  // objects of few classes.
  struct Kind
  {
    bool entity = false, reference = false, mtext = false, raw = false, record = false;
    bool alongside = false; // of a class a worker may write (entityAlongside)
    OdRxClass* cls = nullptr; // the class of the first object seen
    bool app = false;         // that class is one an application registered
    OdString name; // the entity's DXF name (not for raw entities)
  };
  // Entity classes whose groups come from their own values, the names of the records they name
  // and (a reference) its attributes and SEQEND alone: a large block's are written on workers.
  static bool writesAlongside(const std::type_info& type, const OdDbObject* obj)
  {
    for (const std::type_info* t :
         {&typeid(OdDbLine), &typeid(OdDbCircle), &typeid(OdDbArc), &typeid(OdDbPolyline), &typeid(OdDbPoint),
          &typeid(OdDbEllipse), &typeid(OdDbSolid), &typeid(OdDbTrace), &typeid(OdDbFace), &typeid(OdDbText),
          &typeid(OdDbMText), &typeid(OdDbHatch), &typeid(OdDbBlockReference)})
      if (type == *t)
        return true;
    return obj->isKindOf(OdDbDimension::desc());
  }
  // By the address of the class's type information: the same for all its objects, and a class
  // seen under two addresses only takes two entries.
  const Kind& kindOf(const OdDbObject* obj) { return kindIn(m_kinds, obj); }
  template <class Kinds>
  static const Kind& kindIn(Kinds& kinds, const OdDbObject* obj)
  {
    const std::type_info* type = &typeid(*obj);
    for (const auto& entry : kinds)
      if (entry.first == type)
        return entry.second;
    kinds.emplace_back(type, kindOf(type, obj));
    return kinds.back().second;
  }
  static Kind kindOf(const std::type_info* type, const OdDbObject* obj)
  {
    Kind k;
    k.entity = obj->isKindOf(OdDbEntity::desc());
    k.reference = dynamic_cast<const OdDbBlockReference*>(obj) != nullptr;
    k.mtext = obj->isKindOf(OdDbMText::desc());
    k.raw = dynamic_cast<const OdDbRawDxfEntity*>(obj) != nullptr;
    k.record = obj->isKindOf(OdDbSymbolTable::desc()) || obj->isKindOf(OdDbSymbolTableRecord::desc());
    k.cls = obj->isA();
    k.app = !k.cls->appName().isEmpty();
    if (k.entity && !k.raw)
      k.name = obj->isA()->dxfName();
    k.alongside = k.entity && !k.raw && !k.app && !k.name.isEmpty() && writesAlongside(*type, obj);
    return k;
  }
  struct PassPart;
  void passOver(PassPart& part, std::size_t k, std::size_t n) const;

  OdDbDatabase* m_db;
  OdDbDatabaseImpl* m_d;
  std::deque<std::pair<const std::type_info*, Kind>> m_kinds; // references stay valid as it grows
  oddxf::Progress* m_progress = nullptr;
  std::size_t m_written = 0;
  OutFiler m_f;
  std::vector<OdDbBlockTableRecordPtr> m_blocks;
  OdDbDxfExtra* m_extra = nullptr;
  std::vector<bool> m_givenDense;
  std::unordered_set<OdUInt64> m_given; // those far above the seed
  // Texts written as a column of another (2018 files hold the columns in the first text).
  std::unordered_set<OdUInt64> m_columnTexts;
  std::vector<OdDbObjectId> m_objectIds; // of the OBJECTS section, the dictionary of names apart
  std::vector<OdDbObjectId> m_appEntityIds; // entities of classes an application registered
  // The blocks' and the model space's entities, begun before the header (last: its workers stop
  // first).
  std::unique_ptr<Alongside> m_ahead;
  std::unique_ptr<OdDbBlockExtentsAhead> m_extentsAhead; // the model space's, begun before the header
};

// What a part of the drawing's objects gives the writer, in handle order.
struct Writer::PassPart
{
  std::vector<std::pair<const std::type_info*, Kind>> kinds; // of the classes it met, as it met them
  // References whose attributes end in a SEQEND: sure to need one of the file's making, or to be
  // looked at on the writer's thread (their SEQEND is another drawing's or has reactors).
  std::vector<std::pair<OdUInt64, bool>> refs;
  std::vector<OdUInt64> columnTexts;
  std::vector<OdDbObjectId> objectIds, appEntityIds;
  std::exception_ptr failure;
};

void Writer::passOver(PassPart& part, std::size_t k, std::size_t n) const
{
  try {
    const bool columns = m_f.dwgVersion() >= OdDb::kDHL_1032;
    m_d->m_objects.forEachKeyOfPart(k, n, [&](OdUInt64 handle, OdDbObject* obj) {
      const Kind& kind = kindIn(part.kinds, obj);
      if (kind.entity) {
        // (A class of one C++ type may stand for several: the answer kept is for the first.)
        OdRxClass* cls = obj->isA();
        if (cls == kind.cls ? kind.app : !cls->appName().isEmpty())
          part.appEntityIds.push_back(obj->objectId());
        if (kind.reference) {
          // A reference with a SEQEND of its own writes that one, under its own handle: told
          // without opening it where an open tells no one.
          const OdDbBlockReference* ref = static_cast<const OdDbBlockReference*>(obj);
          if (OdDbDxfLoader::attributes(ref).isEmpty())
            return;
          const OdDbObjectId endId = OdDbDxfLoader::sequenceEnd(ref);
          if (endId.isNull()) {
            part.refs.emplace_back(handle, true);
            return;
          }
          const OdDbObject* end = endId.database() == m_db ? m_d->m_objects.get(endId.getHandle().value()) : nullptr;
          if (endId.database() != m_db || (end && !OdDbObjectImpl::of(end)->reactors().empty()))
            part.refs.emplace_back(handle, false);
          else if (!end || OdDbObjectImpl::of(end)->hidden() || !end->isKindOf(OdDbSequenceEnd::desc()))
            part.refs.emplace_back(handle, true);
          return;
        }
        if (!columns || !kind.mtext)
          return;
        MTextColumns c;
        if (!readMTextColumns(obj, c))
          return;
        for (OdUInt64 h : c.linked) {
          const OdDbObject* linked = m_d->m_objects.get(h);
          if (linked && linked->isKindOf(OdDbMText::desc()))
            part.columnTexts.push_back(h);
        }
        return;
      }
      if (obj == m_db || handle == m_d->m_nod.getHandle().value() || OdDbObjectImpl::of(obj)->hidden())
        return;
      if (kind.record)
        return;
      part.objectIds.push_back(obj->objectId());
    });
  } catch (...) {
    part.failure = std::current_exception();
  }
}

std::string& Writer::run(OdStreamBuf* stream)
{
  m_f.setStream(stream);
  // A large drawing's text goes to the stream on a thread of its own while the writer goes on.
  if (stream && m_d->m_objects.size() >= kAlongside && writeThreads() > 1)
    m_f.writeBehind();
  // The current sheet's block is the file's *Paper_Space, so that other readers open that sheet.
  OdDbBlockTableRecordPtr paper = OdDbBlockTableRecord::cast(object(m_d->m_paperSpace));
  if (OdDbBlockTableRecordPtr current = OdDbBlockTableRecord::cast(object(m_db->getPaperSpaceId())))
    if (paper && current.get() != paper.get()) {
      m_f.swapBlockNames(paper->handle().value(), paper->getName(), current->handle().value(),
                         current->getName());
      paper = current;
    }
  m_f.setPaperSpaceHandle(paper ? paper->handle().value() : 0);
  if (OdDbSymbolTablePtr bt = OdDbSymbolTable::cast(object(m_d->m_blockTable)))
    for (const OdDbObjectId& id : OdDbDxfLoader::records(bt))
      if (OdDbBlockTableRecordPtr btr = OdDbBlockTableRecord::cast(object(id)))
        m_blocks.push_back(btr);
  if (!m_d->m_dxfExtra)
    m_d->m_dxfExtra = std::make_shared<OdDbDxfExtra>();
  m_extra = m_d->m_dxfExtra.get();
  m_f.setExtra(m_extra);
  // Above what a drawing of lines and polylines takes an object, so that the text is never moved
  // while it grows; pages of the reserve that go unused are never touched.
  if (!stream)
    m_f.out().reserve(m_d->m_objects.size() * 288 + 65536);
  // Handles for the entities written without an object first: the header gives the seed.
  for (const OdDbBlockTableRecordPtr& btr : m_blocks) {
    auto& ends = m_extra->blockEnds[btr->handle().value()];
    keptHandle(ends.first);
    keptHandle(ends.second);
  }
  // One pass over the drawing's objects: references whose attributes need a SEQEND, texts written
  // as another's column, and the objects of the OBJECTS section. A large drawing's objects are cut
  // into parts in handle order, each looked at on a thread of its own, and what they found is
  // joined in that order.
  {
    std::lock_guard<std::recursive_mutex> lock(m_d->m_mutex);
    const std::size_t n = m_d->m_objects.size() >= kAlongside ? std::max(1u, writeThreads()) : 1;
    std::vector<PassPart> parts(n);
    onThreads(n, static_cast<unsigned>(n), [&](std::size_t k) { passOver(parts[k], k, n); });
    std::size_t objects = 0, apps = 0;
    for (const PassPart& part : parts) {
      if (part.failure)
        std::rethrow_exception(part.failure);
      objects += part.objectIds.size();
      apps += part.appEntityIds.size();
    }
    m_objectIds.reserve(objects);
    m_appEntityIds.reserve(apps);
    for (PassPart& part : parts) {
      // The kind of a class is the one its first object gave.
      for (auto& kind : part.kinds)
        if (std::none_of(m_kinds.begin(), m_kinds.end(), [&](const auto& e) { return e.first == kind.first; }))
          m_kinds.push_back(std::move(kind));
      m_objectIds.insert(m_objectIds.end(), part.objectIds.begin(), part.objectIds.end());
      m_appEntityIds.insert(m_appEntityIds.end(), part.appEntityIds.begin(), part.appEntityIds.end());
      m_columnTexts.insert(part.columnTexts.begin(), part.columnTexts.end());
      for (const auto& [handle, sure] : part.refs)
        if (sure || !ownSequenceEnd(static_cast<const OdDbBlockReference*>(m_d->m_objects.get(handle))))
          keptHandle(m_extra->seqEnds[handle]);
    }
  }
  // The header's extents measured on the kept threads while the workers below are set up.
  if (writeThreads() > 1 && !GetVyDbExtension())
    if (OdDbBlockTableRecordPtr model = OdDbBlockTableRecord::cast(object(m_d->m_modelSpace)))
      if (OdDbDxfLoader::entities(model).size() >= kAlongside)
        m_extentsAhead = std::make_unique<OdDbBlockExtentsAhead>(model.get(), nullptr, writeThreads());
  // The blocks' and the model space's entities, begun before the header when they are many.
  if (writeThreads() > 1) {
    std::size_t inBlocks = 0;
    for (const OdDbBlockTableRecordPtr& btr : m_blocks)
      if (btr->objectId() != m_d->m_modelSpace && btr->handle().value() != m_f.paperSpaceHandle())
        inBlocks += OdDbDxfLoader::entities(btr).size();
    OdDbBlockTableRecordPtr model = OdDbBlockTableRecord::cast(object(m_d->m_modelSpace));
    if (model && OdDbDxfLoader::entities(model).size() < kAlongside)
      model = nullptr;
    if (model || inBlocks >= kAlongside)
      m_ahead = startAlongside(inBlocks >= kAlongside, model.get());
  }
  header();
  tables();
  blocks();
  section("ENTITIES");
  {
    OdDbBlockTableRecordPtr model = OdDbBlockTableRecord::cast(object(m_d->m_modelSpace));
    const std::size_t count = (model ? OdDbDxfLoader::entities(model).size() : 0) +
                              (paper ? OdDbDxfLoader::entities(paper).size() : 0);
    oddxf::Progress progress(m_db, L"Saving drawing", count);
    m_progress = &progress;
    entities(model);
    entities(paper);
    m_progress = nullptr;
  }
  endSection();
  objects();
  if (!m_extra->thumbnail.empty()) {
    section("THUMBNAILIMAGE");
    m_f.wrInt32(90, static_cast<OdInt32>(m_extra->thumbnail.size()));
    m_f.wrBinaryChunk(310, m_extra->thumbnail.data(), static_cast<OdUInt32>(m_extra->thumbnail.size()));
    endSection();
  }
  m_f.wrRaw(0, "EOF");
  m_f.finishBehind();
  return m_f.out(); // flushes
}

OdGeExtents3d Writer::modelExtents()
{
  if (m_extentsAhead) {
    const OdGeExtents3d ext = m_extentsAhead->result();
    m_extentsAhead.reset();
    return ext;
  }
  OdDbBlockTableRecordPtr ms = OdDbBlockTableRecord::cast(object(m_d->m_modelSpace));
  if (!ms)
    return OdGeExtents3d();
  // The application knows the exact boxes of curves the entities cannot measure themselves.
  return GetVyDbExtension() ? oddbExtentsThroughExtension(ms.get())
                            : oddbBlockExtents(ms.get(), {}, writeThreads());
}

void Writer::header()
{
  OdDbHeaderValues hdr = m_d->m_hdr;
  // The extents as the drawing stands, not as they were last worked out.
  {
    OdGeExtents3d ext = modelExtents();
    if (ext.isValidExtents()) {
      hdr.EXTMIN = ext.minPoint();
      hdr.EXTMAX = ext.maxPoint();
    }
  }
  section("HEADER");
  m_f.wrRaw(9, "$ACADVER");
  m_f.wrString(1, oddbDwgVersionName(m_f.dwgVersion()));
  OdString cp;
  OdCharMapper::codepageIdToDesc(codePageOf(m_d), cp);
  m_f.wrRaw(9, "$DWGCODEPAGE");
  m_f.wrString(3, cp);
  auto out = [&](const char* name, int code, const auto& field) {
    m_f.wrRaw(9, name);
    using T = std::decay_t<decltype(field)>;
    if constexpr (std::is_same_v<T, double>)
      m_f.wrDouble(code, field);
    else if constexpr (std::is_same_v<T, bool>)
      m_f.wrInt16(code, field ? 1 : 0);
    else if constexpr (std::is_same_v<T, OdInt16>)
      m_f.wrInt16(code, field);
    else if constexpr (std::is_same_v<T, OdGePoint2d>)
      m_f.wrPoint2d(code, field);
    else if constexpr (std::is_same_v<T, OdGePoint3d>)
      m_f.wrPoint3d(code, field);
    else if constexpr (std::is_same_v<T, OdGeVector3d>)
      m_f.wrVector3d(code, field);
    else if constexpr (std::is_same_v<T, OdString>)
      m_f.wrString(code, field);
    else if constexpr (std::is_same_v<T, OdCmColor>) {
      // The index (256 by layer, 0 by block); a true colour also as its RGB.
      m_f.wrInt16(code, field.colorIndex());
      if (field.isByColor())
        m_f.wrInt32(420, static_cast<OdInt32>(field.color() & 0xFFFFFF));
    } else
      m_f.wrInt16(code, static_cast<OdInt16>(field));
  };
#define ODDXF_OUT(NAME, CODE) out("$" #NAME, CODE, hdr.NAME);
  ODDXF_HEADER_VARS(ODDXF_OUT)
#undef ODDXF_OUT
#define ODDXF_OUT_SINCE(NAME, CODE, VERSION) \
  if (m_f.dwgVersion() >= OdDb::VERSION)     \
    out(headerDxfName(#NAME).c_str(), CODE, hdr.NAME);
  ODDXF_HEADER_VARS_SINCE(ODDXF_OUT_SINCE)
#undef ODDXF_OUT_SINCE
#define ODDXF_OUT_NAME(NAME, CODE, TABLE)        \
  {                                              \
    const OdString n = m_f.recordName(hdr.NAME); \
    if (!n.isEmpty()) {                          \
      m_f.wrRaw(9, "$" #NAME);                   \
      m_f.wrString(CODE, n);                     \
    }                                            \
  }
  ODDXF_HEADER_NAMES(ODDXF_OUT_NAME)
#undef ODDXF_OUT_NAME
  // The current multiline and table styles by their dictionary entry's name; a value the drawing
  // holds replaces the one a file brought.
  std::vector<std::string> written;
  const struct
  {
    const char* name;
    int code;
    OdDbObjectId id;
  } entries[] = {{"$CMLSTYLE", 2, hdr.CMLSTYLE}, {"$CTABLESTYLE", 7, hdr.CTABLESTYLE}};
  for (const auto& entry : entries) {
    OdDbObjectPtr style = object(entry.id);
    OdDbDictionaryPtr owner = style ? OdDbDictionary::cast(object(style->ownerId())) : OdDbDictionaryPtr();
    const OdString n = owner ? owner->nameAt(entry.id) : OdString();
    if (n.isEmpty()) {
      // A name the file brought that names no style stands here too, as it was read: where it
      // stands must not depend on whether the next read finds the style.
      if (!m_d->m_dxfExtra)
        continue;
      const auto& header = m_d->m_dxfExtra->header;
      const auto kept = std::find_if(header.begin(), header.end(), [&](const auto& h) { return h.first == entry.name; });
      if (kept == header.end())
        continue;
      m_f.wrRaw(9, entry.name);
      for (const auto& g : kept->second)
        m_f.wrRawText(g.first, g.second, false);
      written.push_back(entry.name);
      continue;
    }
    m_f.wrRaw(9, entry.name);
    m_f.wrString(entry.code, n);
    written.push_back(entry.name);
  }
  // Which space is current, as the drawing stands.
  {
    OdDbLayoutPtr current = OdDbLayout::cast(object(m_d->m_currentLayout));
    m_f.wrRaw(9, "$TILEMODE");
    m_f.wrInt16(70, !current || current->modelType() ? 1 : 0);
    written.push_back("$TILEMODE");
  }
  // The current material and the interference visual styles by handle, from 2007 on.
  if (m_f.dwgVersion() >= OdDb::kDHL_1021) {
    const struct
    {
      const char* name;
      int code;
      OdDbObjectId id;
    } handles[] = {{"$INTERFEREOBJVS", 345, hdr.INTERFEREOBJVS},
                   {"$INTERFEREVPVS", 346, hdr.INTERFEREVPVS},
                   {"$CMATERIAL", 347, hdr.CMATERIAL}};
    for (const auto& var : handles) {
      if (var.id.isNull() || !object(var.id))
        continue;
      m_f.wrRaw(9, var.name);
      m_f.wrHandle(var.code, var.id.getHandle());
      written.push_back(var.name);
    }
  }
  if (m_d->m_dxfExtra) {
    for (const auto& var : m_d->m_dxfExtra->header) {
      if (std::find(written.begin(), written.end(), var.first) != written.end())
        continue;
      m_f.wrRaw(9, var.first);
      for (const auto& g : var.second)
        m_f.wrRawText(g.first, g.second, false);
    }
  }
  m_f.wrRaw(9, "$HANDSEED");
  m_f.wrHandle(5, OdDbHandle(m_d->m_handseed));
  endSection();

  section("CLASSES");
  std::vector<std::string> named;
  if (m_d->m_dxfExtra)
    for (const auto& g : m_d->m_dxfExtra->classes) {
      m_f.wrRawText(g.first, g.second, false);
      if (g.first == 1)
        named.push_back(g.second);
    }
  // Objects and entities of classes registered by an application carry their class entry (an
  // entity's marked as one), so that readers that do not know them keep them as what they are.
  std::vector<std::pair<OdRxClass*, int>> custom;
  std::vector<OdDbObjectId> filed = m_objectIds;
  filed.insert(filed.end(), m_appEntityIds.begin(), m_appEntityIds.end());
  for (const OdDbObjectId& id : filed) {
    OdDbObjectPtr obj = object(id);
    OdRxClass* cls = obj ? obj->isA() : nullptr;
    if (!cls || cls->appName().isEmpty() || cls->dxfName().isEmpty() ||
        dynamic_cast<const OdDbRawDxfObject*>(obj.get()))
      continue;
    const std::string dxf = cls->dxfName().toUtf8();
    if (std::find(named.begin(), named.end(), dxf) != named.end())
      continue;
    auto it = std::find_if(custom.begin(), custom.end(), [cls](const auto& c) { return c.first == cls; });
    if (it == custom.end())
      custom.emplace_back(cls, 1);
    else
      ++it->second;
  }
  for (const auto& c : custom) {
    m_f.wrRaw(0, "CLASS");
    m_f.wrRawText(1, c.first->dxfName().toUtf8(), false);
    m_f.wrRawText(2, c.first->name().toUtf8(), false);
    m_f.wrRawText(3, c.first->appName().toUtf8(), false);
    m_f.wrInt32(90, static_cast<OdInt32>(c.first->proxyFlags()));
    m_f.wrInt32(91, c.second);
    m_f.wrInt16(280, 0);
    m_f.wrInt16(281, c.first->isDerivedFrom(OdDbEntity::desc()) ? 1 : 0);
  }
  endSection();
}

void Writer::tables()
{
  section("TABLES");
  const OdDbObjectId ids[kTableCount] = {m_d->m_viewportTable,  m_d->m_linetypeTable, m_d->m_layerTable,
                                         m_d->m_textStyleTable, m_d->m_viewTable,     m_d->m_ucsTable,
                                         m_d->m_regAppTable,    m_d->m_dimStyleTable, m_d->m_blockTable};
  for (int k = 0; k < kTableCount; ++k) {
    OdDbSymbolTablePtr table = OdDbSymbolTable::cast(object(ids[k]));
    if (!table)
      continue;
    m_f.wrRaw(0, "TABLE");
    m_f.wrRaw(2, kTableNames[k]);
    table->dxfOut(&m_f);
    for (const OdDbObjectId& id : OdDbDxfLoader::records(table)) {
      if (OdDbObjectPtr rec = object(id)) {
        m_f.wrRaw(0, kTableNames[k]);
        rec->dxfOut(&m_f);
      }
    }
    m_f.wrRaw(0, "ENDTAB");
  }
  endSection();
}

// BLOCK and ENDBLK: each an entity of its own on layer 0, in the block's space.
void Writer::blockEntity(OutFiler& f, const OdDbBlockTableRecord* btr, bool begin) const
{
  // Every block's were given before the writing began.
  static const std::pair<OdUInt64, OdUInt64> kNone;
  const auto given = m_extra->blockEnds.find(btr->handle().value());
  const auto& ends = given != m_extra->blockEnds.end() ? given->second : kNone;
  f.wrRaw(0, begin ? "BLOCK" : "ENDBLK");
  f.wrHandle(5, OdDbHandle(begin ? ends.first : ends.second));
  f.wrObjectId(330, btr->objectId());
  f.wrSubclassMarker(L"AcDbEntity");
  if (btr->handle().value() == f.paperSpaceHandle())
    f.wrInt16(67, 1);
  f.wrRaw(8, "0");
  f.wrSubclassMarker(begin ? L"AcDbBlockBegin" : L"AcDbBlockEnd");
}

void Writer::blockBegin(OutFiler& f, const OdDbBlockTableRecord* btr) const
{
  blockEntity(f, btr, true);
  const OdString name = f.blockName(btr->handle().value(), btr->getName());
  f.wrString(2, name);
  OdInt16 flags = 0;
  if (btr->isAnonymous())
    flags |= 1;
  if (btr->isFromExternalReference())
    flags |= 4;
  f.wrInt16(70, flags);
  f.wrPoint3d(10, btr->origin());
  f.wrString(3, name);
  f.wrString(1, btr->pathName());
  if (!btr->comments().isEmpty())
    f.wrString(4, btr->comments());
}

// Entities cut into stretches, each written on a worker thread into text of its own, which the
// writer then puts out in order. An entity of another class, or one that needs what only the
// writer may do (a record name the workers do not know, an object with reactors), the writer
// writes itself in its place, as ever. BLOCK and ENDBLK between the blocks' entities the workers
// write too.
struct Writer::Alongside
{
  static constexpr std::size_t kStretch = 2048;
  struct Stretch
  {
    std::size_t first = 0, last = 0; // the items it holds
    std::string text;
    // Items left to the writer: where they go in the text, and their place among the items.
    std::vector<std::pair<std::size_t, std::size_t>> left;
    bool done = false;
  };
  // The items: the blocks' (up to blocksEnd), then the space's entities.
  std::vector<OdDbObjectId> ids;
  std::vector<OdDbObject*> found; // the entities' objects, looked up at once
  // Of the blocks' items: -1 for an entity, else the block's place in m_blocks, twice and one
  // more for its ENDBLK.
  std::vector<std::int32_t> marks;
  std::size_t blocksEnd = 0;
  std::size_t blockStretches = 0; // the stretches that hold the blocks' items, first
  const OdDbBlockTableRecord* space = nullptr;
  std::vector<Stretch> stretches;
  // The kinds of the drawing's classes as the pass before found them: the writer's own list
  // may grow meanwhile.
  std::vector<std::pair<const std::type_info*, const Kind*>> kinds;
  // What the workers' filers take of the writer's, copied before they start: the writer's own
  // goes on learning names meanwhile.
  OutFiler proto;
  std::mutex mutex;
  std::condition_variable wake;
  std::size_t next = 0, merged = 0;
  bool stop = false;
  std::vector<std::thread> workers;

  Alongside(OdDbDatabase* db, OdDb::DwgVersion version, OdCodePageId codePage, const OutFiler& main)
    : proto(db, version, codePage, main.precision())
  {
    proto.writeAlongside(main);
  }
  ~Alongside()
  {
    {
      std::lock_guard<std::mutex> lock(mutex);
      stop = true;
    }
    wake.notify_all();
    for (std::thread& t : workers)
      t.join();
  }
  void cut(std::size_t from, std::size_t to)
  {
    for (std::size_t first = from; first < to; first += kStretch) {
      stretches.emplace_back();
      stretches.back().first = first;
      stretches.back().last = std::min(to, first + kStretch);
    }
  }
};

// Started before the header, so that the workers write the entities while the writer writes
// what comes before them. The workers know only the names of the records entities name, the
// paper space and the swapped blocks, which are settled by then.
std::unique_ptr<Writer::Alongside> Writer::startAlongside(bool blocks, const OdDbBlockTableRecord* space)
{
  // The names entities give: those of the layers, linetypes, text styles and blocks, known before
  // the workers start.
  for (const OdDbObjectId& tableId : {m_d->m_layerTable, m_d->m_linetypeTable, m_d->m_textStyleTable})
    if (OdDbSymbolTablePtr table = OdDbSymbolTable::cast(object(tableId)))
      for (const OdDbObjectId& id : OdDbDxfLoader::records(table))
        m_f.recordName(id);
  m_f.roomForNames(m_blocks.size());
  for (const OdDbBlockTableRecordPtr& btr : m_blocks) // open already
    m_f.knowName(btr->handle().value(), btr->getName());
  m_f.standardStyleName();
  auto job = std::make_unique<Alongside>(m_db, m_f.dwgVersion(), codePageOf(m_d), m_f);
  Alongside& a = *job;
  // The items counted first: the lists are a few hundred thousand long.
  auto inBlock = [&](const OdDbBlockTableRecord* btr) {
    return btr->objectId() != m_d->m_modelSpace && btr->handle().value() != m_f.paperSpaceHandle();
  };
  std::size_t blockItems = 0;
  if (blocks)
    for (const OdDbBlockTableRecordPtr& btr : m_blocks)
      blockItems += 2 + (inBlock(btr) ? OdDbDxfLoader::entities(btr).size() : 0);
  a.ids.reserve(blockItems + (space ? OdDbDxfLoader::entities(space).size() : 0));
  a.marks.reserve(blockItems);
  if (blocks) {
    for (std::size_t b = 0; b < m_blocks.size(); ++b) {
      const OdDbBlockTableRecord* btr = m_blocks[b].get();
      a.ids.push_back(btr->objectId());
      a.marks.push_back(static_cast<std::int32_t>(2 * b));
      if (inBlock(btr)) {
        const OdDbObjectIdArray& ids = OdDbDxfLoader::entities(btr);
        a.ids.insert(a.ids.end(), ids.begin(), ids.end());
        a.marks.insert(a.marks.end(), ids.size(), -1);
      }
      a.ids.push_back(btr->objectId());
      a.marks.push_back(static_cast<std::int32_t>(2 * b + 1));
    }
    a.blocksEnd = a.ids.size();
    a.cut(0, a.blocksEnd);
    a.blockStretches = a.stretches.size();
  }
  if (space) {
    a.space = space;
    const OdDbObjectIdArray& ids = OdDbDxfLoader::entities(space);
    a.ids.insert(a.ids.end(), ids.begin(), ids.end());
    a.cut(a.blocksEnd, a.ids.size());
  }
  a.found.resize(a.ids.size());
  {
    std::lock_guard<std::recursive_mutex> lock(m_d->m_mutex);
    for (std::size_t i = 0; i < a.ids.size(); ++i) {
      const OdDbObjectId& id = a.ids[i];
      a.found[i] = (i < a.blocksEnd && a.marks[i] >= 0) || id.database() != m_db
                     ? nullptr
                     : m_d->m_objects.get(id.getHandle().value());
    }
  }
  for (const auto& entry : m_kinds)
    a.kinds.emplace_back(entry.first, &entry.second);
  const std::size_t count = a.stretches.size();
  const unsigned threads = writeThreads();
  const std::size_t ahead = 4 * threads;
  auto work = [this, &a, count, ahead] {
    constexpr std::size_t kStretch = Alongside::kStretch;
    OutFiler f(m_db, a.proto.dwgVersion(), codePageOf(m_d), a.proto.precision());
    f.writeAlongside(a.proto);
    std::vector<const Kind*> kinds(kStretch);
    std::vector<OdDbObjectPtr> opened(kStretch);
    // The references' attributes and SEQENDs, opened with them: where each reference's begin.
    std::vector<OdDbObject*> partObjects;
    std::vector<OdDbObjectPtr> parts;
    std::vector<std::size_t> partsAt(kStretch);
    std::size_t want = 0; // room for a stretch's text, from the stretches before
    for (;;) {
      std::size_t k;
      {
        std::unique_lock<std::mutex> lock(a.mutex);
        a.wake.wait(lock, [&] { return a.stop || a.next >= count || a.next < a.merged + ahead; });
        if (a.stop || a.next >= count)
          return;
        k = a.next++;
      }
      Alongside::Stretch& s = a.stretches[k];
      const std::size_t first = s.first, last = s.last;
      // What a worker may write, looked at before anything is opened: opening and closing an
      // object with reactors tells them.
      std::size_t references = 0;
      for (std::size_t i = first; i < last; ++i) {
        OdDbObject* obj = a.found[i];
        const Kind*& kind = kinds[i - first];
        kind = nullptr;
        if (!obj || !OdDbObjectImpl::of(obj)->reactors().empty() || OdDbObjectImpl::of(obj)->hidden())
          continue;
        const std::type_info* type = &typeid(*obj);
        for (const auto& entry : a.kinds)
          if (entry.first == type)
            kind = entry.second;
        // (A class of one C++ type may stand for several: the kind is the first one's.)
        if (kind && (!kind->alongside || kind->cls != obj->isA()))
          kind = nullptr;
        if (kind && kind->reference && !OdDbDxfLoader::attributes(static_cast<const OdDbBlockReference*>(obj)).isEmpty())
          ++references;
      }
      // The attributes and SEQENDs of the references that have them, looked up together (null for
      // one erased or none); a reference with one of another drawing or with reactors is left.
      if (references) {
        std::lock_guard<std::recursive_mutex> lookups(m_d->m_mutex);
        for (std::size_t i = first; i < last; ++i) {
          const Kind*& kind = kinds[i - first];
          partsAt[i - first] = partObjects.size();
          if (!kind || !kind->reference)
            continue;
          const OdDbBlockReference* ref = static_cast<const OdDbBlockReference*>(a.found[i]);
          const OdDbObjectIdArray& ids = OdDbDxfLoader::attributes(ref);
          if (ids.isEmpty())
            continue;
          const std::size_t at = partObjects.size();
          for (std::size_t n = 0; kind && n <= ids.size(); ++n) {
            const OdDbObjectId id = n < ids.size() ? ids[static_cast<unsigned>(n)] : OdDbDxfLoader::sequenceEnd(ref);
            OdDbObject* part = nullptr;
            if (!id.isNull()) {
              if (id.database() != m_db)
                kind = nullptr;
              else if ((part = m_d->m_objects.get(id.getHandle().value())) != nullptr) {
                if (!OdDbObjectImpl::of(part)->reactors().empty())
                  kind = nullptr;
                else if (OdDbObjectImpl::of(part)->hidden())
                  part = nullptr;
              }
            }
            partObjects.push_back(part);
          }
          if (!kind)
            partObjects.resize(at);
        }
      }
      // Opened under one hold of the open lock, not each under its own: the workers would queue
      // on it. As an open for read: the object counts this reference and is open until it goes.
      {
        auto open = [](OdDbObject* obj, OdDbObjectPtr& into) {
          into = obj;
          std::int8_t expected = OdDb::kNotOpen;
          OdDbObjectImpl::of(obj)->m_openMode.compare_exchange_strong(expected, OdDb::kForRead);
        };
        parts.resize(partObjects.size());
        std::lock_guard<std::recursive_mutex> lock(OdDbObjectImpl::openCloseLock());
        for (std::size_t i = first; i < last; ++i)
          if (kinds[i - first])
            open(a.found[i], opened[i - first]);
        for (std::size_t n = 0; n < partObjects.size(); ++n)
          if (partObjects[n])
            open(partObjects[n], parts[n]);
      }
      partObjects.clear();
      if (f.out().capacity() < want)
        f.out().reserve(want);
      for (std::size_t i = first; i < last; ++i) {
        if (i < a.blocksEnd && a.marks[i] >= 0) {
          // BLOCK or ENDBLK, of a block the writer holds open.
          try {
            const OdDbBlockTableRecord* btr = m_blocks[static_cast<std::size_t>(a.marks[i] / 2)].get();
            if (a.marks[i] % 2)
              blockEnd(f, btr);
            else
              blockBegin(f, btr);
            f.flush();
            continue;
          } catch (...) {
            f.dropUnflushed();
          }
        } else if (const Kind* kind = kinds[i - first]) {
          const OdDbObjectPtr& ent = opened[i - first];
          if (!ent)
            continue; // erased
          try {
            entityAlongside(f, ent, *kind, parts.data() + partsAt[i - first]);
            f.flush();
            continue;
          } catch (...) {
            // The writer writes it again, and gives what goes wrong.
            f.dropUnflushed();
          }
        }
        s.left.emplace_back(f.out().size(), i);
      }
      {
        // Closed together as they were opened.
        std::lock_guard<std::recursive_mutex> lock(OdDbObjectImpl::openCloseLock());
        for (std::size_t i = 0; i < last - first; ++i)
          opened[i].release();
        for (OdDbObjectPtr& part : parts)
          part.release();
      }
      parts.clear();
      want = std::max(want, f.out().size() + f.out().size() / 8);
      s.text.swap(f.out());
      {
        std::lock_guard<std::mutex> lock(a.mutex);
        s.done = true;
      }
      a.wake.notify_all();
    }
  };
  for (unsigned t = 0; t < threads; ++t) {
    try {
      a.workers.emplace_back(work);
    } catch (const std::system_error&) {
      break; // no more threads to be had
    }
  }
  return job;
}

void Writer::mergeAlongside(Alongside& a, bool blocks)
{
  const std::size_t from = blocks ? 0 : a.blockStretches, to = blocks ? a.blockStretches : a.stretches.size();
  // An item the workers left: BLOCK or ENDBLK, or an entity.
  auto item = [&](std::size_t i) {
    if (i < a.blocksEnd && a.marks[i] >= 0) {
      const OdDbBlockTableRecord* btr = m_blocks[static_cast<std::size_t>(a.marks[i] / 2)].get();
      if (a.marks[i] % 2)
        blockEnd(m_f, btr);
      else
        blockBegin(m_f, btr);
    } else if (OdDbObjectPtr ent = object(a.ids[i])) {
      entity(ent);
    }
  };
  for (std::size_t k = from; k < to; ++k) {
    Alongside::Stretch& s = a.stretches[k];
    if (a.workers.empty()) {
      for (std::size_t i = s.first; i < s.last; ++i) {
        item(i);
        if (m_progress && i >= a.blocksEnd)
          m_progress->at(++m_written);
      }
      continue;
    }
    {
      std::unique_lock<std::mutex> lock(a.mutex);
      a.wake.wait(lock, [&] { return s.done; });
    }
    std::size_t at = 0;
    for (const auto& [off, i] : s.left) {
      m_f.append(std::string_view(s.text).substr(at, off - at));
      at = off;
      item(i);
    }
    if (at)
      m_f.append(std::string_view(s.text).substr(at));
    else
      m_f.append(std::move(s.text)); // the whole stretch, handed on as it stands
    std::string().swap(s.text);
    decltype(s.left)().swap(s.left);
    {
      std::lock_guard<std::mutex> lock(a.mutex);
      a.merged = k + 1;
    }
    a.wake.notify_all();
    if (m_progress)
      m_progress->at(m_written += s.last - s.first);
  }
}

void Writer::blocks()
{
  section("BLOCKS");
  if (m_ahead && m_ahead->blocksEnd) {
    mergeAlongside(*m_ahead, true);
  } else {
    for (const OdDbBlockTableRecordPtr& btr : m_blocks) {
      blockBegin(m_f, btr);
      if (btr->objectId() != m_d->m_modelSpace && btr->handle().value() != m_f.paperSpaceHandle())
        entities(btr);
      blockEnd(m_f, btr);
    }
  }
  endSection();
}

void Writer::entities(const OdDbBlockTableRecord* btr)
{
  if (!btr)
    return;
  if (m_ahead && m_ahead->space == btr) {
    mergeAlongside(*m_ahead, false);
    m_ahead.reset();
    return;
  }
  if (OdDbDxfLoader::entities(btr).size() >= kAlongside && writeThreads() > 1) {
    mergeAlongside(*startAlongside(false, btr), false);
    return;
  }
  for (const OdDbObjectId& id : OdDbDxfLoader::entities(btr)) {
    if (OdDbObjectPtr ent = object(id))
      entity(ent);
    if (m_progress)
      m_progress->at(++m_written);
  }
}

void Writer::entity(const OdDbObject* ent)
{
  const Kind& kind = kindOf(ent);
  if (kind.raw) {
    const OdDbRawDxfEntity* raw = static_cast<const OdDbRawDxfEntity*>(ent);
    m_f.wrString(0, raw->dxfName());
    raw->dxfOut(&m_f);
    return;
  }
  if (!m_columnTexts.empty() && m_columnTexts.count(ent->objectId().getHandle().value()))
    return; // written with the first column's text
  MTextColumns columns;
  if (kind.mtext && m_f.dwgVersion() >= OdDb::kDHL_1032 && readMTextColumns(ent, columns)) {
    const OdDbMText* mtext = static_cast<const OdDbMText*>(ent);
    // The columns' texts joined, a column break between each two.
    OdString text = mtext->contents();
    for (OdUInt64 h : columns.linked)
      if (OdDbMTextPtr column = OdDbMText::cast(object(OdDbObjectId(m_db, OdDbHandle(h))))) {
        if (text.getLength() < 2 || text.right(2) != L"\\N")
          text += L"\\N";
        text += column->contents();
      }
    writeMTextColumns(m_f, mtext, columns, text);
    return;
  }
  // Columns of the 2018 form go into a file of an earlier version in that version's form.
  if (kind.mtext && m_f.dwgVersion() < OdDb::kDHL_1032 &&
      readEmbeddedMTextColumns(static_cast<const OdDbMText*>(ent), columns)) {
    writeOlderMTextColumns(m_f, static_cast<const OdDbMText*>(ent), columns);
    return;
  }
  if (kind.name.isEmpty())
    return; // an entity class without a DXF form
  m_f.wrString(0, kind.name);
  ent->dxfOut(&m_f);
  if (kind.reference)
    attributes(m_f, static_cast<const OdDbBlockReference*>(ent));
}

// An entity of a kind the workers write (one of the classes of writesAlongside), as entity()
// writes it; what needs the writer throws for the writer to write the entity in its place.
void Writer::entityAlongside(OutFiler& f, const OdDbObject* ent, const Kind& kind, const OdDbObjectPtr* opened)
{
  if (!m_columnTexts.empty() && m_columnTexts.count(ent->objectId().getHandle().value()))
    return; // written with the first column's text
  if (kind.mtext) {
    MTextColumns columns;
    if (f.dwgVersion() >= OdDb::kDHL_1032 ? readMTextColumns(ent, columns)
                                           : readEmbeddedMTextColumns(static_cast<const OdDbMText*>(ent), columns))
      throw OutFiler::NameUnknown(); // the columns are the writer's to join
  }
  f.wrString(0, kind.name);
  if (kind.reference && opened) {
    // The attributes are open at hand: the reference need not open them again to tell whether any
    // follow it (the workers would queue on the open lock).
    const std::size_t n = OdDbDxfLoader::attributes(static_cast<const OdDbBlockReference*>(ent)).size();
    const bool follow = std::any_of(opened, opened + n, [](const OdDbObjectPtr& attr) {
      return attr && attr->isKindOf(OdDbAttribute::desc()) && !OdDbObjectImpl::of(attr)->hidden();
    });
    struct Told
    {
      OutFiler& f;
      ~Told() { f.setAttributesFollow(-1); }
    } told{f};
    f.setAttributesFollow(follow ? 1 : 0);
    ent->dxfOut(&f);
  } else {
    ent->dxfOut(&f);
  }
  if (kind.reference)
    attributes(f, static_cast<const OdDbBlockReference*>(ent), opened);
}

void Writer::attributes(OutFiler& f, const OdDbBlockReference* ref, const OdDbObjectPtr* opened)
{
  bool any = false;
  const OdDbObjectIdArray& ids = OdDbDxfLoader::attributes(ref);
  for (std::size_t n = 0; n < ids.size(); ++n) {
    OdDbObjectPtr attr = opened ? opened[n] : object(ids[static_cast<unsigned>(n)]);
    if (!attr || !attr->isKindOf(OdDbAttribute::desc()) || OdDbObjectImpl::of(attr)->hidden())
      continue;
    f.wrRaw(0, "ATTRIB");
    attr->dxfOut(&f);
    any = true;
  }
  if (!any)
    return;
  if (OdDbObjectPtr end = opened ? ownSequenceEnd(opened[ids.size()]) : ownSequenceEnd(ref)) {
    f.wrRaw(0, "SEQEND");
    end->dxfOut(&f);
    return;
  }
  // SEQEND: an entity of its own that the drawing does not keep, on the reference's layer. Its
  // handle was given before the writing began.
  const auto kept = m_extra->seqEnds.find(ref->handle().value());
  if (kept == m_extra->seqEnds.end() && &f != &m_f)
    throw OutFiler::NameUnknown();
  f.wrRaw(0, "SEQEND");
  f.wrHandle(5, OdDbHandle(kept != m_extra->seqEnds.end() ? kept->second : m_extra->seqEnds[ref->handle().value()]));
  f.wrObjectId(330, ref->objectId());
  f.wrSubclassMarker(L"AcDbEntity");
  if (ref->ownerId().getHandle().value() == f.paperSpaceHandle())
    f.wrInt16(67, 1);
  const OdString layer = f.recordName(ref->layerId());
  f.wrString(8, layer.isEmpty() ? OdString(L"0") : layer);
}

void Writer::objects()
{
  section("OBJECTS");
  OdDbObjectPtr nod = object(m_d->m_nod);
  if (nod) {
    m_f.wrRaw(0, "DICTIONARY");
    nod->dxfOut(&m_f);
  }
  for (const OdDbObjectId& id : m_objectIds) {
    OdDbObjectPtr obj = object(id);
    if (!obj)
      continue;
    if (const OdDbRawDxfObject* raw = dynamic_cast<const OdDbRawDxfObject*>(obj.get())) {
      m_f.wrString(0, raw->dxfName());
      raw->dxfOut(&m_f);
      continue;
    }
    const OdString name = dxfNameOf(obj);
    if (!name.isEmpty()) {
      m_f.wrString(0, name);
      obj->dxfOut(&m_f);
    } else {
      // A class without a DXF form: a placeholder keeps the references to it valid.
      m_f.wrRaw(0, "ACDBPLACEHOLDER");
      obj->OdDbObject::dxfOutFields(&m_f);
    }
  }
  endSection();
}
} // namespace

OdDbFileFormat oddbSniffFileFormat(const void* data, std::size_t size)
{
  const char* p = static_cast<const char*>(data);
  static const char kBinary[] = "AutoCAD Binary DXF";
  if (size >= sizeof(kBinary) - 1 && std::memcmp(p, kBinary, sizeof(kBinary) - 1) == 0)
    return OdDbFileFormat::kDxfBinary;
  // DWG: "AC" and four digits, then zero bytes of the header.
  if (size >= 6 && p[0] == 'A' && p[1] == 'C' && std::isdigit(static_cast<unsigned char>(p[2])) &&
      std::isdigit(static_cast<unsigned char>(p[3])) && std::isdigit(static_cast<unsigned char>(p[4])) &&
      std::isdigit(static_cast<unsigned char>(p[5])))
    return OdDbFileFormat::kDwg;
  // Text DXF: optional byte-order mark and spaces, a "0" line, then SECTION (or a comment 999).
  std::size_t i = 0;
  if (size >= 3 && std::memcmp(p, "\xEF\xBB\xBF", 3) == 0)
    i = 3;
  while (i < size && (p[i] == ' ' || p[i] == '\t'))
    ++i;
  if (i + 1 < size && p[i] == '0' && (p[i + 1] == '\r' || p[i + 1] == '\n' || p[i + 1] == ' ')) {
    const std::string_view rest(p + i, std::min<std::size_t>(size - i, 32));
    if (rest.find("SECTION") != std::string_view::npos)
      return OdDbFileFormat::kDxfText;
  }
  if (i + 3 < size && std::memcmp(p + i, "999", 3) == 0)
    return OdDbFileFormat::kDxfText;
  return OdDbFileFormat::kUnknown;
}

OdDb::DwgVersion oddbDwgVersionFromName(const OdString& name)
{
  const std::string n = name.toUtf8();
  for (const VersionName& v : kVersions)
    if (n == v.name)
      return v.version;
  return OdDb::kDHL_Unknown;
}

OdString oddbDwgVersionName(OdDb::DwgVersion version)
{
  for (const VersionName& v : kVersions)
    if (v.version == version)
      return OdString(v.name);
  return OdString();
}

OdDb::DwgVersion oddbSniffDxfVersion(const void* data, std::size_t size)
{
  const std::string_view text(static_cast<const char*>(data), size);
  const std::size_t at = text.find("$ACADVER");
  if (at == std::string_view::npos)
    return OdDb::kDHL_Unknown;
  const std::size_t ac = text.find("AC", at + 8);
  if (ac == std::string_view::npos || ac + 6 > size || ac > at + 40)
    return OdDb::kDHL_Unknown;
  return oddbDwgVersionFromName(OdString(std::string(text.substr(ac, 6))));
}

namespace
{
void writeBytes(OdStreamBuf* pStream, const std::string& bytes);
}

void oddbWriteDxf(const OdDbDatabase* pDb, OdStreamBuf* pStream, OdDb::DwgVersion version, int precision)
{
  if (!pDb || !pStream)
    throw OdError(eNullObjectPointer);
  if (version < OdDb::kDHL_1015 || version > OdDb::kDHL_1032 || oddbDwgVersionName(version).isEmpty())
    throw OdError(OdString(L"DXF can be written as 2000, 2004, 2007, 2010, 2013 or 2018 only."),
                  eNotApplicable);
  Writer writer(pDb, version, precision);
  writer.run(pStream);
}

void oddbWriteDxfBinary(const OdDbDatabase* pDb, OdStreamBuf* pStream, OdDb::DwgVersion version)
{
  if (!pDb || !pStream)
    throw OdError(eNullObjectPointer);
  if (version < OdDb::kDHL_1015 || version > OdDb::kDHL_1032 || oddbDwgVersionName(version).isEmpty())
    throw OdError(OdString(L"Binary DXF can be written as 2000, 2004, 2007, 2010, 2013 or 2018 only."),
                  eNotApplicable);
  // Doubles go out whole: the text form is only a step on the way.
  Writer writer(pDb, version, 17);
  writeBytes(pStream, oddxf::textToBinary(std::move(writer.run(nullptr))));
}

namespace
{
void writeBytes(OdStreamBuf* pStream, const std::string& bytes)
{
  std::size_t done = 0;
  while (done < bytes.size()) {
    const OdUInt32 n = static_cast<OdUInt32>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
    pStream->putBytes(bytes.data() + done, n);
    done += n;
  }
}
} // namespace

namespace
{
// The reader and writer plug into readFile and writeFile when the SDK library loads.
struct DxfIoRegistration
{
  DxfIoRegistration()
  {
    OdDbDxfIo io;
    io.read = &oddbReadDxf;
    io.write = &oddbWriteDxf;
    io.writeBinary = &oddbWriteDxfBinary;
    io.recover = &oddbRecoverDxf;
    oddbSetDxfIo(io);
  }
} s_dxfIoRegistration;
} // namespace
