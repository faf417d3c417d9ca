/*
 * Hides a palette before restoring its saved state, and checks its flags against those of a
 * floating palette.
 */
#include "docking/oldcvydockwidgetwin.h"

void OldCVyDockWidgetWin::RestoreState(const DockWidgetData& data)
{
  setVisible(false);
  restoreState(data, data.visible || GetForceVisibleRestart());
}

bool OldCVyDockWidgetWin::HasDialogFlags() const
{
  return windowFlags() == VyDocking::FloatingPaletteFlags(windowFlags());
}
