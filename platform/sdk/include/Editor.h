#pragma once

#include "DbObjectId.h"
#include "OdString.h"
#include "RxEvent.h"

class OdDbDatabase;
class OdEdCommandContext;

// Registry key of the editor in odrxSysRegistry(). The program installs its own editor there and
// under "OdRxEvent", so that one object tells both kinds of reactor.
#define ODED_EDITOR_OBJECT L"OdEditor"

// Told about the editor's events: the drawing events of OdRxEventReactor and those of the
// application around the drawings (opening, closing, quitting, variables, attaching external
// references, modeless operations, LISP evaluations). Every notification does nothing by default.
class ODSDK_EXPORT OdEditorReactor : public OdRxEventReactor
{
  ODRX_DECLARE_MEMBERS(OdEditorReactor);

public:
  virtual void beginDwgOpen(const OdString& fileName) {}
  virtual void endDwgOpen(const OdString& fileName) {}
  virtual void beginClose(OdDbDatabase* db) {}
  virtual void dxfInComplete(OdDbDatabase* db) {}
  virtual void beginAttach(OdDbDatabase* toDb, const OdString& fileName, OdDbDatabase* fromDb) {}
  virtual void otherAttach(OdDbDatabase* toDb, OdDbDatabase* fromDb) {}
  virtual void abortAttach(OdDbDatabase* fromDb) {}
  virtual void endAttach(OdDbDatabase* toDb) {}
  virtual void redirected(const OdDbObjectId& newId, const OdDbObjectId& oldId) {}
  virtual void modelessOperationWillStart(const OdString& contextName) {}
  virtual void modelessOperationEnded(const OdString& contextName) {}
  // db is null for variables that do not belong to a drawing.
  virtual void sysVarChanged(OdDbDatabase* db, const OdString& name) {}
  virtual void sysVarWillChange(OdDbDatabase* db, const OdString& name) {}
  // Throwing OdEdCancel vetoes the quit.
  virtual void beginQuit() {}
  virtual void quitAborted() {}
  virtual void quitWillStart() {}
  virtual void pickfirstModified() {}
  virtual void docFrameMovedOrResized(long windowId, bool moved) {}
  virtual void lispWillStart(OdEdCommandContext* context, const OdString& firstLine) {}
  virtual void lispEnded(OdEdCommandContext* context) {}
  virtual void lispCancelled(OdEdCommandContext* context) {}
};

using OdEditorReactorPtr = OdSmartPtr<OdEditorReactor>;

// The editor: the event object with the application's events on top. Editor events go to the
// reactors that are OdEditorReactors, drawing events to every reactor.
class ODSDK_EXPORT OdEditor : public OdRxEvent
{
  ODRX_DECLARE_MEMBERS(OdEditor);

public:
  virtual void fire_beginDwgOpen(const OdString& fileName) = 0;
  virtual void fire_endDwgOpen(const OdString& fileName) = 0;
  virtual void fire_beginClose(OdDbDatabase* db) = 0;
  virtual void fire_dxfInComplete(OdDbDatabase* db) = 0;
  virtual void fire_beginAttach(OdDbDatabase* toDb, const OdString& fileName, OdDbDatabase* fromDb) = 0;
  virtual void fire_otherAttach(OdDbDatabase* toDb, OdDbDatabase* fromDb) = 0;
  virtual void fire_abortAttach(OdDbDatabase* fromDb) = 0;
  virtual void fire_endAttach(OdDbDatabase* toDb) = 0;
  virtual void fire_redirected(const OdDbObjectId& newId, const OdDbObjectId& oldId) = 0;
  virtual void fire_modelessOperationWillStart(const OdString& contextName) = 0;
  virtual void fire_modelessOperationEnded(const OdString& contextName) = 0;
  virtual void fire_sysVarChanged(OdDbDatabase* db, const OdString& name) = 0;
  virtual void fire_sysVarWillChange(OdDbDatabase* db, const OdString& name) = 0;
  // An OdEdCancel from a reactor (a veto) passes to the caller, which then fires quitAborted.
  virtual void fire_beginQuit() = 0;
  virtual void fire_quitAborted() = 0;
  virtual void fire_quitWillStart() = 0;
  virtual void fire_pickfirstModified() = 0;
  virtual void fire_docFrameMovedOrResized(long windowId, bool moved) = 0;
  virtual void fire_lispWillStart(OdEdCommandContext* context, const OdString& firstLine) = 0;
  virtual void fire_lispEnded(OdEdCommandContext* context) = 0;
  virtual void fire_lispCancelled(OdEdCommandContext* context) = 0;
};

using OdEditorPtr = OdSmartPtr<OdEditor>;

// What the registry holds under "OdEditor" at the time of the call (else an editor under
// "OdRxEvent"); when neither holds one, the SDK's own editor, made then and kept under
// "OdEditor". Null before odInitialize and after odUninitialize.
ODSDK_EXPORT OdEditorPtr odedEditor();
