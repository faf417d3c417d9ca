#pragma once

#include "cvycustompropertieswidgetmanager.h"

// Hands the modules' palette widgets to the properties palette of the main window, found anew on
// every call; without a main window or palette nothing happens.
class CVyCustomPropertiesWidgetManagerImpl : public CVyCustomPropertiesWidgetManager
{
public:
  void addCustomWidget(CVyCustomPropertiesWidget* widget) override;
  void removeCustomWidget(CVyCustomPropertiesWidget* widget) override;
};
