#pragma once

#include "cvystring.h"

class CVyDocument;

// The command window as the hub's output reaches it: the main window sits above the hub and
// installs its command window for its life with a CVyCommandWindowSinkScope. The hub's host
// answers through it by default, so output reaches the window whichever host the program gives
// the hub; without one there is no command window and output goes only to the output devices.
// Main thread only.
class CVyCommandWindowSink
{
public:
  virtual ~CVyCommandWindowSink() = default;
  // The document whose output the window shows, or null.
  virtual CVyDocument* GetDocument() = 0;
  // A prompt or message for the document (HTML; a line feed ends an output line).
  virtual void AddPrompt(const CVyString& text, CVyDocument* document) = 0;
  // False while the window would take no prompt at all (no window, or no interface to show it
  // on): the hub's writes then skip it without preparing anything for it.
  virtual bool ShowsPrompts() const { return true; }

  // The installed one; null without. Every write asks, so the answer is kept by the scopes as
  // they install and remove sinks instead of being looked up.
  static CVyCommandWindowSink* Installed() { return s_current ? s_current : noneInstalled(); }

private:
  friend class CVyCommandWindowSinkScope;
  static CVyCommandWindowSink* noneInstalled();
  static CVyCommandWindowSink* s_current;
};

// Installs a command window sink for its own life time; when it ends, the one installed before
// answers again (scopes may end in any order).
class CVyCommandWindowSinkScope
{
public:
  explicit CVyCommandWindowSinkScope(CVyCommandWindowSink& sink);
  ~CVyCommandWindowSinkScope();
  CVyCommandWindowSinkScope(const CVyCommandWindowSinkScope&) = delete;
  CVyCommandWindowSinkScope& operator=(const CVyCommandWindowSinkScope&) = delete;

private:
  CVyCommandWindowSink* m_installed;
};
