#pragma once

#include "cvystring.h"

class QTextDocument;

// What the preference pages reach of the areas above them: the open documents' command output and
// windows, the main window's status bar, toolbars and command window. Without an installed host
// there is no document and no main window, so the setters only store their values. Documents are
// counted and indexed in the document manager's order. Main thread only.
class CVyPreferencesHost
{
public:
  virtual ~CVyPreferencesHost() = default;

  virtual int GetDocumentCount() { return 0; }
  // The text document holding a document's command output; null for an index out of range.
  virtual QTextDocument* GetOutputContent(int /*index*/) { return nullptr; }
  // Both scroll bars, and the layout tab bar, of a document's window.
  virtual void ShowScrollBars(int /*index*/, bool /*show*/) {}
  virtual void ShowTabBar(int /*index*/, bool /*show*/) {}

  virtual bool HasMainWindow() { return false; }
  // The status bar's layout buttons; nothing when the main window has no status bar.
  virtual void ShowLayoutButtons(bool /*show*/) {}
  // The UI manager rebuilds its toolbars (icon sizes follow the display page).
  virtual void UpdateToolbarsInternals() {}
  // The command window reads its font, size and colours from the display page again.
  virtual void UpdateCommandWindowPreferences() {}
  // The block open in the block editor (BEDITNAME); by default from the kernel's host services,
  // empty without them.
  virtual CVyString GetBlockEditorName();

  // The installed host, or a default one.
  static CVyPreferencesHost& Get();
};

// Installs a host for its lifetime (the previous one comes back afterwards).
class CVyPreferencesHostScope
{
public:
  explicit CVyPreferencesHostScope(CVyPreferencesHost* host);
  ~CVyPreferencesHostScope();
  CVyPreferencesHostScope(const CVyPreferencesHostScope&) = delete;
  CVyPreferencesHostScope& operator=(const CVyPreferencesHostScope&) = delete;

private:
  CVyPreferencesHost* m_previous;
};
