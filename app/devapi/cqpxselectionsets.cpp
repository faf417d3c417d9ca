/*
 * Keeps the selection sets that API names refer to, and owns them: RemoveSS deletes a set when no
 * extra hold is left on it. Two containers must change together, m_order for the sequence of the
 * sets and m_index for the number of extra holds on each. Calls that take a set's name first turn
 * it into a set through GetSS and fail when the registry does not hold it.
 */
#include "devapi/cqpxselectionsets.h"

#include <algorithm>

#include "cvyapi.h"
#include "cvyselectionsetimplprivate.h"

CQPXSelectionSets::~CQPXSelectionSets()
{
  // The sets are the registry's: none outlives it.
  Clear();
}

CVySelectionSetImplPrivate* CQPXSelectionSets::GetSS(const qpx_name name) const
{
  // The name's words are compared with the sets held, never followed first.
  CVySelectionSet* candidate = CVyAPI::GetSSPtr(name);
  if (!candidate)
    return nullptr;
  for (CVySelectionSetImplPrivate* set : m_order)
    if (static_cast<CVySelectionSet*>(set) == candidate)
      return set;
  return nullptr;
}

int CQPXSelectionSets::AddSS(CVySelectionSetImplPrivate* set)
{
  if (!set)
    return QPX_ERROR;
  auto found = m_index.find(set);
  if (found != m_index.end()) {
    ++found->second;
    return QPX_OK;
  }
  // A new set starts at 0 extra holds. Added twice it stands at 1, so the first RemoveSS brings it
  // back to 0 and the second deletes it.
  m_index[set] = 0;
  m_order.push_back(set);
  return QPX_OK;
}

int CQPXSelectionSets::RemoveSS(CVySelectionSetImplPrivate* set)
{
  // Null ends up like an unregistered set, which is how a name GetSS cannot resolve gives
  // QPX_ERROR.
  auto found = set ? m_index.find(set) : m_index.end();
  if (found == m_index.end())
    return QPX_ERROR;
  // The count is the number of extra holds: with one left the set stays.
  if (found->second >= 1) {
    --found->second;
    return QPX_OK;
  }
  m_index.erase(found);
  m_order.erase(std::find(m_order.begin(), m_order.end(), set));
  delete set;
  return QPX_OK;
}

int CQPXSelectionSets::RemoveSS(const qpx_name name) { return RemoveSS(GetSS(name)); }

int CQPXSelectionSets::ssinc(const qpx_name name)
{
  CVySelectionSetImplPrivate* set = GetSS(name);
  if (!set)
    return QPX_ERROR;
  ++m_index[set];
  return QPX_OK;
}

int CQPXSelectionSets::ssdec(const qpx_name name)
{
  CVySelectionSetImplPrivate* set = GetSS(name);
  if (!set)
    return QPX_ERROR;
  --m_index[set];
  return QPX_OK;
}

int CQPXSelectionSets::RemoveFromAll(const qpx_name entity, int* errorNumber)
{
  OdDbObjectId id;
  if (CVyAPI::GetObjectId(entity, id) != QPX_OK || id.isNull())
    return QPX_ERROR;
  bool held = false;
  // No stop at the first hit: the entity has to leave each set that holds it.
  for (CVySelectionSetImplPrivate* set : m_order)
    if (set->Remove(id))
      held = true;
  // Without sets there is nothing it could be missing from.
  if (held || m_order.empty())
    return QPX_OK;
  if (errorNumber)
    *errorNumber = 2;
  return QPX_ERROR;
}

void CQPXSelectionSets::Clear()
{
  std::vector<CVySelectionSetImplPrivate*> sets;
  // Both containers are emptied before the first set is deleted, so a lookup made meanwhile cannot
  // reach a deleted set.
  sets.swap(m_order);
  m_index.clear();
  for (CVySelectionSetImplPrivate* set : sets) {
    set->Clear();
    delete set;
  }
}

CVySelectionSetImplPrivate* CQPXSelectionSets::GetSSByIndex(int index) const
{
  return index >= 0 && index < GetSSCount() ? m_order[index] : nullptr;
}

int CQPXSelectionSets::GetCount(const CVySelectionSetImplPrivate* set) const
{
  auto found = m_index.find(set);
  // -1 means not registered, 0 a set with a single hold.
  return found == m_index.end() ? -1 : found->second;
}
