/*
 * Gives the reactor base classes for objects, databases and layout managers their runtime class
 * data and empty bodies for their notifications. A derived reactor overrides the events it cares
 * about and inherits a harmless no-op for the rest. No state is kept here, and no body calls
 * another.
 */
#include "DbDatabaseReactor.h"
#include "DbLayoutManager.h"
#include "DbObjectReactor.h"
#include "RxInit.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdDbObjectReactor, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdDbDatabaseReactor, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdDbLayoutManagerReactor, OdRxObject)
ODRX_REGISTER_BUILTIN_CLASS(OdDbObjectReactor, 1);
ODRX_REGISTER_BUILTIN_CLASS(OdDbDatabaseReactor, 1);
ODRX_REGISTER_BUILTIN_CLASS(OdDbLayoutManagerReactor, 1);

// These bodies do nothing, so an override need not call its base version.
void OdDbObjectReactor::cancelled(const OdDbObject*) {}
void OdDbObjectReactor::copied(const OdDbObject*, const OdDbObject*) {}
void OdDbObjectReactor::erased(const OdDbObject*, bool) {}
void OdDbObjectReactor::goodbye(const OdDbObject*) {}
void OdDbObjectReactor::openedForModify(const OdDbObject*) {}
void OdDbObjectReactor::modified(const OdDbObject*) {}
void OdDbObjectReactor::modifiedGraphics(const OdDbObject*) {}
void OdDbObjectReactor::subObjModified(const OdDbObject*, const OdDbObject*) {}
void OdDbObjectReactor::modifyUndone(const OdDbObject*) {}
void OdDbObjectReactor::modifiedXData(const OdDbObject*) {}
void OdDbObjectReactor::unappended(const OdDbObject*) {}
void OdDbObjectReactor::reappended(const OdDbObject*) {}
// Passes an id where the other object notifications pass a pointer, so an override that needs the
// object has to open it.
void OdDbObjectReactor::objectClosed(const OdDbObjectId&) {}

void OdDbDatabaseReactor::objectAppended(const OdDbDatabase*, const OdDbObject*) {}
void OdDbDatabaseReactor::objectUnAppended(const OdDbDatabase*, const OdDbObject*) {}
void OdDbDatabaseReactor::objectReAppended(const OdDbDatabase*, const OdDbObject*) {}
void OdDbDatabaseReactor::objectOpenedForModify(const OdDbDatabase*, const OdDbObject*) {}
void OdDbDatabaseReactor::objectModified(const OdDbDatabase*, const OdDbObject*) {}
void OdDbDatabaseReactor::objectErased(const OdDbDatabase*, const OdDbObject*, bool) {}
// Names the variable but carries no value; an override that needs the value reads it from the
// database passed along.
void OdDbDatabaseReactor::headerSysVarWillChange(const OdDbDatabase*, const OdString&) {}
void OdDbDatabaseReactor::headerSysVarChanged(const OdDbDatabase*, const OdString&) {}
void OdDbDatabaseReactor::goodbye(const OdDbDatabase*) {}

void OdDbLayoutManagerReactor::layoutCreated(const OdString&, const OdDbObjectId&) {}
void OdDbLayoutManagerReactor::layoutToBeRemoved(const OdString&, const OdDbObjectId&) {}
void OdDbLayoutManagerReactor::layoutRemoved(const OdString&, const OdDbObjectId&) {}
void OdDbLayoutManagerReactor::abortLayoutRemoved(const OdString&, const OdDbObjectId&) {}
void OdDbLayoutManagerReactor::layoutToBeCopied(const OdString&, const OdDbObjectId&) {}
// Source and copy each come with a name and an id; the abort notification below carries a single
// pair.
void OdDbLayoutManagerReactor::layoutCopied(const OdString&, const OdDbObjectId&, const OdString&,
                                            const OdDbObjectId&)
{}
void OdDbLayoutManagerReactor::abortLayoutCopied(const OdString&, const OdDbObjectId&) {}
// Two names but one id, in contrast to a copy, which has an id for each name.
void OdDbLayoutManagerReactor::layoutToBeRenamed(const OdString&, const OdString&, const OdDbObjectId&) {}
void OdDbLayoutManagerReactor::layoutRenamed(const OdString&, const OdString&, const OdDbObjectId&) {}
void OdDbLayoutManagerReactor::abortLayoutRename(const OdString&, const OdString&, const OdDbObjectId&) {}
void OdDbLayoutManagerReactor::layoutToBeActivated(const OdString&, const OdDbObjectId&) {}
void OdDbLayoutManagerReactor::layoutToBeDeactivated(const OdString&, const OdDbObjectId&) {}
void OdDbLayoutManagerReactor::layoutSwitched(const OdString&, const OdDbObjectId&) {}
// Carries no arguments: an override has to look up the new order itself.
void OdDbLayoutManagerReactor::layoutsReordered() {}
