/*
 * Keeps a list of reactors and passes database, save, insert and deep-clone events on to them.
 * Each fire_ method wraps its arguments in a lambda and hands it to tell, which copies the list
 * under the mutex and calls the reactors once the mutex is free again. odrxCreateEventObject makes
 * the object, and odrxEvent finds it through the system registry, where it must have been stored
 * first.
 */
#include "RxEvent.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "RxEventImpl.h"
#include "RxSysRegistry.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdRxEventReactor, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdRxEvent, OdRxObject)

namespace
{
class EventImpl : public OdRxEvent
{
public:
  // A null reactor is ignored and one already in the list is not added again, so a reactor added
  // twice is still told once per event and a single removeReactor takes it out.
  void addReactor(OdRxEventReactor* reactor) override
  {
    if (!reactor)
      return;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (std::find_if(m_reactors.begin(), m_reactors.end(),
                     [&](const auto& held) { return held.get() == reactor; }) == m_reactors.end())
      m_reactors.emplace_back(reactor);
  }
  void removeReactor(OdRxEventReactor* reactor) override
  {
    // Declared before the lock and so destroyed after the mutex is released. If this is the last
    // reference, the reactor's destructor runs with the mutex free and can call back into this
    // object without a deadlock.
    OdRxEventReactorPtr dropped;
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = std::find_if(m_reactors.begin(), m_reactors.end(),
                           [&](const auto& held) { return held.get() == reactor; });
    if (it != m_reactors.end()) {
      dropped = *it;
      m_reactors.erase(it);
    }
  }

  void fire_dwgFileOpened(OdDbDatabase* db, const OdString& fileName) override
  {
    tell([&](OdRxEventReactor* r) { r->dwgFileOpened(db, fileName); });
  }
  void fire_initialDwgFileOpenComplete(OdDbDatabase* db) override
  {
    tell([&](OdRxEventReactor* r) { r->initialDwgFileOpenComplete(db); });
  }
  void fire_databaseConstructed(OdDbDatabase* db) override
  {
    tell([&](OdRxEventReactor* r) { r->databaseConstructed(db); });
  }
  void fire_databaseToBeDestroyed(OdDbDatabase* db) override
  {
    tell([&](OdRxEventReactor* r) { r->databaseToBeDestroyed(db); });
  }
  void fire_beginSave(OdDbDatabase* db, const OdString& intendedName) override
  {
    tell([&](OdRxEventReactor* r) { r->beginSave(db, intendedName); });
  }
  void fire_saveComplete(OdDbDatabase* db, const OdString& actualName) override
  {
    tell([&](OdRxEventReactor* r) { r->saveComplete(db, actualName); });
  }
  void fire_abortSave(OdDbDatabase* db) override
  {
    tell([&](OdRxEventReactor* r) { r->abortSave(db); });
  }
  void fire_beginInsert(OdDbDatabase* toDb, const OdString& blockName, OdDbDatabase* fromDb) override
  {
    tell([&](OdRxEventReactor* r) { r->beginInsert(toDb, blockName, fromDb); });
  }
  void fire_otherInsert(OdDbDatabase* toDb, OdDbIdMapping& idMap, OdDbDatabase* fromDb) override
  {
    tell([&](OdRxEventReactor* r) { r->otherInsert(toDb, idMap, fromDb); });
  }
  void fire_abortInsert(OdDbDatabase* toDb) override
  {
    tell([&](OdRxEventReactor* r) { r->abortInsert(toDb); });
  }
  void fire_endInsert(OdDbDatabase* toDb) override
  {
    tell([&](OdRxEventReactor* r) { r->endInsert(toDb); });
  }
  void fire_beginDeepClone(OdDbDatabase* toDb, OdDbIdMapping& idMap) override
  {
    tell([&](OdRxEventReactor* r) { r->beginDeepClone(toDb, idMap); });
  }
  void fire_beginDeepCloneXlation(OdDbIdMapping& idMap) override
  {
    tell([&](OdRxEventReactor* r) { r->beginDeepCloneXlation(idMap); });
  }
  void fire_abortDeepClone(OdDbIdMapping& idMap) override
  {
    tell([&](OdRxEventReactor* r) { r->abortDeepClone(idMap); });
  }
  void fire_endDeepClone(OdDbIdMapping& idMap) override
  {
    tell([&](OdRxEventReactor* r) { r->endDeepClone(idMap); });
  }

private:
  // Told from a snapshot, which keeps each reactor alive while it is told.
  template <class Fn>
  void tell(Fn fn)
  {
    // A reactor added while an event is being told first hears the next one, and a reactor removed
    // meanwhile still hears this one. An exception from a reactor ends the loop, so those after it
    // are not told.
    std::vector<OdRxEventReactorPtr> snapshot;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      snapshot = m_reactors;
    }
    for (const OdRxEventReactorPtr& r : snapshot)
      fn(r.get());
  }

  // Not recursive: tell has to release it before calling out, or a reactor that adds or removes
  // reactors would block on its own thread.
  std::mutex m_mutex;
  std::vector<OdRxEventReactorPtr> m_reactors;
};
} // namespace

OdRxEventPtr odrxCreateEventObject() { return OdRxObjectImpl<EventImpl, OdRxEvent>::createObject(); }

// Looked up on each call rather than cached, so the result follows what the registry holds at that
// moment.
OdRxEventPtr odrxEvent() { return OdRxEvent::cast(odrxSysRegistry()->getAt(ODRX_EVENT_OBJECT).get()); }
