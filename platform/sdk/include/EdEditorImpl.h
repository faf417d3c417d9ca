#pragma once

#include "EdReactorList.h"
#include "Editor.h"

// The working editor: an ordered reactor list (see OdEdReactorList) with every event of OdRxEvent
// and OdEditor. Reactors may add and remove reactors from inside a notification.
class ODSDK_EXPORT OdRxEventImpl : public OdEditor
{
  ODRX_DECLARE_MEMBERS(OdRxEventImpl);

public:
  OdRxEventImpl();
  ~OdRxEventImpl() override;

  void addReactor(OdRxEventReactor* reactor) override;
  void removeReactor(OdRxEventReactor* reactor) override;

  // The reactors in order (empty entries of a running firing only when asked for).
  OdArray<OdRxEventReactorPtr> reactors(bool withEmptyEntries = false) const;
  // Replaces the reactor list; repeats and empty entries are dropped.
  void setReactors(const OdArray<OdRxEventReactorPtr>& reactors);
  // Number of firings in progress (nested ones counted).
  int firingDepth() const { return m_reactors.firingDepth(); }

  // Calls fn(OdRxEventReactor*) for every reactor, as the events do.
  template <class Fn>
  void fireReactors(Fn&& fn)
  {
    m_reactors.fire(fn);
  }
  // Calls fn(R*) for every reactor that is an R (through queryX; see OdEdReactorList::fireOf).
  template <class R, class Fn>
  void fireReactorsOf(Fn&& fn)
  {
    m_reactors.template fireOf<R>(fn);
  }

  void fire_dwgFileOpened(OdDbDatabase* db, const OdString& fileName) override;
  void fire_initialDwgFileOpenComplete(OdDbDatabase* db) override;
  void fire_databaseConstructed(OdDbDatabase* db) override;
  void fire_databaseToBeDestroyed(OdDbDatabase* db) override;
  void fire_beginSave(OdDbDatabase* db, const OdString& intendedName) override;
  void fire_saveComplete(OdDbDatabase* db, const OdString& actualName) override;
  void fire_abortSave(OdDbDatabase* db) override;
  void fire_beginInsert(OdDbDatabase* toDb, const OdString& blockName, OdDbDatabase* fromDb) override;
  void fire_otherInsert(OdDbDatabase* toDb, OdDbIdMapping& idMap, OdDbDatabase* fromDb) override;
  void fire_abortInsert(OdDbDatabase* toDb) override;
  void fire_endInsert(OdDbDatabase* toDb) override;
  void fire_beginDeepClone(OdDbDatabase* toDb, OdDbIdMapping& idMap) override;
  void fire_beginDeepCloneXlation(OdDbIdMapping& idMap) override;
  void fire_abortDeepClone(OdDbIdMapping& idMap) override;
  void fire_endDeepClone(OdDbIdMapping& idMap) override;

  void fire_beginDwgOpen(const OdString& fileName) override;
  void fire_endDwgOpen(const OdString& fileName) override;
  void fire_beginClose(OdDbDatabase* db) override;
  void fire_dxfInComplete(OdDbDatabase* db) override;
  void fire_beginAttach(OdDbDatabase* toDb, const OdString& fileName, OdDbDatabase* fromDb) override;
  void fire_otherAttach(OdDbDatabase* toDb, OdDbDatabase* fromDb) override;
  void fire_abortAttach(OdDbDatabase* fromDb) override;
  void fire_endAttach(OdDbDatabase* toDb) override;
  void fire_redirected(const OdDbObjectId& newId, const OdDbObjectId& oldId) override;
  void fire_modelessOperationWillStart(const OdString& contextName) override;
  void fire_modelessOperationEnded(const OdString& contextName) override;
  void fire_sysVarChanged(OdDbDatabase* db, const OdString& name) override;
  void fire_sysVarWillChange(OdDbDatabase* db, const OdString& name) override;
  void fire_beginQuit() override;
  void fire_quitAborted() override;
  void fire_quitWillStart() override;
  void fire_pickfirstModified() override;
  void fire_docFrameMovedOrResized(long windowId, bool moved) override;
  void fire_lispWillStart(OdEdCommandContext* context, const OdString& firstLine) override;
  void fire_lispEnded(OdEdCommandContext* context) override;
  void fire_lispCancelled(OdEdCommandContext* context) override;

private:
  OdEdReactorList<OdRxEventReactor> m_reactors;
};

// The SDK's own editor (odedEditor makes it), kept under "OdEditor" until the program installs
// its editor, which derives from this class.
class ODSDK_EXPORT OdEditorImpl : public OdRxEventImpl
{
  ODRX_DECLARE_MEMBERS(OdEditorImpl);

public:
  OdEditorImpl();
  ~OdEditorImpl() override;
};

using OdEditorImplPtr = OdSmartPtr<OdEditorImpl>;
