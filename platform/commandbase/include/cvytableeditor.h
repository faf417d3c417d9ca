#pragma once

#include "commandbase_export.h"

class CVyDocument;
class QKeySequence;

// The in-place table editor's state as the shell sees it: whether a document is editing a table
// cell, in which case its keys go to the editor and not to the command line. The table edit
// tracker sets the state while it runs. Main thread only.
class COMMANDBASE_EXPORT CVyTableEditor
{
public:
  static bool IsInTableEdit(const CVyDocument* document);
  // Whether the last key was taken by the table editor, so the command line must skip it.
  static bool GetSkipLastKeyboardInput();
  // The editor's own shortcuts; false when no table is being edited or the editor lets the
  // sequence pass.
  static bool ProcessShortcuts(const QKeySequence& sequence);

  // For the tracker: begins (a document) or ends (null) table editing.
  static void SetTableEditDocument(const CVyDocument* document);
  static void SetSkipLastKeyboardInput(bool skip);
  using ShortcutHandler = bool (*)(const QKeySequence& sequence);
  static void SetShortcutHandler(ShortcutHandler handler);
};
