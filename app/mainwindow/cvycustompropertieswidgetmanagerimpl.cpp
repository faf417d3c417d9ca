/*
 * Passes custom widgets on to the main window's properties palette, which is looked up afresh for
 * each call. While the application, main window or palette is missing, a request is dropped and
 * not kept for later.
 */
#include "mainwindow/cvycustompropertieswidgetmanagerimpl.h"

#include "cvypropertieswindow.h"
#include "mainwindow/cvymainwindowimpl.h"
#include "startup/cvyapplication.h"

namespace
{
CVyPropertiesWindow* Palette()
{
  CVyApplication* application = GetApp();
  CVyMainWindowImpl* mainWindow = application ? application->GetMainFrameImpl() : nullptr;
  return mainWindow ? mainWindow->GetPropertiesWindow() : nullptr;
}
} // namespace

void CVyCustomPropertiesWidgetManagerImpl::addCustomWidget(CVyCustomPropertiesWidget* widget)
{
  if (CVyPropertiesWindow* palette = Palette())
    palette->addCustomWidget(widget);
}

void CVyCustomPropertiesWidgetManagerImpl::removeCustomWidget(CVyCustomPropertiesWidget* widget)
{
  if (CVyPropertiesWindow* palette = Palette())
    palette->removeCustomWidget(widget);
}
