#pragma once

#include <QWidget>

#include "corekernel_export.h"

// A widget that a module places into the properties palette below the property list.
class COREKERNEL_EXPORT CVyCustomPropertiesWidget : public QWidget
{
public:
  explicit CVyCustomPropertiesWidget(QWidget* parent = nullptr) : QWidget(parent) {}
  ~CVyCustomPropertiesWidget() override;
};

// Where modules hand their palette widgets; the program's main window registers the one
// implementation (GetCustomPropertiesWidgetManager) for its lifetime. In this slot order.
class COREKERNEL_EXPORT CVyCustomPropertiesWidgetManager
{
public:
  virtual ~CVyCustomPropertiesWidgetManager();
  virtual void addCustomWidget(CVyCustomPropertiesWidget* widget) = 0;
  virtual void removeCustomWidget(CVyCustomPropertiesWidget* widget) = 0;
};
