#include "cvyobjectmanager.h"

CVyObjectManager* CVyObjectManager::GetObjectManager()
{
  static CVyObjectManager manager;
  return &manager;
}

void CVyObjectManager::InsertObj(const OdDbObjectId& id, const OdRxObjectPtr& data)
{
  if (id.isNull())
    return;
  std::lock_guard<std::mutex> lock(m_mutex);
  if (data.isNull())
    m_objects.erase(id);
  else
    m_objects[id] = data;
}

OdRxObjectPtr CVyObjectManager::FindObj(const OdDbObjectId& id) const
{
  std::lock_guard<std::mutex> lock(m_mutex);
  const auto it = m_objects.find(id);
  return it == m_objects.end() ? OdRxObjectPtr() : it->second;
}

void CVyObjectManager::ResetObj(const OdDbObjectId& id)
{
  std::lock_guard<std::mutex> lock(m_mutex);
  m_objects.erase(id);
}

void CVyObjectManager::ResetAll()
{
  std::lock_guard<std::mutex> lock(m_mutex);
  m_objects.clear();
}

size_t CVyObjectManager::Count() const
{
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_objects.size();
}
