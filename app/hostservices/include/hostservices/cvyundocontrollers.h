#pragma once

// The undo controller classes of the drawings, registered with the drawing library at its start
// (CVyUndoController, CVyUndoControllerImpl, CKqUndoControllerImpl, in that order) and removed in
// the reverse order at its shutdown.
void VyRegisterUndoControllerClasses();
void VyUnregisterUndoControllerClasses();
// Whether the classes are registered now.
bool VyUndoControllerClassesRegistered();
