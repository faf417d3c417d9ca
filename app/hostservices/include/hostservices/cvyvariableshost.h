#pragma once

#include "Ge/GePoint2d.h"
#include "cvystring.h"

class CVyDocument;
class CVyUIWorkspace;

// What the application variables' special accessors read of the areas above the host services:
// the main window's palettes and command window, the UI manager's clean-screen mode, and the
// documents' manager, views, edit histories and action recorders. Every default answers as a
// program without those areas would (no window, nothing shown, no document, nothing stored). The
// program installs a host that forwards to the real areas with a CVyVariablesHostScope. Main
// thread only.
class CVyVariablesHost
{
public:
  virtual ~CVyVariablesHost();

  // ---- Main window ----
  // Whether a dock frame of the palette's name (letter case ignored) is shown.
  virtual bool IsPaletteShown(const CVyString& paletteName);
  // Whether the Layer Manager palette is shown.
  virtual bool IsLayerManagerShown();
  virtual bool IsCommandWindowShown();

  // ---- UI manager ----
  virtual bool IsCleanScreen();
  // Keeps the palette state of the workspace that is about to be left.
  virtual void SaveWorkspaceState(CVyUIWorkspace* workspace);

  // ---- Documents ----
  // The edit name kept in the active drawing's in-place edit history of that name ("REFEDIT" or
  // "BEDIT"): the block's name with blockName, else the reference's; false when the drawing has
  // no such history.
  virtual bool GetEditName(const CVyString& history, bool blockName, CVyString& name);
  virtual bool SetEditName(const CVyString& history, bool blockName, const CVyString& name);
  // The size in pixels of the view of the active drawing's active viewport; false without one.
  virtual bool GetActiveViewSize(OdGePoint2d& size);
  // Whether a viewport of the active drawing is maximized.
  virtual bool IsViewportMaximized();
  // The active document's action recorder: 1 recording (also while playing), 2 playing, 0 idle.
  virtual short GetActionRecorderState();
};

// The installed host, or the default one when none is.
CVyVariablesHost& VyVariablesHost();

// Installs a host for its own life time and puts back the one before when it ends, so that a test
// cannot leave its host behind. The host is not owned.
class CVyVariablesHostScope
{
public:
  explicit CVyVariablesHostScope(CVyVariablesHost& host);
  ~CVyVariablesHostScope();
  CVyVariablesHostScope(const CVyVariablesHostScope&) = delete;
  CVyVariablesHostScope& operator=(const CVyVariablesHostScope&) = delete;

private:
  CVyVariablesHost* m_previous;
};
