/*
 * Tracks the position in the object tree during a traversal: Push descends by creating a node, Pop
 * climbs to its parent, and finished trees stay reachable through the list of roots, which
 * MergeFrom moves between contexts.
 */
#include "DrawcompareContext.h"

#include "DbEntity.h"
#include "Drawcomparecore/Model/DrawcompareObject.h"

namespace Drawcompare
{
void Context::Push(const OdGiDrawable* drawable)
{
  OdDbObjectId id;
  if (drawable) {
    if (OdRxObject* entity = drawable->queryX(OdDbEntity::desc())) {
      id = static_cast<OdDbEntity*>(entity)->objectId();
      entity->release();
    }
  }
  Object* node = new Object(id, m_pCurrentObject);
  // Only roots are listed; a child already hangs on its parent through the Object constructor, and
  // listing it too would make Clear delete it twice.
  if (!m_pCurrentObject)
    m_objects.push_back(node);
  m_pCurrentObject = node;
}

void Context::Push(Object* object, GeData* geData)
{
  m_pCurrentObject = object;
  m_pCurrentGeData = geData;
}

void Context::Pop()
{
  m_pCurrentGeData = nullptr;
  m_pCurrentObject = m_pCurrentObject ? m_pCurrentObject->GetParent() : nullptr;
}

void Context::Clear(bool deleteObjects)
{
  if (deleteObjects)
    for (Object* root : m_objects)
      delete root;
  m_objects.clear();
  m_pCurrentObject = nullptr;
}

void Context::MergeFrom(Context& other)
{
  m_pCurrentObject = nullptr;
  other.m_pCurrentObject = nullptr;
  m_objects.splice(m_objects.end(), other.m_objects);
}
} // namespace Drawcompare
