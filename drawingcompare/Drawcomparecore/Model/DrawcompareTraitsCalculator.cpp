/*
 * Keeps one shared linetype record per distinct id and carries those ids from drawing to drawing.
 * Records start in m_traits, where GetTraits finds or adds them; OnTraitsDatabaseCreated moves
 * them to m_translated and rewrites their ids in place. OnDestinationDatabaseCreated then fills
 * m_idMap for a further drawing, and Update reads that map, so it has to run between that call and
 * CleanMapping.
 */
#include "DrawcompareTraitsCalculator.h"

#include <vector>

#include "DbIdMapping.h"
#include "StaticRxObject.h"
#include "DbLinetypeTable.h"
#include "DbLinetypeTableRecord.h"
#include "Gi/GiBaseVectorizer.h"
#include "OdError.h"

namespace Drawcompare
{
TraitsCalculator::TraitsCalculator() = default;

TraitsCalculator::~TraitsCalculator() { Clean(); }

const TraitsData* TraitsCalculator::GetTraits(const OdGiEffectiveTraits& traits)
{
  std::lock_guard<std::recursive_mutex> guard(m_mutex);
  // The set orders pointers by the linetype they point to, so the address of a local key finds an
  // equal record without allocating one.
  TraitsData key(traits.linetype);
  const auto found = m_traits.find(&key);
  if (found != m_traits.end())
    return *found;
  auto* record = new TraitsData(traits.linetype);
  m_traits.insert(record);
  return record;
}

void TraitsCalculator::OnDestinationDatabaseCreated(OdDbDatabase* destination)
{
  m_idMap.clear();
  if (!destination)
    return;
  std::set<OdDbObjectId> ids;
  // While m_traits still holds records, their ids name the source linetypes, as during
  // OnTraitsDatabaseCreated; once it is empty, the ids to clone are those of the translated
  // records.
  if (!m_traits.empty()) {
    for (const TraitsData* record : m_traits)
      if (record->m_linetypeId.isValid())
        ids.insert(record->m_linetypeId);
  } else {
    for (const TraitsData* record : m_translated)
      if (record->m_linetypeId.isValid())
        ids.insert(record->m_linetypeId);
  }
  if (ids.empty() || ids.begin()->database() == destination)
    return;
  // One clone call works from a single source database, so the ids are split by the drawing they
  // belong to.
  std::map<OdDbDatabase*, std::vector<OdDbObjectId>> groups;
  for (const OdDbObjectId& id : ids)
    groups[id.database()].push_back(id);
  for (const auto& group : groups) {
    try {
      OdStaticRxObject<OdDbIdMapping> mapping;
      OdDbObjectIdArray clones;
      for (const OdDbObjectId& id : group.second)
        clones.append(id);
      // The destination clones into itself from the group's drawing.
      destination->wblockCloneObjects(clones, destination->getLinetypeTableId(), mapping, 1, false);
      for (const OdDbObjectId& id : group.second) {
        OdDbIdPair pair(id);
        if (!mapping.compute(pair) || !pair.value().isValid())
          continue;
        OdDbObjectId target = pair.value();
        if (target.database() != destination) {
          // A record the destination had already under that name.
          OdDbLinetypeTableRecordPtr clone = OdDbLinetypeTableRecord::cast(target.openObject().get());
          OdDbLinetypeTablePtr table =
            OdDbLinetypeTable::cast(destination->getLinetypeTableId().openObject().get());
          target = clone.isNull() || table.isNull() ? OdDbObjectId() : table->getAt(clone->getName());
        }
        m_idMap[id] = target;
      }
    } catch (const OdError&) {
      // The linetypes of this drawing stay unmapped; the others go on.
    }
  }
}

void TraitsCalculator::OnTraitsDatabaseCreated(OdDbDatabase* traitsDatabase)
{
  m_translated.clear();
  OnDestinationDatabaseCreated(traitsDatabase);
  // The records leave the set before their ids change, because the set is sorted by those ids and
  // two records may end up with the same one. Only pointers move, so primitives that hold a record
  // see its new linetype.
  for (TraitsData* record : m_traits)
    m_translated.push_back(record);
  m_traits.clear();
  for (TraitsData* record : m_translated)
    record->Translate(m_idMap);
  m_idMap.clear();
}

void TraitsCalculator::Update(const TraitsData* record, OdDbEntity* entity) const
{
  if (!record || !entity)
    return;
  // Translating a copy leaves the shared record's id alone, so it can still be looked up in the
  // map of the next destination.
  TraitsData copy = *record;
  copy.Translate(m_idMap);
  copy.Update(entity);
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
