#pragma once

#include "userinput/cvymaintracker.h"

class CVyProgramSystemServicesHost;

// The main tracker's host of the program: the command line's pending text from the main window, the entity-move preference and the
// temporary folder from the current profile, the mouse hook's buttons from the developer API, the event check from the UI manager and drags run
// by Qt. The rest keeps the tracker's defaults (the main selection is the input engine's).
// Main thread only.
class CVyProgramMainTrackerHost : public CVyMainTrackerHost
{
public:
  // services: the hub's host that knows the main window; not owned, outlives this object.
  explicit CVyProgramMainTrackerHost(CVyProgramSystemServicesHost& services) : m_services(services) {}

  CVyString GetCommandLineInput() override;
  bool IsEntityMoveEnabled() override;
  QString GetTempPath() override;
  bool CheckEvents(bool cursorMoves, bool keys, bool buttons, bool other) override;
  // The UI manager's context menus, double-click actions and customised buttons.
  bool DisplayContextMenu(CVyHitTestInfo* hit) override;
  bool ProcessDoubleClick(CVyHitTestInfo* hit) override;
  bool ProcessMouseClick(int button, int kind, CVyHitTestInfo* hit) override;
  void ExecuteDrag(QDrag* drag) override;
  // The buttons the add-ins' mouse hook wants, 0 without one.
  int GetMouseHookButtons() override;

private:
  CVyProgramSystemServicesHost& m_services;
};
