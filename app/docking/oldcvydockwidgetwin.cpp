#include "docking/oldcvydockwidgetwin.h"

OldCVyDockWidgetWin::OldCVyDockWidgetWin(QWidget* parent, Qt::WindowFlags flags)
  : CVyPaletteDockFrame<OldCVyPaletteWidget>(parent, flags)
{}

OldCVyDockWidgetWin::~OldCVyDockWidgetWin() = default;

void OldCVyDockWidgetWin::RestoreState(const DockWidgetData& data)
{
  setVisible(false);
  restoreState(data, data.visible || GetForceVisibleRestart());
}

bool OldCVyDockWidgetWin::HasDialogFlags() const
{
  return windowFlags() == VyDocking::FloatingPaletteFlags(windowFlags());
}
