#pragma once

#include "cvystring.h"
#include "corekernel_export.h"

class QAction;
class QWidget;

// A dockable palette of the main window as the kernel and the UI customisation see it. The
// docking area's dock frames implement it.
class COREKERNEL_EXPORT CVyDockWidget
{
public:
  virtual ~CVyDockWidget();

  // The frame's Qt widget: its title is the palette's name, its visibility the palette's.
  virtual QWidget* GetVyWidget() = 0;
  virtual void SetInternalWidget(QWidget* widget) = 0;
  virtual QWidget* GetInternalWidget() const = 0;
  virtual QAction* GetToggleViewAction() const = 0;
  virtual bool IsOnTop() const = 0;
  // The palette's identity, in lower case.
  virtual CVyString GetObjectName() const = 0;
  virtual bool GetVisibleOnNoDocument() const = 0;
};
