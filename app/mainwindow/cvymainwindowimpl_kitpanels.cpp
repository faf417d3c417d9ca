// The kit overloads of the dock operations: kit panels dock like any other panel.
#include "mainwindow/cvymainwindowimpl.h"

#include "sharedui/cvyuibaseview.h"
#include "sharedui/cvyuidockwidget.h"

// The view's own widget is docked through the main frame, and the frame widget that comes back
// becomes the handle of a new wrapper, handed to the caller as a bare pointer. A null view gives
// null and docks nothing.
CVyUIDockWidget* CVyMainWindowImpl::AddDockableWidget(CVyUIBaseView* view, int area, int allowedAreas,
                                                      const CVyString& title, const CVyString& name,
                                                      int minWidth, int minHeight, int maxWidth, int maxHeight,
                                                      int width, int height, bool visible,
                                                      bool forceVisibleRestart, bool visibleOnNoDocument,
                                                      const CVyString& iconPath)
{
  if (!view)
    return nullptr;
  QWidget* widget = qobject_cast<QWidget*>(view->getHandle());
  auto* dock = new VyUIKit::CVyUIDockWidget(area);
  // Calling through the base type reaches the main frame's overload that takes a QWidget, whatever
  // this class declares under the same name.
  CVyMainFrame* frame = this;
  QWidget* dockFrame = frame->AddDockableWidget(widget, area, allowedAreas, title, name, minWidth, minHeight,
                                                maxWidth, maxHeight, width, height, visible,
                                                forceVisibleRestart, visibleOnNoDocument, iconPath);
  dock->setHandle(dockFrame);
  return dock;
}

// False also means that the handle is no QWidget; the wrapper itself is not deleted here.
bool CVyMainWindowImpl::RemoveDockableWidget(CVyUIDockWidget* frame)
{
  if (!frame)
    return false;
  QWidget* dockFrame = qobject_cast<QWidget*>(frame->getHandle());
  CVyMainFrame* self = this;
  return dockFrame && self->RemoveDockableWidget(dockFrame);
}
