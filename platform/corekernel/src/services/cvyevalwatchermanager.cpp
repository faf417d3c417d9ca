/*
 * Remembers which operation types and which object ids have their watchers switched off, in one
 * shared instance.
 */
#include "cvyevalwatchermanager.h"

CVyEvalWatcherManager* CVyEvalWatcherManager::Get()
{
  static CVyEvalWatcherManager manager;
  return &manager;
}

void CVyEvalWatcherManager::EnableOperationWatchers(int operationType, bool enable)
{
  if (enable)
    m_disabledTypes.erase(operationType);
  else
    m_disabledTypes.insert(operationType);
}

// Only disabled types are stored, so an unknown type counts as enabled.
bool CVyEvalWatcherManager::IsOperationWatchersEnabled(int operationType) const
{
  return m_disabledTypes.count(operationType) == 0;
}

void CVyEvalWatcherManager::DisableWatcher(const OdDbObjectId& id)
{
  // Null ids are ignored, and repeating an id changes nothing.
  if (!id.isNull())
    m_disabledIds.insert(id);
}

bool CVyEvalWatcherManager::IsWatcherDisabled(const OdDbObjectId& id) const
{
  return m_disabledIds.count(id) != 0;
}
