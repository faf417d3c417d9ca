#pragma once

#include "Drawcomparecore/Core/drawcomparecore_export.h"

#include <map>
#include <mutex>
#include <set>
#include <vector>

#include "DbObjectId.h"
#include "DbDatabase.h"
#include "Drawcomparecore/Model/DrawcompareObject.h"

struct OdGiEffectiveTraits;

namespace Drawcompare
{
// Interns the linetype of every primitive collected from one drawing into one shared record per
// distinct linetype; every record it hands out stays at its address until Clean. GetTraits is
// the one operation called from several threads at once (locked); the rest run on one thread.
class DRAWCOMPARECORE_EXPORT TraitsCalculator
{
public:
  TraitsCalculator();
  ~TraitsCalculator();
  TraitsCalculator(const TraitsCalculator&) = delete;
  TraitsCalculator& operator=(const TraitsCalculator&) = delete;

  const TraitsData* GetTraits(const OdGiEffectiveTraits& traits);
  // The run's working drawing is made: the linetypes go into it, and every record from now on
  // names that drawing's linetypes.
  void OnTraitsDatabaseCreated(OdDbDatabase* traitsDatabase);
  // A preview or result drawing is made: the linetypes in use are copied into it (a name it has
  // already keeps its own) and mapped, until CleanMapping.
  void OnDestinationDatabaseCreated(OdDbDatabase* destination);
  // Gives the entity the record's linetype as mapped into the destination (null when unmapped).
  void Update(const TraitsData* record, OdDbEntity* entity) const;
  // Empties the id mapping of the current destination drawing; the records stay.
  void CleanMapping();
  // Empties the mapping and deletes every record.
  void Clean();
  // How many records are interned (for the tests and the traits drawing).
  size_t Count() const;

private:
  using TraitsSet = std::set<TraitsData*, bool (*)(const TraitsData*, const TraitsData*)>;
  TraitsSet m_traits{&TraitsDataPointerComparator};
  std::vector<TraitsData*> m_translated;
  std::map<OdDbObjectId, OdDbObjectId> m_idMap;
  mutable std::recursive_mutex m_mutex;
};
} // namespace Drawcompare
