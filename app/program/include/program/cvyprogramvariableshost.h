#pragma once

#include "hostservices/cvyvariableshost.h"

// The program's answers to the variables' special accessors, from its main window, UI manager
// and documents. Installed by the program for its whole run (and by tests that check those
// variables against the real areas).
class CVyProgramVariablesHost : public CVyVariablesHost
{
public:
  bool IsPaletteShown(const CVyString& paletteName) override;
  bool IsLayerManagerShown() override;
  bool IsCommandWindowShown() override;
  bool IsCleanScreen() override;
  void SaveWorkspaceState(CVyUIWorkspace* workspace) override;
  bool GetEditName(const CVyString& history, bool blockName, CVyString& name) override;
  bool SetEditName(const CVyString& history, bool blockName, const CVyString& name) override;
  bool GetActiveViewSize(OdGePoint2d& size) override;
  bool IsViewportMaximized() override;
  short GetActionRecorderState() override;
};
