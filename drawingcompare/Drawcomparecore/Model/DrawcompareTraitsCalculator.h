#pragma once

#include "Drawcomparecore/Core/drawcomparecore_export.h"

#include <map>
#include <mutex>
#include <set>
#include <vector>

#include "DbObjectId.h"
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
