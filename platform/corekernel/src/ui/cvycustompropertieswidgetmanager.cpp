#include "cvycustompropertieswidgetmanager.h"

CVyCustomPropertiesWidget::~CVyCustomPropertiesWidget() = default;
CVyCustomPropertiesWidgetManager::~CVyCustomPropertiesWidgetManager() = default;
