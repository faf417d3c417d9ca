/*
 * Passes object ids through a process-wide list of filters and keeps, in order, those that every
 * filter accepts. The list holds plain pointers it does not own; one mutex guards it.
 */
#include "cvymodificationfilter.h"

#include <algorithm>

CVyDbModificationFilter::~CVyDbModificationFilter()
{
  // A filter that goes must not be asked again.
  CVyModificationFilterManager::GetManager()->RemoveFilter(this);
}

CVyModificationFilterManager* CVyModificationFilterManager::GetManager()
{
  static CVyModificationFilterManager manager;
  return &manager;
}

void CVyModificationFilterManager::AddFilter(CVyDbModificationFilter* filter)
{
  std::lock_guard<std::mutex> lock(m_mutex);
  if (filter && std::find(m_filters.begin(), m_filters.end(), filter) == m_filters.end())
    m_filters.push_back(filter);
}

void CVyModificationFilterManager::RemoveFilter(CVyDbModificationFilter* filter)
{
  std::lock_guard<std::mutex> lock(m_mutex);
  m_filters.erase(std::remove(m_filters.begin(), m_filters.end(), filter), m_filters.end());
}

OdDbObjectIdArray CVyModificationFilterManager::FilterObjects(const OdDbObjectIdArray& ids) const
{
  // Held while the filters run, so Accept must not add or remove filters: the mutex is not
  // recursive. With no filters registered, every id is kept.
  std::lock_guard<std::mutex> lock(m_mutex);
  OdDbObjectIdArray kept;
  for (const OdDbObjectId& id : ids)
    if (std::all_of(m_filters.begin(), m_filters.end(), [&](const CVyDbModificationFilter* f) { return f->Accept(id); }))
      kept.push_back(id);
  return kept;
}
