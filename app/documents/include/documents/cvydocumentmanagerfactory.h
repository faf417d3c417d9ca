#pragma once

class CVyDocumentManager;

// The program's document manager, made for the hub that holds it. Destroying it closes every
// open document, the last first, and then deletes the manager. Main thread only.
CVyDocumentManager* VyCreateDocumentManager();
void VyDestroyDocumentManager(CVyDocumentManager* manager);
