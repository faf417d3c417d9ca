#pragma once

#include "commandbase_export.h"

class CVyDocument;
class QObject;

// The note editor's hook for the program's shortcuts: while a document edits a note in place,
// its tracker object (with the slot executeShortcut(QKeySequence)) takes the shortcuts instead
// of their macros. The note editor tracker registers itself while it runs.
class COMMANDBASE_EXPORT NOTE_EDITOR_COMMAND_SETTINGS_CLS
{
public:
  // Null while the document has no note editor open (or the tracker object went away).
  static QObject* GetEditorTrackerObject(const CVyDocument* document);
  // Registers (or, with null, withdraws) the document's tracker object; not owned.
  static void SetEditorTrackerObject(const CVyDocument* document, QObject* tracker);
};
