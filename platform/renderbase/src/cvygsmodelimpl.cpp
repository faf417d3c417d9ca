/*
 * Keeps one cache node per drawable and the redraw bookkeeping of a graphics model, keyed by
 * object id. AttachNode makes the node, and model and node then hold raw links to each other, so
 * whichever side goes first must cut both. A changed id waits in the pending list until
 * flushGraphics moves it to the drawn set, while RedrawEntity moves ids directly. Serialize writes
 * the extents of the drawn entities, and Deserialize reads such a stream into m_restored without
 * touching the drawn set.
 */
#include "cvygsmodelimpl.h"

#include <algorithm>
#include <cmath>

#include "DbEntity.h"
#include "DbSubentPath.h"
#include "RxObjectImpl.h"

namespace
{
constexpr quint32 kMagic = 0x56594753; // "VYGS"
constexpr quint16 kVersion = 1;
// More entries than any drawing's cache: a longer count is a damaged stream.
constexpr quint32 kMaxEntries = 50000000;
} // namespace

// The cache of one drawable: which model keeps it, until the drawable goes.
class CVyGsModelImpl::Node : public OdGsCache
{
public:
  // Both pointers are plain links without ownership, so setDrawableNull and detach must clear them
  // when an end goes.
  Node(CVyGsModelImpl* model, OdGiDrawable* drawable) : m_model(model), m_drawable(drawable) {}
  OdGsModel* model() const override { return m_model; }
  OdGiDrawable* drawable() const { return m_drawable; }
  void setDrawableNull() override
  {
    // The model may hold the last reference; this call must finish first.
    OdSmartPtr<OdGsCache> keep(this);
    m_drawable = nullptr;
    if (CVyGsModelImpl* model = m_model) {
      // Cleared before the call, so a nested setDrawableNull finds no model and can't release the
      // node twice.
      m_model = nullptr;
      model->releaseNode(this);
    }
  }
  // For the model's destructor: cuts the link without releaseNode, which would erase from m_nodes
  // while it is being walked.
  void detach() { m_model = nullptr; }

private:
  CVyGsModelImpl* m_model;
  OdGiDrawable* m_drawable;
};

CVyGsModelImpl::CVyGsModelImpl(OdDbDatabase* db) : m_db(db) {}

CVyGsModelImpl::~CVyGsModelImpl()
{
  // Drawables that outlive the model must not keep its caches.
  for (auto& entry : m_nodes) {
    auto* node = static_cast<Node*>(entry.second.get());
    // Detached first, so that whatever setGsNode sets off below finds no model to call back into.
    node->detach();
    // A drawable that has been given another node since keeps that one.
    if (OdGiDrawable* drawable = node->drawable())
      if (drawable->gsNode() == node)
        drawable->setGsNode(nullptr);
  }
}

// Gives the drawable's existing node or makes one on the first request. The map holds a reference,
// so the raw result stays valid at least as long as the entry is there.
OdGsCache* CVyGsModelImpl::AttachNode(OdGiDrawable* drawable)
{
  if (!drawable)
    return nullptr;
  const auto it = m_nodes.find(drawable);
  if (it != m_nodes.end())
    return it->second.get();
  OdSmartPtr<OdGsCache> node = OdRxObjectImpl<Node, OdGsCache>::createObject(this, drawable);
  m_nodes[drawable] = node;
  drawable->setGsNode(node.get());
  return node.get();
}

// Searches by node, not by key, because setDrawableNull has already cleared the node's drawable by
// then.
void CVyGsModelImpl::releaseNode(Node* node)
{
  for (auto it = m_nodes.begin(); it != m_nodes.end(); ++it)
    if (it->second.get() == node) {
      m_nodes.erase(it);
      // The erased iterator is no longer valid, so the loop must end here.
      return;
    }
}

namespace
{
OdDbObjectId idOf(const OdGiDrawable* drawable) { return drawable ? drawable->id() : OdDbObjectId(); }
} // namespace

// Bits are set before they are cleared, so a bit in both masks ends up cleared: flags 1 with set 6
// and clear 2 become 7, then 5.
void CVyGsModelImpl::setEntityFlags(const OdGiDrawable* drawable, OdUInt32 setMask, OdUInt32 clearMask)
{
  const OdDbObjectId id = idOf(drawable);
  if (id.isNull())
    return;
  OdUInt32& flags = m_flags[id];
  flags = (flags | setMask) & ~clearMask;
  // Entries of zero are dropped, also the one that operator[] has just made for an unknown id.
  // GetEntityFlags reads a missing id as 0, so nothing is lost.
  if (flags == 0)
    m_flags.erase(id);
}

// Merges into the same entry as setEntityFlags, so flags given to one part count for the whole
// entity.
void CVyGsModelImpl::setSubentityFlags(const OdDbFullSubentPath& path, OdUInt32 setMask, OdUInt32 clearMask)
{
  // The part is shown by the entity the path ends at.
  const OdDbObjectId id = path.entityId();
  if (id.isNull())
    return;
  OdUInt32& flags = m_flags[id];
  flags = (flags | setMask) & ~clearMask;
  if (flags == 0)
    m_flags.erase(id);
}

OdUInt32 CVyGsModelImpl::GetEntityFlags(const OdDbObjectId& id) const
{
  const auto it = m_flags.find(id);
  return it == m_flags.end() ? 0 : it->second;
}

// Moves an id from pending to drawn. One that isn't pending is left alone, so a second flush does
// nothing, and a null db skips the database check.
void CVyGsModelImpl::flushGraphics(OdDbDatabase* db, const OdGiDrawable* drawable)
{
  const OdDbObjectId id = idOf(drawable);
  if (id.isNull() || (db && id.database() != db))
    return;
  const auto it = std::find(m_pending.begin(), m_pending.end(), id);
  if (it == m_pending.end())
    return;
  m_pending.erase(it);
  m_drawn.insert(id);
}

void CVyGsModelImpl::ReleaseDatabase(OdDbDatabase* db)
{
  if (db != m_db || !db)
    return;
  // Must run before m_db is cleared, since DiscardCache ignores a database other than m_db.
  DiscardCache(db);
  m_db = nullptr;
}

void CVyGsModelImpl::OnLayoutSwitch()
{
  // Another layout shows other objects; they are drawn again on demand.
  m_drawn.clear();
  m_highlighted.clear();
  m_pending.clear();
}

void CVyGsModelImpl::OnModified(const OdDbObjectId& id, int oldFlags, int newFlags)
{
  if (id.isNull())
    return;
  // With bit 32 the id leaves these sets at once but is still queued below.
  if (newFlags & 32) {
    m_drawn.erase(id);
    m_highlighted.erase(id);
    // Unerased, it is shown again.
    m_offScreen.erase(id);
  }
  // Queued once however many changes arrive before the flush, in the order of the first change.
  if (std::find(m_pending.begin(), m_pending.end(), id) == m_pending.end())
    m_pending.push_back(id);
  (void)oldFlags;
}

void CVyGsModelImpl::onModified(OdGiDrawable* modified, OdGiDrawable*)
{
  if (auto* object = dynamic_cast<OdDbObject*>(modified))
    OnModified(object->objectId(), 8, 0);
}

// Undraw runs first, so with both arguments set the draw wins and the id ends up drawn.
void CVyGsModelImpl::RedrawEntity(const OdDbObjectId& id, int undraw, int draw)
{
  if (id.isNull())
    return;
  if (undraw) {
    m_drawn.erase(id);
    m_offScreen.insert(id);
  }
  if (draw) {
    m_drawn.insert(id);
    m_offScreen.erase(id);
  }
}

void CVyGsModelImpl::RedrawEntity(const OdDbEntity* entity, int undraw, int draw)
{
  if (!entity)
    return;
  const OdDbObjectId id = entity->objectId();
  // A 2 changes just the highlight and a 1 is passed on as a real undraw or draw: (2, 0) adds the
  // highlight, (0, 1) draws.
  if (undraw == 2)
    m_highlighted.insert(id);
  if (draw == 2)
    m_highlighted.erase(id);
  RedrawEntity(id, undraw == 1, draw == 1);
}

bool CVyGsModelImpl::Serialize(QDataStream& stream) const
{
  // Gathered before writing because the count goes ahead of the entries, and entities that can't
  // be opened or have no extents are left out of it.
  std::map<OdUInt64, OdGeExtents3d> entries;
  for (const OdDbObjectId& id : m_drawn) {
    OdDbEntityPtr entity = OdDbEntity::cast(id.openObject());
    OdGeExtents3d ext;
    if (!entity.isNull() && entity->getGeomExtents(ext) == eOk)
      entries[id.asUInt64()] = ext;
  }
  stream << kMagic << kVersion << static_cast<quint32>(entries.size());
  for (const auto& entry : entries) {
    stream << static_cast<quint64>(entry.first);
    const OdGePoint3d &a = entry.second.minPoint(), &b = entry.second.maxPoint();
    stream << a.x << a.y << a.z << b.x << b.y << b.z;
  }
  return stream.status() == QDataStream::Ok;
}

// Fills a local map and moves it in at the end, so a damaged stream gives false and leaves
// m_restored as it was.
bool CVyGsModelImpl::Deserialize(QDataStream& stream)
{
  quint32 magic = 0, count = 0;
  quint16 version = 0;
  stream >> magic >> version >> count;
  if (stream.status() != QDataStream::Ok || magic != kMagic || version != kVersion || count > kMaxEntries)
    return false;
  std::map<OdUInt64, OdGeExtents3d> entries;
  for (quint32 i = 0; i < count; ++i) {
    quint64 handle = 0;
    double v[6];
    stream >> handle;
    for (double& d : v)
      stream >> d;
    if (stream.status() != QDataStream::Ok)
      return false;
    // Must come before the order test, which NaN would pass because comparisons with it are false.
    for (double d : v)
      if (!std::isfinite(d))
        return false;
    // Equal corners are allowed, so points and flat entities pass.
    if (v[0] > v[3] || v[1] > v[4] || v[2] > v[5])
      return false;
    entries[handle] = OdGeExtents3d(OdGePoint3d(v[0], v[1], v[2]), OdGePoint3d(v[3], v[4], v[5]));
  }
  m_restored = std::move(entries);
  return true;
}

void CVyGsModelImpl::CleanUpSerializedData() { m_restored.clear(); }

void CVyGsModelImpl::DiscardCache(OdDbDatabase* db)
{
  if (db != m_db)
    return;
  m_drawn.clear();
  m_highlighted.clear();
  m_pending.clear();
  m_restored.clear();
}

void CVyGsModelImpl::ApplyFIELDDISPLAYChanges(CVyView*) { ++m_fieldRefreshes; }
