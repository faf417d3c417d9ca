#include "cvytableeditor.h"

#include <QKeySequence>

namespace
{
const CVyDocument* g_document = nullptr;
bool g_skipLastKeyboardInput = false;
CVyTableEditor::ShortcutHandler g_shortcuts = nullptr;
} // namespace

bool CVyTableEditor::IsInTableEdit(const CVyDocument* document) { return document && document == g_document; }

bool CVyTableEditor::GetSkipLastKeyboardInput() { return g_document && g_skipLastKeyboardInput; }

bool CVyTableEditor::ProcessShortcuts(const QKeySequence& sequence)
{
  return g_document && g_shortcuts && g_shortcuts(sequence);
}

void CVyTableEditor::SetTableEditDocument(const CVyDocument* document)
{
  g_document = document;
  if (!document) {
    g_skipLastKeyboardInput = false;
    g_shortcuts = nullptr;
  }
}

void CVyTableEditor::SetSkipLastKeyboardInput(bool skip) { g_skipLastKeyboardInput = skip; }

void CVyTableEditor::SetShortcutHandler(ShortcutHandler handler) { g_shortcuts = handler; }
