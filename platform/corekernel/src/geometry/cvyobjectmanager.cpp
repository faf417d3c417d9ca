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
  return item;
}

void CVyObjectManager::ResetObj(const OdDbObject* object, const OdDbObjectId&, int, OdResult& status)
{
  std::lock_guard<std::mutex> lock(m_mutex);
  m_items.erase(object);
  status = eOk;
}

std::size_t CVyObjectManager::Count() const
{
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_items.size();
}
