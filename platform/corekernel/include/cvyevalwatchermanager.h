#pragma once

#include <set>

#include "DbObjectId.h"
#include "corekernel_export.h"

// Switches the evaluation watchers: the watchers of one kind of operation on or off as a whole,
// and single objects left out of watching. The program has one manager.
class COREKERNEL_EXPORT CVyEvalWatcherManager
{
public:
  // The program's manager.
  static CVyEvalWatcherManager* Get();

  // Kinds of operation whose watchers are on unless switched off (3 is hatching).
  void EnableOperationWatchers(int operationType, bool enable);
  bool IsOperationWatchersEnabled(int operationType) const;
  // The object is no longer watched (a hatch the helper has just made from it, say).
  void DisableWatcher(const OdDbObjectId& id);
  bool IsWatcherDisabled(const OdDbObjectId& id) const;

private:
  std::set<int> m_disabledTypes;
  std::set<OdDbObjectId> m_disabledIds;
};
