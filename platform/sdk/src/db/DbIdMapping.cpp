/*
 * Keeps id pairs by their key and hands out iterators that walk a copy of them, so that assigning
 * or deleting pairs during a walk neither disturbs it nor shows in it.
 */
#include "DbIdMapping.h"

#include <vector>

#include "RxInit.h"

ODRX_DEFINE_MEMBERS(OdDbIdMapping, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdDbIdMappingIter, OdRxObject)
ODRX_REGISTER_BUILTIN_CLASS(OdDbIdMapping, 1);
ODRX_REGISTER_BUILTIN_CLASS(OdDbIdMappingIter, 1);

class OdDbIdMappingIterImpl : public OdDbIdMappingIter
{
public:
  std::vector<OdDbIdPair> m_pairs;
  std::size_t m_index = 0;

  void start() override { m_index = 0; }
  bool done() const override { return m_index >= m_pairs.size(); }
  void next() override
  {
    // Stops at the end: with two pairs the index goes 0, 1, 2 and stays.
    if (!done())
      ++m_index;
  }
  bool getMap(OdDbIdPair& pair) override
  {
    if (done())
      return false;
    pair = m_pairs[m_index];
    return true;
  }
};

OdDbIdMapping::OdDbIdMapping() = default;

void OdDbIdMapping::assign(const OdDbIdPair& pair)
{
  // Checked first, as the lookup below would make an entry for the null key.
  if (pair.key().isNull())
    throw OdError(eNullObjectId);
  m_pairs[pair.key()] = pair;
}

// Reads just the key of pair; a hit overwrites the whole pair, a miss leaves it as passed.
bool OdDbIdMapping::compute(OdDbIdPair& pair) const
{
  auto it = m_pairs.find(pair.key());
  if (it == m_pairs.end())
    return false;
  pair = it->second;
  return true;
}

bool OdDbIdMapping::del(const OdDbObjectId& key) { return m_pairs.erase(key) != 0; }

OdDbIdMappingIterPtr OdDbIdMapping::newIterator() const
{
  OdSmartPtr<OdRxObjectImpl<OdDbIdMappingIterImpl>> it = OdRxObjectImpl<OdDbIdMappingIterImpl>::createObject();
  it->m_pairs.reserve(m_pairs.size());
  for (const auto& entry : m_pairs)
    it->m_pairs.push_back(entry.second);
  return OdDbIdMappingIterPtr(it.get());
}
