#include "cvyobjectcache.h"

#include "cvylayoutmanagerreactor.h"

CVyLayoutManagerReactor::~CVyLayoutManagerReactor() = default;

CVyObjectCache& CVyObjectCache::Instance()
{
  static CVyObjectCache cache;
  return cache;
}

void CVyObjectCache::Insert(const OdDbObject* object, int key, const QVariant& value)
{
  if (!object)
    return;
  std::lock_guard<std::mutex> lock(m_mutex);
  m_values[object][key] = value;
}

QVariant CVyObjectCache::Find(const OdDbObject* object, int key) const
{
  std::lock_guard<std::mutex> lock(m_mutex);
  const auto it = m_values.find(object);
  if (it == m_values.end())
    return QVariant();
  const auto value = it->second.find(key);
  return value == it->second.end() ? QVariant() : value->second;
}

bool CVyObjectCache::Contains(const OdDbObject* object) const
{
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_values.count(object) != 0;
}

void CVyObjectCache::Reset(const OdDbObject* object)
{
  CVyObjectCache& cache = Instance();
  std::lock_guard<std::mutex> lock(cache.m_mutex);
  cache.m_values.erase(object);
}

void CVyObjectCache::Clear()
{
  std::lock_guard<std::mutex> lock(m_mutex);
  m_values.clear();
}
