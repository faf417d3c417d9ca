// The per-drawing cache of entity lists and its invalidation through references.
#include "devapi/cvyqpxcache.h"

#include <vector>

#include "DbDatabase.h"
#include "DbObject.h"
#include "cvyapi.h"
#include "devapi/cvyapiimpl.h"

int CVyQPXCache::s_Count = 0;

CVyQPXCache::~CVyQPXCache() { detach(); }

void CVyQPXCache::attach(OdDbDatabase* database)
{
  if (database == m_database)
    return;
  detach();
  m_database = database;
  if (m_database)
    m_database->addReactor(this);
}

void CVyQPXCache::detach()
{
  if (m_database)
    m_database->removeReactor(this);
  m_database = nullptr;
  clear();
}

void CVyQPXCache::clear()
{
  for (auto& entry : m_items) {
    m_api->qpx_relrbW(entry.second.list);
    m_api->qpx_relrbW(entry.second.withDefaults);
  }
  s_Count -= static_cast<int>(m_items.size());
  m_items.clear();
}

CVyQPXCache::Item* CVyQPXCache::item(std::uint64_t id, bool make)
{
  auto found = m_items.find(id);
  if (found != m_items.end())
    return &found->second;
  if (!make || s_Count >= kLimit)
    return nullptr;
  ++s_Count;
  return &m_items[id];
}

void CVyQPXCache::dropIfEmpty(std::uint64_t id)
{
  auto found = m_items.find(id);
  if (found == m_items.end() || found->second.list || found->second.withDefaults ||
      !found->second.dependents.empty() || !found->second.dependencies.empty())
    return;
  m_items.erase(found);
  --s_Count;
}

bool CVyQPXCache::holds(std::uint64_t id, bool withDefaults) const
{
  auto found = m_items.find(id);
  return found != m_items.end() && (withDefaults ? found->second.withDefaults : found->second.list);
}

qpx_resbufW* CVyQPXCache::get(const OdDbObject* object, bool withDefaults)
{
  if (!object || object->database() != m_database)
    return nullptr;
  const std::uint64_t id = object->objectId().asStableId();
  Item* it = item(id, false);
  qpx_resbufW* kept = it ? (withDefaults ? it->withDefaults : it->list) : nullptr;
  if (!kept)
    return nullptr;
  // The same handle may name another object once the drawing's content is read anew.
  if (it->object != object) {
    Reset(id);
    return nullptr;
  }
  qpx_resbufW* copy = nullptr;
  return m_api->qpx_copyresbufW(kept, &copy) == QPX_OK ? copy : nullptr;
}

void CVyQPXCache::keep(const OdDbObject* object, const qpx_resbufW* list, bool withDefaults)
{
  if (!object || !list || object->database() != m_database)
    return;
  const std::uint64_t id = object->objectId().asStableId();
  if (!id)
    return;
  // The other list of the same object stays; anything kept for another object of the handle goes.
  Item* existing = item(id, false);
  if (!existing || existing->object != object)
    Reset(id);
  Item* own = item(id, true);
  if (!own)
    return;
  std::vector<std::uint64_t> references;
  for (const qpx_resbufW* node = list; node; node = node->next)
    if (node->type != -1 && VyQpxKind(node->type) == QPX_T_ENTITY_NAME && node->value.name[0] == 0 &&
        node->value.name[1] && node->value.name[1] != id)
      references.push_back(node->value.name[1]);
  for (std::uint64_t reference : references) {
    Item* other = item(reference, true);
    if (!other) {
      // No partial dependency survives: the list goes uncached.
      Reset(id);
      return;
    }
    other->dependents.insert(id);
    m_items[id].dependencies.insert(reference);
  }
  qpx_resbufW* copy = nullptr;
  if (m_api->qpx_copyresbufW(list, &copy) != QPX_OK) {
    Reset(id);
    return;
  }
  Item& kept = m_items[id];
  kept.object = object;
  qpx_resbufW*& slot = withDefaults ? kept.withDefaults : kept.list;
  m_api->qpx_relrbW(slot);
  slot = copy;
}

void CVyQPXCache::Reset(std::uint64_t id)
{
  auto found = m_items.find(id);
  if (found == m_items.end())
    return;
  m_api->qpx_relrbW(found->second.list);
  m_api->qpx_relrbW(found->second.withDefaults);
  found->second.list = nullptr;
  found->second.withDefaults = nullptr;
  found->second.object = nullptr;
  const std::set<std::uint64_t> dependencies = std::move(found->second.dependencies);
  const std::set<std::uint64_t> dependents = std::move(found->second.dependents);
  found->second.dependencies.clear();
  found->second.dependents.clear();
  for (std::uint64_t d : dependencies) {
    auto other = m_items.find(d);
    if (other != m_items.end()) {
      other->second.dependents.erase(id);
      dropIfEmpty(d);
    }
  }
  dropIfEmpty(id);
  // Every item has emptied its own sets before the cascade moves on, so a cycle ends.
  for (std::uint64_t d : dependents)
    Reset(d);
}

// Told of every object a command touches: with nothing kept (most drawings), not even the id.
void CVyQPXCache::resetKept(const OdDbObject* object)
{
  if (!m_items.empty())
    Reset(object->objectId().asStableId());
}

void CVyQPXCache::objectOpenedForModify(const OdDbDatabase*, const OdDbObject* object) { resetKept(object); }
void CVyQPXCache::objectModified(const OdDbDatabase*, const OdDbObject* object) { resetKept(object); }
void CVyQPXCache::objectErased(const OdDbDatabase*, const OdDbObject* object, bool) { resetKept(object); }
void CVyQPXCache::objectUnAppended(const OdDbDatabase*, const OdDbObject* object) { resetKept(object); }
void CVyQPXCache::objectReAppended(const OdDbDatabase*, const OdDbObject* object) { resetKept(object); }
void CVyQPXCache::goodbye(const OdDbDatabase*)
{
  m_database = nullptr;
  clear();
}
