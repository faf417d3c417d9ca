#pragma once

#include "cvydocument.h"

class CVyDocumentManager;

// The program's document manager, made for the hub that holds it. Destroying it closes every
// open document, the last first, and then deletes the manager. Main thread only.
CVyDocumentManager* VyCreateDocumentManager();
void VyDestroyDocumentManager(CVyDocumentManager* manager);
// The program's active document with a new reference, taken under the lock that guards every
// change of the active document; any thread (worker threads hand it to the main thread).
CVyDocumentPtr VyActiveDocumentReference();

// The run-time classes of the program's drawings and documents, and the drawing variables, while
// the SDK runs: registered at its start, removed at its shutdown. A second registration changes
// nothing.
void VyRegisterDocumentClasses();
void VyUnregisterDocumentClasses();
