#include "cvygroupsupdater.h"

#include <map>

#include "DbDatabase.h"
#include "DbDictionary.h"
#include "DbGroup.h"

namespace
{
// An unnamed group's key: "*A" and the first number not taken yet.
OdString freeAnonymousName(const OdDbDictionary* groups)
{
  for (int n = 1;; ++n) {
    OdString name;
    name.format(L"*A%d", n);
    if (!groups->has(name))
      return name;
  }
}
} // namespace

void CVyGroupsUpdater::Add(const OdDbEntity* source, const OdDbEntity* clone)
{
  if (source && clone && !source->objectId().isNull() && !clone->objectId().isNull())
    m_pairs.push_back({source->objectId(), clone->objectId()});
}

int CVyGroupsUpdater::Update()
{
  // Source databases with the copies of their entities.
  std::map<OdDbDatabase*, std::map<OdDbObjectId, OdDbObjectId>> bySource;
  for (const Pair& pair : m_pairs)
    if (OdDbDatabase* db = pair.source.database())
      bySource[db][pair.source] = pair.clone;
  m_pairs.clear();

  // Planned first, made afterwards: a copy within one drawing adds to the dictionary walked.
  struct Planned
  {
    OdString name;
    bool anonymous;
    OdString description;
    bool selectable;
    OdDbDatabase* target;
    OdDbObjectIdArray members;
  };
  std::vector<Planned> plan;
  for (const auto& entry : bySource) {
    OdDbDictionaryPtr groups = OdDbDictionary::cast(entry.first->getGroupDictionaryId(false).openObject());
    if (groups.isNull())
      continue;
    const std::map<OdDbObjectId, OdDbObjectId>& copies = entry.second;
    for (OdDbDictionaryIteratorPtr it = groups->newIterator(); !it->done(); it->next()) {
      OdDbGroupPtr group = OdDbGroup::cast(it->getObject());
      if (group.isNull())
        continue;
      OdDbObjectIdArray members;
      group->allEntityIds(members);
      Planned planned{it->name(), group->isAnonymous(), group->description(), group->isSelectable(), nullptr,
                      {}};
      for (const OdDbObjectId& member : members) {
        const auto found = copies.find(member);
        if (found == copies.end())
          continue;
        // All copies of one group land in one drawing; a stray one stays out.
        if (!planned.target)
          planned.target = found->second.database();
        if (found->second.database() == planned.target)
          planned.members.append(found->second);
      }
      if (!planned.members.isEmpty() && planned.target)
        plan.push_back(planned);
    }
  }

  int made = 0;
  for (const Planned& planned : plan) {
    OdDbDictionaryPtr into =
      OdDbDictionary::cast(planned.target->getGroupDictionaryId(true).openObject(OdDb::kForWrite));
    if (into.isNull())
      continue;
    const bool keepName = !planned.anonymous && !planned.name.isEmpty() && !into->has(planned.name);
    OdDbGroupPtr copy = OdDbGroup::createObject();
    copy->setDescription(planned.description);
    copy->setSelectable(planned.selectable);
    copy->setAnonymous(!keepName);
    into->setAt(keepName ? planned.name : freeAnonymousName(into.get()), copy);
    for (const OdDbObjectId& id : planned.members)
      copy->append(id);
    ++made;
  }
  return made;
}
