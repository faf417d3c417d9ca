#include "cvyobjectmanager.h"

CVyObjContext::~CVyObjContext() = default;

CVyObjectManager* CVyObjectManager::GetObjectManager()
{
  static CVyObjectManager manager;
  return &manager;
}

CVyObjectManager::ItemPtr CVyObjectManager::InsertObj(const OdDbObject* object, const OdDbObjectId& id,
                                                      CVyObjContext*, bool& created)
{
  created = false;
  if (!object || id.isNull())
    return nullptr;
  std::lock_guard<std::mutex> lock(m_mutex);
  ItemPtr& item = m_items[object];
  if (!item) {
    item = std::make_shared<Item>();
    created = true;
  }
  m_count.store(m_items.size(), std::memory_order_release);
  return item;
}

void CVyObjectManager::ResetObj(const OdDbObject* object, const OdDbObjectId&, int, OdResult& status)
{
  status = eOk;
  // Told of every object changed or destroyed, most often while nothing is kept: then without
  // the lock. An item made meanwhile on another thread is one made after this reset.
  if (m_count.load(std::memory_order_acquire) == 0)
    return;
  std::lock_guard<std::mutex> lock(m_mutex);
  m_items.erase(object);
  m_count.store(m_items.size(), std::memory_order_release);
}

std::size_t CVyObjectManager::Count() const
{
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_items.size();
}
