#pragma once

#include "OdString.h"
#include "RxObject.h"

class OdDbDatabase;
class OdDbIdMapping;
class OdDbObjectId;

// Process-wide drawing events: opening, saving, inserting and deep cloning of databases.
class ODSDK_EXPORT OdRxEventReactor : public OdRxObject
{
  ODRX_DECLARE_MEMBERS(OdRxEventReactor);

public:
  virtual void dwgFileOpened(OdDbDatabase* db, const OdString& fileName) {}
  virtual void initialDwgFileOpenComplete(OdDbDatabase* db) {}
  virtual void databaseConstructed(OdDbDatabase* db) {}
  virtual void databaseToBeDestroyed(OdDbDatabase* db) {}
  virtual void beginSave(OdDbDatabase* db, const OdString& intendedName) {}
  virtual void saveComplete(OdDbDatabase* db, const OdString& actualName) {}
  virtual void abortSave(OdDbDatabase* db) {}
  virtual void beginInsert(OdDbDatabase* toDb, const OdString& blockName, OdDbDatabase* fromDb) {}
  virtual void otherInsert(OdDbDatabase* toDb, OdDbIdMapping& idMap, OdDbDatabase* fromDb) {}
  virtual void abortInsert(OdDbDatabase* toDb) {}
  virtual void endInsert(OdDbDatabase* toDb) {}
  virtual void beginDeepClone(OdDbDatabase* toDb, OdDbIdMapping& idMap) {}
  virtual void beginDeepCloneXlation(OdDbIdMapping& idMap) {}
  virtual void abortDeepClone(OdDbIdMapping& idMap) {}
  // The id map tells, for each source, whether it was cloned and to what.
  virtual void endDeepClone(OdDbIdMapping& idMap) {}
};

using OdRxEventReactorPtr = OdSmartPtr<OdRxEventReactor>;

// The event object (registry key "OdRxEvent"). Reactors are told in the order they were added; a
// reactor added or removed while an event is being told takes effect from the next event.
class ODSDK_EXPORT OdRxEvent : public OdRxObject
{
  ODRX_DECLARE_MEMBERS(OdRxEvent);

public:
  virtual void addReactor(OdRxEventReactor* reactor) = 0;
  virtual void removeReactor(OdRxEventReactor* reactor) = 0;

  virtual void fire_dwgFileOpened(OdDbDatabase* db, const OdString& fileName) = 0;
  virtual void fire_initialDwgFileOpenComplete(OdDbDatabase* db) = 0;
  virtual void fire_databaseConstructed(OdDbDatabase* db) = 0;
  virtual void fire_databaseToBeDestroyed(OdDbDatabase* db) = 0;
  virtual void fire_beginSave(OdDbDatabase* db, const OdString& intendedName) = 0;
  virtual void fire_saveComplete(OdDbDatabase* db, const OdString& actualName) = 0;
  virtual void fire_abortSave(OdDbDatabase* db) = 0;
  virtual void fire_beginInsert(OdDbDatabase* toDb, const OdString& blockName, OdDbDatabase* fromDb) = 0;
  virtual void fire_otherInsert(OdDbDatabase* toDb, OdDbIdMapping& idMap, OdDbDatabase* fromDb) = 0;
  virtual void fire_abortInsert(OdDbDatabase* toDb) = 0;
  virtual void fire_endInsert(OdDbDatabase* toDb) = 0;
  virtual void fire_beginDeepClone(OdDbDatabase* toDb, OdDbIdMapping& idMap) = 0;
  virtual void fire_beginDeepCloneXlation(OdDbIdMapping& idMap) = 0;
  virtual void fire_abortDeepClone(OdDbIdMapping& idMap) = 0;
  virtual void fire_endDeepClone(OdDbIdMapping& idMap) = 0;
};

using OdRxEventPtr = OdSmartPtr<OdRxEvent>;

// The event object; null before odInitialize and after odUninitialize.
ODSDK_EXPORT OdRxEventPtr odrxEvent();
