#pragma once

#include "corekernel_export.h"

// What code below the docking area may set on a dock frame: whether the panel shows at the next
// start whatever the saved layout says. The docking area's frames implement it; a frame's Qt
// widget casts to it.
class COREKERNEL_EXPORT CVyDockFrame
{
public:
  virtual ~CVyDockFrame();
  virtual void SetForceVisibleRestart(bool force) = 0;
  virtual bool GetForceVisibleRestart() const = 0;
};
