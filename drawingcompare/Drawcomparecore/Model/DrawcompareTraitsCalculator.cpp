#include "DrawcompareTraitsCalculator.h"

#include "Gi/GiBaseVectorizer.h"

namespace Drawcompare
{
TraitsCalculator::TraitsCalculator() = default;

TraitsCalculator::~TraitsCalculator() { Clean(); }

const TraitsData* TraitsCalculator::GetTraits(const OdGiEffectiveTraits& traits)
{
  std::lock_guard<std::recursive_mutex> guard(m_mutex);
  TraitsData key(traits.linetype);
  const auto found = m_traits.find(&key);
  if (found != m_traits.end())
    return *found;
  auto* record = new TraitsData(traits.linetype);
  m_traits.insert(record);
  return record;
}

void TraitsCalculator::CleanMapping() { m_idMap.clear(); }

void TraitsCalculator::Clean()
{
  m_idMap.clear();
  for (TraitsData* record : m_traits)
    delete record;
  m_traits.clear();
  for (TraitsData* record : m_translated)
    delete record;
  m_translated.clear();
}

size_t TraitsCalculator::Count() const
{
  std::lock_guard<std::recursive_mutex> guard(m_mutex);
  return m_traits.size() + m_translated.size();
}
} // namespace Drawcompare
