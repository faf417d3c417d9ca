#pragma once

#include "DbObjectId.h"
#include "OdArray.h"

// The objects that the last normally ended erasing command of a drawing removed, for the
// undelete command.
class CVyRecentlyErased
{
public:
  virtual ~CVyRecentlyErased() = default;
  // In erase order.
  virtual OdArray<OdDbObjectId> GetObjects() const = 0;
  virtual void setEnabled(bool enabled) = 0;
};
