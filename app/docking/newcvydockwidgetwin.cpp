/*
 * Maps the dock frame's calls onto the new palette, detaching the present content before different
 * content is set.
 */
#include "docking/newcvydockwidgetwin.h"

void NewCVyDockWidgetWin::SetInternalWidget(QWidget* widget)
{
  if (widget && GetContentWidget() && widget != GetContentWidget())
    SetContentWidget(nullptr);
  SetContentWidget(widget);
}

void NewCVyDockWidgetWin::RestoreState(const DockWidgetData& data)
{
  DockWidgetData copy = data;
  // With GetForceVisibleRestart true, even a record saved as hidden comes back visible.
  copy.visible = data.visible || GetForceVisibleRestart();
  restoreState(copy);
}

bool NewCVyDockWidgetWin::HasDialogFlags() const { return windowFlags() & Qt::WindowStaysOnTopHint; }
