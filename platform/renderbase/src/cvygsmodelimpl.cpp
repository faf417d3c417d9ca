#include "cvygsmodelimpl.h"

#include <algorithm>
#include <cmath>

#include "DbEntity.h"

namespace
{
constexpr quint32 kMagic = 0x56594753; // "VYGS"
constexpr quint16 kVersion = 1;
// More entries than any drawing's cache: a longer count is a damaged stream.
constexpr quint32 kMaxEntries = 50000000;
} // namespace

CVyGsModelImpl::CVyGsModelImpl(OdDbDatabase* db) : m_db(db) {}
CVyGsModelImpl::~CVyGsModelImpl() = default;

void CVyGsModelImpl::ReleaseDatabase(OdDbDatabase* db)
{
  if (db != m_db || !db)
    return;
  DiscardCache(db);
  m_db = nullptr;
}

void CVyGsModelImpl::OnLayoutSwitch()
{
  // Another layout shows other objects; they are drawn again on demand.
  m_drawn.clear();
  m_pending.clear();
}

void CVyGsModelImpl::OnModified(const OdDbObjectId& id, int oldFlags, int newFlags)
{
  if (id.isNull())
    return;
  if (newFlags & 32) {
    m_drawn.erase(id);
  }
  if (std::find(m_pending.begin(), m_pending.end(), id) == m_pending.end())
    m_pending.push_back(id);
  (void)oldFlags;
}

void CVyGsModelImpl::onModified(OdGiDrawable* modified, OdGiDrawable*)
{
  if (auto* object = dynamic_cast<OdDbObject*>(modified))
    OnModified(object->objectId(), 8, 0);
}

void CVyGsModelImpl::RedrawEntity(const OdDbObjectId& id, int undraw, int draw)
{
  if (id.isNull())
    return;
  if (undraw)
    m_drawn.erase(id);
  if (draw)
    m_drawn.insert(id);
}

bool CVyGsModelImpl::Serialize(QDataStream& stream) const
{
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
    for (double d : v)
      if (!std::isfinite(d))
        return false;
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
  m_pending.clear();
  m_restored.clear();
}

void CVyGsModelImpl::ApplyFIELDDISPLAYChanges(CVyView*) { ++m_fieldRefreshes; }
