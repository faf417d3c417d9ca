#include "DbBlockExtents.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <exception>
#include <mutex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "../dxf/DxfAccess.h"
#include "../values/OdThreads.h"
#include "DbArc.h"
#include "DbAttribute.h"
#include "DbAttributeDefinition.h"
#include "DbBlockReference.h"
#include "DbBlockTableRecord.h"
#include "DbCircle.h"
#include "DbBlockThreads.h"
#include "DbDimension.h"
#include "DbExtension.h"
#include "DbHatch.h"
#include "DbImpl.h"
#include "DbLine.h"
#include "DbMText.h"
#include "DbPoint.h"
#include "DbPolyline.h"
#include "DbText.h"

namespace
{
// How an entity is measured where it lies, unopened, on any thread.
enum class Way
{
  kOwn,       // its extents read its own fields; without any it adds none (nothing else is asked)
  kOwnOrElse, // the same, but without extents of its own it goes to orElse
  kReference, // a block reference: its block's entities through its transform, and its attributes
  kOpened     // opened and measured on the calling thread, as any other
};

// Classes whose extents read nothing but their own fields (texts, fills, paragraph texts and
// dimensions have none of their own here), by their exact type: a class derived from one may
// measure itself otherwise.
Way wayOf(const std::type_info& type)
{
  if (type == typeid(OdDbLine) || type == typeid(OdDbCircle) || type == typeid(OdDbArc) ||
      type == typeid(OdDbPolyline))
    return Way::kOwn;
  for (const std::type_info* t :
       {&typeid(OdDbText), &typeid(OdDbPoint), &typeid(OdDbHatch), &typeid(OdDbMText),
        &typeid(OdDbRotatedDimension), &typeid(OdDbAlignedDimension), &typeid(OdDb2LineAngularDimension),
        &typeid(OdDbDiametricDimension), &typeid(OdDbRadialDimension), &typeid(OdDb3PointAngularDimension),
        &typeid(OdDbOrdinateDimension)})
    if (type == *t)
      return Way::kOwnOrElse;
  if (type == typeid(OdDbBlockReference))
    return Way::kReference;
  return Way::kOpened;
}

bool watched(const OdDbObject* obj) { return !OdDbObjectImpl::of(obj)->reactors().empty(); }

// The entities of a block a reference measures, as its walk over them would: those shown, without
// attribute definitions. Not plain when one would have to be opened to be measured (another class,
// one with reactors, or of another drawing) or the block is past the bound a walk measures.
struct BlockParts
{
  bool plain = false;
  std::vector<const OdDbEntity*> parts;
};

BlockParts blockParts(const OdDbDatabaseImpl* d, const OdDbDatabase* db, const OdDbObject* block)
{
  BlockParts b;
  const OdDbBlockTableRecord* btr = dynamic_cast<const OdDbBlockTableRecord*>(block);
  if (!btr || OdDbObjectImpl::of(btr)->hidden() || watched(btr))
    return b;
  const OdDbObjectIdArray& ids = OdDbDxfLoader::entities(btr);
  if (ids.size() >= 1000000)
    return b;
  for (const OdDbObjectId& id : ids)
    if (!id.isNull() && id.database() != db)
      return b;
  const std::vector<const OdDbObject*> objects = d->objectsAt(ids);
  for (const OdDbObject* obj : objects) {
    if (!obj || OdDbObjectImpl::of(obj)->hidden())
      continue; // the walk steps over it
    if (watched(obj))
      return b;
    const std::type_info& type = typeid(*obj);
    if (type == typeid(OdDbAttributeDefinition))
      continue;
    const Way way = wayOf(type);
    if (way != Way::kOwn && way != Way::kOwnOrElse)
      return b;
    b.parts.push_back(static_cast<const OdDbEntity*>(obj));
  }
  b.plain = true;
  return b;
}

struct Part
{
  OdGeExtents3d ext;
  std::vector<std::size_t> others; // left to the calling thread, in order
  std::exception_ptr failure;
};

constexpr std::size_t kPart = 2048; // entities a part: the parts, not the threads, fix the order

// One measure of a block: its parts measured on any thread, then what is left on the calling one.
struct Measure
{
  Measure(const OdDbBlockTableRecord* block, bool orElse)
    : d(block ? OdDbDatabaseImpl::of(block->database()) : nullptr), db(block ? block->database() : nullptr),
      withOrElse(orElse)
  {
    if (!d)
      return;
    ids = &OdDbDxfLoader::entities(block);
    objects = d->objectsAt(*ids);
    parts.resize((objects.size() + kPart - 1) / kPart);
  }
  void measure(Part& part, std::size_t k);
  void part(std::size_t k)
  {
    try {
      measure(parts[k], k);
    } catch (...) {
      parts[k].failure = std::current_exception(); // given on the calling thread
    }
  }
  // Parts not yet taken, until none is left or the measure is given up.
  void run()
  {
    for (std::size_t k; !stop.load() && (k = next++) < parts.size();)
      part(k);
  }
  OdGeExtents3d finish(const std::function<void(OdDbEntity*, OdGeExtents3d&)>& orElse);

  OdDbDatabaseImpl* d;
  OdDbDatabase* db;
  const OdDbObjectIdArray* ids = nullptr;
  std::vector<const OdDbObject*> objects;
  // A reference's block is walked through the application where it has one: opened then.
  const bool references = !GetVyDbExtension();
  const bool withOrElse;
  std::vector<Part> parts;
  std::atomic<std::size_t> next{0};
  std::atomic<bool> stop{false};
};

void Measure::measure(Part& part, std::size_t k)
{
  const std::size_t from = k * kPart, to = std::min(objects.size(), from + kPart);
  // A reference is measured through its block's own fields, not by opening each entity of its
  // block: a plan holds thousands of copies of a few blocks.
  std::vector<std::size_t> refs;
  for (std::size_t i = from; i < to; ++i) {
    const OdDbObject* obj = objects[i];
    if (!obj || OdDbObjectImpl::of(obj)->hidden())
      continue;
    const Way way = wayOf(typeid(*obj));
    if (way == Way::kOwn) {
      OdGeExtents3d e;
      try {
        if (static_cast<const OdDbEntity*>(obj)->subGetGeomExtents(e) == eOk && e.isValidExtents())
          part.ext.addExt(e);
      } catch (...) {
        // an entity without extents adds none
      }
      continue;
    }
    if (way == Way::kOwnOrElse && !watched(obj)) {
      OdGeExtents3d e;
      try {
        if (static_cast<const OdDbEntity*>(obj)->subGetGeomExtents(e) == eOk && e.isValidExtents()) {
          part.ext.addExt(e);
          continue;
        }
        if (!withOrElse)
          continue;
      } catch (...) {
        // measured again where it fails as it would
      }
    } else if (way == Way::kReference && references && !watched(obj)) {
      refs.push_back(i);
      continue;
    }
    part.others.push_back(i);
  }
  if (refs.empty())
    return;
  // The references open for read together, as the writer's workers open theirs: their
  // transforms ask it. Their attributes are looked up together.
  std::vector<OdDbObjectPtr> opened(refs.size());
  {
    std::lock_guard<std::recursive_mutex> lock(OdDbObjectImpl::openCloseLock());
    for (std::size_t n = 0; n < refs.size(); ++n) {
      OdDbObject* obj = const_cast<OdDbObject*>(objects[refs[n]]);
      opened[n] = obj;
      std::int8_t expected = OdDb::kNotOpen;
      OdDbObjectImpl::of(obj)->m_openMode.compare_exchange_strong(expected, OdDb::kForRead);
    }
  }
  struct Closer
  {
    std::vector<OdDbObjectPtr>& opened;
    ~Closer()
    {
      std::lock_guard<std::recursive_mutex> lock(OdDbObjectImpl::openCloseLock());
      for (OdDbObjectPtr& obj : opened)
        obj.release();
    }
  } closer{opened};
  std::vector<OdDbObjectId> attrIds, blockIds(refs.size());
  std::vector<std::size_t> attrsAt(refs.size() + 1);
  for (std::size_t n = 0; n < refs.size(); ++n) {
    const OdDbBlockReference* ref = static_cast<const OdDbBlockReference*>(opened[n].get());
    blockIds[n] = ref->blockTableRecord();
    attrsAt[n] = attrIds.size();
    const OdDbObjectIdArray& attrs = OdDbDxfLoader::attributes(ref);
    attrIds.insert(attrIds.end(), attrs.begin(), attrs.end());
  }
  attrsAt[refs.size()] = attrIds.size();
  std::vector<const OdDbObject*> attrObjects(attrIds.size()), blockObjects(refs.size());
  d->objectsAt(attrIds.data(), attrIds.size(), attrObjects.data());
  d->objectsAt(blockIds.data(), blockIds.size(), blockObjects.data());
  std::unordered_map<const OdDbObject*, BlockParts> plans;
  // The blocks' origins found once for the part.
  const OdDbBlockReference::ExtentsWalk walk;
  for (std::size_t n = 0; n < refs.size(); ++n) {
    const OdDbBlockReference* ref = static_cast<const OdDbBlockReference*>(opened[n].get());
    bool plain = blockObjects[n] && blockIds[n].database() == db;
    for (std::size_t a = attrsAt[n]; plain && a < attrsAt[n + 1]; ++a) {
      const OdDbObject* attr = attrObjects[a];
      if (!attrIds[a].isNull() && attrIds[a].database() != db)
        plain = false;
      else if (attr && !OdDbObjectImpl::of(attr)->hidden() &&
               (typeid(*attr) != typeid(OdDbAttribute) || watched(attr)))
        plain = false;
    }
    const BlockParts* b = nullptr;
    if (plain) {
      auto it = plans.find(blockObjects[n]);
      if (it == plans.end())
        it = plans.emplace(blockObjects[n], blockParts(d, db, blockObjects[n])).first;
      b = &it->second;
      plain = b->plain;
    }
    if (!plain) {
      part.others.push_back(refs[n]);
      continue;
    }
    // As the reference measures itself: each entity's box through the transform, then the
    // attributes where they stand.
    OdGeExtents3d e;
    try {
      const OdGeMatrix3d xform = ref->blockTransform();
      for (const OdDbEntity* ent : b->parts) {
        OdGeExtents3d p;
        if (ent->subGetGeomExtents(p) == eOk && p.isValidExtents())
          e.addExt(p.transformBy(xform));
      }
      for (std::size_t a = attrsAt[n]; a < attrsAt[n + 1]; ++a) {
        const OdDbObject* attr = attrObjects[a];
        OdGeExtents3d p;
        if (attr && !OdDbObjectImpl::of(attr)->hidden() &&
            static_cast<const OdDbEntity*>(attr)->subGetGeomExtents(p) == eOk && p.isValidExtents())
          e.addExt(p);
      }
    } catch (...) {
      part.others.push_back(refs[n]); // measured again where it fails as it would
      continue;
    }
    if (e.isValidExtents())
      part.ext.addExt(e);
    else if (withOrElse)
      part.others.push_back(refs[n]);
  }
  // Left in the order the entities come.
  std::sort(part.others.begin(), part.others.end());
}

OdGeExtents3d Measure::finish(const std::function<void(OdDbEntity*, OdGeExtents3d&)>& orElse)
{
  OdGeExtents3d ext;
  for (const Part& part : parts)
    if (part.failure)
      std::rethrow_exception(part.failure);
  for (const Part& part : parts) {
    ext.addExt(part.ext);
    for (std::size_t i : part.others) {
      OdDbEntityPtr ent = OdDbEntity::cast((*ids)[static_cast<unsigned>(i)].openObject());
      if (ent.isNull())
        continue;
      OdGeExtents3d e;
      try {
        if (ent->getGeomExtents(e) == eOk && e.isValidExtents()) {
          ext.addExt(e);
          continue;
        }
      } catch (const OdError&) {
        // an entity without extents adds none of its own
      }
      if (orElse) {
        OdGeExtents3d drawn;
        orElse(ent.get(), drawn);
        if (drawn.isValidExtents())
          ext.addExt(drawn);
      }
    }
  }
  return ext;
}

unsigned threadsFor(const Measure& m, unsigned threads)
{
  return threads ? threads : static_cast<unsigned>(oddbBlockHelperThreads(m.objects.size()) + 1);
}
} // namespace

OdGeExtents3d oddbBlockExtents(const OdDbBlockTableRecord* block,
                               const std::function<void(OdDbEntity*, OdGeExtents3d&)>& orElse,
                               unsigned threads)
{
  Measure m(block, static_cast<bool>(orElse));
  onThreads(m.parts.size(), threadsFor(m, threads), [&](std::size_t k) { m.part(k); });
  return m.finish(orElse);
}

struct OdDbBlockExtentsAhead::Work
{
  Work(const OdDbBlockTableRecord* block, const std::function<void(OdDbEntity*, OdGeExtents3d&)>& orElse)
    : m(block, static_cast<bool>(orElse)), orElse(orElse)
  {}
  Measure m;
  std::function<void(OdDbEntity*, OdGeExtents3d&)> orElse;
  std::unique_ptr<OdThreadsAhead> ahead;
};

OdDbBlockExtentsAhead::OdDbBlockExtentsAhead(const OdDbBlockTableRecord* block,
                                             const std::function<void(OdDbEntity*, OdGeExtents3d&)>& orElse,
                                             unsigned threads)
  : m_work(new Work(block, orElse))
{
  const unsigned n =
    std::min<unsigned>(threadsFor(m_work->m, threads), static_cast<unsigned>(m_work->m.parts.size()));
  Work* work = m_work.get();
  if (n > 1)
    work->ahead = std::make_unique<OdThreadsAhead>(n - 1, [work](std::size_t) { work->m.run(); });
}

OdDbBlockExtentsAhead::~OdDbBlockExtentsAhead()
{
  m_work->m.stop = true;
  m_work->ahead.reset(); // waits for the parts begun
}

OdGeExtents3d OdDbBlockExtentsAhead::result()
{
  m_work->m.run(); // the parts no thread has taken yet
  m_work->ahead.reset();
  return m_work->m.finish(m_work->orElse);
}
