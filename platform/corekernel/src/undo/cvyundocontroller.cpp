/*
 * Supplies the ODRX class members of the undo controller, and an undo reactor whose write
 * callbacks do nothing.
 */
#include "cvyundocontroller.h"

#include "OdError.h"

ODRX_NO_CONS_DEFINE_MEMBERS(CVyUndoController, OdDbUndoController)

CVyDbUndoReactor::~CVyDbUndoReactor() = default;
void CVyDbUndoReactor::undoWriteStarted(OdDbDatabase*, OdDbDwgFiler*) {}
void CVyDbUndoReactor::undoWriteFinished(OdDbDatabase*, OdDbDwgFiler*) {}
void CVyDbUndoReactor::redoWriteStarted(OdDbDatabase*, OdDbDwgFiler*) {}
void CVyDbUndoReactor::redoWriteFinished(OdDbDatabase*, OdDbDwgFiler*) {}
